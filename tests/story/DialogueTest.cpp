// The dialogue window and the brief menu on the shipped layouts.
#include <gtest/gtest.h>

#include <string>

#include "core/Timer.h"
#include "gui/Button.h"
#include "gui/Label.h"
#include "gui/LayoutFixture.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "gui/layout/ControlFactory.h"
#include "hud/Popup.h"
#include "model/ProfileManager.h"
#include "level/GameController.h"
#include "level/GameStatus.h"
#include "hud/UINotifications.h"
#include "story/BriefMenu.h"
#include "support/TempDir.h"

namespace vek {
namespace {

using tesk::GUI::Control;

// Fixture that runs a BriefMenu on a clock it turns by hand: menu time passes only through
// frames(), so animations take the same number of steps on each run.
class DialogueTest : public tesk::test::LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        // A failed ASSERT in the base SetUp() only returns from that function, so without this
        // check the menu would be built on a layout fixture that is not ready.
        if (HasFatalFailure()) {
            return;
        }
        // The factory is a singleton, so the old one is dropped and Popup is registered on a new
        // one, before the menu is built and loaded.
        tesk::GUI::ControlFactory::destroyInstance();
        tesk::GUI::ControlFactory::getInstance()->registerClass(Popup::kClassName, createPopup);
        // The lambda reads ticks through this, so the timer must not ask for ticks once the
        // fixture is gone.
        tesk::Timer::getInstance()->setTickSource([this] { return ticks; });
        tesk::Timer::getInstance()->start(tesk::Timer::kRealClock);
        profile.initialize(folder.path());
        menu = std::make_unique<BriefMenu>(&scene, tesk::DeviceManager::getInstance(), &profile);
        menu->load();
    }
    void TearDown() override {
        // The menu goes first because it was given pointers to the scene, the profile and the
        // device. After a SetUp() that stopped early it is null and this does nothing.
        menu.reset();
        tesk::Timer::getInstance()->reset();
        LayoutTest::TearDown();
    }

    // Looks in the window itself first, then in the container of each direct child that has one.
    // An unknown window or name gives null, which some tests use to show that a control was never
    // made.
    Control* control(const char* window, const char* name) {
        tesk::GUI::Window* root = menu->menus().findMenu(window);
        if (root == nullptr) {
            return nullptr;
        }
        if (Control* found = root->findControl(name)) {
            return found;
        }
        for (Control* child : root->children()) {
            if (child->GetContainer() != nullptr) {
                if (Control* found = child->GetContainer()->findControl(name)) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    // Sends the click event straight to the menu, without a pointer position or a check that the
    // button is visible. The ASSERT leaves only this helper; the calling test goes on.
    void click(const char* window, const char* name) {
        Control* c = control(window, name);
        ASSERT_NE(nullptr, c) << name;
        menu->onControlEvent(c, tesk::GUI::kEventClick, 0, 0, 0);
    }
    void frames(int count, uint32_t ms) {
        for (int i = 0; i < count; ++i) {
            // Ticks move before the timer update and the update before the draw, so each draw sees
            // its own ms of new time. frames(60, 33) is 1980 ms.
            ticks += ms;
            tesk::Timer::getInstance()->update();
            menu->draw();
        }
    }
    std::u16string shownText() {
        auto* label = dynamic_cast<tesk::GUI::Label*>(control("cutscene", "cutscene-text"));
        // A missing label, a control of another type and a null text all read as empty, so a
        // comparison fails instead of crashing.
        return label != nullptr && label->get_text() != nullptr ? label->get_text() : u"";
    }
    // Words of five letters: a text that is n words long.
    static std::u16string words(int n) {
        std::u16string text;
        for (int i = 0; i < n; ++i) {
            // Blanks go between words only: words(120) is 600 letters and 119 blanks, 719
            // characters.
            text += (i == 0 ? u"" : u" ");
            text += u"abcde";
        }
        return text;
    }

    // Members are destroyed in reverse order, so the folder outlives the profile that was
    // initialized with its path.
    tesk::test::TempDir folder{"dialogue"};
    ProfileManager profile;
    GameController scene;
    std::unique_ptr<BriefMenu> menu;
    uint32_t ticks = 1000;
};

TEST_F(DialogueTest, AShortTextIsOnePageAndTheNextClickEndsIt) {
    menu->showDialog(true);
    // Lets the panel finish sliding in before the text is set.
    frames(60, 33);
    menu->setDialogText(u"Hello there.", true);
    EXPECT_EQ(CutsceneMenu::kRobot, menu->getSpeaker()) << "help texts change the speaker without animation";
    // A text that fits on one page leaves the total length at 0; only a paged text sets it.
    EXPECT_EQ(0, menu->getTotalLength());
    frames(1, 33);
    click("cutscene", "cutscene-next");
    // Reading the click clears it, so one click answers true once.
    EXPECT_TRUE(menu->consumeNextClick());
    EXPECT_FALSE(menu->consumeNextClick());
}

TEST_F(DialogueTest, ALongTextIsPagedAtBlanksAndAPageWithoutBlanksIsCutAt140) {
    menu->showDialog(true);
    frames(60, 33);
    const std::u16string longWord(400, u'x');
    // 719 characters of words, a blank and 400 letters without one make 1120, so the text has both
    // kinds of page break.
    const std::u16string text = words(120) + u" " + longWord;
    menu->setDialogText(text, true);
    const int32_t total = menu->getTotalLength();
    ASSERT_GT(total, 0) << "the text does not fit the label";
    const int32_t firstEnd = menu->getPageEnd();
    ASSERT_GT(firstEnd, 0);
    // The page end is the index of the blank, which is not part of the first page. The second page
    // starts at that index and so begins with the blank.
    EXPECT_EQ(u' ', text[static_cast<size_t>(firstEnd)]) << "the first page ends at a blank";
    EXPECT_EQ(text.substr(0, static_cast<size_t>(firstEnd)), shownText());
    int32_t start = firstEnd;
    int pages = 1;
    // The page limit only bounds the loop should paging never reach the end.
    while (menu->getPageEnd() != total && pages < 50) {
        frames(1, 33);
        click("cutscene", "cutscene-next");
        const int32_t end = menu->getPageEnd();
        ASSERT_GT(end, start) << "every page moves on";
        // The limit is checked from the second page on. The 400 letters without a blank therefore
        // need at least three pages: 140, 140 and 120.
        EXPECT_LE(end - start, CutsceneMenu::kPageCut);
        EXPECT_EQ(text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)), shownText());
        start = end;
        ++pages;
    }
    EXPECT_EQ(total, menu->getPageEnd());
    // The clicks above only turned pages; a click counts as "next" for the caller only when the
    // last page is already showing.
    EXPECT_FALSE(menu->consumeNextClick()) << "paging is not the end of the text";
    frames(1, 33);
    click("cutscene", "cutscene-next");
    EXPECT_TRUE(menu->consumeNextClick());
}

TEST_F(DialogueTest, ANewSpeakerSlidesInWhileTheSameSpeakerDoesNot) {
    menu->beginDialog();
    EXPECT_EQ(CutsceneMenu::kLetterboxOpening, menu->getLetterbox());
    menu->showCutsceneDialog(true);
    frames(60, 33);
    // The new speaker is only pending at first; getSpeaker() reports them after the frames below
    // have run the change.
    menu->typeText(1, u"Good morning!");
    EXPECT_EQ(CutsceneMenu::kSpeakerChangeRequested, menu->getState());
    EXPECT_EQ(1, menu->getPendingSpeaker());
    frames(100, 33);
    EXPECT_EQ(1, menu->getSpeaker());
    EXPECT_EQ(CutsceneMenu::kIdle, menu->getState());
    menu->typeText(1, u"And again.");
    // No speaker change is requested for the same speaker, so the state stays idle right after the
    // call, without any frames.
    EXPECT_EQ(CutsceneMenu::kIdle, menu->getState());
    EXPECT_EQ(CutsceneMenu::kLetterboxShown, menu->getLetterbox());
}

// The player speaks with the face the story's models give them: the child until the grown-up
// stage, the chosen look grown up afterwards, and always the child in the first level.
TEST_F(DialogueTest, ThePlayerSpeaksAsTheChildUntilGrownUpAndAlwaysInTheFirstLevel) {
    ASSERT_TRUE(profile.createProfile(u"Kim"));
    struct Case {
        int character;
        const char* child;
        const char* grownUp;
    };
    // Looks 0 to 2 are boys and 3 to 5 girls. The unknown look 9 falls back to "npc_boy" at either
    // age.
    const Case cases[] = {{0, "npc_boy", "npc_male_farmer"},     {1, "npc_boy", "npc_male_hawai"},
                          {2, "npc_boy", "npc_male_cowboy"},     {3, "npc_girl", "npc_female_farmer"},
                          {4, "npc_girl", "npc_female_hawai"},   {5, "npc_girl", "npc_female_cowboy"},
                          {9, "npc_boy", "npc_boy"}};
    // Hides the fixture's temporary folder of the same name within this test.
    const std::string folder = "store/textures/ui/icons/cutscene/";
    auto expectAll = [&](bool grownUp, const char* where) {
        for (const Case& c : cases) {
            profile.setCharacter(c.character);
            EXPECT_EQ(folder + (grownUp ? c.grownUp : c.child), menu->portraitOf(CutsceneMenu::kPlayer))
                << where << ", look " << c.character;
        }
    };
    profile.setCurrentLevel("2_fresh_eggs");
    expectAll(false, "before the grown-up stage");
    // The level has to be current before levelCompleted(), which is what earns the stage. The
    // ASSERT below stops the test if it did not, since the grown-up faces rest on it.
    profile.setCurrentLevel("7_sugar_by_air");
    profile.levelCompleted(60000, 0);
    ASSERT_TRUE(profile.hasStage(ProfileManager::kStageLid7));
    profile.setCurrentLevel("8_a_farm_of_my_own");
    expectAll(true, "grown up");
    // The stage is still held here, so the child's face comes from the level alone.
    profile.setCurrentLevel("1_warm_welcome");
    expectAll(false, "the first level replayed");
    // Speakers without a portrait give an empty path, not the folder alone.
    EXPECT_EQ("", menu->portraitOf(3));
    EXPECT_EQ("", menu->portraitOf(19));
    EXPECT_EQ(folder + "npc_helper_2", menu->portraitOf(10));
}

TEST_F(DialogueTest, TheSkipQuestionIsConfirmedOnce) {
    // No setDialogActive() call is needed here: after askSkip() the shared OK button already
    // answers the skip question.
    menu->askSkip();
    EXPECT_TRUE(menu->isConfirmationShown());
    click("confirmation", "button-ok-confirmation");
    EXPECT_TRUE(menu->consumeSkipClick());
    EXPECT_FALSE(menu->consumeSkipClick());
    EXPECT_FALSE(menu->isConfirmed()) << "while the dialogue runs, OK is the skip question's";
}

TEST_F(DialogueTest, TheLevelQuestionKeepsItsConfirmationUntilTheNextQuestion) {
    menu->showLevelConfirmation("Warm welcome");
    EXPECT_FALSE(menu->isConfirmed());
    click("confirmation", "button-ok-confirmation");
    EXPECT_TRUE(menu->isConfirmed());
    EXPECT_TRUE(menu->isConfirmed()) << "reading does not clear it";
    EXPECT_FALSE(menu->consumeSkipClick());
    // Showing a question clears the previous answer, so a "yes" to one level cannot carry over to
    // the next.
    menu->showLevelConfirmation("Next");
    EXPECT_FALSE(menu->isConfirmed());
    click("confirmation", "button-cancel-confirmation");
    EXPECT_FALSE(menu->isConfirmed());
    // After the cut-scene dialogue ends, OK belongs to the level question again.
    menu->setDialogActive(true);
    // The same button as before, but with the dialogue active its click goes to consumeSkipClick()
    // and leaves the level answer unset.
    click("confirmation", "button-ok-confirmation");
    EXPECT_FALSE(menu->isConfirmed());
    EXPECT_TRUE(menu->consumeSkipClick());
    menu->setDialogActive(false);
    // Ending the dialogue also starts closing the letterbox.
    EXPECT_EQ(CutsceneMenu::kLetterboxClosing, menu->getLetterbox());
    click("confirmation", "button-ok-confirmation");
    EXPECT_TRUE(menu->isConfirmed());
}

// Esc on either question is its cancel: the skip question goes back to the cut scene, the level
// question to the place; with neither open there is nothing to cancel.
TEST_F(DialogueTest, EscCancelsTheOpenQuestion) {
    // Each cancel returns whether its question was open, so a caller can tell if Esc was used up.
    EXPECT_FALSE(menu->cancelSkipConfirmation());
    EXPECT_FALSE(menu->cancelLevelConfirmation());
    menu->askSkip();
    EXPECT_TRUE(menu->cancelSkipConfirmation());
    EXPECT_FALSE(menu->isConfirmationShown());
    EXPECT_FALSE(menu->consumeSkipClick());
    // The active window is compared after a draw, here and for the level question below.
    menu->draw();
    EXPECT_EQ(menu->menus().getActive(), menu->menus().findMenu("cutscene"));

    // With the dialogue ended, cancelling leads to the "brief" window instead of "cutscene".
    menu->setDialogActive(false);
    menu->showLevelConfirmation("Warm welcome");
    EXPECT_TRUE(menu->cancelLevelConfirmation());
    menu->draw();
    EXPECT_EQ(menu->menus().getActive(), menu->menus().findMenu("brief"));
    EXPECT_FALSE(menu->isConfirmed());
    EXPECT_FALSE(menu->cancelLevelConfirmation());
}

TEST_F(DialogueTest, ExitEndsTheSceneFromAnyWindow) {
    menu->askSkip();
    // The click comes from the brief window while the skip question is open; the exit status lands
    // in the scene given to the menu.
    click("brief", "exit");
    EXPECT_EQ(GAME_STATUS_EXIT, scene.getStatus());
}

// A help text that waits for "next" points at it with the red arrow, from its right, once the
// panel has slid in; a text that waits for the player instead shows neither, and a closing
// dialogue hides it. The arrow is made once however often the dialogue opens.
TEST_F(DialogueTest, AHelpTextWaitingForNextPointsAtIt) {
    menu->showDialog(true);
    menu->setDialogText(u"Hello there.", true);
    Control* arrow = control("cutscene", "help_next_arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->isVisible()) << "not while the panel slides in";
    frames(60, 33);
    // The positions below are measured only once the panel is at rest.
    ASSERT_FALSE(menu->isAnimating());
    Control* next = control("cutscene", "cutscene-next");
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->isVisible());
    EXPECT_TRUE(arrow->isVisible());
    const tesk::Rect button = next->GetAbsoluteRect();
    const tesk::Rect at = arrow->GetAbsoluteRect();
    // The arrow's left edge may lie from 1 before to 60 past the button's right edge, which leaves
    // room for the bobbing; the vertical centres must agree within 1.
    EXPECT_GE(at.left, button.right - 1.0f) << "right of the button";
    EXPECT_LE(at.left, button.right + 60.0f) << "beside it, bobbing";
    EXPECT_NEAR((at.top + at.bottom) / 2.0f, (button.top + button.bottom) / 2.0f, 1.0f);

    // With the panel already in place, button and arrow follow the flag at once, with no frame in
    // between.
    menu->setDialogText(u"Click the well.", false);
    EXPECT_FALSE(next->isVisible());
    EXPECT_FALSE(arrow->isVisible());
    menu->setDialogText(u"Well done.", true);
    EXPECT_TRUE(arrow->isVisible());

    menu->showDialog(false);
    EXPECT_FALSE(arrow->isVisible());
    // Lets the panel slide out completely, so the next opening is a full second one.
    frames(60, 33);
    menu->showDialog(true);
    menu->setDialogText(u"Once more.", true);
    frames(60, 33);
    EXPECT_TRUE(arrow->isVisible());
    // Still one entry after two openings and three texts that wait for "next".
    EXPECT_EQ(menu->dialogueNotifications().notifications().size(), 1u);
}

// A cut scene's lines carry no arrow: their dialogue is not a help text.
TEST_F(DialogueTest, ACutSceneLineHasNoArrow) {
    menu->setDialogActive(true);
    menu->showCutsceneDialog(true);
    menu->typeText(1, u"Hello, grandson.");
    // Runs 2970 ms, so a missing arrow is not just one still waiting for the slide. The null means
    // it was never made, not that it is hidden.
    frames(90, 33);
    EXPECT_EQ(control("cutscene", "help_next_arrow"), nullptr);
}

}  // namespace
}  // namespace vek
