// The player-farm menu on its shipped layouts: one sub-screen at a time, "exit" hidden and every
// pointer taken while one is open, Esc closing it, a sub-screen closed by its own button noticed,
// the level-start question, the help dialogue taking all input, and the places' hover names.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/DeviceManager.h"
#include "core/Utf.h"
#include "graphics/Renderer.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "hud/Hint.h"
#include "hud/Popup.h"
#include "level/GameController.h"
#include "mapscreens/MapFixture.h"
#include "resource/LocaleManager.h"
#include "screens/AchievementsMenu.h"
#include "screens/CollectionsMenu.h"
#include "screens/Customization.h"
#include "screens/HelpAchieve.h"
#include "screens/HelpAnimals.h"
#include "screens/PlanetMenuScreen.h"

namespace vek::test {
namespace {

tesk::GUI::Control* findInAchievements(tesk::GUI::Container* container, const char* name) {
    if (container == nullptr) {
        return nullptr;
    }
    if (tesk::GUI::Control* found = container->findControl(name)) {
        return found;
    }
    for (tesk::GUI::Control* child : container->children()) {
        if (tesk::GUI::Control* found = findInAchievements(child->GetContainer(), name)) {
            return found;
        }
    }
    return nullptr;
}

class AchievementsMenuTest : public MapFixture {
protected:
    void TearDown() override {
        menu.reset();
        MapFixture::TearDown();
        // The model and sound loaders hold this test's renderer and sound manager: later tests in the
        // program start without them.
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        for (tesk::ContentType type : {tesk::ContentType::Model, tesk::ContentType::Animation, tesk::ContentType::Material,
                                       tesk::ContentType::Sound}) {
            content->registerLoader(type, nullptr);
        }
    }
    void load() {
        menu = std::make_unique<AchievementsMenu>(&scene, nullptr, &profile);
        menu->load();
        menu->onShow();
        menu->draw();
    }
    tesk::GUI::Control* farm(const char* window, const char* name) {
        return findInAchievements(menu->farmMenus().findMenu(window), name);
    }
    bool exitVisible() {
        tesk::GUI::Control* exit = farm(AchievementsMenu::kMenu, "exit");
        EXPECT_NE(exit, nullptr);
        return exit != nullptr && exit->isVisible();
    }
    void open(int number, bool state) {
        switch (number) {
            case AchievementsMenu::kAchieveBook: menu->showAchieveBook(state); break;
            case AchievementsMenu::kCollectionList: menu->showCollectionList(state); break;
            case AchievementsMenu::kCollectionExchange: menu->showCollectionExchange(state); break;
            case AchievementsMenu::kAnimalBook: menu->showAnimalBook(state); break;
            case AchievementsMenu::kCustomization: menu->showCustomization(state); break;
            default: FAIL() << number;
        }
    }
    // Whether the sub-screen itself says it is open.
    bool subScreenShown(int number) {
        switch (number) {
            case AchievementsMenu::kAchieveBook: return menu->achievementsBook().isShown();
            case AchievementsMenu::kCollectionList:
            case AchievementsMenu::kCollectionExchange: return menu->collections().getState() != CollectionsMenu::kClosed;
            case AchievementsMenu::kAnimalBook: return menu->animalBook().isShown();
            case AchievementsMenu::kCustomization: return menu->customization().isPopupOpen();
            default: return false;
        }
    }

    // What the collections board alone sends to the device in one of its draws.
    size_t boardDraws() {
        tesk::Renderer* renderer = tesk::DeviceManager::getInstance()->getRenderer();
        renderer->flush();
        device->clearRecords();
        menu->collections().draw();
        renderer->flush();
        return device->getDraws().size();
    }
    // A left click at the middle of a control, through the farm menu as the scene hands it on.
    void clickAt(tesk::GUI::Control* control) {
        ASSERT_NE(control, nullptr);
        const tesk::Rect r = control->GetAbsoluteRect();
        const int32_t x = int32_t((r.left + r.right) / 2);
        const int32_t y = int32_t((r.top + r.bottom) / 2);
        menu->onPointerMove(x, y);
        menu->onPointerDown(x, y, 1);
        menu->onPointerUp(x, y, 1);
    }

    GameController scene;
    std::unique_ptr<AchievementsMenu> menu;
};

TEST_F(AchievementsMenuTest, LoadSpendsTheHubsFarmArrowOnlyWithHintsOn) {
    // Hints off first: nothing here clears a spent flag.
    for (const bool hintsOff : {true, false}) {
        profile.resetProgress();
        profile.setHintsOff(hintsOff);
        load();
        // With hints off every flag reads as shown: read the flag itself with hints on.
        profile.setHintsOff(false);
        EXPECT_EQ(profile.isHintShown(PlanetMenuScreen::kFlagFarmArrow), !hintsOff) << "hints off " << hintsOff;
        EXPECT_EQ(menu->farmMenus().getActive(), menu->farmMenus().findMenu(AchievementsMenu::kMenu));
        EXPECT_TRUE(exitVisible());
        EXPECT_FALSE(menu->getHoverHint()->isVisible());
    }
}

TEST_F(AchievementsMenuTest, AnOpenSubScreenHidesExitTakesEveryPointerAndEscClosesIt) {
    load();
    // A point far from the exit button: with nothing open the farm gets it.
    EXPECT_FALSE(menu->onPointerMove(1270, 700));
    for (int number = AchievementsMenu::kAchieveBook; number <= AchievementsMenu::kCustomization; ++number) {
        SCOPED_TRACE(number);
        open(number, true);
        EXPECT_TRUE(menu->isSubScreenOpen());
        EXPECT_EQ(menu->getOpenSubScreen(), number);
        EXPECT_TRUE(subScreenShown(number));
        menu->draw();
        EXPECT_FALSE(exitVisible());
        EXPECT_EQ(menu->getOpenSubScreen(), number) << "an open sub-screen stays open across updates";
        EXPECT_TRUE(menu->onPointerMove(1270, 700));
        EXPECT_TRUE(menu->onPointerDown(1270, 700, 1));
        EXPECT_TRUE(menu->onPointerUp(1270, 700, 1));
        EXPECT_FALSE(menu->closeSubScreen()) << "Esc closes the sub-screen, not the farm";
        EXPECT_FALSE(menu->isSubScreenOpen());
        EXPECT_EQ(menu->getOpenSubScreen(), AchievementsMenu::kNone);
        EXPECT_FALSE(subScreenShown(number));
        menu->draw();
        EXPECT_TRUE(exitVisible());
        EXPECT_FALSE(menu->onPointerMove(1270, 700));
        EXPECT_TRUE(menu->closeSubScreen()) << "Esc with nothing open leaves the farm";
    }
}

// The barn's board as the player meets it: Esc, or its red X, takes the whole board away, its frame
// included, and the farm answers the pointer again; only then does Esc leave the farm.
TEST_F(AchievementsMenuTest, EscOrTheRedXTakesTheCollectionsBoardAwayFrameAndAll) {
    load();
    for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Esc" : "the red X");
        menu->showCollectionList(true);  // the barn
        menu->draw();
        ASSERT_GT(boardDraws(), 0u) << "the board shows";
        if (byEscape) {
            EXPECT_FALSE(menu->closeSubScreen()) << "the first Esc is the board's";
        } else {
            clickAt(findInAchievements(menu->collections().menus().findMenu("collections-list"),
                                       "collections-list-close"));
        }
        menu->draw();
        EXPECT_EQ(0u, boardDraws()) << "nothing of the board stays on the farm";
        EXPECT_FALSE(menu->isSubScreenOpen());
        EXPECT_TRUE(exitVisible());
        EXPECT_FALSE(menu->onPointerMove(1270, 700)) << "the farm answers the pointer again";
    }
    EXPECT_TRUE(menu->closeSubScreen()) << "with the board gone Esc leaves the farm";
}

// Esc steps back as the close button on top does: the list a piece is chosen from goes back to
// the exchange, the exchange to the farm; the level question is cancelled.
TEST_F(AchievementsMenuTest, EscStepsBackOneBoxAtATime) {
    load();
    menu->showCollectionExchange(true);
    menu->draw();
    clickAt(findInAchievements(menu->collections().menus().findMenu("collections-exchange"),
                               "collections-exchange-slot1"));
    menu->draw();
    ASSERT_EQ(CollectionsMenu::kListForExchange, menu->collections().getState());
    EXPECT_FALSE(menu->closeSubScreen());
    menu->draw();
    EXPECT_EQ(CollectionsMenu::kExchange, menu->collections().getState()) << "back to the exchange";
    EXPECT_EQ(AchievementsMenu::kCollectionExchange, menu->getOpenSubScreen());
    EXPECT_GT(boardDraws(), 0u);
    EXPECT_FALSE(menu->closeSubScreen());
    menu->draw();
    EXPECT_FALSE(menu->isSubScreenOpen());
    EXPECT_EQ(0u, boardDraws());

    tesk::GUI::MenuManager& menus = menu->farmMenus();
    EXPECT_FALSE(menu->cancelLevelConfirmation()) << "no question open";
    menu->showLevelConfirmation("Level 3");
    EXPECT_TRUE(menu->cancelLevelConfirmation()) << "Esc answers the question";
    menus.draw();
    EXPECT_EQ(menus.getActive(), menus.findMenu(AchievementsMenu::kMenu));
    EXPECT_FALSE(menu->isConfirmed());
    EXPECT_FALSE(menu->cancelLevelConfirmation());
}

TEST_F(AchievementsMenuTest, ASubScreenClosedByItsOwnButtonIsNoticedAtTheNextUpdate) {
    load();
    menu->showAchieveBook(true);
    menu->draw();
    HelpAchieve& book = menu->achievementsBook();
    tesk::GUI::Window* window = book.getMenuManager().findMenu(HelpAchieve::kMenu);
    ASSERT_NE(window, nullptr);
    tesk::GUI::Control* close = nullptr;
    for (tesk::GUI::Control* child : window->children()) {
        if (child->GetContainer() != nullptr && (close = child->GetContainer()->findControl("achieve-windows-close"))) {
            break;
        }
    }
    ASSERT_NE(close, nullptr);
    book.onControlEvent(close, tesk::GUI::kEventClick, 0, 0, 0);
    EXPECT_TRUE(menu->isSubScreenOpen()) << "not noticed before the update";
    menu->draw();
    EXPECT_FALSE(menu->isSubScreenOpen());
    EXPECT_EQ(menu->getOpenSubScreen(), AchievementsMenu::kNone);
    EXPECT_TRUE(exitVisible());

    menu->showCustomization(true);
    menu->customization().showOutfitPopup(false);
    menu->draw();
    EXPECT_EQ(menu->getOpenSubScreen(), AchievementsMenu::kNone);
    EXPECT_TRUE(exitVisible());
}

TEST_F(AchievementsMenuTest, ExitEndsTheSceneAndTheLevelQuestionIsAskedAndAnswered) {
    load();
    menu->onControlEvent(farm(AchievementsMenu::kMenu, "exit"), tesk::GUI::kEventClick, 0, 0, 0);
    EXPECT_EQ(scene.getStatus(), GAME_STATUS_EXIT);

    menu->showLevelConfirmation("Level 3");
    tesk::GUI::MenuManager& menus = menu->farmMenus();
    menus.draw();
    EXPECT_EQ(menus.getActive(), menus.findMenu("confirmation"));
    ASSERT_NE(farm("confirmation", "confirmation-window"), nullptr);
    EXPECT_TRUE(farm("confirmation", "confirmation-window")->isVisible());
    auto* text = dynamic_cast<tesk::GUI::Label*>(farm("confirmation", "text-confirmation"));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->get_text(), nullptr);
    EXPECT_EQ(tesk::toNarrowString(text->get_text()), "Start the level \"Level 3\"?");
    tesk::GUI::Control* cancel = farm("confirmation", "button-cancel-confirmation");
    tesk::GUI::Control* ok = farm("confirmation", "button-ok-confirmation");
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(ok, nullptr);
    menu->onControlEvent(cancel, tesk::GUI::kEventClick, 0, 0, 0);
    menus.draw();
    EXPECT_EQ(menus.getActive(), menus.findMenu(AchievementsMenu::kMenu));
    EXPECT_FALSE(menu->isConfirmed());

    menu->showLevelConfirmation("Level 3");
    menu->onControlEvent(ok, tesk::GUI::kEventClick, 0, 0, 0);
    EXPECT_TRUE(menu->isConfirmed());
    menu->onControlEvent(cancel, tesk::GUI::kEventClick, 0, 0, 0);
    EXPECT_TRUE(menu->isConfirmed()) << "cancel leaves the answer alone";
    menu->showLevelConfirmation("Level 4");
    EXPECT_FALSE(menu->isConfirmed()) << "a new question starts unanswered";
}

TEST_F(AchievementsMenuTest, WhileAHelpTextIsShownTheDialogueTakesEveryPointer) {
    load();
    menu->showAnimalBook(true);
    menu->showAnimalBook(false);
    menu->setHelpDialogShown(true);
    EXPECT_TRUE(menu->onPointerMove(1270, 700));
    EXPECT_TRUE(menu->onPointerDown(1270, 700, 1));
    EXPECT_TRUE(menu->onPointerUp(1270, 700, 1));
    menu->setHelpDialogShown(false);
    EXPECT_FALSE(menu->onPointerMove(1270, 700));
}

TEST_F(AchievementsMenuTest, HotspotsNameThePlacesAndZeroHidesTheName) {
    load();
    Hint* hint = menu->getHoverHint();
    const struct {
        int hotspot;
        const char* key;
    } cases[] = {{1, "player_farm_hints_achievements"}, {2, "player_farm_hints_shop"}, {3, "player_farm_hints_house"},
                 {4, "player_farm_hints_barn"},         {5, "player_farm_hints_yard"}};
    for (const auto& c : cases) {
        menu->showHotspotHint(c.hotspot, 400, 300);
        EXPECT_TRUE(hint->isVisible()) << c.hotspot;
        ASSERT_NE(hint->getTitle(), nullptr);
        EXPECT_EQ(tesk::toNarrowString(hint->getTitle()->get_text()),
                  tesk::toNarrowString(tesk::LocaleManager::getInstance()->getText(c.key)))
            << c.hotspot;
    }
    menu->showHotspotHint(6, 400, 300);
    EXPECT_TRUE(hint->isVisible()) << "an unknown place leaves the name as it is";
    menu->showHotspotHint(0, 400, 300);
    EXPECT_FALSE(hint->isVisible());
    menu->showHotspotHint(3, 400, 300);
    menu->showAchieveBook(true);
    EXPECT_FALSE(hint->isVisible()) << "opening a book hides the name";
}


// The house opened for the first time: its note "Choose the clothes you like best" speaks over the
// outfit pop-up at every window size the options offer. Its box, portrait and next arrow leave the
// outfits, the pop-up's close and its OK in sight, and a click on an outfit and then on OK reaches
// them while the note still speaks.
struct FarmWindow {
    int32_t width;
    int32_t height;
};

class FarmNoteTest : public AchievementsMenuTest, public ::testing::WithParamInterface<FarmWindow> {
protected:
    void SetUp() override { setUpAt(GetParam().width, GetParam().height); }
    void TearDown() override {
        AchievementsMenuTest::TearDown();
        tesk::DeviceManager::getInstance()->setWindowSize(1280, 720);
    }
    // The note as the farm's scene shows it when the house is clicked, drawn until it stands still.
    void showHouseNote() {
        menu->showCustomization(true);
        showNote(u"$description_23");
    }
    void showNote(const char16_t* text) {
        menu->showDialog(true);
        menu->setDialogText(text, true);
        menu->enableDialogWindow(true);
        menu->setHelpDialogShown(true);
        for (int frame = 0; frame < 60; ++frame) {
            tick(50);
            menu->draw();
        }
        ASSERT_TRUE(menu->isDialogShown());
        ASSERT_FALSE(menu->isAnimating()) << "the note stands still";
    }
    tesk::GUI::Control* outfit(const char* name) { return menu->customization().find(name); }
    // What the note puts on the screen: its box with the logs over its top edge, the speaker's
    // portrait and the arrow at "next".
    std::vector<std::pair<std::string, tesk::Rect>> noteParts() {
        std::vector<std::pair<std::string, tesk::Rect>> parts;
        tesk::GUI::Window* dialogue = menu->menus().findMenu("cutscene");
        for (const char* name : {"cutscene-windows", "cutscene-icon", CutsceneMenu::kNextArrow}) {
            tesk::GUI::Control* part = dialogue != nullptr ? dialogue->findControl(name) : nullptr;
            if (part != nullptr && part->isVisible()) {
                parts.emplace_back(name, part->GetAbsoluteRect());
            }
            if (auto* box = dynamic_cast<Popup*>(part); box != nullptr && box->hasHeader()) {
                parts.emplace_back("the left log", box->getLeftOrnament()->GetAbsoluteRect());
                parts.emplace_back("the right log", box->getRightOrnament()->GetAbsoluteRect());
            }
        }
        return parts;
    }
};

TEST_P(FarmNoteTest, TheHouseNoteLeavesTheOutfitsAndOkInSightAndClickable) {
    profile.setCharacter(0);
    load();
    showHouseNote();
    const auto parts = noteParts();
    ASSERT_EQ(parts.size(), 5u) << "box, logs, portrait and arrow show";
    const float w = float(GetParam().width);
    const float h = float(GetParam().height);
    for (const char* name : {"button-custom-1", "button-custom-2", "button-custom-3", "button-player-custom-ok",
                             "popup-player-customization-close"}) {
        tesk::GUI::Control* subject = outfit(name);
        ASSERT_NE(subject, nullptr) << name;
        ASSERT_TRUE(subject->isVisible()) << name;
        const tesk::Rect r = subject->GetAbsoluteRect();
        for (const auto& [part, box] : parts) {
            EXPECT_FALSE(std::min(r.right, box.right) > std::max(r.left, box.left) &&
                         std::min(r.bottom, box.bottom) > std::max(r.top, box.top))
                << part << " lies over " << name << " (" << r.left << ", " << r.top << ", " << r.right << ", "
                << r.bottom << ")";
        }
    }
    // (The portrait rests a little past the left edge, where its slide-in settles.)
    for (const auto& [part, box] : parts) {
        EXPECT_TRUE(part == "cutscene-icon" ||
                    (box.left >= -0.5f && box.top >= -0.5f && box.right <= w + 0.5f && box.bottom <= h + 0.5f))
            << part << " leaves the window (" << box.left << ", " << box.top << ", " << box.right << ", "
            << box.bottom << ")";
    }
    // The player does what the note says while it speaks.
    clickAt(outfit("button-custom-2"));
    menu->draw();
    clickAt(outfit("button-player-custom-ok"));
    menu->draw();
    EXPECT_EQ(profile.getCharacter(), 1) << "the outfit and OK took the clicks";
    EXPECT_FALSE(menu->customization().isPopupOpen());
    EXPECT_EQ(menu->getOpenSubScreen(), AchievementsMenu::kNone);
}

// Each sub-screen the farm's notes speak over, opened for the first time: no part of its note lies
// over any of the sub-screen's buttons (OK, Exchange, close, the animals, trophies and slots), its
// title or the first of the cards it tells the player to click (the animals, the first trophy);
// the descriptions below give way to them where the window leaves no room for both.
struct NotedSubScreen {
    int32_t number;
    const char16_t* note;
    std::vector<std::string> kept;  // its buttons, title and first cards
};

TEST_P(FarmNoteTest, EveryNoteLeavesItsSubScreensButtonsInSight) {
    const NotedSubScreen cases[] = {
        {AchievementsMenu::kAnimalBook,
         u"$description_25",
         {"animals_ok", "animals-windows-close", "animals-title", "animals-button-item1", "animals-button-item5",
          "animals-label-item1"}},
        {AchievementsMenu::kAchieveBook,
         u"$description_22",
         {"achieve_ok", "achieve-windows-close", "achieve_title", "achieve_item_1"}},
        {AchievementsMenu::kCollectionList, u"$description_28", {"collections-list-close", "collections-list-title"}},
        {AchievementsMenu::kCollectionExchange,
         u"$description_24",
         {"collections-exchange-ok", "collections-exchange-close", "text", "collections-exchange-slot1",
          "collections-exchange-slot3", "collections-exchange-slot5"}},
        {AchievementsMenu::kCustomization, u"$description_23", {"button-player-custom-ok", "popup-player-customization-close"}},
    };
    profile.setCharacter(0);
    load();
    for (const NotedSubScreen& c : cases) {
        const std::string where = "sub-screen " + std::to_string(c.number);
        open(c.number, true);
        showNote(c.note);
        tesk::GUI::MenuManager* menus = nullptr;
        switch (c.number) {
            case AchievementsMenu::kAchieveBook: menus = &menu->achievementsBook().getMenuManager(); break;
            case AchievementsMenu::kCollectionList:
            case AchievementsMenu::kCollectionExchange: menus = &menu->collections().menus(); break;
            case AchievementsMenu::kAnimalBook: menus = &menu->animalBook().menus(); break;
            default: menus = &menu->customization().menus(); break;
        }
        ASSERT_NE(menus->getActive(), nullptr) << where;
        std::vector<std::pair<std::string, tesk::Rect>> kept;
        std::function<void(tesk::GUI::Container*)> walk = [&](tesk::GUI::Container* container) {
            for (tesk::GUI::Control* child : container != nullptr ? container->children()
                                                                   : std::vector<tesk::GUI::Control*>{}) {
                if (child == nullptr || !child->isVisible()) {
                    continue;
                }
                const std::string name = child->get_name() != nullptr ? child->get_name() : "";
                if (std::find(c.kept.begin(), c.kept.end(), name) != c.kept.end()) {
                    kept.emplace_back(name, child->GetAbsoluteRect());
                }
                walk(child->GetContainer());
            }
        };
        walk(menus->getActive());
        EXPECT_EQ(kept.size(), c.kept.size()) << where << ": its buttons and text show";
        const auto parts = noteParts();
        ASSERT_EQ(parts.size(), 5u) << where << ": box, logs, portrait and arrow show";
        for (const auto& [name, r] : kept) {
            for (const auto& [part, box] : parts) {
                EXPECT_FALSE(std::min(r.right, box.right) > std::max(r.left, box.left) &&
                             std::min(r.bottom, box.bottom) > std::max(r.top, box.top))
                    << where << ": " << part << " (" << box.left << ", " << box.top << ", " << box.right << ", "
                    << box.bottom << ") lies over " << name << " (" << r.left << ", " << r.top << ", " << r.right
                    << ", " << r.bottom << ")";
            }
        }
        menu->setHelpDialogShown(false);
        menu->showDialog(false);
        open(c.number, false);
        menu->draw();
    }
}

// A click on the note's own next button stays the note's: it never reaches what lies behind it.
TEST_P(FarmNoteTest, TheNotesNextIsTheNotesOwn) {
    profile.setCharacter(0);
    load();
    showHouseNote();
    tesk::GUI::Control* next = menu->menus().findMenu("cutscene") != nullptr
                                   ? findInAchievements(menu->menus().findMenu("cutscene"), "cutscene-next")
                                   : nullptr;
    clickAt(next);
    EXPECT_TRUE(menu->consumeNextClick());
    EXPECT_TRUE(menu->customization().isPopupOpen());
    EXPECT_EQ(profile.getCharacter(), 0);
}

INSTANTIATE_TEST_SUITE_P(OfferedSizes, FarmNoteTest,
                         ::testing::Values(FarmWindow{1024, 768}, FarmWindow{1280, 720}, FarmWindow{1280, 1024},
                                           FarmWindow{1366, 768}, FarmWindow{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace vek::test
