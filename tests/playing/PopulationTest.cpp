// Bears, moles, ambient targets and drops on a scene of the first level's profile, with the
// program's 15-bit random source seeded.
#include <gtest/gtest.h>

#include "PlayingScene.h"
#include "core/Random.h"
#include "model/Creature.h"
#include "model/Item.h"
#include "model/Mole.h"

namespace vek::test {
namespace {

class PopulationTest : public PlayingFixture {
protected:
    void SetUp() override {
        PlayingFixture::SetUp();
        tesk::Random::getInstance()->seed(12345);
        tesk::Timer::getInstance()->start(tesk::Timer::kLevelClock);
        tick(0);
    }
    int bears() const {
        int count = 0;
        for (const Creature* creature : scene->getCreatures()) {
            count += creature->getType() == Creature::kBear ? 1 : 0;
        }
        return count;
    }
};

TEST_F(PopulationTest, BearChanceOfOneEveryFiveSecondsAndOfZeroNever) {
    profile->setPurchaseUnlocked(Creature::kBear, true);
    for (const auto& [chance, expected] : {std::pair{1.0f, 4}, std::pair{0.0f, 0}}) {
        scene->clearEntities();
        scene->setBearChance(chance);
        for (int frame = 0; frame < 200; ++frame) {  // 20 s
            tick(100);
            scene->spawnRandomBear();
        }
        EXPECT_EQ(bears(), expected) << chance;
    }
    // Locked bears never come.
    profile->setPurchaseUnlocked(Creature::kBear, false);
    scene->clearEntities();
    scene->setBearChance(1.0f);
    tick(6000);
    scene->spawnRandomBear();
    EXPECT_EQ(bears(), 0);
}

TEST_F(PopulationTest, TheFirstBearCheckWaitsFiveSecondsFromTheScenesStart) {
    profile->setPurchaseUnlocked(Creature::kBear, true);
    tick(60000);  // a level clock far from 0, as after the level before
    newScene();
    scene->setBearChance(1.0f);
    tick(4900);
    scene->spawnRandomBear();
    EXPECT_EQ(bears(), 0);
    tick(200);
    scene->spawnRandomBear();
    EXPECT_EQ(bears(), 1);
}

TEST_F(PopulationTest, AFreshProductDrawsAMoleOfAKindThatIsLeft) {
    scene->setMoleChance(1.0f);
    scene->setMoleCounts({0, 0, 2});
    GameTrigger* hard = watch("hard", 2, 11, tesk::Variable(int32_t{1}));
    Item* egg = scene->registerItem(std::make_unique<Item>(301, profile));
    ASSERT_EQ(scene->getMolesAndTargets().size(), 1u);
    const auto* mole = dynamic_cast<const Mole*>(scene->getMolesAndTargets().front().get());
    ASSERT_NE(mole, nullptr);
    EXPECT_EQ(mole->getVariant(), 2);
    EXPECT_EQ(mole->getCarried(), egg);
    EXPECT_TRUE(hard->fired);
    EXPECT_EQ(scene->getMoleCount(2), 1);
    EXPECT_EQ(scene->getMolesSpawned(), 1);
    // Grass and first products draw none; none while the tutorial runs.
    scene->registerItem(std::make_unique<Item>(401, profile));
    scene->registerItem(std::make_unique<Item>(327, profile));
    scene->setTutorialRunning(true);
    scene->registerItem(std::make_unique<Item>(303, profile));
    EXPECT_EQ(scene->getMolesAndTargets().size(), 1u);
}

TEST_F(PopulationTest, NoAmbientTargetInTheFirstLevels) {
    for (int frame = 0; frame < 300; ++frame) {
        tick(1000);
        scene->spawnAmbientTarget();
    }
    EXPECT_TRUE(scene->getMolesAndTargets().empty());
}

TEST_F(PopulationTest, DropsComeOnTimeAndBearsSwitchedOffAreConsumed) {
    scene->resetStatus();
    scene->update();  // the goals screen opens: the drop base time
    scene->setStatus(GAME_STATUS_PLAY);  // the level clock runs
    scene->addDropTrigger(3000, Creature::kChicken, 2);
    scene->addDropTrigger(1000, Creature::kBear, 3);
    scene->setBearsEnabled(false);
    tick(2000);
    scene->runDropTriggers();
    EXPECT_TRUE(scene->getCreatures().empty());
    EXPECT_TRUE(scene->getDropTriggers()[1].fired);
    EXPECT_FALSE(scene->getDropTriggers()[0].fired);
    tick(1000);
    scene->runDropTriggers();
    EXPECT_EQ(scene->getCreatures().size(), 2u);
    scene->runDropTriggers();
    EXPECT_EQ(scene->getCreatures().size(), 2u);
}

TEST_F(PopulationTest, FruitTreeTags) {
    struct Case {
        const char* tag;
        int32_t tree;
    };
    const Case cases[] = {
        {"tag_env_tree_1_3", 0}, {"tag_env_tree_4_12", 3}, {"tag_env_tree_tree_2_1", 1},
        {"tag_env_tree_9_1", -1}, {"tag_env_tree__1", -1}, {"tag_car", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SceneGamePlay::fruitTreeOfTag(c.tag), c.tree) << c.tag;
    }
}

}  // namespace
}  // namespace vek::test
