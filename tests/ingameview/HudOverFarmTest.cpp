// The first level headless over llvmpipe with a fresh profile, its HUD drawn by the real
// renderer: the goals pop-up over the farm, then, after a click on its OK button, the HUD in
// place. The level's status steps that open the goals and the HUD are taken here as they will
// be taken by the scene. The frames are saved in the build folder for review.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FarmGlEnvironment.h"
#include "gui/Container.h"
#include "core/Random.h"
#include "core/Timer.h"
#include "gui/Label.h"
#include "gui/ProgressBar.h"
#include "hud/GameMenu.h"
#include "hud/ShopUI.h"
#include "model/ProfileManager.h"
#include "support/CapturedLog.h"

namespace vek::test {
namespace {

TEST(HudOverFarmTest, GoalsPopUpThenTheHudOverTheFirstLevel) {
    GlEnvironment& env = GlEnvironment::get();
    ASSERT_NE(env.window->getNativeWindow(), nullptr) << env.window->error();
    ProfileManager* profile = ProfileManager::getInstance();
    profile->resetProgress();
    profile->setCurrentLevel("1_warm_welcome");
    tesk::test::CapturedLog log;
    FarmScene scene(kLocationGrandFarm);
    scene.load();
    GameMenu& menu = *scene.getMenu();
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(env.renderer->renderFrame(), 0);
        }
    };
    env.host->onDraw = [&] { scene.frame(); };

    // The level's start: the goals pop-up over the farm.
    menu.showGoals(1);
    frames(3);
    savePicture("ingame_goals.ppm");
    tesk::GUI::Control* popup = menu.hud("popup-goals");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(scene.getStatus(), GAME_STATUS_GOALS_SCREEN);
    const tesk::Rect box = popup->GetAbsoluteRect();
    const Rgb parchment = pixel(static_cast<int>(box.left + 20), static_cast<int>((box.top + box.bottom) / 2));
    EXPECT_GT(parchment[0], 180) << "the pop-up's parchment body";
    EXPECT_GT(parchment[1], 150);
    EXPECT_GT(profile->getGoals().size(), 0u);

    // OK, as the player clicks it.
    int x = 0, y = 0;
    centreOf(menu.hud("goals-button-ok"), x, y);
    menu.onPointerMove(x, y);
    menu.onPointerDown(x, y, 1);
    menu.onPointerUp(x, y, 1);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(scene.getStatus(), GAME_STATUS_COLLECTIONS_SCREEN_OPEN);
    // The status steps that follow: no collections to choose, the HUD comes up and play begins.
    menu.showHud(true);
    menu.updateBuyButtons();
    menu.setPrizeTimer(0);
    scene.setStatus(GAME_STATUS_PLAY);
    frames(3);
    savePicture("ingame_hud.ppm");
    for (const char* name : {"coin", "money", "timer", "timer-elapsed", "buy-chicken", "buy-cow", "panel-goals",
                             "button-pause"}) {
        tesk::GUI::Control* control = menu.hud(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(control->isVisible()) << name;
        const tesk::Rect r = control->GetAbsoluteRect();
        EXPECT_GE(r.left, 0.0f) << name;
        EXPECT_LE(r.right, static_cast<float>(kWidth)) << name;
        EXPECT_GE(r.top, 0.0f) << name;
        EXPECT_LE(r.bottom, static_cast<float>(kHeight)) << name;
    }
    auto* money = dynamic_cast<tesk::GUI::Label*>(menu.hud("money"));
    ASSERT_NE(money, nullptr);
    const std::string shown = std::to_string(profile->getShownMoney());
    EXPECT_EQ(std::u16string(money->get_text()), std::u16string(shown.begin(), shown.end()));
    // The coin is drawn where the HUD puts it: gold over the farm.
    int cx = 0, cy = 0;
    centreOf(menu.hud("coin"), cx, cy);
    const Rgb coin = pixel(cx + 6, cy - 6);
    EXPECT_GT(coin[0], 180) << "coin";
    EXPECT_GT(coin[1], 120) << "coin";
    EXPECT_LT(coin[2], 120) << "coin";
    // A lesson's dialogue over the HUD: its panel grows and its portrait rises at the bottom left
    // on the real-time clock.
    menu.openTutorialDialog(true);
    menu.showTutorialDialog(u"Click the chicken's button to buy a hen.", true);
    tesk::Timer* timer = tesk::Timer::getInstance();
    timer->start(tesk::Timer::kRealClock);
    for (int i = 0; i < 40; ++i) {
        timer->update(timer->now() + 50u * static_cast<uint32_t>(i));
        frames(1);
    }
    timer->stop(tesk::Timer::kRealClock);
    EXPECT_TRUE(menu.isDialogShown());
    EXPECT_FALSE(menu.isAnimating());
    savePicture("ingame_dialogue.ppm");
    env.host->onDraw = nullptr;
    EXPECT_EQ(faults(log.entries()).find("GameMenu"), std::string::npos) << faults(log.entries());
    EXPECT_EQ(log.entries().find("class=\"error\""), std::string::npos) << faults(log.entries());
}

// The open shop over the farm: goods in their rows, the truck's load as filled cells, the bar.
TEST(HudOverFarmTest, TheOpenShopShowsRowsCellsAndTheBar) {
    GlEnvironment& env = GlEnvironment::get();
    ASSERT_NE(env.window->getNativeWindow(), nullptr) << env.window->error();
    ProfileManager* profile = ProfileManager::getInstance();
    profile->resetProgress();
    profile->setCurrentLevel("1_warm_welcome");
    profile->setTutorialOff(1);  // the lessons keep the animals' tab shut
    tesk::test::CapturedLog log;
    FarmScene scene(kLocationGrandFarm);
    scene.load();
    GameMenu& menu = *scene.getMenu();
    profile->setTransportLevel(ProfileManager::kTruck, 1);
    profile->setExtraStorageCapacity(100);
    for (const auto& [uid, count] :
         {std::pair{301, 10}, {302, 4}, {303, 6}, {305, 3}, {307, 2}, {1, 2}, {2, 1}}) {
        profile->setItemCount(uid, count);
    }
    profile->loadTransportMax(ProfileManager::kTruck, 301);
    profile->loadTransportMax(ProfileManager::kTruck, 303);
    scene.setStatus(GAME_STATUS_PLAY);
    menu.showHud(true);
    menu.showShop(1);
    env.host->onDraw = [&] { scene.frame(); };
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(env.renderer->renderFrame(), 0);
    }
    savePicture("ingame_shop.ppm");
    tesk::GUI::Control* window = menu.find("shop", "shop_window");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // The egg's row: its picture is drawn, a white egg on the cell's cream.
    tesk::GUI::Control* eggRow = menu.find("shop", "item_301");
    ASSERT_NE(eggRow, nullptr);
    int x = 0, y = 0;
    centreOf(eggRow->GetContainer()->findControl("item"), x, y);
    const Rgb egg = pixel(x, y);
    EXPECT_GT(egg[0] + egg[1] + egg[2], 600) << "the egg in its row";
    // Two filled cells, and the bar's fill where the load reaches.
    tesk::GUI::Control* cell = menu.find("shop", "transport_item");
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->isVisible());
    tesk::GUI::Control* bar = menu.find("shop", "transport_space");
    ASSERT_NE(bar, nullptr);
    auto* progress = dynamic_cast<tesk::GUI::ProgressBar*>(bar);
    ASSERT_NE(progress, nullptr);
    EXPECT_GT(progress->get_percent(), 20) << "a load that shows";
    const tesk::Rect r = bar->GetAbsoluteRect();
    const int middle = static_cast<int>((r.top + r.bottom) / 2);
    const float reach = (r.right - r.left) * static_cast<float>(progress->get_percent()) / 100.0f;
    // The filled part differs from the empty body beyond it.
    EXPECT_NE(pixel(static_cast<int>(r.left + reach / 2.0f), middle), pixel(static_cast<int>(r.right - 12), middle));
    // The animals' tab, as the player clicks it.
    int tx = 0, ty = 0;
    centreOf(menu.find("shop", "button_animals"), tx, ty);
    menu.onPointerMove(tx, ty);
    menu.onPointerDown(tx, ty, 1);
    menu.onPointerUp(tx, ty, 1);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(env.renderer->renderFrame(), 0);
    }
    EXPECT_TRUE(menu.getShop()->isAnimalsTab());
    savePicture("ingame_shop_animals.ppm");
    profile->setTutorialOff(0);
    env.host->onDraw = nullptr;
    EXPECT_EQ(log.entries().find("class=\"error\""), std::string::npos) << faults(log.entries());
}

// A gold medal's fireworks burst around the results, never over them: every pixel of the results
// window, its texts and its "Continue" among them, stays as it was before the first rocket.
TEST(HudOverFarmTest, TheResultsStayInFrontOfAMedalsFireworks) {
    GlEnvironment& env = GlEnvironment::get();
    ASSERT_NE(env.window->getNativeWindow(), nullptr) << env.window->error();
    ProfileManager* profile = ProfileManager::getInstance();
    profile->resetProgress();
    profile->setCurrentLevel("1_warm_welcome");
    profile->levelCompleted(60000, 2);
    tesk::Random::getInstance()->seed(11);
    FarmScene scene(kLocationGrandFarm);
    scene.load();
    GameMenu& menu = *scene.getMenu();
    scene.setStatus(GAME_STATUS_PLAY);
    menu.showHud(true);
    menu.showResults(true);
    ASSERT_EQ(scene.getStatus(), GAME_STATUS_RESULTS_SCREEN);
    tesk::GUI::Control* popup = menu.hud("popup-results");
    ASSERT_NE(popup, nullptr);
    // The window's body, inside its frame and below its header.
    const tesk::Rect r = popup->GetAbsoluteRect();
    const int left = static_cast<int>(r.left) + 24, right = static_cast<int>(r.right) - 24;
    const int top = static_cast<int>(r.top) + 48, bottom = static_cast<int>(r.bottom) - 24;
    int cx = 0, cy = 0;
    centreOf(menu.hud("results-button-ok"), cx, cy);
    ASSERT_TRUE(cx > left && cx < right && cy > top && cy < bottom) << "Continue lies in the checked body";
    auto body = [&] {
        const std::vector<Rgb> frame = tesk::test::backBufferPixels(*env.renderer, kWidth, kHeight);
        std::vector<Rgb> inside;
        for (int y = top; y < bottom && !frame.empty(); ++y) {
            const auto row = frame.begin() + static_cast<ptrdiff_t>(y) * kWidth + left;
            inside.insert(inside.end(), row, row + (right - left));
        }
        return inside;
    };
    env.host->onDraw = [&] { scene.frame(); };
    // The window as it stands once its pictures are in, before the show has risen far.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(env.renderer->renderFrame(), 0);
    }
    const std::vector<Rgb> still = body();
    int flying = 0;
    int covered = 0;
    for (int i = 0; i < 75; ++i) {
        ASSERT_EQ(env.renderer->renderFrame(), 0);
        flying += scene.fireworks().countFlying() > 0 ? 1 : 0;
        if (body() != still && covered++ == 0) {
            savePicture("ingame_results_covered.ppm");
        }
    }
    savePicture("ingame_results_fireworks.ppm");
    env.host->onDraw = nullptr;
    EXPECT_GT(scene.fireworks().getLaunches(), 2) << "the show went up";
    EXPECT_GT(flying, 10);
    EXPECT_EQ(covered, 0) << "frames in which the show covered part of the results";
}

}  // namespace
}  // namespace vek::test
