// A shipped level played from its goals to its medal on the real play scene with the real
// in-level menu, headless over the recording device, with the tutorial off.
#include <gtest/gtest.h>

#include "GameProcess.h"
#include "LevelPlayFixture.h"
#include "model/Creature.h"
#include "model/LevelInfo.h"
#include "support/CapturedLog.h"

namespace vek::test {
namespace {

using quorlund::test::logEntries;

std::string playFaults(const std::string& log) {
    return logEntries(log, "error") + logEntries(log, "warning");
}

class PlayLevelTest : public LevelPlayFixture {
protected:
    void SetUp() override {
        LevelPlayFixture::SetUp();
        profile->setTutorialOff(1);
    }
};

TEST_F(PlayLevelTest, FreshEggsFromTheGoalsToAMedal) {
    tesk::test::CapturedLog log;
    open("2_fresh_eggs", kLocationPlayerFarm);

    // The goals: OK, and play begins.
    ASSERT_TRUE(clickControl("gameplay", "goals-button-ok"));
    ASSERT_TRUE(frameUntil([&] { return scene->getStatus() == GAME_STATUS_PLAY; }, 10));

    // A hen from the HUD's buy button.
    const int hens = profile->getItemCount(Creature::kChicken);
    const int money = profile->getMoney();
    ASSERT_TRUE(clickControl("gameplay", "buy-chicken"));
    EXPECT_EQ(profile->getItemCount(Creature::kChicken), hens + 1);
    EXPECT_EQ(profile->getMoney(), money - profile->getPrice(Creature::kChicken));

    // The mixer from the board over its site: a click shows the confirmation, a click on
    // its accept button builds.
    ASSERT_TRUE(clickControl("gameplay", "building_set_4_111_confirm"));
    ASSERT_TRUE(clickControl("gameplay", "building_set_4_111_accept"));
    Building* mixer = building(4);
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->getLevelCode(), 111);
    EXPECT_EQ(profile->getMoney(), money - profile->getPrice(Creature::kChicken) - profile->getPrice(111));

    // Grass on the field, from the well's water.
    const int water = profile->getItemCount(402);
    ASSERT_GT(water, 0);
    clickWorld(tesk::Vector3f(-150.0f, -250.0f, 0.0f));
    EXPECT_EQ(scene->getGrassCount(), 4);
    EXPECT_EQ(profile->getItemCount(402), water - 1);

    // The hens eat and lay; eggs are collected by clicks on them.
    ASSERT_TRUE(playUntil([&] { return profile->getItemCount(301) >= 2; }, 5000, 301, 11)) << playFaults(log.entries());

    // Two eggs go to town: a click on the truck opens the shop, the eggs' row fills the load
    // and the send button starts the trip.
    const int beforeSale = profile->getMoney();
    ASSERT_NO_FATAL_FAILURE(sellByTruck(301));
    EXPECT_EQ(soldLoad, 2);
    EXPECT_EQ(scene->getTripState(1), 0);

    // Beaten eggs from the mixer, one egg each, while the hens lay on and the truck is away.
    auto mixing = [&] {
        if (!mixer->isWorking() && profile->getItemCount(301) > 0 && profile->getItemTotal(302) < 3) {
            clickWorld(mixer->getPosition());
        }
        if (Item* beaten = lyingProduct(302); beaten != nullptr) {
            clickWorld(beaten->getPosition());
        }
        return false;
    };
    ASSERT_TRUE(playUntil(
        [&] {
            mixing();
            return scene->getStatus() != GAME_STATUS_PLAY;
        },
        20000, 301, 11))
        << playFaults(log.entries());
    EXPECT_GE(profile->getItemTotal(301), 8);
    EXPECT_GE(profile->getItemTotal(302), 3);
    EXPECT_FALSE(scene->isTripRunning());
    EXPECT_GE(profile->getMoney() - beforeSale, 2 * profile->getPrice(301));

    // Every goal reached within the gold time: the level ends with gold, recorded in the profile.
    ASSERT_TRUE(frameUntil([&] { return scene->getStatus() == GAME_STATUS_RESULTS_SCREEN; }, 5));
    EXPECT_TRUE(scene->isLevelFinished());
    EXPECT_EQ(profile->getLastMedal(), 2);
    const LevelInfo* level = profile->getCurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->isCompleted());
    EXPECT_TRUE(level->hasGold());

    ASSERT_TRUE(leaveThroughResults());
    EXPECT_EQ(playFaults(log.entries()), "");
}

}  // namespace
}  // namespace vek::test
