// The boxes of the main menu and the hub on the real screen manager, the shipped layouts and the
// game's own menus, driven as a player does: keys and clicks go in through the screen manager.
// Every box closes with Esc as with its own close button, and what was typed stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DeviceManager.h"
#include "core/KeyRecord.h"
#include "core/Timer.h"
#include "gui/CheckButton.h"
#include "gui/Edit.h"
#include "gui/List.h"
#include "gui/Image.h"
#include "gui/LayoutFixture.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "gui/layout/ControlFactory.h"
#include "hud/LayoutFit.h"
#include "hud/Popup.h"
#include "model/ProfileManager.h"
#include "screens/GameSceneFactory.h"
#include "screens/HelpAchieve.h"
#include "screens/HelpAnimals.h"
#include "screens/MainMenuScreen.h"
#include "screens/ScreenCodes.h"
#include "screens/UserMenuManager.h"
#include "story/CutsceneMenu.h"
#include "support/LessonFollower.h"
#include "support/FrameDevice.h"
#include "support/TempDir.h"

namespace vek {
namespace {

using tesk::GUI::Control;

// Sent with character 0 by the callers here, so the stroke carries a key code but no text.
constexpr uint16_t kEscapeKey = 27;

// Holds a real screen manager with the main menu showing at the start of each test. Helpers put
// input in through that manager and then run frames, because a posted command waits until an
// update takes it up. Time moves only when a test adds to ticks, so running frames alone does not
// advance an animation.
class EscapeBoxesTest : public tesk::test::LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it has to be asked
        // about here before its results are used.
        if (HasFatalFailure()) {
            return;
        }
        // The clock reads the fixture's own counter through this, which makes the timing of every
        // run the same.
        tesk::Timer::getInstance()->setTickSource([this] { return ticks; });
        tesk::Timer::getInstance()->start(tesk::Timer::kRealClock);
        profile.initialize(folder.path());
        profile.setHintsOff(true);
        // Registered before any layout is loaded, so that widgets of this class name can be built
        // as Popup.
        tesk::GUI::ControlFactory::getInstance()->registerClass(Popup::kClassName, createPopup);
        auto factoryOwned = std::make_unique<GameSceneFactory>(&profile);
        // Taken before the move below empties factoryOwned. The screen manager owns the factory
        // from then on, so this pointer is good only while screens lives.
        factory = factoryOwned.get();
        auto deviceOwned = std::make_unique<test::FrameDevice>();
        screens = std::make_unique<UserMenuManager>(
            tesk::DeviceManager::getInstance(), std::move(factoryOwned), &profile, std::move(deviceOwned));
        // The menus as the start-up load makes them.
        tesk::GUI::MenuManager& gui = screens->gui();
        gui.setSkin(skin);
        // The GUI owns this object, so the test keeps a plain pointer and must not delete it.
        mainMenu = new MainMenuScreen(*screens, profile, gui, [] {});
        ASSERT_TRUE(gui.loadMenu("store/gui/main_menu.ui", mainMenu));
        factory->loadMenus(gui, *screens);
        ASSERT_TRUE(gui.loadMenu("store/gui/confirmation.ui", nullptr));
        screens->postCommand(kCommandMainMenu);
        // The command is taken up in these frames. The clock then jumps 600 ticks in one go, and
        // the three frames after it let the menu see the new time before a click aims at its
        // buttons.
        frames(2);
        ticks += 600;  // the main buttons slide in
        frames(3);
        ASSERT_EQ(kStateMainMenu, screens->getScreenState());
    }
    void TearDown() override {
        // Goes first, while the timer and the base fixture's world still stand. After this,
        // factory and mainMenu point to nothing usable.
        screens.reset();
        tesk::Timer::getInstance()->reset();
        LayoutTest::TearDown();
    }

    // The timer is updated before the screens in each round, so the screens see the current tick
    // count. Ticks are not added here: a test that waits for an animation adds them itself before
    // calling.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            tesk::Timer::getInstance()->update();
            screens->update();
        }
    }
    Control* find(const char* menu, const char* name) {
        return test::findBelow(screens->gui().findMenu(menu), name);
    }
    // Looks in the main menu only. A name that is not found gives false just like a hidden
    // control, so a false result says nothing about whether the control exists.
    bool visible(const char* name) {
        Control* control = find("main_menu", name);
        return control != nullptr && control->isVisible();
    }
    // One stroke is two records that differ only in their first field, sent with no frame between
    // them. Anything the key posts is therefore still pending when this returns.
    void key(uint16_t code, char16_t character) {
        screens->onKey(tesk::KeyRecord{0, code, 0, character});
        screens->onKey(tesk::KeyRecord{1, code, 0, character});
    }
    void escape() {
        key(kEscapeKey, 0);
        frames(2);
    }
    void type(const std::u16string& text) {
        for (char16_t c : text) {
            // The key code of a letter is its capital, while the character keeps its case: 'i'
            // goes in as code 73 ('I') with character 'i'. Anything outside a to z uses its own
            // value as the code.
            key(uint16_t(c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c), c);
        }
        frames(1);
    }
    void click(const char* menu, const char* name) {
        Control* control = find(menu, name);
        ASSERT_NE(control, nullptr) << name;
        // Only the middle of the control's rectangle is passed on, never the control itself, so
        // the click goes to whatever the screen manager finds at that point. A control that is
        // covered or has moved away would not get it.
        const tesk::Rect r = control->GetAbsoluteRect();
        const int32_t x = int32_t((r.left + r.right) / 2);
        const int32_t y = int32_t((r.top + r.bottom) / 2);
        screens->onPointerMove(x, y);
        screens->onPointerDown(x, y, 1);
        screens->onPointerUp(x, y, 1);
        frames(2);
    }
    std::u16string typed(const char* edit) {
        auto* field = dynamic_cast<tesk::GUI::Edit*>(find("main_menu", edit));
        // The marker differs from both an empty field and the names typed here, so a missing field
        // fails the comparison instead of passing for an empty one.
        return field != nullptr ? field->get_typed() : u"(no field)";
    }
    bool checked(const char* name) {
        auto* button = dynamic_cast<tesk::GUI::CheckButton*>(find("main_menu", name));
        return button != nullptr && button->is_checked();
    }

    tesk::test::TempDir folder{"escapeboxes"};
    // Declared before screens, which is given its address: members are destroyed in reverse order,
    // so the profiles outlive the manager.
    ProfileManager profile;
    GameSceneFactory* factory = nullptr;
    std::unique_ptr<UserMenuManager> screens;
    MainMenuScreen* mainMenu = nullptr;  // the GUI's
    uint32_t ticks = 1000;
};

// The options opened from the main menu, and reopened over it after the credits: Esc closes them
// keeping what was set (as Esc does in a level), the X puts it back.
TEST_F(EscapeBoxesTest, TheMainMenusOptionsCloseWithEscAndWithTheirX) {
    tesk::DeviceManager* device = tesk::DeviceManager::getInstance();
    for (const bool afterCredits : {false, true}) {
        for (const bool byEscape : {true, false}) {
            SCOPED_TRACE(std::string(afterCredits ? "after the credits, " : "") + (byEscape ? "Esc" : "X"));
            // Each round starts with the cursor off, since a round ended with Esc leaves it on.
            // The click on the checkbox then turns it on in every round.
            device->setSystemCursor(false);
            if (afterCredits) {
                // Posting the credits marks the options for the return; the main menu comes back.
                screens->postCommand(kCommandCredits);
                screens->postCommand(kCommandMainMenu);
                frames(2);
            } else {
                click("main_menu", "option");
                ASSERT_EQ(kStateOptions, screens->getScreenState());
            }
            // Both ways in meet here with the options as the active menu, and the rest of the
            // round is the same for them.
            ASSERT_EQ(screens->gui().getActive(), screens->gui().findMenu("options"));
            click("options", "options-checkbox-cursor");
            // The setting takes effect while the box is still open, so closing with the X has
            // something to undo.
            ASSERT_TRUE(device->isSystemCursor());
            if (byEscape) {
                escape();
            } else {
                click("options", "popup-options-close");
            }
            EXPECT_EQ(kStateMainMenu, screens->getScreenState());
            EXPECT_EQ(screens->gui().getActive(), screens->gui().findMenu("main_menu"));
            // Esc keeps the cursor on (true), the X puts back the off state set at the start of
            // the round (false), so the expected value equals byEscape.
            EXPECT_EQ(byEscape, device->isSystemCursor());
        }
    }
}

// New game, a name, Create: Esc on "Who are you?" goes back to the name box the name was typed
// in, the name still there; the box's X does the same. From the outfits, back to the gender
// chosen.
TEST_F(EscapeBoxesTest, BackFromWhoAreYouTheTypedNameIsStillThere) {
    struct Case {
        const char* opener;
        const char* popup;
        const char* edit;
        const char* create;
        bool byEscape;
    };
    // Two openers lead to two different name boxes, and both go on to the same gender and outfit
    // boxes. Going back therefore has to find the box this round came from.
    const Case cases[] = {
        {"new_game", "popup-player-small", "edit-player-small-name", "button-player-small-create", true},
        {"new_game", "popup-player-small", "edit-player-small-name", "button-player-small-create", false},
        {"profile", "popup-player", "edit-player-name", "button-player-create", true},
        {"profile", "popup-player", "edit-player-name", "button-player-create", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.opener) + (c.byEscape ? " Esc" : " X"));
        click("main_menu", c.opener);
        ASSERT_TRUE(visible(c.popup));
        // No click goes to the field first: the box must have the keyboard as soon as it opens.
        // The exact match below also needs the field to start empty in each round, whatever the
        // round before typed.
        type(u"Mira");
        ASSERT_EQ(u"Mira", typed(c.edit));
        click("main_menu", c.create);
        ASSERT_TRUE(visible("popup-player-gender"));
        if (c.byEscape) {
            escape();
        } else {
            click("main_menu", "popup-player-gender-close");
        }
        EXPECT_FALSE(visible("popup-player-gender"));
        EXPECT_TRUE(visible(c.popup)) << "back one step, to the box the name was typed in";
        // The other name box must stay hidden. The std::string makes this a comparison of text,
        // not of pointers.
        EXPECT_FALSE(visible(c.popup == std::string("popup-player") ? "popup-player-small" : "popup-player"));
        EXPECT_EQ(u"Mira", typed(c.edit));
        // One more letter shows two things at once: the field still takes keys, and the letter
        // lands after the old text, giving "Miran" and not "n".
        type(u"n");
        EXPECT_EQ(u"Miran", typed(c.edit)) << "the field still has the keyboard";

        // Goes forward again, now with "Miran", and one step further to the outfits, to test the
        // way back from there.
        click("main_menu", c.create);
        click("main_menu", "button-player-female");
        click("main_menu", "button-player-gender-ok");
        ASSERT_TRUE(visible("popup-player-customization"));
        if (c.byEscape) {
            escape();
        } else {
            click("main_menu", "popup-player-customization-close");
        }
        EXPECT_TRUE(visible("popup-player-gender"));
        EXPECT_TRUE(checked("button-player-female")) << "the gender chosen stays chosen";
        // The menu's own value must agree with the button: it is 2 after the female button was
        // chosen.
        EXPECT_EQ(2, mainMenu->getGender());
        // The first Esc goes from the gender to the name box, the second closes that box, leaving
        // the plain main menu for the next round.
        escape();
        escape();
        EXPECT_FALSE(visible(c.popup));
        EXPECT_FALSE(visible("popup-player-gender"));
        ASSERT_EQ(kStateMainMenu, screens->getScreenState());
    }
    EXPECT_EQ(0u, profile.getProfileCount()) << "going back makes no player";
}

// The delete and select questions of a row stand over the Players box: Esc, as their Cancel,
// goes back to it with the name typed there still in its field.
TEST_F(EscapeBoxesTest, TheQuestionsOfTheRowsGoBackToThePlayersBoxWithTheTypedName) {
    ASSERT_TRUE(profile.createProfile(u"Mira"));
    // The player was created directly in the profile manager, so the menu's list is filled again
    // to give it a row to click.
    mainMenu->fillProfileList();
    for (const char* row : {"button-profile-delete", "button-profile-select"}) {
        for (const bool byEscape : {true, false}) {
            SCOPED_TRACE(std::string(row) + (byEscape ? " Esc" : " Cancel"));
            click("main_menu", "profile");
            ASSERT_TRUE(visible("popup-player"));
            // This name is typed but never confirmed. It must survive the question that opens over
            // the box.
            type(u"Tova");
            click("main_menu", row);
            ASSERT_EQ(screens->gui().getActive(), screens->gui().findMenu("confirmation"));
            if (byEscape) {
                escape();
            } else {
                click("confirmation", "button-cancel-confirmation");
            }
            EXPECT_EQ(screens->gui().getActive(), screens->gui().findMenu("main_menu"));
            EXPECT_TRUE(visible("popup-player")) << "back to the Players box";
            EXPECT_EQ(u"Tova", typed("edit-player-name"));
            escape();
            EXPECT_FALSE(visible("popup-player"));
        }
    }
    // Still only "Mira": no delete question was carried out in the four rounds, and no "Tova" was
    // created.
    EXPECT_EQ(1u, profile.getProfileCount());
}

// The hub's books take no key but Esc, which closes them as their X does: back to the hub.
TEST_F(EscapeBoxesTest, TheHubsBooksCloseWithEsc) {
    struct Case {
        int32_t command;
        int32_t state;
        std::function<bool()> shown;
    };
    const Case cases[] = {
        {kCommandAnimalBook, kStateAnimalBook, [this] { return factory->getAnimalBook()->isShown(); }},
        {kCommandAchievementsBook, kStateAchievementsBook,
         [this] { return factory->getAchievementsBook()->isShown(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        screens->postCommand(c.command);
        frames(2);
        ASSERT_EQ(c.state, screens->getScreenState());
        ASSERT_TRUE(c.shown());
        // Uses key and not escape, because the frames that escape runs would take up the pending
        // command before it could be checked below. The book itself must already be hidden when
        // the key returns.
        key(kEscapeKey, 0);
        EXPECT_FALSE(c.shown());
        EXPECT_EQ(kCommandHub, screens->getPendingCommand());
        screens->postCommand(kCommandMainMenu);
        frames(1);
    }
}

// The escape boxes' world at each window size the options offer.
class BookNotesTest : public EscapeBoxesTest, public ::testing::WithParamInterface<test::OfferedSize> {
protected:
    BookNotesTest() {
        // The size is set in the constructor because gtest runs it before SetUp, where the base
        // fixture builds its world.
        windowWidth = GetParam().width;
        windowHeight = GetParam().height;
    }
};

// A hub's book opened for the first time with hints on: its note, once it stands still, lies over
// none of the book's buttons, its title and what the note tells the player to click (every animal
// of the animal book, the first row of trophies), at every offered size.
TEST_P(BookNotesTest, TheHubsBookNotesLeaveTheBooksTitleButtonsAndFirstChoicesInSight) {
    struct Case {
        int32_t command;
        const char* menu;
        std::vector<std::string> kept;
        // The list whose first row of cells stays in sight, if any.
        const char* list;
    };
    const Case cases[] = {
        {kCommandAnimalBook,
         "help-animals",
         {"animals_ok", "animals-windows-close", "animals-title", "animals-button-item1", "animals-button-item2",
          "animals-button-item3", "animals-button-item4", "animals-button-item5", "animals-label-item1",
          "animals-label-item5"},
         nullptr},
        {kCommandAchievementsBook, "help-achieve", {"achieve_ok", "achieve-windows-close", "achieve_title"}, "achieve_list"},
    };
    // SetUp neither loads the note nor leaves hints on, so both are done here before the first
    // book opens.
    screens->loadHelpPopup();
    profile.setHintsOff(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " at " + test::sizeText(GetParam()));
        screens->postCommand(c.command);
        // Sixty frames of 50 ticks give the note 3000 ticks to come to rest. Its rectangles are
        // worth measuring only then, which the isAnimating check below confirms.
        for (int i = 0; i < 60; ++i) {
            ticks += 50;
            frames(1);
        }
        CutsceneMenu* note = screens->getHelpPopup();
        ASSERT_NE(note, nullptr);
        ASSERT_TRUE(note->isDialogShown());
        ASSERT_FALSE(note->isAnimating());
        std::vector<tesk::Rect> parts;
        for (const char* name : {"cutscene-windows", "cutscene-icon", CutsceneMenu::kNextArrow}) {
            Control* part = test::findBelow(note->menus().findMenu("cutscene"), name);
            if (part != nullptr && part->isVisible()) {
                parts.push_back(part->GetAbsoluteRect());
            }
            // The ornaments of a popup with a header are measured on their own, apart from the
            // box's rectangle. A part that was not found is null, and the cast of null is null, so
            // it is skipped.
            if (auto* box = dynamic_cast<Popup*>(part); box != nullptr && box->hasHeader()) {
                parts.push_back(box->getLeftOrnament()->GetAbsoluteRect());
                parts.push_back(box->getRightOrnament()->GetAbsoluteRect());
            }
        }
        // Three named parts and the two ornaments of one header. Without this count, a missing
        // part would make the overlap check pass with less to compare.
        ASSERT_EQ(parts.size(), 5u);
        std::vector<std::pair<std::string, tesk::Rect>> kept;
        for (const std::string& name : c.kept) {
            Control* control = find(c.menu, name.c_str());
            ASSERT_NE(control, nullptr) << name;
            ASSERT_TRUE(control->isVisible()) << name;
            kept.emplace_back(name, control->GetAbsoluteRect());
        }
        if (c.list != nullptr) {
            auto* list = dynamic_cast<tesk::GUI::List*>(find(c.menu, c.list));
            ASSERT_NE(list, nullptr);
            // The first pass finds the smallest top among the visible cells, with -1 meaning none
            // yet; the second collects the cells at that top. With tops 200, 200 and 260, firstRow
            // becomes 200 and two cells are kept. Exact comparison works because firstRow is
            // copied from one of these cells.
            float firstRow = -1.0f;
            for (Control* cell : list->GetContainer()->children()) {
                if (cell->isVisible() && (firstRow < 0.0f || cell->GetAbsoluteRect().top < firstRow)) {
                    firstRow = cell->GetAbsoluteRect().top;
                }
            }
            for (Control* cell : list->GetContainer()->children()) {
                if (cell->isVisible() && cell->GetAbsoluteRect().top == firstRow) {
                    kept.emplace_back(std::string("a first-row cell ") + cell->get_name(), cell->GetAbsoluteRect());
                }
            }
            // Three named controls are kept for the trophies, so at least two cells must have been
            // added to reach five.
            ASSERT_GE(kept.size(), c.kept.size() + 2) << "the trophies' first row shows several";
        }
        for (const auto& [name, r] : kept) {
            for (const tesk::Rect& box : parts) {
                // Two rectangles overlap when the smaller right edge lies beyond the larger left
                // edge, and likewise for bottom and top. Touching is allowed: a control ending at
                // 100 beside a box starting at 100 gives 100 > 100, which is false.
                EXPECT_FALSE(std::min(r.right, box.right) > std::max(r.left, box.left) &&
                             std::min(r.bottom, box.bottom) > std::max(r.top, box.top))
                    << "the note (" << box.left << ", " << box.top << ", " << box.right << ", " << box.bottom
                    << ") lies over " << name << " (" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom
                    << ")";
            }
        }
        // The note is put away before the book is left, so the next book starts without it.
        note->showDialog(false);
        screens->postCommand(kCommandMainMenu);
        frames(2);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BookNotesTest, ::testing::ValuesIn(test::kOfferedSizes),
                         [](const ::testing::TestParamInfo<test::OfferedSize>& info) {
                             // The text becomes part of the test's name, where gtest accepts only
                             // letters, digits and underscores, and it must differ for each size.
                             return "At" + test::sizeText(info.param);
                         });

}  // namespace
}  // namespace vek
