// The pause menu and the options pop-up of a level.
#include <gtest/gtest.h>

#include <bit>

#include "InGameFixture.h"
#include "core/DeviceManager.h"
#include "gui/CheckBox.h"
#include "gui/TrackBar.h"
#include "hud/OptionsMenu.h"
#include "hud/PauseUI.h"
#include "level/GameStatus.h"
#include "model/LevelInfo.h"
#include "screens/Help.h"
#include "screens/IHelpController.h"
#include "sound/Sound.h"

namespace vek::test {
namespace {

using tesk::GUI::Control;

// Stands in for a real sound: it counts starts, and since starting it does not set its playing
// flag, a test decides by hand whether the menu finds the sample busy.
class CountingSample : public tesk::Sound {
public:
    void play() override { ++plays; }
    bool queryPlaying() const override { return playing; }
    int plays = 0;
    bool playing = false;
};

class PauseOptionsTest : public InGameTest {
protected:
    Control* option(const char* name) { return menu->find("options", name); }
    // Hands the event straight to the options' handler, with no pointer and no hit test. It
    // changes nothing in the control itself, so a test that needs a box in a new state calls
    // set_checked before it.
    void send(OptionsMenu& options, const char* name, int32_t event, int32_t a = 0) {
        options.onControlEvent(option(name), event, a, 0, 0);
    }
    // A slider event carries its float inside an integer argument, so the bit pattern has to go
    // over unchanged; an ordinary conversion would turn 0.3f into 0.
    static int32_t bits(float value) { return std::bit_cast<int32_t>(value); }
};

TEST_F(PauseOptionsTest, PauseButtonsAskForTheirStatus) {
    struct Case {
        const char* button;
        GameStatus status;
    } const cases[] = {
        {"button-menu-continue", GAME_STATUS_UNPAUSE},     {"button-menu-options", GAME_STATUS_OPTIONS},
        {"button-menu-restart", GAME_STATUS_CONFIRM_RESTART}, {"button-menu-help", GAME_STATUS_HELP},
        {"button-menu-exit", GAME_STATUS_CONFIRM_EXIT},
    };
    for (const Case& c : cases) {
        // The top status is overwritten, not pushed, so the stack does not grow and a button that
        // does nothing fails its case: no case expects GAME_STATUS_PAUSE.
        scene.statusStack().back() = GAME_STATUS_PAUSE;
        menu->getPauseUI()->onControlEvent(menu->find("pause", c.button), tesk::GUI::kEventClick, 0, 0, 0);
        EXPECT_EQ(scene.getStatus(), c.status) << c.button;
    }
    // The books open once the second level is unlocked.
    menu->getPauseUI()->onShow();
    EXPECT_FALSE(menu->find("pause", "button-menu-animals")->isEnabled());
    EXPECT_FALSE(menu->find("pause", "button-menu-achieve")->isEnabled());
    // Or-ing the bit in keeps the level's other flags. The pause menu is then shown again before
    // the button is checked, as onShow is where the new state is expected to be picked up.
    profile.getLevelByLid(2)->flags |= LevelInfo::kUnlocked;
    menu->getPauseUI()->onShow();
    EXPECT_TRUE(menu->find("pause", "button-menu-animals")->isEnabled());
}

TEST_F(PauseOptionsTest, TurningTheTutorialOnAsksForARestartInTutorialLevelsOnly) {
    struct Case {
        const char* level;
        bool asks;
    } const cases[] = {{"L1", true}, {"L2", true}, {"L3", true}, {"L4", true}, {"L7", true}, {"L5", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        profile.setCurrentLevel(c.level);
        // The tutorial has to be off before the options open and on before they are accepted: the
        // question about a restart depends on that change, and the level then decides whether it
        // is asked.
        profile.setTutorialOff(1);
        scene.statusStack().back() = GAME_STATUS_OPTIONS;
        menu->showOptions(true);
        EXPECT_TRUE(menu->areOptionsShown());
        profile.setTutorialOff(0);
        menu->acceptOptions();
        EXPECT_FALSE(menu->areOptionsShown());
        EXPECT_EQ(scene.getStatus(), c.asks ? GAME_STATUS_CONFIRM_TUTORIAL_RESTART : GAME_STATUS_PAUSE);
    }
    // Switching it off asks nothing.
    profile.setCurrentLevel("L1");
    // The loop above leaves the tutorial on, so this pop-up opens with it on and is accepted with
    // it off. L1 does ask in the other direction, so the plain return to the pause comes from the
    // direction and not from the level.
    menu->showOptions(true);
    profile.setTutorialOff(1);
    menu->acceptOptions();
    EXPECT_EQ(scene.getStatus(), GAME_STATUS_PAUSE);
    // A second show while up changes nothing.
    profile.setTutorialOff(1);
    menu->showOptions(true);
    profile.setTutorialOff(0);
    // By now the tutorial is on. If this call took the setting down afresh, accepting would
    // compare on with on and ask nothing; the question expected below shows that the value from
    // the first call, off, is the one kept.
    menu->showOptions(true);
    menu->acceptOptions();
    EXPECT_EQ(scene.getStatus(), GAME_STATUS_CONFIRM_TUTORIAL_RESTART);
    EXPECT_FALSE(menu->find("options", "options-button-credits")->isVisible());
}

TEST_F(PauseOptionsTest, SlidersCoverTheWholeVolumeAndSamplesPlayInALevelOnly) {
    // volumeOf has to undo sliderOf at both ends and in between, or opening the options and
    // accepting them would shift the volume.
    EXPECT_FLOAT_EQ(OptionsMenu::volumeOf(OptionsMenu::sliderOf(1.0f)), 1.0f);
    EXPECT_FLOAT_EQ(OptionsMenu::volumeOf(OptionsMenu::sliderOf(0.0f)), 0.0f);
    EXPECT_NEAR(OptionsMenu::volumeOf(OptionsMenu::sliderOf(0.4f)), 0.4f, 1e-6f);
    // The end a drag reaches is full volume.
    EXPECT_FLOAT_EQ(OptionsMenu::volumeOf(1.0f - 0.95f * tesk::GUI::TrackBar::kPointWidth), 1.0f);

    for (bool inLevel : {true, false}) {
        SCOPED_TRACE(inLevel);
        // A new menu and new samples for each pass, so the counts start at zero and no busy flag
        // is carried over.
        OptionsMenu options(menu.get(), inLevel, &profile);
        CountingSample first, second;
        options.setSamples(&first, &second);
        send(options, "options-trackbar-musicvolume", tesk::GUI::kEventTrackValue, bits(0.3f));
        // The music slider plays a sample in a level and none outside it, while the sound slider
        // below plays one in both. That gives the totals 1 then 2 in a level, and 0 then 1
        // outside.
        EXPECT_EQ(first.plays + second.plays, inLevel ? 1 : 0);
        send(options, "options-trackbar-soundvolume", tesk::GUI::kEventTrackValue, bits(0.3f));
        EXPECT_EQ(first.plays + second.plays, inLevel ? 2 : 1);
        // With the first sample busy, the next change has to fall to the second one.
        first.playing = true;
        send(options, "options-trackbar-soundvolume", tesk::GUI::kEventTrackValue, bits(0.5f));
        EXPECT_EQ(second.plays, 1);
        // With both busy the change plays nothing, so the total stays at 3 in a level and at 2
        // outside it.
        second.playing = true;
        send(options, "options-trackbar-soundvolume", tesk::GUI::kEventTrackValue, bits(0.6f));
        EXPECT_EQ(first.plays + second.plays, inLevel ? 3 : 2);
    }
}

TEST_F(PauseOptionsTest, ClosingUndoesTheChangesAndAcceptingKeepsThem) {
    tesk::DeviceManager* device = tesk::DeviceManager::getInstance();
    // Cursor and hints get known starting values here, because closing is later checked against
    // exactly these.
    device->setSystemCursor(false);
    profile.setHintsOff(0);
    OptionsMenu& options = *menu->getOptionsMenu();
    scene.statusStack().back() = GAME_STATUS_OPTIONS;
    menu->showOptions(true);
    options.onShow();
    auto* cursor = dynamic_cast<tesk::GUI::CheckBox*>(option("options-checkbox-cursor"));
    auto* hints = dynamic_cast<tesk::GUI::CheckBox*>(option("options-checkbox-hints"));
    ASSERT_TRUE(cursor && hints);
    // The box shows the opposite of the stored flag: hints off is 0, so the box is checked.
    EXPECT_TRUE(hints->is_checked());
    cursor->set_checked(true);
    send(options, "options-checkbox-cursor", tesk::GUI::kEventClick);
    hints->set_checked(false);
    send(options, "options-checkbox-hints", tesk::GUI::kEventClick);
    // Both changes take effect at the click, before anything is accepted. Closing therefore has to
    // put the old values back; it is not enough to drop the pending ones.
    EXPECT_TRUE(device->isSystemCursor());
    EXPECT_TRUE(profile.areHintsOff());
    send(options, "popup-options-close", tesk::GUI::kEventClick);
    EXPECT_FALSE(device->isSystemCursor());
    EXPECT_FALSE(profile.areHintsOff());
    EXPECT_EQ(scene.getStatus(), GAME_STATUS_PAUSE);

    menu->showOptions(true);
    options.onShow();
    // Set after onShow, which is expected to fill the boxes from the current settings and would
    // overwrite an earlier change.
    hints->set_checked(false);
    send(options, "options-checkbox-hints", tesk::GUI::kEventClick);
    send(options, "options-button-accept", tesk::GUI::kEventClick);
    EXPECT_TRUE(profile.areHintsOff());
    EXPECT_FALSE(menu->areOptionsShown());
}

TEST_F(PauseOptionsTest, UncheckingTheTutorialClearsItsProgress) {
    profile.setTutorialOff(0);
    // One finished step makes the progress non-zero; without it the check for cleared progress
    // would pass even if nothing was cleared.
    profile.completeTutorialStep(3);
    ASSERT_NE(profile.getTutorialProgress(), 0u);
    OptionsMenu& options = *menu->getOptionsMenu();
    auto* tutorial = dynamic_cast<tesk::GUI::CheckBox*>(option("options-checkbox-tutorial"));
    ASSERT_NE(tutorial, nullptr);
    tutorial->set_checked(false);
    // The click alone switches the tutorial off and wipes its progress; neither accepting nor
    // closing is involved here.
    send(options, "options-checkbox-tutorial", tesk::GUI::kEventClick);
    EXPECT_TRUE(profile.isTutorialOff());
    EXPECT_EQ(profile.getTutorialProgress(), 0u);
    options.hideTutorialOptions();
    EXPECT_FALSE(option("options-checkbox-tutorial")->isVisible());
    EXPECT_FALSE(option("options-label-hint")->isVisible());
}

// The help entry opens the level's own help book in the shipped pop-up: its tabs and arrows
// leaf through it, and its close button reaches the menu as the book's owner, back to the pause.
TEST_F(PauseOptionsTest, TheHelpPopUpIsTheHelpBookAndClosesToThePause) {
    Help* book = menu->getHelp();
    ASSERT_NE(book, nullptr);
    // Called through the interface the book knows its owner by: a name asked for there has to give
    // the very control the menu finds in its help layout.
    IHelpController& owner = *menu;
    EXPECT_EQ(owner.getHelpControl("popup-help"), menu->find("help", "popup-help"));
    scene.statusStack().back() = GAME_STATUS_HELP;
    menu->showHelp(true);
    frame();
    EXPECT_TRUE(menu->find("help", "popup-help")->isVisible());
    EXPECT_EQ(book->getPage(), 1);
    // Unlike send, this goes through the menu's own pointer handling at the control's centre, so a
    // control that is covered or misplaced fails too. The frame afterwards lets the menu act on
    // the click.
    auto press = [this](const char* name) {
        int32_t x = 0, y = 0;
        centreOf(menu->find("help", name), x, y);
        menu->onPointerMove(x, y);
        menu->onPointerDown(x, y, 1);
        menu->onPointerUp(x, y, 1);
        frame();
    };
    press("tab-2");
    // The second tab leads to page 21, and the arrow then goes on from there to 22, not from the
    // page shown before the tab was pressed.
    EXPECT_EQ(book->getPage(), 21);
    press("help-next");
    EXPECT_EQ(book->getPage(), 22);
    press("popup-help-close");
    EXPECT_FALSE(menu->find("help", "popup-help")->isVisible());
    EXPECT_EQ(scene.getStatus(), GAME_STATUS_PAUSE);
}

// A level without one of its books still lets the player back: the first release goes to the
// pause, and the missing book is named in the log.
TEST_F(PauseOptionsTest, AMissingBookLeadsBackToThePause) {
    // A second menu of its own, loaded but given no books, so the fixture's menu with its help
    // book stays out of this.
    GameMenu bare(&callback, &scene, &profile);
    bare.load();
    for (GameStatus status : {GAME_STATUS_HELP_ANIMALS, GAME_STATUS_HELP_ACHIEVE}) {
        SCOPED_TRACE(status);
        scene.statusStack().back() = status;
        if (status == GAME_STATUS_HELP_ANIMALS) {
            bare.showHelpAnimals(true);
        } else {
            bare.showHelpAchieve(true);
        }
        // The menu takes the press but leaves the status alone; the way back to the pause hangs on
        // the release.
        EXPECT_TRUE(bare.onPointerDown(400, 300, 1));
        EXPECT_EQ(scene.getStatus(), status);
        bare.onPointerUp(400, 300, 1);
        EXPECT_EQ(scene.getStatus(), GAME_STATUS_PAUSE);
    }
    // The messages are matched word for word, so rewording them in GameMenu means changing them
    // here as well.
    EXPECT_NE(log.entries().find("GameMenu::showHelpAnimals() The level has no animal book"), std::string::npos);
    EXPECT_NE(log.entries().find("GameMenu::showHelpAchieve() The level has no achievements book"),
              std::string::npos);
}

}  // namespace
}  // namespace vek::test
