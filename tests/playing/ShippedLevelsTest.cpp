// Every shipped level's goals can be reached with what its script gives: each product goal has
// an animal on the field or for sale, or a building of the farm, that makes it; a coin goal
// above the starting money has the truck to earn it.
#include <gtest/gtest.h>

#include <map>

#include "PlayingScene.h"
#include "core/Random.h"
#include "level/PlayRules.h"
#include "model/Building.h"
#include "model/Creature.h"
#include "model/Goal.h"

namespace vek::test {
namespace {

class ShippedLevelsTest : public PlayingFixture {};

TEST_F(ShippedLevelsTest, EveryGoalIsReachable) {
    const std::map<int, int> animalProducts = {
        {Creature::kChicken, 301}, {Creature::kCow, 303}, {Creature::kSheep, 305}};
    const std::vector<LevelInfo*> levels = profile->getAllLevels();
    ASSERT_FALSE(levels.empty());
    for (const LevelInfo* level : levels) {
        SCOPED_TRACE(level->name);
        profile->setCurrentLevel(level->name);
        newScene();
        scene->load();
        const int money = profile->getMoney();
        for (const Goal& goal : profile->getGoals()) {
            if (goal.uid == 400) {
                EXPECT_TRUE(goal.target <= money || profile->getTransportLevel(1) > 0) << "coins " << goal.target;
                continue;
            }
            bool made = false;
            for (const auto& [animal, product] : animalProducts) {
                bool onField = false;
                for (const Creature* creature : scene->getCreatures()) {
                    onField = onField || creature->getType() == animal;
                }
                made = made || (product == goal.uid && (onField || profile->isPurchaseUnlocked(animal)));
            }
            for (const std::unique_ptr<Building>& building : scene->getBuildings()) {
                made = made || PlayRules::productOfBuilding(building->getType()) == goal.uid;
            }
            EXPECT_TRUE(made) << "product " << goal.uid;
        }
    }
}

// A level script that sets a bear chance gets its bears: the spawner comes only for a level
// that has unlocked them, so a chance without the unlock would never bring one.
TEST_F(ShippedLevelsTest, ALevelThatSetsABearChanceGetsRandomBears) {
    tesk::Random::getInstance()->seed(777);
    tesk::Timer::getInstance()->start(tesk::Timer::kLevelClock);
    for (const LevelInfo* level : profile->getAllLevels()) {
        SCOPED_TRACE(level->name);
        profile->setCurrentLevel(level->name);
        newScene();
        scene->load();
        if (scene->getBearChance() <= 0.0f) {
            continue;
        }
        int bears = 0;
        for (int check = 0; check < 120 && bears == 0; ++check) {  // ten minutes of checks
            tick(5000);
            scene->spawnRandomBear();
            bears = scene->getBearsOnField();
        }
        EXPECT_GT(bears, 0) << "chance " << scene->getBearChance();
    }
}

}  // namespace
}  // namespace vek::test
