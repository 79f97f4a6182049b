/*
 * Fires game events with their numeric codes and checks which achievement ids the profile then
 * shows as unlocked. An event goes through GameTriggers to the checks that Achieve registered,
 * these unlock ids on the ProfileManager, and the profile reports an unlock to the fake handler as
 * a line of text. Several tests clear the triggers and register them again in mid-test: that
 * renews the checks, while unlocks and counters stay in the profile.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "model/Achieve.h"
#include "model/GameTriggers.h"
#include "model/ProfileManager.h"
#include "tests/model/FakeGameHandler.h"

namespace vek {
namespace {

using tesk::Variable;
using Calls = std::vector<std::string>;

Variable intValue(int value) {
    return Variable(static_cast<int32_t>(value));
}

class AchieveTest : public testing::Test {
protected:
    void SetUp() override {
        profile.setHandler(&handler);
        achieve.registerTriggers();
    }
    // Event 11 with code 2 carries the number of the finished level; code 3 of the same event
    // carries playing time, so the two must not be swapped.
    void finishLevel(int number) { triggers.fireEvent(11, 2, intValue(number)); }

    ProfileManager profile;
    GameTriggers triggers;
    // Built from the two members above, so it has to be declared after them: members are
    // constructed in order of declaration.
    Achieve achieve{triggers, profile};
    test::FakeGameHandler handler;
};

TEST_F(AchieveTest, EntrepreneurOnceAndNeverRegisteredAgain) {
    finishLevel(51);
    EXPECT_TRUE(profile.isAchievementUnlocked(6));
    const Calls calls = handler.take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "achievement 6"), 1);
    triggers.clear();
    achieve.registerTriggers();
    // Registration skips an achievement the profile already holds, so the lookup by name gives
    // null and the second finish has nothing to run.
    EXPECT_EQ(triggers.getTrigger("achieve_entrepneur"), nullptr);
    finishLevel(51);
    for (const std::string& call : handler.take()) {
        EXPECT_NE(call, "achievement 6");
    }
}

TEST_F(AchieveTest, CollectingByHandBreaksCatManiac) {
    triggers.fireEvent(18, 0, intValue(0));
    finishLevel(3);
    EXPECT_FALSE(profile.isAchievementUnlocked(4));

    // One event 18 spoils the achievement until the triggers are registered again; the same finish
    // then unlocks it.
    triggers.clear();
    achieve.registerTriggers();
    finishLevel(3);
    EXPECT_TRUE(profile.isAchievementUnlocked(4));
}

TEST_F(AchieveTest, PlayingTimeCountsWhenALevelIsLeft) {
    triggers.fireEvent(11, 2, intValue(3600000));
    EXPECT_FALSE(profile.isAchievementUnlocked(19)) << "a finish carries the level number, not time";
    triggers.fireEvent(11, 3, intValue(3600000));
    EXPECT_TRUE(profile.isAchievementUnlocked(19));
    EXPECT_FALSE(profile.isAchievementUnlocked(7));
    // Eleven more rounds of 3600000 make twelve with the one above, and 12 * 3600000 = 43200000
    // reaches the second time achievement. The sum survives the new registration in every round
    // because it is a profile counter.
    for (int level = 0; level < 11; ++level) {
        triggers.clear();
        achieve.registerTriggers();
        triggers.fireEvent(11, 3, intValue(3600000));
    }
    EXPECT_EQ(profile.getAchievementCounter(ProfileManager::kCounterTimePlayed), 43200000);
    EXPECT_TRUE(profile.isAchievementUnlocked(7));
}

TEST_F(AchieveTest, BothHecticTriggersRunTheSameCheck) {
    profile.setStorageLevel(1);
    triggers.fireEvent(14, 0, intValue(0));
    EXPECT_FALSE(profile.isAchievementUnlocked(13)) << "no cat yet";
    profile.addItem(kUidCat);
    triggers.fireEvent(14, 1, intValue(0));
    EXPECT_TRUE(profile.isAchievementUnlocked(13));
}

TEST_F(AchieveTest, BabyBoomCountsEachAnimalSeparately) {
    // Nine events for each of two animals are eighteen together, yet nothing unlocks. The tenth
    // for animal 2 does it, so the counts must not be pooled.
    for (int n = 0; n < 9; ++n) {
        triggers.fireEvent(21, 1, intValue(1));
        triggers.fireEvent(21, 2, intValue(1));
    }
    EXPECT_FALSE(profile.isAchievementUnlocked(5));
    triggers.fireEvent(21, 2, intValue(1));
    EXPECT_TRUE(profile.isAchievementUnlocked(5));
}

// Each dog is sold again before the next comes: the farm never holds more than one, and the
// trophy comes with the fifth dog bought, not before.
TEST_F(AchieveTest, IronCurtainUsesTheLifetimeTotalOfDogs) {
    for (int n = 1; n <= 5; ++n) {
        profile.addItem(kUidDog);
        profile.removeItem(kUidDog);
        // The dog is already removed when the event fires, so a check on the current count would
        // see 0 in every round.
        triggers.fireEvent(1, kUidDog, intValue(1));
        EXPECT_EQ(profile.isAchievementUnlocked(18), n == 5) << n << " dogs";
    }
}

TEST_F(AchieveTest, SuperShooterNeedsNineTargetKinds) {
    for (int target : {13, 14, 15, 16, 17, 18, 22, 23}) {
        triggers.fireEvent(5, target, intValue(0));
    }
    EXPECT_FALSE(profile.isAchievementUnlocked(30));
    // Code 25 comes as the ninth different target and changes nothing, while 24 completes the set:
    // the kinds that count are a fixed list, not any nine codes.
    triggers.fireEvent(5, 25, intValue(0));
    EXPECT_FALSE(profile.isAchievementUnlocked(30));
    triggers.fireEvent(5, 24, intValue(0));
    EXPECT_TRUE(profile.isAchievementUnlocked(30));
}

TEST_F(AchieveTest, IndustriousNeedsFiveLevelFourRunsOfOneType) {
    for (int n = 0; n < 4; ++n) {
        triggers.fireEvent(20, 114, intValue(4));
    }
    triggers.fireEvent(20, 124, intValue(4));  // another building breaks the first one's streak
    // Eight runs of 114 have now been made, but the run of 124 between them restarted the streak
    // at 4 of 5, so one more is needed.
    for (int n = 0; n < 4; ++n) {
        triggers.fireEvent(20, 114, intValue(4));
    }
    EXPECT_FALSE(profile.isAchievementUnlocked(17));
    triggers.fireEvent(20, 114, intValue(4));
    EXPECT_TRUE(profile.isAchievementUnlocked(17));
}

TEST_F(AchieveTest, GoldenPotAddsBonuses) {
    // Code 1 adds to the sum and code 0 does not: 300 + 300 would already pass the 500 that 300 +
    // 200 reaches below.
    triggers.fireEvent(3, 1, intValue(300));
    triggers.fireEvent(3, 0, intValue(300));
    EXPECT_FALSE(profile.isAchievementUnlocked(11)) << "combo points are no bonus";
    triggers.fireEvent(3, 1, intValue(200));
    EXPECT_TRUE(profile.isAchievementUnlocked(11));
}

TEST_F(AchieveTest, ResetProgressRegistersEveryGroupAgain) {
    finishLevel(51);
    ASSERT_TRUE(profile.isAchievementUnlocked(6));
    // The reset must come before the new registration, which leaves out whatever is still
    // unlocked.
    profile.resetProgress();
    for (int id = 0; id < ProfileManager::kAchievements; ++id) {
        EXPECT_FALSE(profile.isAchievementUnlocked(id)) << id;
    }
    triggers.clear();
    achieve.registerTriggers();
    EXPECT_NE(triggers.getTrigger("achieve_entrepneur"), nullptr);
}

}  // namespace
}  // namespace vek
