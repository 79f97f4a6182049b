// The five step machines against a recording scene: the awaited triggers in order reach the
// last step; per step the locks, the armed trigger, the text; "next" helps without advancing.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "hud/LockedControls.h"
#include "level/GameLock.h"
#include "level/GameStatus.h"
#include "level/GameTutorial.h"
#include "model/GameTrigger.h"
#include "model/ProfileManager.h"
#include "tutorial/RecordingTutorial.h"

namespace vek {
namespace {

// What a machine waits for at a step: a trigger name, or "" for an acknowledgement.
struct Machine {
    // Counted from 0, so index 6 is the seventh level.
    int32_t levelIndex;
    // A machine ends by moving one past this step, so a finished tutorial stands at lastStep + 1.
    int32_t lastStep;
    // Keyed by step. A step missing here needs no input, and running frames is enough to pass it.
    std::map<int32_t, std::string> waits;
};

// Built at first use and kept until the program ends, so a reference to one of its entries stays
// valid in the tests. Level index 4 has no entry because it does not teach.
const std::vector<Machine>& machines() {
    static const std::vector<Machine> kMachines = {
        {0,
         17,
         {{1, "tut1_1"},
          {3, ""},
          {5, "tut1_4"},
          {7, "tut1_13"},
          {9, "tut1_17"},
          {11, "tut1_24"},
          {13, ""},
          {15, ""}}},
        {1, 41, {{1, "tut2_1"},   {3, "tut2_7"},   {5, ""},         {7, "tut2_11"},  {9, "tut2_15"},
                 {11, "tut2_17"}, {13, "tut2_21"}, {15, "tut2_23"}, {17, "tut2_27"}, {19, "tut2_33"},
                 {21, "tut2_22"}, {25, "tut2_48"}, {27, "tut2_46"}, {29, "tut2_28n"},
                 {31, ""},        {33, "tut2_56"}, {35, ""},        {37, "tut2_34"}, {39, ""}}},
        {2,
         34,
         {{1, "tut3_1"},
          {3, ""},
          {5, ""},
          {7, "tut3_11"},
          {9, "tut3_12"},
          {11, ""},
          {13, "tut3_17"},
          {15, ""},
          {17, ""},
          {19, "tut3_24"},
          {21, "tut3_27"},
          {23, ""},
          {25, "tut3_33"},
          {29, ""},
          {31, "tut3_41"},
          {33, ""}}},
        {3,
         15,
         {{1, "tut4_1"}, {3, ""}, {5, "tut4_10"}, {7, "tut4_12"}, {9, "tut4_18"}, {11, "tut4_20"}, {13, ""}}},
        {6,
         19,
         {{1, "tut7_1"},
          {3, ""},
          {5, "tut7_8"},
          {7, "tut7_12"},
          {11, "tut7_14"},
          {13, ""},
          {15, "tut7_15"},
          {17, "tut7_17"}}},
    };
    // Returned by reference, so the tests share the one table and do not copy its maps.
    return kMachines;
}

class Tutorial : public ::testing::Test {
protected:
    // Level 7 locks the shop's close button process-wide until its step 10.
    void TearDown() override { LockedControls::getInstance()->unlockShopClose(); }
    void start(int32_t levelIndex) { tutorial.setupHelpNotifications(levelIndex); }
    void frame(int32_t status = GAME_STATUS_PLAY) { tutorial.update(status); }

    // Runs frames, satisfying each wait, until the machine stands at the step (or ends).
    void driveTo(const Machine& machine, int32_t target) {
        // The limit of 400 rounds ends the loop when a machine is stuck, and the ASSERT then shows
        // the step it stopped at. The loop ends as soon as the target is reached, with the
        // target's own wait still unsatisfied, which is what the tests want to look at. A failed
        // ASSERT leaves this helper alone; the calling test goes on.
        for (int guard = 0; guard < 400 && tutorial.isActive() && tutorial.getStep() < target; ++guard) {
            satisfy(machine);
            frame();
        }
        ASSERT_EQ(tutorial.getStep(), target);
    }
    // Supplies what the present step waits for and runs no frame itself: a queued click for an
    // empty name, a fired trigger otherwise. A trigger that is not armed yet is passed over, and
    // the next round of the caller's loop tries again.
    void satisfy(const Machine& machine) {
        const auto wait = machine.waits.find(tutorial.getStep());
        if (wait == machine.waits.end()) {
            return;
        }
        if (wait->second.empty()) {
            scene.nextClicks = 1;
        } else if (GameTrigger* trigger = scene.triggers.getTrigger(wait->second)) {
            trigger->fired = 1;
        }
    }
    // getLock answers true for a shut lock, so this collects the indexes for which it says false.
    // The tables can then name what a step leaves open, and comparing whole sets also catches a
    // lock that is open by mistake.
    std::set<int32_t> freeLocks() const {
        std::set<int32_t> free;
        for (int32_t i = 0; i < GameLock::kLockCount; ++i) {
            if (!tutorial.getLock(i)) {
                free.insert(i);
            }
        }
        return free;
    }
    // An index without an entry would get the first machine, as a reference has to be returned.
    // The tests pass indexes that the table holds.
    const Machine& machine(int32_t levelIndex) {
        for (const Machine& m : machines()) {
            if (m.levelIndex == levelIndex) {
                return m;
            }
        }
        return machines().front();
    }

    // The profile and the scene are declared ahead of the tutorial, which is constructed from
    // them: members are built in this order and destroyed in reverse, so both outlive it.
    ProfileManager profile;
    test::RecordingTutorial scene;
    GameTutorial tutorial{scene, profile};
};

// Where a step waits, a frame without input comes first and must not move the machine; then the
// wait is satisfied and the next frame may. At the end the locks are open, the profile no longer
// counts as in a tutorial and no arrow is left on the scene.
TEST_F(Tutorial, EveryMachineReachesItsLastStepThroughItsTriggersInOrder) {
    for (const Machine& m : machines()) {
        SCOPED_TRACE(m.levelIndex);
        // The machines run one after another on the same scene, so the triggers of the level
        // before are removed.
        scene.triggers.clear();
        start(m.levelIndex);
        EXPECT_TRUE(tutorial.isActive());
        EXPECT_TRUE(profile.isTutorialActive());
        int32_t lastStep = 0;
        for (int guard = 0; guard < 400 && tutorial.isActive(); ++guard) {
            // Without its trigger or click, a waiting step stays where it is.
            const int32_t before = tutorial.getStep();
            if (m.waits.count(before) != 0) {
                frame();
                ASSERT_EQ(tutorial.getStep(), before);
            }
            satisfy(m);
            frame();
            // Read after the frame, so the last round also catches the step at which the machine
            // switched itself off.
            lastStep = std::max(lastStep, tutorial.getStep());
        }
        EXPECT_FALSE(tutorial.isActive());
        EXPECT_EQ(tutorial.getStep(), m.lastStep + 1);
        EXPECT_EQ(lastStep, m.lastStep + 1);
        EXPECT_TRUE(freeLocks().size() == GameLock::kLockCount);
        EXPECT_FALSE(profile.isTutorialActive());
        EXPECT_TRUE(scene.arrows.empty());
        // Later frames only run the scene's status step.
        const size_t calls = scene.calls.size();
        const int statusSteps = scene.statusSteps;
        frame();
        EXPECT_EQ(scene.calls.size(), calls);
        EXPECT_EQ(scene.statusSteps, statusSteps + 1);
    }
}

// Compares what a machine shows on reaching a step, before its wait is satisfied. The armed
// trigger must still be unfired, because a fired one would carry the machine on in the next frame.
TEST_F(Tutorial, EachWaitingStepHasItsLocksTriggerAndText) {
    struct Case {
        int32_t level;
        int32_t step;
        // The locks left open; the sets are compared whole, so the others must be shut.
        std::set<int32_t> free;
        // Null for a step that waits for an acknowledgement and arms no trigger.
        const char* trigger;  // armed with event, op, value
        int32_t event, op, value;
        const char* text;  // the dialogue's text at that step, "" for none yet
        // Compared where a text is expected; before the first dialogue there is no flag to speak
        // of.
        bool freeze;
    };
    std::set<int32_t> everyLock;
    for (int32_t lock = 0; lock < GameLock::kLockCount; ++lock) {
        everyLock.insert(lock);
    }
    // Level index 0 at step 7, for example: lock 16 alone is open, tut1_13 is armed with event 1,
    // op 5 and value 402, and $tutorial_1_3 is shown without freezing the game. A text can outlast
    // its step, as $tutorial_2_2 does from step 9 to step 13.
    const std::vector<Case> cases = {
        {0, 1, {}, "tut1_1", 0, 5, 1000, "", false},
        {0, 3, {}, nullptr, 0, 0, 0, "$tutorial_1_1", true},
        {0, 5, {1}, "tut1_4", 1, 4, 402, "$tutorial_1_2", false},
        {0, 7, {16}, "tut1_13", 1, 5, 402, "$tutorial_1_3", false},
        {0, 11, {5}, "tut1_24", 1, 5, 1, "$tutorial_1_5", false},
        {0, 15, {}, nullptr, 0, 0, 0, "$tutorial_1_9", true},
        {1, 3, {18}, "tut2_7", 1, 5, 111, "$tutorial_2_1", false},
        {1, 9, {2}, "tut2_15", 8, 0, 0, "$tutorial_2_2", true},
        {1, 11, {19}, "tut2_17", 8, 0, 2, "$tutorial_2_2", true},
        {1, 13, {15}, "tut2_21", 17, 5, 111, "$tutorial_2_2", true},
        {1, 21, {27}, "tut2_22", 9, 5, 302, "$tutorial_2_8", false},
        {1, 25, {21}, "tut2_48", 8, 5, 4, "$tutorial_2_8", false},
        {1, 33, {11}, "tut2_56", 4, 0, 1, "$tutorial_2_11", true},
        {1, 35, {}, nullptr, 0, 0, 0, "$tutorial_2_13", true},
        {2, 7, {1}, "tut3_11", 1, 4, 402, "$tutorial_3_2", true},
        {2, 13, {12}, "tut3_17", 5, 4, 13, "$tutorial_3_4", true},
        {2, 21, {13}, "tut3_27", 6, 4, 1, "$tutorial_3_9", false},
        {2, 25, {12}, "tut3_33", 3, 5, 0, "$tutorial_3_10", true},
        {2, 31, {18}, "tut3_41", 1, 5, 112, "$tutorial_3_12", true},
        {3, 5, {6}, "tut4_10", 1, 5, 4, "$tutorial_4_3", false},
        {3, 9, {}, "tut4_18", 1, 0, 326, "$tutorial_4_5", false},
        {6, 5, {4}, "tut7_8", 8, 0, 1, "$tutorial_7_1", true},
        {6, 7, {21, 24, 26, 27}, "tut7_12", 8, 0, 5, "$tutorial_7_3", false},
        // The plane's goods are awaited, then pointed at, with the farm free.
        {6, 15, everyLock, "tut7_15", 2, 5, 308, "$tutorial_7_4", true},
        {6, 17, everyLock, "tut7_17", 1, 5, 308, "$tutorial_7_4", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level index " << c.level << " step " << c.step);
        // Without this, a trigger or a text left by the row before could pass for one of this row.
        scene.triggers.clear();
        scene.text.clear();
        start(c.level);
        driveTo(machine(c.level), c.step);
        EXPECT_EQ(freeLocks(), c.free);
        EXPECT_EQ(scene.text, c.text);
        if (*c.text != '\0') {
            EXPECT_EQ(scene.textFreeze, c.freeze);
        }
        if (c.trigger != nullptr) {
            const GameTrigger* trigger = scene.triggers.getTrigger(c.trigger);
            ASSERT_NE(trigger, nullptr);
            EXPECT_EQ(trigger->event, c.event);
            EXPECT_EQ(trigger->op, c.op);
            EXPECT_EQ(trigger->value, c.value);
            EXPECT_EQ(trigger->fired, 0);
        }
    }
}

// During a trigger wait a click on "next" does the step's deed for the player. The step moves on
// when its trigger fires or its state holds, and the recording scene brings about neither, so the
// machine has to stay where it is.
TEST_F(Tutorial, NextPerformsTheHelpingActionAndTheStepStillWaits) {
    struct Case {
        int32_t level;
        int32_t step;
        std::vector<std::string> help;
    };
    const std::vector<Case> cases = {
        {0, 5, {"plantGrass 5"}},
        {0, 7, {"clickBuilding 101"}},
        {0, 9, {"collectItems 301"}},
        {0, 11, {"tutorialBuyAnimal 1"}},
        {1, 3, {"buyBuildingById 111"}},
        {1, 9, {"openShop 1"}},
        {1, 11, {"closeShop"}},
        {1, 15, {"completeProduction 111"}},
        {1, 21, {"loadTransport 1 302 1"}},
        {1, 25, {"sendTransport 1"}},
        {1, 33, {"hitMoles"}},
        {1, 37, {"driveOffMoles"}},
        {2, 13, {"hitShootingTargets"}},
        {2, 21, {"catchBears"}},
        {2, 25, {"tutorialAddComboPoints 1"}},
        {2, 31, {"upgradeBuildingById 111"}},
        {3, 5, {"tutorialBuyAnimal 4"}},
        {3, 9, {"collectItems 326"}},
        {6, 5, {"openShop 2"}},
        {6, 7, {"loadTransport 2 308 1", "sendTransport 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level index " << c.level << " step " << c.step);
        scene.triggers.clear();
        start(c.level);
        driveTo(machine(c.level), c.step);
        // Cleared after the drive, so that the calls of earlier steps do not count as this step's
        // help.
        scene.calls.clear();
        scene.nextClicks = 1;
        frame();
        EXPECT_EQ(tutorial.getStep(), c.step);
        std::vector<std::string> actions;
        for (const std::string& call : scene.calls) {
            // Calls that begin with "show " are left out. What remains has to equal the list in
            // content and order: at level index 6, step 7, item 308 is loaded first and the
            // transport sent after it.
            if (call.rfind("show ", 0) != 0) {
                actions.push_back(call);
            }
        }
        EXPECT_EQ(actions, c.help);
    }
}

// These calls come from steps on the way and not from a click on "next". The recorder keeps what
// it heard over the whole drive, and the test asks whether a call was made, not when.
TEST_F(Tutorial, ActionStepsCallTheirSceneOperations) {
    start(1);
    driveTo(machine(1), 41);
    for (const char* call : {"forceProduce 1", "selectShopItem 302", "spawnMoleThief 1 0"}) {
        EXPECT_TRUE(scene.called(call)) << call;
    }
    // Emptied between the two levels, so that a call from the first cannot stand in for one the
    // second should make.
    scene.triggers.clear();
    scene.calls.clear();
    start(2);
    driveTo(machine(2), 34);
    for (const char* call :
         {"setComboDecayPaused 1", "setComboCap 19", "spawnOwl", "spawnBear", "setComboPoints 19",
          "setComboCap 0", "lockCamera 1", "spawnAshberry", "lockCamera 0", "setComboDecayPaused 0"}) {
        EXPECT_TRUE(scene.called(call)) << call;
    }
}

// A paused frame keeps the machine at step 0 but still runs the scene's status step. The shop and
// dialogue frames let it run, and it comes to rest at step 1, which waits for its trigger.
TEST_F(Tutorial, MachineStepsOnlyInPlayShopAndDialogueStatuses) {
    start(0);
    frame(GAME_STATUS_PAUSE);
    EXPECT_EQ(tutorial.getStep(), 0);
    EXPECT_EQ(scene.statusSteps, 1);
    for (const int32_t status : {GAME_STATUS_SHOP_SELL, GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ}) {
        frame(status);
    }
    EXPECT_EQ(tutorial.getStep(), 1);
    EXPECT_EQ(scene.statusSteps, 3);
}

// The money the lesson gives is what the upgrade it asks for next costs, never less than 200:
// an upgrade refused for want of money would leave that lesson waiting for ever.
TEST_F(Tutorial, Level3GivesWhatTheMixersUpgradeCostsAtStep28) {
    struct Case {
        int money;
        int price;
        int after;
    };
    // The expected sum is the largest of money, price and 200. With 150 in hand and a price of 400
    // it becomes 400; 500 stays as it is; 150 with a price of 120 is raised to 200.
    for (const Case& c : std::vector<Case>{{150, 400, 400}, {250, 400, 400}, {500, 400, 500}, {150, 120, 200},
                                           {250, 120, 250}}) {
        SCOPED_TRACE(::testing::Message() << c.money << " with the upgrade at " << c.price);
        // Built anew for each row, since the lesson changes the money and a shared profile would
        // carry it into the next row. driveTo works on the fixture's members, so the loop below
        // drives this machine itself.
        ProfileManager fresh;
        test::RecordingTutorial stage;
        GameTutorial level3(stage, fresh);
        fresh.setPrice(112, c.price);
        fresh.addMoney(c.money, 6, 0);
        level3.setupHelpNotifications(2);
        const Machine& m = machine(2);
        // Stops at step 29, one past the step that gives the money, where the machine waits for an
        // acknowledgement.
        for (int guard = 0; guard < 400 && level3.getStep() < 29; ++guard) {
            const auto wait = m.waits.find(level3.getStep());
            if (wait != m.waits.end()) {
                if (wait->second.empty()) {
                    stage.nextClicks = 1;
                } else {
                    stage.triggers.getTrigger(wait->second)->fired = 1;
                }
            }
            level3.update(GAME_STATUS_PLAY);
        }
        ASSERT_EQ(level3.getStep(), 29);
        EXPECT_EQ(fresh.getMoney(), c.after);
        EXPECT_EQ(stage.text, "$tutorial_3_12");
    }
}

// Whatever a lesson watches for may have come before its watch or can no longer come (the
// mole it waits on gone, the bear caught early): every wait on a trigger goes on when the scene
// says the watched state holds, its trigger unfired.
TEST_F(Tutorial, EveryTriggerWaitGoesOnWhenWhatItWatchesIsSoAlready) {
    for (const Machine& m : machines()) {
        for (const auto& [step, name] : m.waits) {
            // An acknowledgement is a click and has no state on the field that could hold already.
            if (name.empty()) {
                continue;
            }
            SCOPED_TRACE(::testing::Message() << "level index " << m.levelIndex << " step " << step << " " << name);
            scene.triggers.clear();
            scene.holding.clear();
            start(m.levelIndex);
            driveTo(m, step);
            // driveTo returns on reaching the step, so this extra frame shows that the machine
            // really waits there before its state is made to hold.
            frame();
            ASSERT_EQ(tutorial.getStep(), step) << "it waits while the state is not so";
            // From here the scene reports the watched state as holding. One frame must then be
            // enough to move on, with the trigger's fired count still at 0, so the two ways out of
            // a wait work independently.
            scene.holding.insert(name);
            frame();
            EXPECT_EQ(tutorial.getStep(), step + 1);
            EXPECT_EQ(scene.triggers.getTrigger(name)->fired, 0);
        }
    }
}

// The code counts as well as the action: at level index 0, step 11, (0, 1) passes and (0, 4) does
// not. An action can also be shut at one step and open at another, as (3, 0) is at steps 9 and 7.
// Step 28 of level index 2 has no wait of its own and refuses none of the listed pairs.
TEST_F(Tutorial, IsActionAllowedFollowsLevelAndStep) {
    struct Case {
        int32_t level;
        int32_t step;
        std::vector<std::pair<int32_t, int32_t>> allowed;  // (action, code)
        std::vector<std::pair<int32_t, int32_t>> refused;
    };
    const std::vector<Case> cases = {
        {0, 7, {{3, 0}}, {{0, 1}, {5, 0}, {6, 0}}},
        {0, 11, {{0, 1}}, {{0, 4}, {1, 1}, {3, 0}, {5, 0}, {6, 0}}},
        {0, 9, {{5, 0}, {6, 0}}, {{0, 1}, {1, 111}, {2, 0}, {3, 0}, {4, 0}}},
        {1, 3, {{1, 111}}, {{1, 112}, {0, 1}, {5, 0}, {6, 0}}},
        {1, 7, {{5, 0}, {6, 0}}, {{1, 111}, {3, 0}}},
        {2, 28, {{0, 1}, {1, 112}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}, {}},
        {3, 5, {{0, 4}}, {{0, 1}, {5, 0}, {6, 0}}},
        {3, 9, {{5, 0}, {6, 0}}, {{0, 4}}},
        {6, 7, {{4, 0}}, {{5, 0}, {6, 0}, {0, 1}}},
        {6, 5, {{5, 0}, {6, 0}}, {{4, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level index " << c.level << " step " << c.step);
        // Triggers of the former row go first, so that driveTo fires those of the level now
        // started.
        scene.triggers.clear();
        start(c.level);
        driveTo(machine(c.level), c.step);
        for (const auto& [action, code] : c.allowed) {
            EXPECT_TRUE(tutorial.isActionAllowed(action, code)) << action << " " << code;
        }
        for (const auto& [action, code] : c.refused) {
            EXPECT_FALSE(tutorial.isActionAllowed(action, code)) << action << " " << code;
        }
    }
    // Levels that do not teach allow everything.
    start(4);
    EXPECT_TRUE(tutorial.isActionAllowed(0, 2));
    EXPECT_TRUE(tutorial.isActionAllowed(3, 0));
}

}  // namespace
}  // namespace vek
