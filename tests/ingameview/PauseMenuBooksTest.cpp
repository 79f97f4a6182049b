// The second level as the game builds it (its real menu, books and collections screen over the
// shipped layouts, skin and content, drawn by llvmpipe), played through the pointer: every entry
// of the pause menu opens its page and comes back to the pause and then to play, and a complete
// collection placed in the level-start showcase brings its bonus into the level. The frames are
// saved in the build folder for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "FarmGlEnvironment.h"
#include "gui/CheckButton.h"
#include "gui/Container.h"
#include "gui/Label.h"
#include "gui/List.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "hud/GameMenu.h"
#include "level/GameStatus.h"
#include "model/Creature.h"
#include "model/LevelInfo.h"
#include "model/ProfileManager.h"
#include "screens/CollectionsMenu.h"
#include "screens/Help.h"
#include "screens/HelpAchieve.h"
#include "screens/HelpAnimals.h"
#include "support/CapturedLog.h"

namespace vek::test {
namespace {

using tesk::GUI::Control;

constexpr const char* kLevel = "2_fresh_eggs";

// A control anywhere below the container, or null.
Control* below(tesk::GUI::Container* container, const char* name) {
    if (container == nullptr) {
        return nullptr;
    }
    if (Control* found = container->findControl(name)) {
        return found;
    }
    for (Control* child : container->children()) {
        if (Control* found = below(child->GetContainer(), name)) {
            return found;
        }
    }
    return nullptr;
}

int countOf(const SceneGamePlay& scene, int32_t type) {
    const std::vector<Creature*>& creatures = scene.getCreatures();
    return static_cast<int>(std::count_if(creatures.begin(), creatures.end(),
                                          [type](const Creature* c) { return c->getType() == type; }));
}

class PauseMenuBooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(env.window->getNativeWindow(), nullptr) << env.window->error();
        profile->resetProgress();
        profile->setCurrentLevel(kLevel);
        // Past the first level: the books are open to the player. No lessons or first-time notes
        // stand between the pointer and the menus.
        profile->getLevelByLid(1)->flags |= LevelInfo::kUnlocked | LevelInfo::kCompleted;
        profile->getLevelByLid(2)->flags |= LevelInfo::kUnlocked;
        profile->setTutorialOff(1);
        profile->setHintsOff(1);
    }
    void TearDown() override {
        env.host->onDraw = nullptr;
        scene.reset();
        profile->setTutorialOff(0);
        profile->setHintsOff(0);
        profile->resetProgress();
    }

    void startScene() {
        scene = std::make_unique<FarmScene>(kLocationPlayerFarm);
        scene->load();
        env.host->onDraw = [this] { scene->frame(); };
        frames(3);
    }
    GameMenu& menu() { return *scene->getMenu(); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(env.renderer->renderFrame(), 0);
        }
    }
    // A player's click at the control's centre, through the scene as the window hands it over.
    void click(Control* control, const std::string& what) {
        ASSERT_NE(control, nullptr) << what;
        ASSERT_TRUE(control->isVisible()) << what;
        ASSERT_TRUE(control->isEnabled()) << what;
        int x = 0, y = 0;
        centreOf(control, x, y);
        scene->onPointerMove(x, y);
        frames(1);
        scene->onPointerDown(x, y, 1);
        scene->onPointerUp(x, y, 1);
        frames(3);
    }
    Control* inWindow(const char* window, const char* name) { return menu().find(window, name); }
    // Back to play from the pause, as the player does it.
    void continuePlay() {
        click(inWindow("pause", "button-menu-continue"), "continue");
        EXPECT_EQ(scene->getStatus(), GAME_STATUS_PLAY);
        EXPECT_TRUE(menu().hud("hud")->isVisible());
    }
    void expectPause(const std::string& from) {
        EXPECT_EQ(scene->getStatus(), GAME_STATUS_PAUSE) << from;
        Control* popup = inWindow("pause", "popup-pause");
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->isVisible()) << from;
    }

    GlEnvironment& env = GlEnvironment::get();
    ProfileManager* profile = ProfileManager::getInstance();
    std::unique_ptr<FarmScene> scene;
};

TEST_F(PauseMenuBooksTest, EveryPauseEntryOpensItsPageAndComesBackToPlay) {
    tesk::test::CapturedLog log;
    startScene();
    ASSERT_EQ(scene->getStatus(), GAME_STATUS_GOALS_SCREEN);
    click(menu().hud("goals-button-ok"), "goals OK");
    frames(3);
    ASSERT_EQ(scene->getStatus(), GAME_STATUS_PLAY);
    auto* animals = dynamic_cast<HelpAnimals*>(menu().getAnimalBook());
    auto* achievements = dynamic_cast<HelpAchieve*>(menu().getAchievementsBook());
    ASSERT_NE(animals, nullptr);
    ASSERT_NE(achievements, nullptr);
    ASSERT_NE(menu().getHelp(), nullptr);

    struct Entry {
        const char* button;
        GameStatus open;
        std::function<Control*()> page;  // what the entry shows
        std::function<void()> leaf;      // what the player does inside, empty for nothing
        std::function<Control*()> back;  // the control that leads back to the pause
    };
    const Entry entries[] = {
        {"button-menu-options", GAME_STATUS_OPTIONS, [&] { return inWindow("options", "popup-options"); },
         [&] { savePicture("ingame_options.ppm"); }, [&] { return inWindow("options", "popup-options-close"); }},
        {"button-menu-restart", GAME_STATUS_CONFIRM_RESTART,
         [&] { return inWindow("confirmation", "confirmation-window"); },
         [&] { savePicture("ingame_confirmation.ppm"); },
         [&] { return inWindow("confirmation", "button-cancel-confirmation"); }},
        {"button-menu-help", GAME_STATUS_HELP, [&] { return inWindow("help", "popup-help"); },
         [&] {
             click(inWindow("help", "tab-3"), "third tab");
             EXPECT_EQ(menu().getHelp()->getPage(), 30);
             click(inWindow("help", "help-next"), "next page");
             EXPECT_EQ(menu().getHelp()->getPage(), 31);
             auto* tab = dynamic_cast<tesk::GUI::CheckButton*>(inWindow("help", "tab-3"));
             ASSERT_NE(tab, nullptr);
             EXPECT_TRUE(tab->is_checked());
             savePicture("ingame_help.ppm");
         },
         [&] { return inWindow("help", "popup-help-close"); }},
        {"button-menu-animals", GAME_STATUS_HELP_ANIMALS, [&] { return animals->find("animals-windows"); },
         [&] {
             click(animals->find("animals-button-next"), "next animal");
             EXPECT_EQ(animals->getPageStart(), 1);
             click(animals->find("animals-button-item1"), "the cow");
             EXPECT_EQ(animals->getSelected(), 2);
             savePicture("ingame_animal_book.ppm");
         },
         [&] { return animals->find("animals_ok"); }},
        {"button-menu-achieve", GAME_STATUS_HELP_ACHIEVE,
         [&] { return below(achievements->getMenuManager().findMenu(HelpAchieve::kMenu), "achieve-windows"); },
         [&] {
             click(below(achievements->getMenuManager().findMenu(HelpAchieve::kMenu), "achieve_item_5"),
                   "the sixth trophy");
             EXPECT_EQ(achievements->getSelected(), 5);
             savePicture("ingame_achievements.ppm");
         },
         [&] { return below(achievements->getMenuManager().findMenu(HelpAchieve::kMenu), "achieve-windows-close"); }},
        {"button-menu-exit", GAME_STATUS_CONFIRM_EXIT, [&] { return inWindow("confirmation", "confirmation-window"); },
         {}, [&] { return inWindow("confirmation", "button-cancel-confirmation"); }},
    };
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.button);
        click(menu().hud("button-pause"), "pause");
        expectPause("the pause button");
        savePicture("ingame_pause.ppm");
        Control* page = entry.page();
        ASSERT_NE(page, nullptr);
        // The left end of the pause's middle button, which every page covers: the page is drawn
        // in place of the pause there.
        const tesk::Rect middle = inWindow("pause", "button-menu-help")->GetAbsoluteRect();
        const tesk::Rect edge = page->GetAbsoluteRect();
        const int probeX = static_cast<int>(middle.left) + 12;
        const int probeY = static_cast<int>((middle.top + middle.bottom) / 2.0f);
        ASSERT_TRUE(probeX > edge.left && probeX < edge.right && probeY > edge.top && probeY < edge.bottom);
        const tesk::test::Rgb paused = pixel(probeX, probeY);
        click(inWindow("pause", entry.button), entry.button);
        EXPECT_EQ(scene->getStatus(), entry.open);
        EXPECT_TRUE(page->isVisible());
        EXPECT_NE(pixel(probeX, probeY), paused);
        if (entry.leaf) {
            entry.leaf();
        }
        click(entry.back(), "back");
        expectPause("back from the entry");
        EXPECT_EQ(pixel(probeX, probeY), paused) << "the page is gone";
        continuePlay();
    }
    EXPECT_EQ(log.entries().find("class=\"error\""), std::string::npos) << faults(log.entries());
}

// Pieces of two complete sets: the showcase opens at the level's start, the player places both
// sets, and the level starts with their animals (one pig, three chickens) on the field.
TEST_F(PauseMenuBooksTest, ASetPlacedInTheShowcaseBringsItsBonusIntoTheLevel) {
    constexpr int kAutumn = 12;  // one pig
    constexpr int kSpring = 14;  // three chickens
    for (int set : {kAutumn, kSpring}) {
        for (int piece = 5 * set - 4; piece <= 5 * set; ++piece) {
            profile->addCollectionPiece(piece);
        }
    }
    tesk::test::CapturedLog log;
    startScene();
    const int pigs = countOf(*scene, Creature::kPig);
    const int chickens = countOf(*scene, Creature::kChicken);
    click(menu().hud("goals-button-ok"), "goals OK");
    ASSERT_EQ(scene->getStatus(), GAME_STATUS_COLLECTIONS_SCREEN);
    auto* showcase = dynamic_cast<CollectionsMenu*>(menu().getCollections());
    ASSERT_NE(showcase, nullptr);
    EXPECT_EQ(showcase->getState(), CollectionsMenu::kShowcase);
    savePicture("ingame_showcase.ppm");

    int slot = 1;
    for (int set : {kAutumn, kSpring}) {
        SCOPED_TRACE(set);
        const std::string slotName = "collections-slots-slot" + std::to_string(slot);
        click(showcase->find("collections-slots", slotName.c_str()), slotName);
        ASSERT_EQ(showcase->getState(), CollectionsMenu::kListForShowcase);
        // The set's row lies below the list's fold: the wheel brings it up.
        const std::string trade = "button_trade_" + std::to_string(set - 1);
        const std::string rowName = "collection_" + std::to_string(set - 1);
        Control* row = below(showcase->list()->GetContainer(), rowName.c_str());
        Control* button = below(showcase->list()->GetContainer(), trade.c_str());
        ASSERT_NE(row, nullptr);
        ASSERT_NE(button, nullptr);
        const tesk::Rect view = showcase->list()->GetAbsoluteRect();
        int x = 0, y = 0;
        centreOf(showcase->list(), x, y);
        for (int step = 0; step < 200 && !(row->isVisible() && button->GetAbsoluteRect().bottom < view.bottom);
             ++step) {
            scene->onPointerMove(x, y);
            scene->onPointerUp(x, y, 5);
            frames(1);
        }
        click(button, trade);
        EXPECT_EQ(showcase->getState(), CollectionsMenu::kShowcase);
        EXPECT_EQ(showcase->getShowcaseSlot(slot), set);
        ++slot;
    }
    savePicture("ingame_showcase_filled.ppm");
    click(showcase->find("collections-slots", "collections-slots-ok"), "OK");
    frames(4);
    EXPECT_EQ(scene->getStatus(), GAME_STATUS_PLAY);
    for (int set : {kAutumn, kSpring}) {
        EXPECT_TRUE(profile->isCollectionActive(set)) << set;
        EXPECT_EQ(profile->getCollectionPieceCount(5 * set), 0) << "each piece paid once";
    }
    EXPECT_EQ(countOf(*scene, Creature::kPig), pigs + 1);
    EXPECT_EQ(countOf(*scene, Creature::kChicken), chickens + 3);
    frames(40);  // they drop onto the field
    savePicture("ingame_collection_bonus.ppm");
    EXPECT_EQ(log.entries().find("class=\"error\""), std::string::npos) << faults(log.entries());
}

}  // namespace
}  // namespace vek::test
