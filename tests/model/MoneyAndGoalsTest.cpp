/*
 * Checks the money account, the values that move towards their target over several updates, and
 * the level goals of ProfileManager. A money change first asks the handler for approval, then must
 * not take the balance below zero, and is reported last. Goals look at what was once reached or
 * obtained, so later spending or selling does not reopen them. Tests that depend on time replace
 * the engine clock with FakeClock and call update once per simulated frame.
 */
#include <gtest/gtest.h>

#include "model/MoneyReason.h"
#include "model/ProfileManager.h"
#include "tests/model/FakeClock.h"
#include "tests/model/FakeGameHandler.h"

namespace vek {
namespace {

using Calls = std::vector<std::string>;

class MoneyTest : public testing::Test {
protected:
    void SetUp() override {
        profile.setHandler(&handler);
        // A fatal assertion in SetUp keeps the test body from running, so no test starts without
        // its 100 coins.
        ASSERT_TRUE(profile.addMoney(100, kMoneyBonus, 0));
        handler.take();
    }
    ProfileManager profile;
    test::FakeGameHandler handler;
};

TEST_F(MoneyTest, SpendingNeverGoesBelowZero) {
    EXPECT_FALSE(profile.addMoney(-101, kMoneyAnimalPurchase, 1));
    // The handler is asked even though the balance cannot cover the amount; its consent does not
    // override the limit.
    EXPECT_EQ(handler.take(), (Calls{"approve -101 0 1"})) << "refused: no report";
    EXPECT_EQ(profile.getMoney(), 100);
    EXPECT_TRUE(profile.addMoney(-100, kMoneyAnimalPurchase, 1));
    EXPECT_EQ(handler.take(), (Calls{"approve -100 0 1", "money 0"}));
    EXPECT_EQ(profile.getMoney(), 0);
}

TEST_F(MoneyTest, TheSceneCanRefuseAndAZeroChangeStillReports) {
    handler.approve = false;
    EXPECT_FALSE(profile.addMoney(50, kMoneyBonus, 0));
    EXPECT_EQ(profile.getMoney(), 100);
    handler.approve = true;
    handler.take();
    profile.addGoal(400, 100);
    // A change of 0 goes the whole way through approval, report and goal check. The balance of 100
    // equals the target, which is enough to reach it.
    EXPECT_TRUE(profile.addMoney(0, kMoneyProductionFee, 0));
    EXPECT_EQ(handler.take(), (Calls{"approve 0 3 0", "money 100"}));
    EXPECT_TRUE(profile.areAllGoalsReached());
}

TEST_F(MoneyTest, LifetimeTotalIsTheLargerOfBeforeAndAfter) {
    struct Step {
        int amount;
        int total;
    };
    // Starting at 100: +50 gives max(100, 150) = 150, -30 gives max(150, 120) = 150, and +10 gives
    // max(120, 130) = 130. The total can therefore fall, unlike that of an item.
    for (const Step& step : {Step{50, 150}, Step{-30, 150}, Step{10, 130}}) {
        ASSERT_TRUE(profile.addMoney(step.amount, kMoneyBonus, 0));
        EXPECT_EQ(profile.getItemTotal(400), step.total) << "after " << step.amount;
    }
}

TEST_F(MoneyTest, ShownMoneyCountsInSteps) {
    test::FakeClock clock;
    ProfileManager fresh;
    fresh.addMoney(12345, kMoneyBonus, 0);
    std::vector<int> steps;
    int shown = fresh.getShownMoney();
    // The limit of 40 frames ends the loop if the shown value never arrives. Frames without a
    // change are not recorded, so the list holds steps, not frames.
    for (int frame = 0; frame < 40 && shown != 12345; ++frame) {
        clock.advance(25);
        fresh.update();
        if (fresh.getShownMoney() != shown) {
            steps.push_back(fresh.getShownMoney() - shown);
            shown = fresh.getShownMoney();
        }
    }
    // Each step is the largest power of ten that fits the remaining gap, so the digits of 12345
    // can be read off as 1, 2, 3, 4 and 5 steps.
    EXPECT_EQ(steps, (std::vector<int>{10000, 1000, 1000, 100, 100, 100, 10, 10, 10, 10, 1, 1, 1, 1, 1}));
}

TEST_F(MoneyTest, TradeCollectionPaysFiveCoinsPerSecond) {
    test::FakeClock clock;
    profile.setPendingCollection(0, 4);
    profile.activatePendingCollections();
    int frames = 0;
    while (profile.getMoney() == 100 && frames < 100) {
        clock.advance(16);
        profile.update();
        ++frames;
    }
    // 62 frames of 16 ms make 992 ms and 63 make 1008, so the first payment falls in the first
    // frame past a full second.
    EXPECT_EQ(frames, 63);
    EXPECT_EQ(profile.getMoney(), 105);
}

TEST_F(MoneyTest, ShownWellSupplySettlesWithoutOscillating) {
    test::FakeClock clock;
    profile.setItemCount(402, 3);
    // The clock is not advanced here, so the shown supply has to approach its target by calls of
    // update alone.
    for (int frame = 0; frame < 100; ++frame) {
        profile.update();
    }
    EXPECT_NEAR(profile.getShownWellSupply(), 3.0f, 0.05f);
    const float settled = profile.getShownWellSupply();
    profile.update();
    // Exact equality is meant: once close enough the value must stand still, not step back and
    // forth around 3.
    EXPECT_EQ(profile.getShownWellSupply(), settled);
}

class GoalsTest : public testing::Test {
protected:
    void SetUp() override {
        profile.setHandler(&handler);
        // Gives 1000 units of room, so that no item is refused for lack of space in the goal
        // tests.
        profile.setStorageLevel(4);
    }
    ProfileManager profile;
    test::FakeGameHandler handler;
};

TEST_F(GoalsTest, MoneyGoalStaysReachedAfterSpending) {
    profile.addGoal(400, 1000);
    profile.addMoney(1200, kMoneyBonus, 0);
    EXPECT_TRUE(profile.areAllGoalsReached());
    profile.addMoney(-900, kMoneyAnimalPurchase, 2);
    ASSERT_EQ(profile.getGoals().size(), 1u);
    EXPECT_TRUE(profile.getGoals()[0].reached);
    // 300 coins are left, but the progress keeps the 1200 it had when the goal was reached.
    EXPECT_EQ(profile.getGoals()[0].progress, 1200);
    EXPECT_TRUE(profile.areAllGoalsReached());
}

TEST_F(GoalsTest, ItemGoalsCountWhatWasObtained) {
    profile.addGoal(301, 3);
    profile.addGoal(2, 1);
    for (int n = 0; n < 3; ++n) {
        profile.addItem(301);
    }
    // Two are left in stock against a goal of three, so a check on the current count would fail
    // here.
    profile.removeItem(301);
    EXPECT_TRUE(profile.getGoals()[0].reached) << "selling does not undo a goal";
    EXPECT_FALSE(profile.areAllGoalsReached());
    profile.addItem(2);
    EXPECT_TRUE(profile.areAllGoalsReached());
}

TEST_F(GoalsTest, NoGoalsNeverFinish) {
    // An empty list must not count as finished, or a level without goals would be won at once.
    profile.checkGoals();
    EXPECT_FALSE(profile.areAllGoalsReached());
}

TEST_F(GoalsTest, CompleteAllGoalsSetsCountsWithoutMoneyReport) {
    profile.addGoal(400, 5000);
    profile.addGoal(303, 4);
    handler.take();
    profile.completeAllGoals();
    EXPECT_EQ(profile.getMoney(), 5000);
    EXPECT_EQ(profile.getItemCount(303), 4);
    EXPECT_TRUE(profile.areAllGoalsReached());
    // The counts and the money are set without asking for approval or reporting, so the handler
    // learns nothing of this change.
    EXPECT_TRUE(handler.take().empty());
}

TEST_F(GoalsTest, ResetClearsGoals) {
    profile.addGoal(301, 1);
    profile.addItem(301);
    ASSERT_TRUE(profile.areAllGoalsReached());
    profile.resetLevelState();
    // Both the list and the finished state have to go, or the next level would start as already
    // won.
    EXPECT_TRUE(profile.getGoals().empty());
    EXPECT_FALSE(profile.areAllGoalsReached());
}

}  // namespace
}  // namespace vek
