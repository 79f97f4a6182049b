// Every picture of every book keeps its own shape at the window's size (1280 x 720, or the one
// QUORLUND_VIEW_SIZE names: the test command runs this program at every size the options offer):
// the help book's 39 pages, the animal book with every animal on every page, the trophies book
// with every trophy selected and every row scrolled into view, and the collections' showcase,
// exchange and list in its three modes with the count badges on every piece. The books are the
// game's own, opened from the in-level menu on the shipped layouts and content, as a level does.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "gui/CheckButton.h"
#include "gui/List.h"
#include "gui/ScrollBar.h"
#include "hud/LayoutFit.h"
#include "hud/PictureShape.h"
#include "ingame/InGameFixture.h"
#include "resource/ModelLoader.h"
#include "screens/CollectionsMenu.h"
#include "screens/Help.h"
#include "screens/HelpAchieve.h"
#include "screens/HelpAnimals.h"

namespace vek::test {
namespace {

using tesk::GUI::Control;

// The window's size for this run: 1280 x 720 unless QUORLUND_VIEW_SIZE names another ("1024x768").
OfferedSize bookWindowSize() {
    OfferedSize size{1280, 720};
    const char* named = std::getenv("QUORLUND_VIEW_SIZE");
    int width = 0, height = 0;
    if (named != nullptr && std::sscanf(named, "%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
        size = {width, height};
    }
    return size;
}

class BookPicturesShapeTest : public InGameTest {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        size = bookWindowSize();
        at = " at " + sizeText(size);
        menu.reset();
        tesk::DeviceManager::getInstance()->setWindowSize(size.width, size.height);
        // The game loads its skin at its window's size: the fonts follow the window's shape.
        reloadSkinWithAtlasSizes();
        tesk::ModelLoader::registerAll(*tesk::ContentManager::getInstance(), renderer());
        // Every animal in the book, and a few trophies earned: both looks of a trophy.
        profile.setHintsOff(1);
        for (const int id : {0, 5, 17, 33}) {
            profile.unlockAchievement(id);
        }
        // Level play's menu with the books a level gives it.
        menu = std::make_unique<GameMenu>(&callback, &scene, &profile);
        menu->setBooks(std::make_unique<HelpAnimals>(nullptr, nullptr, profile),
                       std::make_unique<HelpAchieve>(nullptr, nullptr, profile),
                       std::make_unique<CollectionsMenu>(profile));
        menu->load();
        menu->showHud(true);
        frame();
    }
    void TearDown() override {
        menu.reset();
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        for (tesk::ContentType type :
             {tesk::ContentType::Model, tesk::ContentType::Animation, tesk::ContentType::Material}) {
            content->registerLoader(type, nullptr);
        }
        tesk::DeviceManager::getInstance()->setWindowSize(1280, 720);
        // Later tests find the skin of the fixture's window in the cache.
        reloadSkinWithAtlasSizes();
        InGameTest::TearDown();
    }

    // Every picture below the control at its own shape, and every round skin at its own size.
    void expectPicturesKeepTheirShape(Control& root, const std::string& where) {
        expectShapesKept(root, where + at, false);
        expectCornersKeepTheirShape(root, skin, where + at, false);
    }

    // A list scrolled from its top to its end a wheel step at a time, each step drawn and checked:
    // every row comes into view once.
    template <typename Draw>
    void expectEveryRowKeepsItsShape(tesk::GUI::List& list, Control& window, const std::string& where, Draw draw) {
        tesk::GUI::ScrollBar& bar = list.scrollBar();
        while (bar.get_position() > 0.0f) {
            bar.ScrollUp();
        }
        for (int step = 0; step <= 20; ++step) {
            draw();
            expectPicturesKeepTheirShape(window, where + ", scrolled to " + std::to_string(bar.get_position()));
            if (bar.get_position() >= 1.0f || bar.viewFraction() >= 1.0f) {
                break;
            }
            bar.ScrollDown();
        }
    }

    OfferedSize size{};
    std::string at;
};

TEST_F(BookPicturesShapeTest, EveryPageOfTheHelpBookShowsItsPictureAtItsShape) {
    menu->showHelp(true);
    frame();
    tesk::GUI::Window* layout = menu->hudMenus().findMenu("help");
    ASSERT_NE(layout, nullptr);
    Control* popup = layout->findBelow("popup-help");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());
    auto* help = dynamic_cast<Help*>(layout->getHandler());
    ASSERT_NE(help, nullptr);
    for (int page = 1; page <= Help::kPages; ++page) {
        help->showPage(page);
        frame();
        expectPicturesKeepTheirShape(*popup, "help page " + std::to_string(page));
    }
}

TEST_F(BookPicturesShapeTest, EveryAnimalOfTheAnimalBookShowsItsPicturesAtTheirShape) {
    menu->showHelpAnimals(true);
    auto* book = dynamic_cast<HelpAnimals*>(menu->getAnimalBook());
    ASSERT_NE(book, nullptr);
    frame();
    Control* window = book->find("animals-windows");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    Control* next = book->find("animals-button-next");
    ASSERT_NE(next, nullptr);
    for (int page = 0; page <= HelpAnimals::kAnimals - HelpAnimals::kPage; ++page) {
        for (int b = 1; b <= HelpAnimals::kPage; ++b) {
            Control* item = book->find(("animals-button-item" + std::to_string(b)).c_str());
            ASSERT_NE(item, nullptr);
            book->onControlEvent(item, tesk::GUI::kEventClick, 0, 0, 0);
            frame();
            expectPicturesKeepTheirShape(*window, "the animal book, page " + std::to_string(page) + ", animal " +
                                                      std::to_string(book->getSelected()));
        }
        book->onControlEvent(next, tesk::GUI::kEventClick, 0, 0, 0);
    }
}

TEST_F(BookPicturesShapeTest, EveryTrophyOfTheTrophiesBookShowsItsPicturesAtTheirShape) {
    menu->showHelpAchieve(true);
    auto* book = dynamic_cast<HelpAchieve*>(menu->getAchievementsBook());
    ASSERT_NE(book, nullptr);
    frame();
    tesk::GUI::Window* menuWindow = book->getMenuManager().findMenu(HelpAchieve::kMenu);
    ASSERT_NE(menuWindow, nullptr);
    Control* window = menuWindow->findBelow("achieve-windows");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    for (int index = 0; index < HelpAchieve::kAchievements; ++index) {
        book->select(index);
        frame();
        expectPicturesKeepTheirShape(*window, "the trophies book with trophy " + std::to_string(index));
    }
    auto* list = dynamic_cast<tesk::GUI::List*>(menuWindow->findBelow("achieve_list"));
    ASSERT_NE(list, nullptr);
    expectEveryRowKeepsItsShape(*list, *window, "the trophies book", [this] { frame(); });
}

TEST_F(BookPicturesShapeTest, TheCollectionsShowTheirPiecesAndRoundCountBadgesAtTheirShape) {
    // Two sets complete, a third begun, a spare of one piece.
    for (int piece = 1; piece <= 10; ++piece) {
        profile.addCollectionPiece(piece);
    }
    profile.addCollectionPiece(3);
    profile.addCollectionPiece(12);
    menu->showCollections(true);
    auto* collections = dynamic_cast<CollectionsMenu*>(menu->getCollections());
    ASSERT_NE(collections, nullptr);
    frame();
    const auto window = [&](const char* name) {
        tesk::GUI::Window* found = collections->menus().findMenu(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    };
    // The showcase with a set in a slot and two empty ones.
    collections->setCurrentSlot(1);
    collections->setShowcaseSlot(2);
    frame();
    expectPicturesKeepTheirShape(*window("collections-slots"), "the collections' showcase");
    // The list in each of its modes, every row scrolled into view.
    tesk::GUI::List* rows = collections->list();
    ASSERT_NE(rows, nullptr);
    const struct {
        const char* name;
        void (CollectionsMenu::*open)();
    } lists[] = {{"the collections' list for the showcase", &CollectionsMenu::openListForShowcase},
                 {"the collections' list for the exchange", &CollectionsMenu::openListForExchange}};
    for (const auto& mode : lists) {
        (collections->*mode.open)();
        frame();
        expectEveryRowKeepsItsShape(*rows, *window("collections-list"), mode.name, [this] { frame(); });
    }
    collections->showList(false);
    collections->showList(true);
    frame();
    expectEveryRowKeepsItsShape(*rows, *window("collections-list"), "the collections' list", [this] { frame(); });
    collections->showList(false);
    // The exchange with two pieces put in.
    collections->showExchange(true);
    for (const int slot : {1, 4}) {
        collections->setCurrentSlot(slot);
        collections->setExchangeSlot(slot == 1 ? 3 : 12);
    }
    frame();
    expectPicturesKeepTheirShape(*window("collections-exchange"), "the collections' exchange");
}

}  // namespace
}  // namespace vek::test
