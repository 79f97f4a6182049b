// Bears, moles, ambient targets and drops on a scene of the first level's profile, with the
// program's 15-bit random source seeded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PlayingScene.h"
#include "core/Random.h"
#include "model/Creature.h"
#include "model/Item.h"
#include "model/Mole.h"
#include "model/Shooting.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"

namespace vek::test {
namespace {

// Checks when the play scene adds bears, moles, ambient targets and timed drops by moving the
// clock by hand and calling the scene's spawn methods directly. The shared setup builds the scene,
// seeds the random source and starts the level clock, so draws and elapsed time are the same on
// each run. A test then sets a chance or count, ticks, calls the spawner and looks at the creature
// or target list. Nothing spawns from a tick alone, since ticking only updates the timer.
class PopulationTest : public PlayingFixture {
protected:
    void SetUp() override {
        // The base setup comes first because it installs the tick source that reads now_ and
        // creates the scene used below.
        PlayingFixture::SetUp();
        tesk::Random::getInstance()->seed(12345);
        tesk::Timer::getInstance()->start(tesk::Timer::kLevelClock);
        tick(0);
    }
    // Counts the bears standing in the scene now, not those ever spawned, so a test that wants one
    // round's number must clear the entities first.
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
        // 200 frames of 100 ms with one check every 5 s give checks at 5, 10, 15 and 20 s, so the
        // fourth bear is due on the very last frame.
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
    // 6 s is longer than the wait between checks, so with a chance of 1 only the lock can keep the
    // bear away.
    tick(6000);
    scene->spawnRandomBear();
    EXPECT_EQ(bears(), 0);
}

TEST_F(PopulationTest, TheFirstBearCheckWaitsFiveSecondsFromTheScenesStart) {
    profile->setPurchaseUnlocked(Creature::kBear, true);
    tick(60000);  // a level clock far from 0, as after the level before
    // The new scene has to take its start from the clock as it stands. Counting from 0 would make
    // a check due at once, and the bear would already be there after 4900 ms.
    newScene();
    scene->setBearChance(1.0f);
    tick(4900);
    scene->spawnRandomBear();
    EXPECT_EQ(bears(), 0);
    // 4900 + 200 = 5100 ms since the scene's start, just past the five seconds.
    tick(200);
    scene->spawnRandomBear();
    EXPECT_EQ(bears(), 1);
}

TEST_F(PopulationTest, AFreshProductDrawsAMoleOfAKindThatIsLeft) {
    scene->setMoleChance(1.0f);
    // Only kind 2 has moles left, so the variant is 2 whatever the draw gives.
    scene->setMoleCounts({0, 0, 2});
    // The trigger must be in place before the item is registered, because the event is raised
    // during that call.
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
    // One mole is still left and the chance is still 1, so the unchanged size comes from the
    // product types and the tutorial, not from moles running out.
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
    // The later drop is added first, so the run has to look past a drop that is not due yet to
    // reach the one behind it.
    scene->addDropTrigger(3000, Creature::kChicken, 2);
    scene->addDropTrigger(1000, Creature::kBear, 3);
    scene->setBearsEnabled(false);
    tick(2000);
    scene->runDropTriggers();
    EXPECT_TRUE(scene->getCreatures().empty());
    // At 2000 ms the bear drop of 1000 ms is due and is marked as fired although no bear appears,
    // so it cannot come later.
    EXPECT_TRUE(scene->getDropTriggers()[1].fired);
    EXPECT_FALSE(scene->getDropTriggers()[0].fired);
    // This brings the time to exactly 3000 ms, and a drop is due at its own time, not only after
    // it.
    tick(1000);
    scene->runDropTriggers();
    EXPECT_EQ(scene->getCreatures().size(), 2u);
    // A second run at the same time must add nothing, as a fired drop is spent.
    scene->runDropTriggers();
    EXPECT_EQ(scene->getCreatures().size(), 2u);
}

// Fruit targets hang on the trees of every shipped location, at a fruit tag of the tree drawn at
// a tree tag of the location.
TEST_F(PopulationTest, FruitHangsOnTheTreesOfEveryLocation) {
    profile->setTutorialOff(1);
    profile->setCurrentLevel("3_milk_for_the_village");  // ambient targets from the third level on
    for (const int32_t location : {kLocationTown, kLocationGrandFarm, kLocationPlayerFarm, kLocationVillage}) {
        SCOPED_TRACE(location);
        // Scenes share one content group, so the fixture's scene is released before another one
        // loads. From the second location on it is already empty and this does nothing.
        scene.reset();
        TestPlayScene farm(nullptr, location);
        farm.load();
        std::vector<tesk::Vector3f> trees;
        for (const tesk::MOTag* tag : farm.getLocationModel()->getTagsByPrefix("tag_env_tree_")) {
            trees.push_back(tag->position);
        }
        ASSERT_FALSE(trees.empty());
        int fruits = 0;
        for (int attempt = 0; attempt < 200; ++attempt) {
            tick(10000);
            // Clearing before each attempt keeps a fruit from being counted again in the next one.
            farm.clearEntities();
            farm.spawnAmbientTarget();
            for (const std::unique_ptr<Entity>& entity : farm.getMolesAndTargets()) {
                const auto* target = dynamic_cast<const Shooting*>(entity.get());
                ASSERT_NE(target, nullptr);
                const int kind = target->getSubKind();
                if (kind != Shooting::kApple && kind != Shooting::kAshberry && kind != Shooting::kMaple) {
                    continue;
                }
                ++fruits;
                const tesk::Vector3f at = target->getPosition();
                float nearest = 1e9f;
                for (const tesk::Vector3f& tree : trees) {
                    // Only the distance on the ground counts here: a fruit 30 and 40 units off a
                    // tree is 50 away and passes. Its height is checked separately.
                    nearest = std::min(nearest, std::hypot(at.x - tree.x, at.y - tree.y));
                }
                EXPECT_LT(nearest, 60.0f) << "a fruit at " << at.x << ", " << at.y << " on no tree";
                EXPECT_GT(at.z, 0.0f);
            }
        }
        // Without this count the test would pass even if no fruit ever appeared, since the checks
        // above run only for fruit.
        EXPECT_GT(fruits, 10);
    }
}

}  // namespace
}  // namespace vek::test
