// The main menu on the shipped layouts and a real profile folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Timer.h"
#include "gui/Button.h"
#include "gui/CheckButton.h"
#include "gui/Edit.h"
#include "gui/Label.h"
#include "gui/LayoutFixture.h"
#include "gui/List.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "resource/LocaleManager.h"
#include "model/ProfileManager.h"
#include "screens/IMainMenu.h"
#include "screens/MainMenuScreen.h"
#include "screens/ScreenCodes.h"
#include "gui/layout/ControlFactory.h"
#include "hud/Popup.h"
#include "support/TempDir.h"

namespace vek {
namespace {

using tesk::GUI::Control;

// Stands in for the owner of the menu: it keeps posted commands in order and ignores the rest, so
// a command is recorded but not carried out. It reports the main menu state whatever was posted.
struct RecordingOwner : IMainMenu {
    void setLoadingProgress(int32_t) override {}
    void menuAction(int32_t, int32_t) override {}
    void startBrief(int32_t) override {}
    int32_t getScreenState() const override { return kStateMainMenu; }
    void postCommand(int32_t command) override { commands.push_back(command); }
    void closeOptions() override {}
    void acceptOptions() override {}
    tesk::GUI::Control* getOptionsControl(const std::string&) override { return nullptr; }
    std::vector<int32_t> commands;
};

// Looks a control up depth first: the container's own answer wins, then the children are entered
// in order. Only children of kind 0 with a container of their own are entered, and null comes back
// when nothing matches.
Control* findIn(tesk::GUI::Container* container, const char* name) {
    if (Control* found = container->findControl(name)) {
        return found;
    }
    for (Control* child : container->children()) {
        if (child->get_kind() == 0 && child->GetContainer() != nullptr) {
            if (Control* found = findIn(child->GetContainer(), name)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Sets up the main menu from its layout over an empty temporary profile folder, with a clock that
// moves only when a test raises ticks. Clicks go straight to the screen here, so these tests check
// what the screen decides, not whether the pointer could reach the button.
class MainMenuScreenTest : public tesk::test::LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        // A failed ASSERT in the base SetUp() only returns from that function, so without this
        // check the set-up would go on with missing parts.
        if (HasFatalFailure()) {
            return;
        }
        // The clock reads ticks through this, so TearDown() has to reset the timer before the
        // fixture is gone.
        tesk::Timer::getInstance()->setTickSource([this] { return ticks; });
        tesk::Timer::getInstance()->start(tesk::Timer::kRealClock);
        profile.initialize(folder.path());
        // The game's pop-up class, as start-up registers it: the shared question is one.
        tesk::GUI::ControlFactory::getInstance()->registerClass(Popup::kClassName, createPopup);
        gui = std::make_unique<tesk::GUI::MenuManager>(tesk::DeviceManager::getInstance(), 1280, 720);
        gui->setSkin(skin);
        // The fixture hands the screen to gui with the main menu, keeps a plain pointer and does
        // not delete it. The last argument runs when the player has confirmed leaving.
        screen = new MainMenuScreen(owner, profile, *gui, [this] { ended = true; });
        ASSERT_TRUE(gui->loadMenu("store/gui/main_menu.ui", screen));
        ASSERT_TRUE(gui->loadMenu("store/gui/confirmation.ui", nullptr));
        show();
    }
    void TearDown() override {
        gui.reset();
        tesk::Timer::getInstance()->reset();
        LayoutTest::TearDown();
    }

    void show() {
        gui->switchMenu("main_menu");
        gui->draw();
    }
    Control* find(const char* name) { return findIn(gui->findMenu("main_menu"), name); }
    Control* confirmationControl(const char* name) { return findIn(gui->findMenu("confirmation"), name); }
    // Sends the event directly to the screen, past any check whether the control is visible or
    // enabled; press() in the fixture below goes through the pointer instead. A null control fails
    // the test but returns only from this helper.
    void click(Control* control) {
        ASSERT_NE(control, nullptr);
        screen->onControlEvent(control, tesk::GUI::kEventClick, 0, 0, 0);
    }
    void click(const char* name) {
        Control* control = find(name);
        if (control == nullptr) {
            control = confirmationControl(name);
        }
        ASSERT_NE(control, nullptr) << name;
        click(control);
    }
    // As the keyboard types: the default name is wiped, then each character comes.
    void type(const char* edit, const std::u16string& text) {
        auto* field = dynamic_cast<tesk::GUI::Edit*>(find(edit));
        ASSERT_NE(field, nullptr) << edit;
        // Forty presses are more than the short names in these tests need, so some of them hit an
        // empty field. The key code sits in the upper 16 bits and the character comes separately:
        // 'A' is sent as 65 << 16, which is 4259840, with the character 65.
        for (int i = 0; i < 40; ++i) {
            field->OnKeyDown(0, tesk::GUI::Edit::kKeyBackspace << 16, 0, 8);
        }
        for (char16_t c : text) {
            field->OnKeyDown(0, int32_t(c) << 16, 0, c);
        }
    }
    bool visible(const char* name) {
        Control* control = find(name);
        // A control that does not exist counts as hidden, so a false answer alone does not prove
        // that the name is right.
        return control != nullptr && control->isVisible();
    }
    // Adds count profiles named Pa, Pb and so on. made runs on across calls, so a later call goes
    // on with the next letter; a count of 0 adds nothing.
    void makeProfiles(int count) {
        for (int i = 0; i < count; ++i, ++made) {
            ASSERT_TRUE(profile.createProfile(u"P" + tesk::WString(1, char16_t(u'a' + made))));
        }
    }
    std::u16string confirmationText() {
        auto* label = dynamic_cast<tesk::GUI::Label*>(confirmationControl("text-confirmation"));
        return label != nullptr && label->get_text() != nullptr ? label->get_text() : u"";
    }

    tesk::test::TempDir folder{"mainmenu"};
    ProfileManager profile;
    RecordingOwner owner;
    std::unique_ptr<tesk::GUI::MenuManager> gui;
    MainMenuScreen* screen = nullptr;
    bool ended = false;
    int made = 0;
    uint32_t ticks = 1000;
};

TEST_F(MainMenuScreenTest, NameChecksComeInOrderEmptyFullTaken) {
    struct Case {
        // How many profiles must exist for the row, not how many to add; the rows therefore have
        // to be in rising order.
        int profiles;
        const char16_t* name;
        int32_t confirmation;  // 0: the gender pop-up opens
    };
    // With ten profiles even the taken name Pa gives the message about the full list, so that
    // check runs before the one for a taken name.
    const Case cases[] = {{0, u"", MainMenuScreen::kConfirmEmptyName},
                          {9, u"", MainMenuScreen::kConfirmEmptyName},
                          {9, u"Pa", MainMenuScreen::kConfirmSameName},
                          {9, u"New", 0},
                          {10, u"New", MainMenuScreen::kConfirmProfilesMax},
                          {10, u"Pa", MainMenuScreen::kConfirmProfilesMax}};
    for (const Case& c : cases) {
        // Adds only what is missing: the first row with 10 finds 9 made and adds one, Pj. No
        // earlier row goes as far as creating a player.
        makeProfiles(c.profiles - made);
        screen->showPlayerPopup(true);
        type("edit-player-name", c.name);
        click("button-player-create");
        if (c.confirmation == 0) {
            EXPECT_TRUE(visible("popup-player-gender"));
            EXPECT_FALSE(visible("popup-player"));
        } else {
            EXPECT_EQ(c.confirmation, screen->getConfirmation()) << c.profiles;
        }
    }
}

// Walks the whole chain of boxes. With no profile yet, new_game opens the small name box; each
// accepted step opens the next box, and the last OK leads to the new player and the new game
// command.
TEST_F(MainMenuScreenTest, ANewPlayerGoesThroughNameGenderAndOutfitIntoANewGame) {
    click("new_game");
    ASSERT_TRUE(visible("popup-player-small"));
    EXPECT_FALSE(find("new_game")->isEnabled()) << "the main buttons wait while a pop-up is open";
    type("edit-player-small-name", u"Ann");
    click("button-player-small-create");
    ASSERT_TRUE(visible("popup-player-gender"));
    click("button-player-gender-ok");
    EXPECT_EQ(1, screen->getBlinkState()) << "no gender chosen: the choices blink";
    click("button-player-female");
    click("button-player-gender-ok");
    ASSERT_TRUE(visible("popup-player-customization"));
    click("button-custom-3");
    owner.commands.clear();
    click("button-player-custom-ok");
    EXPECT_EQ(std::vector<int32_t>{kCommandNewGame}, owner.commands);
    ASSERT_NE(nullptr, profile.getCurrentProfile());
    EXPECT_EQ(u"Ann", profile.getCurrentProfile()->name);
    EXPECT_EQ(5, profile.getCharacter());
    EXPECT_FALSE(visible("popup-player-customization"));
}

// A name from a profile file is shown as it stands, never read as a format or a text key.
TEST_F(MainMenuScreenTest, ThePlayersNameIsShownAsPlainText) {
    // One name with both special marks: %s is a printf placeholder, and $ starts a text key, as in
    // the offered $default_name_entry.
    ASSERT_TRUE(profile.createProfile(u"%s$menu_exit"));
    // The profile was created after SetUp() had shown the menu, so the menu is left and entered
    // again for the label to take the new name.
    gui->switchMenu("confirmation");
    gui->draw();
    show();
    auto* name = dynamic_cast<tesk::GUI::Label*>(find("profile_name"));
    ASSERT_NE(nullptr, name);
    EXPECT_TRUE(name->isVisible());
    EXPECT_EQ(std::u16string(u"%s$menu_exit"), name->get_text());
}

TEST_F(MainMenuScreenTest, AProfileThatCannotBeSavedIsReportedAndChangesNothing) {
    makeProfiles(1);
    const uint32_t before = profile.getCurrentProfile()->id;
    // A folder where the new player's file would go: the file cannot be written.
    std::filesystem::create_directories(profile.profilePath(MultiProfile::profileId(u"Zed")));
    // The profile button opens the large name box, unlike new_game. The error is expected only
    // after the last OK, so the chain has to run to its end.
    click("profile");
    type("edit-player-name", u"Zed");
    click("button-player-create");
    click("button-player-male");
    click("button-player-gender-ok");
    click("button-custom-1");
    owner.commands.clear();
    click("button-player-custom-ok");
    EXPECT_EQ(MainMenuScreen::kConfirmSaveFailed, screen->getConfirmation());
    EXPECT_TRUE(owner.commands.empty()) << "no new game";
    EXPECT_EQ(1u, profile.getProfileCount());
    ASSERT_NE(nullptr, profile.getCurrentProfile());
    EXPECT_EQ(before, profile.getCurrentProfile()->id);
    EXPECT_TRUE(find("new_game")->isEnabled());
}

TEST_F(MainMenuScreenTest, TheSelectQuestionNamesThePlayerAsTyped) {
    tesk::LocaleManager* locale = tesk::LocaleManager::getInstance();
    // The question's wording comes from the text table, so the table and the language must be set
    // before the click builds it.
    locale->loadTable(*tesk::ContentManager::getInstance());
    ASSERT_TRUE(locale->setLanguage("English"));
    ASSERT_TRUE(profile.createProfile(u"$menu_exit"));
    screen->fillProfileList();
    auto* list = dynamic_cast<tesk::GUI::List*>(find("players-list"));
    auto* row = dynamic_cast<tesk::GUI::Window*>(list->GetContainer()->children()[0]);
    auto* select = dynamic_cast<tesk::GUI::Button*>(row->findControl("button-profile-select"));
    ASSERT_NE(nullptr, select);
    EXPECT_EQ(u"$menu_exit", select->get_caption());
    click(select);
    EXPECT_EQ(u"Play as $menu_exit?", confirmationText());
}

// The field offers "$default_name_entry"; the player's first letter replaces it.
TEST_F(MainMenuScreenTest, TypingANameReplacesTheOfferedOne) {
    for (const char* button : {"profile", "new_game"}) {
        screen->showPlayerPopup(false);
        screen->showSmallPlayerPopup(false);
        click(button);
        const char* name = std::string(button) == "profile" ? "edit-player-name" : "edit-player-small-name";
        auto* field = dynamic_cast<tesk::GUI::Edit*>(find(name));
        ASSERT_NE(field, nullptr);
        EXPECT_FALSE(field->get_typed().empty()) << "a name is offered";
        // The letters are sent here without type(), whose backspaces would clear the offered name
        // and hide whether the first letter replaces it.
        for (char16_t c : std::u16string(u"Ann")) {
            field->OnKeyDown(0, int32_t(c) << 16, 0, c);
        }
        EXPECT_EQ(u"Ann", field->get_typed()) << button;
    }
}

// The gender box is shared by both name boxes, so closing it has to go back to the one that opened
// it, here the small one.
TEST_F(MainMenuScreenTest, ClosingTheGenderPopupReturnsToTheNameBoxItCameFrom) {
    click("new_game");
    type("edit-player-small-name", u"Bo");
    click("button-player-small-create");
    click("popup-player-gender-close");
    EXPECT_FALSE(visible("popup-player-gender"));
    EXPECT_TRUE(visible("popup-player-small"));
    EXPECT_FALSE(visible("popup-player"));
}

TEST_F(MainMenuScreenTest, RowsDeleteAndSelectProfilesAfterTheirQuestion) {
    makeProfiles(2);
    screen->fillProfileList();
    auto* list = dynamic_cast<tesk::GUI::List*>(find("players-list"));
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(2u, list->GetContainer()->children().size());
    auto* first = dynamic_cast<tesk::GUI::Window*>(list->GetContainer()->children()[0]);
    click(first->findControl("button-profile-delete"));
    EXPECT_EQ(MainMenuScreen::kConfirmDelete, screen->getConfirmation());
    click("button-cancel-confirmation");
    EXPECT_EQ(2u, profile.getProfileCount()) << "cancel deletes nothing";
    EXPECT_TRUE(visible("popup-player"));
    click(first->findControl("button-profile-delete"));
    owner.commands.clear();
    click("button-ok-confirmation");
    EXPECT_EQ(1u, profile.getProfileCount());
    EXPECT_EQ(std::vector<int32_t>{kCommandMainMenu}, owner.commands);

    // The list is filled anew after the deletion, so the row is fetched again and the old first is
    // no longer used.
    screen->fillProfileList();
    auto* row = dynamic_cast<tesk::GUI::Window*>(list->GetContainer()->children()[0]);
    click(row->findControl("button-profile-select"));
    EXPECT_EQ(MainMenuScreen::kConfirmSelect, screen->getConfirmation());
    owner.commands.clear();
    click("button-ok-confirmation");
    // The first level is not done: continuing starts it again.
    EXPECT_EQ(std::vector<int32_t>{kCommandNewGame}, owner.commands);
}

TEST_F(MainMenuScreenTest, ADamagedFileIsReportedWhenItsProfileIsSelected) {
    makeProfiles(2);
    // The path is copied before the file is overwritten. The profile was whole when it was
    // created, so the damage is expected to show only when the choice is confirmed.
    const std::string path = profile.getProfile(0)->path;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a profile";
    screen->fillProfileList();
    auto* list = dynamic_cast<tesk::GUI::List*>(find("players-list"));
    auto* row = dynamic_cast<tesk::GUI::Window*>(list->GetContainer()->children()[0]);
    click(row->findControl("button-profile-select"));
    owner.commands.clear();
    click("button-ok-confirmation");
    EXPECT_EQ(MainMenuScreen::kConfirmCorrupted, screen->getConfirmation());
    EXPECT_TRUE(owner.commands.empty());
    EXPECT_FALSE(profile.isDamaged());
}

TEST_F(MainMenuScreenTest, ContinueGoesToTheHubOnlyAfterTheFirstLevel) {
    makeProfiles(1);
    owner.commands.clear();
    click("continue_game");
    ASSERT_NE(nullptr, profile.getLevelByLid(1));
    // Sets just the completed bit and leaves the other flags alone. The same button then posts the
    // hub instead of a new game, and both commands are compared in order.
    profile.getLevelByLid(1)->flags |= LevelInfo::kCompleted;
    click("continue_game");
    EXPECT_EQ((std::vector<int32_t>{kCommandNewGame, kCommandHub}), owner.commands);
}

TEST_F(MainMenuScreenTest, PlayWithoutAChosenProfileDoesNothingAndExitAsksFirst) {
    click("button-player-select");
    EXPECT_TRUE(owner.commands.empty());
    // Escape has key code 27, sent in the upper 16 bits; a key is not tied to a control here,
    // hence the null.
    screen->onControlEvent(nullptr, tesk::GUI::kEventKeyUp, 27 << 16, 0, 0);
    EXPECT_EQ(MainMenuScreen::kConfirmExit, screen->getConfirmation());
    EXPECT_FALSE(ended);
    click("button-ok-confirmation");
    EXPECT_TRUE(ended);
}

// The real menu driven as a player does, through pointer and keys, with the screen manager's
// command 2 carried out: whatever is pressed, at most one box stands open and only it listens.
class MainMenuDialogsTest : public MainMenuScreenTest {
protected:
    void SetUp() override {
        MainMenuScreenTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        frame();
        // 600 is more than the half second the slide takes. The buttons have to stand at their
        // final places before a test starts, because press() aims at the middle of their
        // rectangles.
        ticks += 600;  // the buttons finish sliding in
        tesk::Timer::getInstance()->update();
        frame();
        frame();
        ASSERT_EQ(4, screen->getSlideState());
    }
    // One frame of the screen manager: the pending command, then the GUI.
    void frame() {
        // Only the main menu command is carried out; the others are dropped after the loop.
        for (int32_t command : owner.commands) {
            if (command == kCommandMainMenu) {
                gui->switchMenu("main_menu");
            }
        }
        owner.commands.clear();
        gui->draw();
    }
    void press(const char* name) {
        Control* control = find(name);
        // The main menu's control is taken only if it is visible and that menu is active;
        // otherwise the name is sought in the question. Whether the control is enabled is left to
        // the GUI, so a press on a disabled button is really sent.
        if (control == nullptr || !control->isVisible() || gui->getActive() != gui->findMenu("main_menu")) {
            control = confirmationControl(name);
        }
        ASSERT_NE(control, nullptr) << name;
        const tesk::Rect r = control->GetAbsoluteRect();
        const int32_t x = int32_t((r.left + r.right) / 2);
        const int32_t y = int32_t((r.top + r.bottom) / 2);
        gui->onPointerMove(x, y);
        gui->onPointerDown(x, y, 1);
        gui->onPointerUp(x, y, 1);
        // The first frame carries out what the release posted, the second what was posted while
        // the first was drawn.
        frame();
        frame();
    }
    void escape() {
        // The exit test above gets its question from the key's release, so the press alone would
        // not do and both halves are sent.
        gui->keyDown(kEscapeKey << 16, 0, char16_t(kEscapeKey));
        gui->keyUp(kEscapeKey << 16, 0, char16_t(kEscapeKey));
        frame();
        frame();
    }
    bool questionOpen() { return gui->getActive() == gui->findMenu("confirmation"); }
    // Every box standing open: the pop-ups of the menu and the shared question.
    std::vector<std::string> openBoxes() {
        std::vector<std::string> open;
        for (const char* popup : {"popup-player", "popup-player-small", "popup-player-gender",
                                  "popup-player-customization"}) {
            if (visible(popup)) {
                open.push_back(popup);
            }
        }
        if (questionOpen()) {
            open.push_back("confirmation");
        }
        return open;
    }
    static constexpr int32_t kEscapeKey = 27;
};

TEST_F(MainMenuDialogsTest, EscapeClosesTheBoxOnTopAndAsksAboutLeavingOnlyFromTheBareMenu) {
    using Boxes = std::vector<std::string>;
    press("new_game");
    ASSERT_EQ(Boxes{"popup-player-small"}, openBoxes());
    escape();
    EXPECT_EQ(Boxes{}, openBoxes()) << "Escape in the name box closes it, it does not ask about leaving";
    EXPECT_TRUE(find("new_game")->isEnabled());

    // Through name, gender and outfit, Escape steps back one box at a time.
    press("new_game");
    type("edit-player-small-name", u"Ann");
    press("button-player-small-create");
    press("button-player-female");
    press("button-player-gender-ok");
    ASSERT_EQ(Boxes{"popup-player-customization"}, openBoxes());
    escape();
    EXPECT_EQ(Boxes{"popup-player-gender"}, openBoxes());
    escape();
    EXPECT_EQ(Boxes{"popup-player-small"}, openBoxes());
    escape();
    EXPECT_EQ(Boxes{}, openBoxes());

    // The bare menu asks; Escape on the question is its cancel.
    escape();
    EXPECT_EQ(Boxes{"confirmation"}, openBoxes());
    EXPECT_EQ(MainMenuScreen::kConfirmExit, screen->getConfirmation());
    escape();
    EXPECT_EQ(Boxes{}, openBoxes());
    EXPECT_FALSE(ended);
}

TEST_F(MainMenuDialogsTest, TheButtonsUnderAnOpenBoxTakeNoClicksAfterAQuestionEither) {
    using Boxes = std::vector<std::string>;
    press("new_game");
    type("edit-player-small-name", u"");
    press("button-player-small-create");
    ASSERT_EQ(MainMenuScreen::kConfirmEmptyName, screen->getConfirmation());
    // The question stands alone over the menu; the name box waits under it.
    EXPECT_TRUE(questionOpen());
    escape();
    ASSERT_FALSE(questionOpen()) << "Escape acknowledges a note";
    EXPECT_EQ(Boxes{"popup-player-small"}, openBoxes());

    // Back in the menu with the name box still open: the buttons around it stay deaf.
    for (const char* button : {"profile", "exit", "option", "new_game"}) {
        press(button);
        EXPECT_EQ(Boxes{"popup-player-small"}, openBoxes()) << button;
        EXPECT_TRUE(owner.commands.empty()) << button;
    }
    // The same round again, with the note closed by its own OK instead of Escape, since both ways
    // lead back to the menu.
    type("edit-player-small-name", u"");
    press("button-player-small-create");
    press("button-okone-confirmation");
    press("profile");
    EXPECT_EQ(Boxes{"popup-player-small"}, openBoxes()) << "after the note's OK too";
    press("popup-player-small-close");
    press("profile");
    EXPECT_EQ(Boxes{"popup-player"}, openBoxes()) << "with the box closed the buttons answer again";
}

TEST_F(MainMenuScreenTest, TheButtonsSlideInOverHalfASecond) {
    // The clock stands still here, so updates alone bring the slide to state 2, with the button
    // still at a negative x, -21/128.
    for (int frame = 0; frame < 2; ++frame) {
        screen->update(nullptr);
    }
    ASSERT_EQ(2, screen->getSlideState());
    EXPECT_FLOAT_EQ(-0.1640625f, find("new_game")->get_x());
    // 250 and 300 add up to 550, past the half second. The timer takes the new ticks in its own
    // update(), so that call comes before the screen's.
    ticks += 250;
    tesk::Timer::getInstance()->update();
    screen->update(nullptr);
    ticks += 300;
    tesk::Timer::getInstance()->update();
    screen->update(nullptr);
    screen->update(nullptr);
    EXPECT_EQ(4, screen->getSlideState());
    EXPECT_FLOAT_EQ(0.3203125f, find("new_game")->get_x());
    EXPECT_FLOAT_EQ(0.515625f, find("profile")->get_x());
    EXPECT_TRUE(visible("new_game"));
    EXPECT_FALSE(visible("continue_game")) << "nothing to continue without a profile";
}

}  // namespace
}  // namespace vek
