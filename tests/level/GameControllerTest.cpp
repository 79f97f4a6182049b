/*
 * Checks how GameController's status stack steers the shared world and level clocks. A test drives
 * setStatus, popStatus or resetStatus, then reads the stack from the controller and the clocks'
 * running flags and totals from the Timer singleton. Time moves through FakeClock, so elapsed
 * amounts are exact. Because the clocks belong to the singleton and not to a controller, the state
 * a test sees is that left by the latest status change of whichever controller made it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/Timer.h"
#include "level/GameController.h"
#include "model/FakeClock.h"
#include "support/CapturedLog.h"

namespace vek {
namespace {

using test::FakeClock;

bool running(int clock) {
    return tesk::Timer::getInstance()->clock(clock).running;
}

// One row of the table: steps are applied in order to a new controller, and stack is the whole
// expected stack as numbers, bottom first. The two flags are the clocks' expected state after the
// last step, not after each one.
struct StatusCase {
    const char* name;
    std::vector<GameStatus> steps;
    std::vector<int32_t> stack;
    bool worldRuns;
    bool levelRuns;
};

class GameControllerTest : public ::testing::Test {
protected:
    // Declared before the controller so that the fake time is in place when the controller is
    // constructed and outlives it.
    FakeClock clock;
    GameController controller;
};

TEST_F(GameControllerTest, StartsInToOpenWithRunningClocks) {
    EXPECT_EQ(controller.getStatus(), GAME_STATUS_TO_OPEN);
    EXPECT_EQ(controller.statusStack().size(), 1u);
    EXPECT_EQ(controller.getLevelStartTime(), 0);
    EXPECT_FALSE(controller.isTutorialPaused());
}

TEST_F(GameControllerTest, StatusRulesAsATable) {
    // The rows show when a status is pushed and when it replaces. PLAY then TO_PAUSE gives {7, 8},
    // and PAUSE then takes the place of the 8, giving {7, 9}. From a dialogue, PAUSE then PLAY
    // gives back the dialogue (38 or 39) and not 7, unless the dialogue status was set again in
    // between.
    const StatusCase cases[] = {
        {"pause asked while playing", {GAME_STATUS_PLAY, GAME_STATUS_TO_PAUSE}, {7, 8}, true, true},
        {"the step turns the request into a pause",
         {GAME_STATUS_PLAY, GAME_STATUS_TO_PAUSE, GAME_STATUS_PAUSE},
         {7, 9},
         false,
         false},
        {"pause asked in the options", {GAME_STATUS_OPTIONS, GAME_STATUS_TO_PAUSE}, {9}, false, false},
        {"pause asked in a confirmation", {GAME_STATUS_CONFIRM_RESTART, GAME_STATUS_TO_PAUSE}, {9}, false, false},
        {"pause asked in the goals-exit question",
         {GAME_STATUS_CONFIRM_GOALS_EXIT, GAME_STATUS_TO_PAUSE},
         {33},
         true,
         true},
        {"pause during a freezing dialogue, then play",
         {GAME_STATUS_TUTORIAL_DIALOG, GAME_STATUS_PAUSE, GAME_STATUS_PLAY},
         {38},
         false,
         false},
        {"pause during a running dialogue, then play",
         {GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ, GAME_STATUS_PAUSE, GAME_STATUS_PLAY},
         {39},
         true,
         false},
        {"a dialogue status forgets the tutorial pause",
         {GAME_STATUS_TUTORIAL_DIALOG, GAME_STATUS_PAUSE, GAME_STATUS_TUTORIAL_DIALOG, GAME_STATUS_PLAY},
         {7},
         true,
         true},
        {"the shop is modal", {GAME_STATUS_SHOP_BUY}, {27}, false, false},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameController scene;
        for (GameStatus s : c.steps) {
            scene.setStatus(s);
        }
        EXPECT_EQ(std::vector<int32_t>(scene.statusStack().begin(), scene.statusStack().end()), c.stack);
        EXPECT_EQ(running(tesk::Timer::kWorldClock), c.worldRuns);
        EXPECT_EQ(running(tesk::Timer::kLevelClock), c.levelRuns);
    }
}

TEST_F(GameControllerTest, PopReturnsToPlayAndRestartsBothClocks) {
    controller.setStatus(GAME_STATUS_PLAY);
    controller.setStatus(GAME_STATUS_TO_PAUSE);
    controller.setStatus(GAME_STATUS_PAUSE);
    clock.advance(500);
    // Read 500 into the pause, while the level clock stands still; after the pop just the 40 of
    // the next advance may be added.
    const uint32_t level = tesk::Timer::getInstance()->clock(tesk::Timer::kLevelClock).total;
    controller.popStatus();
    EXPECT_EQ(controller.getStatus(), GAME_STATUS_PLAY);
    EXPECT_TRUE(running(tesk::Timer::kWorldClock));
    EXPECT_TRUE(running(tesk::Timer::kLevelClock));
    clock.advance(40);
    // The stopped time is not counted after the restart.
    EXPECT_EQ(tesk::Timer::getInstance()->clock(tesk::Timer::kLevelClock).total, level + 40);
}

TEST_F(GameControllerTest, PopOfTheLastStatusIsRefused) {
    // The capture has to exist before the pop, since the refusal shows in the log and not in a
    // return value.
    tesk::test::CapturedLog log;
    controller.popStatus();
    EXPECT_EQ(controller.getStatus(), GAME_STATUS_TO_OPEN);
    EXPECT_EQ(controller.statusStack().size(), 1u);
    EXPECT_NE(log.text().find("GameController::popStatus()"), std::string::npos);
}

TEST_F(GameControllerTest, RunningDialogueKeepsAStoppedLevelClock) {
    // PAUSE stops both clocks first. The dialogue that follows starts the world clock but leaves
    // the level clock as it found it.
    controller.setStatus(GAME_STATUS_PAUSE);
    controller.setStatus(GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ);
    EXPECT_TRUE(running(tesk::Timer::kWorldClock));
    EXPECT_FALSE(running(tesk::Timer::kLevelClock));
}

TEST_F(GameControllerTest, BeginAndRestartTakeTheLevelStartAndForgetTheTutorialPause) {
    for (GameStatus start : {GAME_STATUS_TO_BEGIN, GAME_STATUS_RESTART}) {
        GameController scene;
        scene.setStatus(GAME_STATUS_TUTORIAL_DIALOG);
        scene.setStatus(GAME_STATUS_PAUSE);
        // Asserted beforehand, or the later check that the flag is cleared would pass without
        // proving anything.
        ASSERT_TRUE(scene.isTutorialPaused());
        clock.advance(1234);
        scene.setStatus(start);
        // Compared with the clock's own total and not with 1234, since the start is a reading of
        // the level clock, which need not have run during the pause.
        EXPECT_EQ(scene.getLevelStartTime(),
                  static_cast<int32_t>(tesk::Timer::getInstance()->clock(tesk::Timer::kLevelClock).total));
        EXPECT_FALSE(scene.isTutorialPaused());
        // With the tutorial pause forgotten, PLAY gives PLAY; had it been kept, the dialogue
        // status would come back as in the table above.
        scene.setStatus(GAME_STATUS_PLAY);
        EXPECT_EQ(scene.getStatus(), GAME_STATUS_PLAY);
    }
}

TEST_F(GameControllerTest, NamesAndModalSet) {
    EXPECT_STREQ(GameController::statusName(0), "GAME_STATUS_NONE");
    EXPECT_STREQ(GameController::statusName(39), "GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ");
    EXPECT_STREQ(GameController::statusName(40), "");
    EXPECT_STREQ(GameController::statusName(-1), "");
    // The complete modal set. Statuses missing from it must report false, so a change to the set
    // has to be made here too. Note that 38, the freezing dialogue, is in it and 39, the running
    // one, is not.
    const std::vector<int> modal = {9, 11, 14, 15, 16, 17, 18, 19, 20, 22, 23, 24, 25, 26, 27, 34, 35, 38};
    for (int s = 0; s < kGameStatusCount; ++s) {
        const bool expected = std::find(modal.begin(), modal.end(), s) != modal.end();
        EXPECT_EQ(GameController::isModal(s), expected) << GameController::statusName(s);
    }
}

TEST_F(GameControllerTest, ResetLeavesOneToOpen) {
    controller.setStatus(GAME_STATUS_PLAY);
    controller.setStatus(GAME_STATUS_TO_PAUSE);
    controller.resetStatus();
    EXPECT_EQ(controller.statusStack().size(), 1u);
    EXPECT_EQ(controller.getStatus(), GAME_STATUS_TO_OPEN);
}

}  // namespace
}  // namespace vek
