// The achievements book on its shipped layout: the grid from the profile, the selection and
// closing with and without a controller.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/CheckButton.h"
#include "gui/Label.h"
#include "gui/List.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "hud/HudFixture.h"
#include "core/Utf.h"
#include "model/ProfileManager.h"
#include "model/TextKeys.h"
#include "resource/LocaleManager.h"
#include "screens/GameSceneFactory.h"
#include "screens/HelpAchieve.h"
#include "screens/HelpAnimals.h"
#include "screens/IMainMenu.h"
#include "screens/PlanetMenuScreen.h"
#include "screens/ScreenCodes.h"
#include "screens/IHelpAchieveController.h"

namespace vek {
namespace {

using tesk::GUI::Control;

struct CountingController : IHelpAchieveController {
    void closeHelpAchieve() override { ++closed; }
    // A count rather than a flag, so a test can tell a single notification from a repeated one.
    int closed = 0;
};

// Depth-first search: the container's own findControl is asked first, then each child that is
// itself a container, in order, and the first match wins. A null container yields null, so the
// result of findMenu can be passed straight in even when no such menu is loaded.
Control* findIn(tesk::GUI::Container* container, const char* name) {
    if (container == nullptr) {
        return nullptr;
    }
    if (Control* found = container->findControl(name)) {
        return found;
    }
    for (Control* child : container->children()) {
        // A child without a container of its own is a leaf and is skipped, which also keeps the
        // recursion finite.
        if (Control* found = child->GetContainer() != nullptr ? findIn(child->GetContainer(), name) : nullptr) {
            return found;
        }
    }
    return nullptr;
}

class HelpAchieveTest : public test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone, so this one has
        // to stop by itself before it uses what the base should have prepared.
        if (HasFatalFailure()) {
            return;
        }
        tesk::LocaleManager* locale = tesk::LocaleManager::getInstance();
        locale->loadTable(*tesk::ContentManager::getInstance());
        ASSERT_TRUE(locale->setLanguage("English"));
        gui = std::make_unique<tesk::GUI::MenuManager>(tesk::DeviceManager::getInstance(), 1280, 720);
        gui->setGameSkin();
        gui->setSkin(skin);
    }
    // The book goes first because it was given a raw pointer to the GUI. The window size lives in
    // a singleton that outlasts the fixture, so it is put back to 1280x720 for the tests that
    // follow.
    void TearDown() override {
        book.reset();
        gui.reset();
        tesk::DeviceManager::getInstance()->setWindowSize(1280, 720);
        HudTest::TearDown();
    }
    // Needs a fresh GUI: load() brings in the menu that switchMenu then names. The book is loaded
    // but not yet shown here, and the tests open it themselves. A null controller is a valid
    // argument.
    void load(IHelpAchieveController* controller) {
        book = std::make_unique<HelpAchieve>(controller, gui.get(), profile);
        book->load();
        gui->switchMenu(HelpAchieve::kMenu);
        gui->draw();
    }
    Control* find(const char* name) { return findIn(gui->findMenu(HelpAchieve::kMenu), name); }
    // Goes through the row's window, as each row has a control with the same name "button". A
    // missing row, or a control of another class, gives null through the casts, so callers assert
    // on the result before using it.
    tesk::GUI::CheckButton* rowButton(int index) {
        auto* row = dynamic_cast<tesk::GUI::Window*>(find(("achieve_item_" + std::to_string(index)).c_str()));
        return row != nullptr ? dynamic_cast<tesk::GUI::CheckButton*>(row->findControl("button")) : nullptr;
    }
    // Hands the event straight to the book, with no pointer position or hit test involved. The
    // ASSERT leaves this helper only: after a missing control the calling test carries on.
    void click(Control* control) {
        ASSERT_NE(control, nullptr);
        book->onControlEvent(control, tesk::GUI::kEventClick, 0, 0, 0);
    }
    // A missing label and a null text both read as empty, so a comparison fails with a message
    // instead of crashing.
    std::u16string text(const char* name) {
        auto* label = dynamic_cast<tesk::GUI::Label*>(find(name));
        return label != nullptr && label->get_text() != nullptr ? label->get_text() : u"";
    }

    // Declared in order of dependence: members are destroyed in reverse, so the book goes before
    // the GUI and the profile it was built with.
    ProfileManager profile;
    std::unique_ptr<tesk::GUI::MenuManager> gui;
    std::unique_ptr<HelpAchieve> book;
};

TEST_F(HelpAchieveTest, GridFromTheProfileRebuiltAtEveryOpening) {
    load(nullptr);
    auto* list = dynamic_cast<tesk::GUI::List*>(find("achieve_list"));
    ASSERT_NE(list, nullptr);
    book->show(true);
    // 34 rows, numbered 0 to 33. The same count after the second opening shows that the rows are
    // replaced: appending would give 68.
    EXPECT_EQ(list->GetContainer()->children().size(), 34u);
    ASSERT_NE(rowButton(5), nullptr);
    // Kept for comparing addresses only. Achievement 5 is still locked here, so this is the look
    // of a locked row, which row 6 must still have after 5 is unlocked.
    const auto* greyed = rowButton(5)->get_element();

    // Earned while the book was closed: in colour at the next opening.
    book->show(false);
    profile.unlockAchievement(5);
    book->show(true);
    EXPECT_EQ(list->GetContainer()->children().size(), 34u);
    // Looked up again because reopening rebuilt the rows; a button pointer from before must not be
    // reused.
    ASSERT_NE(rowButton(5), nullptr);
    EXPECT_NE(rowButton(5)->get_element(), greyed);
    EXPECT_EQ(rowButton(6)->get_element(), greyed);
    EXPECT_EQ(book->getSelected(), 0);
    EXPECT_TRUE(find("achieve-windows")->isVisible());
}

TEST_F(HelpAchieveTest, ClickingARowChecksItAndShowsItsText) {
    load(nullptr);
    book->show(true);
    // Row 0 has to start out checked, or its being unchecked after the click would prove nothing.
    ASSERT_TRUE(rowButton(0)->is_checked());
    // The click names the row's window, not the button inside it, yet it is the button that must
    // end up checked.
    click(find("achieve_item_5"));
    EXPECT_EQ(book->getSelected(), 5);
    EXPECT_TRUE(rowButton(5)->is_checked());
    EXPECT_FALSE(rowButton(0)->is_checked());
    // The key is narrowed and loses its first character before the lookup, since getText is given
    // the name without that prefix.
    EXPECT_EQ(text("achieve_description_header"),
              tesk::LocaleManager::getInstance()->getText(tesk::toNarrowString(achievementNameKey(5)).substr(1).c_str()));
    // Outside the grid: nothing changes.
    book->select(34);
    // 34 is the first number past the last row, 33, so the selection stays at 5.
    EXPECT_EQ(book->getSelected(), 5);
}

TEST_F(HelpAchieveTest, ClosingTellsTheControllerWhenThereIsOne) {
    CountingController controller;
    load(&controller);
    book->show(true);
    click(find("achieve_ok"));
    EXPECT_FALSE(book->isShown());
    EXPECT_FALSE(find("achieve-windows")->isVisible());
    EXPECT_EQ(controller.closed, 1);

    // The old book must go before its GUI is replaced. The new manager starts without the menu, so
    // the second load begins from the same state as the first.
    book.reset();
    gui = std::make_unique<tesk::GUI::MenuManager>(tesk::DeviceManager::getInstance(), 1280, 720);
    gui->setGameSkin();
    gui->setSkin(skin);
    // Without a controller there is nobody to tell, and closing must still hide the book. This
    // half also uses the other close control.
    load(nullptr);
    book->show(true);
    click(find("achieve-windows-close"));
    EXPECT_FALSE(book->isShown());
}

TEST_F(HelpAchieveTest, RowsAreShorterAtTwelveEightyByTenTwentyFour) {
    // The last case shows that the shorter row is not simply for smaller or squarer windows than
    // 1280x720: 1024x768 keeps the normal height.
    const struct {
        int width;
        int height;
        float row;
    } cases[] = {{1280, 720, HelpAchieve::kCellHeight}, {1280, 1024, HelpAchieve::kCellHeightSquare},
                 {1024, 768, HelpAchieve::kCellHeight}};
    load(nullptr);
    for (const auto& c : cases) {
        tesk::DeviceManager::getInstance()->setWindowSize(c.width, c.height);
        // The window size takes effect when the rows are built, so each case rebuilds the list and
        // then looks up row 0 anew.
        book->buildList();
        auto* row = find("achieve_item_0");
        ASSERT_NE(row, nullptr);
        EXPECT_FLOAT_EQ(row->get_height(), c.row) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace vek

namespace vek {
namespace {

// Records the actions and commands it receives, in order, and leaves the remaining calls without
// effect.
struct PostingOwner : IMainMenu {
    void setLoadingProgress(int32_t) override {}
    void menuAction(int32_t action, int32_t) override { actions.push_back(action); }
    void startBrief(int32_t) override {}
    int32_t getScreenState() const override { return 0; }
    void postCommand(int32_t command) override { commands.push_back(command); }
    std::vector<int32_t> actions;
    void closeOptions() override {}
    void acceptOptions() override {}
    // As the screen manager answers: a control directly inside its GUI's window "options".
    tesk::GUI::Control* getOptionsControl(const std::string& name) override {
        tesk::GUI::Window* options = gui != nullptr ? gui->findMenu("options") : nullptr;
        return options != nullptr ? options->findControl(name.c_str()) : nullptr;
    }
    // Borrowed from the fixture. Until the test sets it, getOptionsControl answers null, so it is
    // set before the factory loads the menus.
    tesk::GUI::MenuManager* gui = nullptr;
    std::vector<int32_t> commands;
};

TEST_F(HelpAchieveTest, TheGameFactoryLoadsTheHubMenusAndOptionsAndOpensBothBooks) {
    // Declared before the factory, so it outlives the factory that loads menus against it.
    PostingOwner owner;
    owner.gui = gui.get();
    GameSceneFactory factory(&profile);
    factory.loadMenus(*gui, owner);
    ASSERT_NE(factory.getPlanetMenu(), nullptr);
    EXPECT_NE(gui->findMenu(PlanetMenuScreen::kMenu), nullptr);
    EXPECT_NE(gui->findMenu(HelpAchieve::kMenu), nullptr);
    EXPECT_NE(gui->findMenu("help-animals"), nullptr);
    // The main menu's options: the pop-up shows, without hint and tutorial switches.
    tesk::GUI::Window* options = gui->findMenu("options");
    ASSERT_NE(options, nullptr);
    ASSERT_NE(findIn(options, "popup-options"), nullptr);
    EXPECT_TRUE(findIn(options, "popup-options")->isVisible());
    ASSERT_NE(findIn(options, "options-checkbox-tutorial"), nullptr);
    EXPECT_FALSE(findIn(options, "options-checkbox-tutorial")->isVisible());
    // Its credits button asks for the screen manager's credits action.
    Control* credits = findIn(options, "options-button-credits");
    ASSERT_NE(credits, nullptr);
    ASSERT_NE(options->getHandler(), nullptr);
    options->getHandler()->onControlEvent(credits, tesk::GUI::kEventClick, 0, 0, 0);
    // Comparing the whole vector also proves that loading the menus asked for no action of its
    // own.
    EXPECT_EQ(owner.actions, std::vector<int32_t>{49});
    ASSERT_TRUE(factory.showBook(ISceneFactory::kAnimalBook));
    EXPECT_TRUE(factory.getAnimalBook()->isShown());
    // A number that belongs to no book is refused through the return value.
    EXPECT_FALSE(factory.showBook(-1));
    ASSERT_TRUE(factory.showBook(ISceneFactory::kAchievementsBook));
    EXPECT_TRUE(factory.getAchievementsBook()->isShown());
    // Its close button goes back to the hub.
    factory.getAchievementsBook()->onControlEvent(findIn(gui->findMenu(HelpAchieve::kMenu), "achieve_ok"),
                                                  tesk::GUI::kEventClick, 0, 0, 0);
    // Exactly one command in total: opening the two books posted none.
    EXPECT_EQ(owner.commands, std::vector<int32_t>{kCommandHub});
    factory.hideHubArrows();
    // The GUI owns the planet menu: it goes with the GUI, before the factory.
    gui.reset();
}

}  // namespace
}  // namespace vek
