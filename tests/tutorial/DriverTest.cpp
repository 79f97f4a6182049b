// The tutorial driver: set-up, the early end, the first-time help notes, level 7's close
// arrow and the arrows replayed after a resize.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/Variable.h"
#include "hud/LockedControls.h"
#include "level/GameStatus.h"
#include "level/GameTutorial.h"
#include "model/GameTrigger.h"
#include "model/ProfileManager.h"
#include "tutorial/RecordingTutorial.h"

namespace vek {
namespace {

// Each test gets a fresh fixture, so arrows, recorded calls and profile changes do not carry over.
// The driver reads the profile and speaks to the recording scene; a test acts through those two
// and then runs a frame to let the driver notice.
class TutorialDriver : public ::testing::Test {
protected:
    void frame(int32_t status = GAME_STATUS_PLAY) { tutorial.update(status); }
    // Scans every lock index, so a test can ask whether anything is closed without knowing which
    // locks a step sets.
    bool anyLock() const {
        for (int32_t i = 0; i < GameLock::kLockCount; ++i) {
            if (tutorial.getLock(i)) {
                return true;
            }
        }
        return false;
    }
    // Frames with every wait satisfied at once, until the step is reached.
    void runTo(int32_t step) {
        // The guard of 400 frames turns a step that cannot be passed into a failed assertion below
        // instead of an endless loop. The loop also stops when the tutorial ends early.
        for (int guard = 0; guard < 400 && tutorial.isActive() && tutorial.getStep() < step; ++guard) {
            scene.nextClicks = 0;
            for (const char* name : {"tut1_1", "tut2_1", "tut2_7", "tut2_11", "tut2_15", "tut2_17", "tut2_21",
                                     "tut2_23", "tut2_27", "tut2_33", "tut2_22", "tut2_48", "tut2_46",
                                     "tut2_28n", "tut7_1", "tut7_8", "tut7_12"}) {
                // A name not in the table gives null and is passed over, so one list serves the
                // lessons of several levels. Setting fired directly satisfies the wait without
                // sending an event or calling a handler.
                if (GameTrigger* trigger = scene.triggers.getTrigger(name)) {
                    trigger->fired = 1;
                }
            }
            // Assigned, not added, so unused clicks never pile up. One that the last frame did not
            // take is still queued when the helper returns.
            scene.nextClicks = 1;
            frame();
        }
        // Equality also catches overshooting: asked for step 9, a jump from 8 to 10 leaves the
        // loop but fails here. A failure returns from this helper only, not from the calling test.
        ASSERT_EQ(tutorial.getStep(), step);
    }

    ProfileManager profile;
    test::RecordingTutorial scene;
    // Declared last because it is built from the scene and the profile, and so is also destroyed
    // before them.
    GameTutorial tutorial{scene, profile};
};

TEST_F(TutorialDriver, TutorialOffLeavesLevel1FreeWithHelpNotesArmed) {
    // Has to come before the set-up, which is where the lesson would otherwise be started.
    profile.setTutorialOff(1);
    // The argument is a level index from zero: 0 is level 1, and 7 is level 8.
    tutorial.setupHelpNotifications(0);
    EXPECT_FALSE(tutorial.isActive());
    EXPECT_FALSE(profile.isTutorialActive());
    frame();
    EXPECT_FALSE(anyLock());
    EXPECT_EQ(tutorial.getStep(), 0);
    EXPECT_NE(scene.triggers.getTrigger("help_notification_bear"), nullptr);
    EXPECT_NE(scene.triggers.getTrigger("help_notification_replace"), nullptr);
    // The cow's note is not armed for index 0, though it is for index 4, so the set of notes
    // depends on the level.
    EXPECT_EQ(scene.triggers.getTrigger("help_notification_cow"), nullptr);
    EXPECT_EQ(scene.triggers.getTrigger("tut1_1"), nullptr);
}

TEST_F(TutorialDriver, SeenHintsAndHintsOffArmNothing) {
    // Hint 19 belongs to the dryer's note. Marking it as shown drops that one trigger and leaves
    // the bakery's in place.
    profile.setHintShown(19);
    tutorial.setupHelpNotifications(4);
    EXPECT_EQ(scene.triggers.getTrigger("help_notification_dryer"), nullptr);
    EXPECT_NE(scene.triggers.getTrigger("help_notification_bakery"), nullptr);
    profile.setHintsOff(1);
    tutorial.setupHelpNotifications(4);
    // The first set-up left at least the bakery's trigger, so an empty table shows that a new
    // set-up also removes what the previous one armed.
    EXPECT_EQ(scene.triggers.size(), 0u);
}

TEST_F(TutorialDriver, SkipInLevel2EndsEverythingTheTutorialImposed) {
    tutorial.setupHelpNotifications(1);
    runTo(10);
    // These two assertions make sure there is something to undo; without a lock and an arrow here,
    // the checks after the skip would pass for nothing.
    ASSERT_TRUE(anyLock());
    ASSERT_FALSE(scene.arrows.empty());
    scene.skipClicks = 1;
    const int32_t step = tutorial.getStep();
    frame();
    EXPECT_FALSE(tutorial.isActive());
    // A skip is remembered in the profile as well, not just in the running driver.
    EXPECT_TRUE(profile.isTutorialOff());
    EXPECT_FALSE(profile.isTutorialActive());
    EXPECT_FALSE(anyLock());
    // The step stays where the skip found it; ending early does not run on through the remaining
    // steps.
    EXPECT_EQ(tutorial.getStep(), step);
    for (const char* name : {"tut2_1", "tut2_7", "tut2_15", "tut2_17"}) {
        EXPECT_EQ(scene.triggers.getTrigger(name), nullptr) << name;
    }
    EXPECT_FALSE(scene.held);
    EXPECT_TRUE(scene.arrows.empty());
    EXPECT_TRUE(scene.called("clearTutorialPause"));
    EXPECT_TRUE(scene.called("ended"));
    // The help notes stay armed.
    EXPECT_NE(scene.triggers.getTrigger("help_notification_bear"), nullptr);
}

TEST_F(TutorialDriver, SwitchingTutorialsOffInTheOptionsEndsTheRunningOne) {
    tutorial.setupHelpNotifications(0);
    frame();
    ASSERT_TRUE(tutorial.isActive());
    // Only the profile changes here. The driver is not called, so it is the next frame that has to
    // find the switch and end the lesson.
    profile.setTutorialOff(1);
    frame();
    EXPECT_FALSE(tutorial.isActive());
    EXPECT_FALSE(anyLock());
    EXPECT_TRUE(scene.called("ended"));
}

TEST_F(TutorialDriver, AnEarlyEndInLevel3FreesTheComboMeter) {
    tutorial.setupHelpNotifications(2);
    frame();
    ASSERT_TRUE(scene.comboPaused);
    // Seeing 19 first matters, since the recorder's cap starts at 0 and the final check would
    // otherwise hold even if no cap had ever been set.
    ASSERT_EQ(scene.comboCap, 19);
    scene.skipClicks = 1;
    frame();
    EXPECT_FALSE(scene.comboPaused);
    EXPECT_EQ(scene.comboCap, 0);
}

TEST_F(TutorialDriver, TwoHelpNotesInOneFrameComeOneAfterTheOther) {
    tutorial.setupHelpNotifications(4);
    scene.triggers.fireEvent(1, 116, tesk::Variable(1));
    scene.triggers.fireEvent(1, 121, tesk::Variable(1));
    // Both hints count as shown as soon as their events queue them, before either note has been on
    // the screen.
    EXPECT_TRUE(profile.isHintShown(19));
    EXPECT_TRUE(profile.isHintShown(20));
    ASSERT_EQ(tutorial.getNoteQueue().size(), 2u);

    frame();
    EXPECT_EQ(scene.text, "$description_7");
    EXPECT_TRUE(scene.held);
    EXPECT_TRUE(scene.isArrowShown("description_7"));
    // Reads as name, target 115, amplitude 330 and period 150. The arrow has no words of its own,
    // so no text key stands after the target.
    EXPECT_TRUE(scene.called("show description_7 115 330 150"));
    // With no click queued, the first note stays up and the second keeps waiting.
    frame();
    EXPECT_EQ(scene.text, "$description_7");

    scene.nextClicks = 1;
    frame();
    EXPECT_FALSE(scene.held);
    EXPECT_FALSE(scene.isArrowShown("description_7"));
    // The click closes the first note in this frame, but the recorder still holds its text: the
    // second note is taken from the queue one frame later.
    EXPECT_EQ(scene.text, "$description_7");
    frame();
    EXPECT_EQ(scene.text, "$description_8");
    EXPECT_TRUE(scene.isArrowShown("description_8"));
    EXPECT_TRUE(tutorial.getNoteQueue().empty());
}

TEST_F(TutorialDriver, HelpNotesWaitWhileATutorialRunsAndOutsidePlay) {
    tutorial.setupHelpNotifications(4);
    scene.triggers.fireEvent(1, 116, tesk::Variable(1));
    // The queued note survives a frame in the pause status and comes up in the next one, because
    // the tutorial dialogue's status lets notes through.
    frame(GAME_STATUS_PAUSE);
    EXPECT_FALSE(tutorial.isNoteShown());
    frame(GAME_STATUS_TUTORIAL_DIALOG);
    EXPECT_TRUE(tutorial.isNoteShown());
}

TEST_F(TutorialDriver, AnimalNotesComeThroughTheirWaitTrigger) {
    tutorial.setupHelpNotifications(4);
    scene.triggers.fireEvent(1, 2, tesk::Variable(1));
    EXPECT_TRUE(tutorial.getNoteQueue().empty());
    GameTrigger* cow = scene.triggers.getTrigger("help_notification_cow");
    ASSERT_NE(cow, nullptr);
    // The event did not queue the note; it left a trigger of the same name that waits on event 0
    // with value 2000.
    EXPECT_EQ(cow->event, 0);
    EXPECT_EQ(cow->value, 2000);
    // Calling the handler directly stands for the end of the wait, so the test need not let it
    // pass.
    scene.triggers.callHandler(*cow);
    ASSERT_EQ(tutorial.getNoteQueue().size(), 1u);
    // The queue holds note numbers, which differ from hint numbers: the cow's note is 1 and its
    // hint is 11.
    EXPECT_EQ(tutorial.getNoteQueue().front(), 1);
    EXPECT_TRUE(profile.isHintShown(11));
}

TEST_F(TutorialDriver, ReplaceNoteComesAtTheStartOfLevel8Only) {
    tutorial.setupHelpNotifications(7);
    // Event 11 carries the level counted from one, while the set-up takes an index. Index 7
    // therefore answers to 8, and 7 must be ignored.
    scene.triggers.fireEvent(11, 0, tesk::Variable(7));
    EXPECT_TRUE(tutorial.getNoteQueue().empty());
    scene.triggers.fireEvent(11, 0, tesk::Variable(8));
    ASSERT_EQ(tutorial.getNoteQueue().size(), 1u);
    EXPECT_EQ(tutorial.getNoteQueue().front(), 43);
}

TEST_F(TutorialDriver, Level7CloseClickPointsAtSugarThenAtBuy) {
    tutorial.setupHelpNotifications(6);
    runTo(9);
    // The locked controls are a single shared instance that outlives the fixture, unlike the
    // driver's own locks.
    EXPECT_TRUE(LockedControls::getInstance()->isLocked(LockedControls::kShopClose));
    scene.triggers.fireEvent(7, 0, tesk::Variable(LockedControls::kShopClose));
    EXPECT_TRUE(scene.isArrowShown("tut2_arrow35x"));
    EXPECT_TRUE(scene.called("show tut2_arrow35x 1042 330 150"));
    EXPECT_FALSE(scene.isArrowShown("tut2_arrow36x"));

    // Loads the plane in the profile without firing the load event, so only the second close click
    // can move the arrow.
    profile.setTransportLevel(ProfileManager::kPlane, 1);
    profile.addTransportLoad(ProfileManager::kPlane, 308);
    ASSERT_FALSE(profile.isTransportEmpty(ProfileManager::kPlane));
    // The trigger re-armed itself, so the second click is seen too.
    scene.triggers.fireEvent(7, 0, tesk::Variable(LockedControls::kShopClose));
    EXPECT_TRUE(scene.isArrowShown("tut2_arrow36x"));
    EXPECT_TRUE(scene.called("show tut2_arrow36x 1031 330 150"));
    EXPECT_FALSE(scene.isArrowShown("tut2_arrow35x"));

    // An early end lets the close button go again.
    scene.skipClicks = 1;
    frame();
    EXPECT_FALSE(LockedControls::getInstance()->isLocked(LockedControls::kShopClose));
}

// Sugar put into the plane, the lesson asks for what comes next: the arrow leaves the sugar's
// row for the send button, before the player tries to close the shop.
TEST_F(TutorialDriver, Level7SugarInThePlanePointsAtTheSendButton) {
    tutorial.setupHelpNotifications(6);
    runTo(9);
    scene.triggers.fireEvent(7, 0, tesk::Variable(LockedControls::kShopClose));
    ASSERT_TRUE(scene.isArrowShown("tut2_arrow35x"));
    profile.setTransportLevel(ProfileManager::kPlane, 1);
    profile.addTransportLoad(ProfileManager::kPlane, 308);
    // The plane is filled before the event is fired, so a handler that looks at the profile
    // already finds the sugar there.
    scene.triggers.fireEvent(9, 308, tesk::Variable(1));
    EXPECT_FALSE(scene.isArrowShown("tut2_arrow35x"));
    EXPECT_TRUE(scene.isArrowShown("tut2_arrow36x"));
    EXPECT_TRUE(scene.called("show tut2_arrow36x 1031 330 150"));
}

TEST_F(TutorialDriver, ResizeAtLevel2Step21ReplaysOnlyTheLiveArrows) {
    tutorial.setupHelpNotifications(1);
    runTo(21);
    // An arrow the current step does not own, to show that a replay clears the screen before it
    // puts anything back.
    scene.arrows.insert("stale");
    tutorial.replayArrows(2);
    EXPECT_EQ(scene.arrows, std::set<std::string>{"tut2_arrow35"});
    // The replay takes the level counted from one. The running lesson belongs to level 2, so
    // asking for 5 clears the arrows and restores none.
    tutorial.replayArrows(5);
    EXPECT_TRUE(scene.arrows.empty());
}

TEST_F(TutorialDriver, AResizeWithoutARunningTutorialLeavesNoArrows) {
    profile.setTutorialOff(1);
    tutorial.setupHelpNotifications(1);
    ASSERT_FALSE(tutorial.isActive());
    scene.arrows.insert("stale");
    tutorial.replayArrows(2);
    EXPECT_TRUE(scene.arrows.empty());
}

}  // namespace
}  // namespace vek
