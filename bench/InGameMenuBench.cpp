// The in-level menu on a recording device. Targets: a HUD frame (update and draw, 20 world
// items, three goals, 10 notifications) under 0.3 ms CPU; rebuilding 20 boards and bars under
// 2 ms; GameMenu::load under 150 ms; opening the shop in mode 1 with 26 product rows and 7 load
// lines under 5 ms; a "+" click with its refresh under 2 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

#include "core/DeviceManager.h"
#include "core/Timer.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "gui/Container.h"
#include "gui/font/FontLoader.h"
#include "gui/layout/ControlFactory.h"
#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinLoader.h"
#include "hud/Combometer.h"
#include "hud/GameMenu.h"
#include "hud/GoalsPanel.h"
#include "hud/Popup.h"
#include "hud/ShopUI.h"
#include "level/GameController.h"
#include "level/IGameUICallback.h"
#include "model/ProfileManager.h"
#include "model/TypeCodes.h"
#include "platform/gfx/RecordingDevice.h"
#include "platform/gfx/RecordingInterface.h"
#include "resource/ContentManager.h"

namespace {

using namespace tesk;

// Times the in-level menu and its shop without a real graphics device. Each benchmark builds its
// own MenuWorld, gives up if that is not ready, makes a loaded GameMenu from it and repeats one
// action in the timed loop. The menu holds pointers to the world's callback, scene and profile, so
// it has to be destroyed before the world. Loops that rebuild controls without drawing purge the
// removed ones themselves. OpenCallback ignores events and reports every item as unlocked, and
// checks after the loops mark a run as skipped when the expected items are not there.
class OpenCallback : public vek::IGameUICallback {
public:
    void onUIEvent(tesk::GUI::Control*, int32_t, int32_t, int32_t, int32_t) override {}
    bool isLocked(int32_t) override { return false; }
    bool isUnlocked(int32_t) override { return true; }
    void leaveLevel() override {}
};

// The recording renderer with the game's loaders and control classes, for one benchmark.
class MenuWorld {
public:
    // Sets up the process-wide managers in order: window size, renderer, loaders, control classes,
    // skin, clock. An early return leaves ready false, but the object still counts as constructed,
    // so the destructor undoes whatever was set.
    explicit MenuWorld(benchmark::State& state) {
        DeviceManager* dm = DeviceManager::getInstance();
        dm->setWindowSize(1280, 720);
        auto owned = std::make_unique<DirectX9SceneManager>(dm, new gfx::RecordingInterface());
        if (!owned->loadDirect3D() || !owned->onApplicationInit()) {
            state.SkipWithError("no recording renderer");
            return;
        }
        // The cast holds because the scene manager was built on a RecordingInterface just above.
        static_cast<gfx::RecordingDevice*>(owned->getDevice())->setKeepRecords(false);
        // Taken before the move, which leaves owned empty. The plain pointer is good until the
        // destructor clears the device manager's renderer.
        renderer = owned.get();
        dm->setRenderer(std::move(owned));
        dm->setRendererType(DeviceManager::kRendererDirect3D9);
        ContentManager* content = ContentManager::getInstance();
        GUI::FontLoader::registerWith(*content);
        GUI::SkinLoader::registerWith(*content);
        TextureLoader::registerWith(*content, renderer, [] { return -1; });
        GUI::ControlFactory* factory = GUI::ControlFactory::getInstance();
        // Registered under their class names before the skin and any menu are loaded, so that the
        // factory already knows them by then.
        factory->registerClass(vek::Popup::kClassName, vek::createPopup);
        factory->registerClass(vek::GoalsPanel::kClassName, vek::createGoalsPanel);
        factory->registerClass(vek::Combometer::kClassName, vek::createCombometer);
        GUI::SkinContainer* skin = content->LoadSkin("store/gui/vek.moss");
        if (skin == nullptr || !skin->isLoaded()) {
            state.SkipWithError("store/gui/vek.moss missing (build the content target)");
            return;
        }
        Timer::getInstance()->start(Timer::kRealClock);
        // Set last, so true means that every step above succeeded.
        ready = true;
    }
    ~MenuWorld() {
        // The content manager outlives this world, so its texture loader is registered again with
        // no renderer before the renderer is given up below.
        TextureLoader::registerWith(*ContentManager::getInstance(), nullptr, [] { return -1; });
        GUI::ControlFactory::destroyInstance();
        DeviceManager::getInstance()->setRenderer(nullptr);
        DeviceManager::getInstance()->setRendererType(DeviceManager::kRendererUndefined);
    }
    // Construction and load happen together here, so BM_InGameMenuLoad times both. The caller owns
    // the menu and must drop it before this world goes.
    std::unique_ptr<vek::GameMenu> makeMenu() {
        auto menu = std::make_unique<vek::GameMenu>(&callback, &scene, &profile);
        menu->load();
        return menu;
    }
    // Ten boards and ten bars, as the scene rebuilds them.
    static void addItems(vek::GameMenu& menu) {
        for (int i = 0; i < 10; ++i) {
            // For i = 4 this is uid 5, second value 111 + 5 * 1 = 116, x = -50 and 400 as the last
            // number. The second value cycles through 111, 116 and 121, and x runs from -250 to
            // 200.
            menu.addBoard(i + 1, 111 + 5 * (i % 3), float(i * 50 - 250), 0, 0, vek::GameMenu::kBoardUpgrade, 100 * i,
                          false);
            menu.addProgressBar("progress", float(i * 50 - 250), 40, 0, vek::GameMenu::kBarProduction);
        }
    }

    bool ready = false;
    // Not owned: the device manager holds the renderer.
    Renderer* renderer = nullptr;
    vek::ProfileManager profile;
    vek::GameController scene;
    OpenCallback callback;
};

void BM_InGameHudFrame(benchmark::State& state) {
    MenuWorld world(state);
    if (!world.ready) {
        return;
    }
    {
        std::unique_ptr<vek::GameMenu> menu = world.makeMenu();
        for (int uid : {301, 302, vek::kUidMoney}) {
            world.profile.addGoal(uid, 100);
        }
        world.profile.addMoney(500, 0, 0);
        MenuWorld::addItems(*menu);
        for (int i = 0; i < 10; ++i) {
            // Ten arrows with distinct names, the last argument cycling through 0 to 3. The check
            // after the loop expects ten notifications.
            menu->addWorldArrow("arrow_" + std::to_string(i), nullptr, float(i * 40 - 200), float(i * 10), 0, i % 4);
        }
        menu->showHud(true);
        world.scene.setStatus(vek::GAME_STATUS_PLAY);
        for (auto _ : state) {
            // The clock moves on before each draw, so successive frames see time passing.
            Timer::getInstance()->update();
            menu->draw();
            world.renderer->flush();
        }
        // Ten boards and ten bars make the 20 world items. Checking after the loop costs no
        // measured time.
        if (menu->worldItems().size() != 20 || menu->notifications().size() != 10) {
            state.SkipWithError("the HUD did not take its items");
        }
    }
}
BENCHMARK(BM_InGameHudFrame)->Unit(benchmark::kMicrosecond);

void BM_InGameRebuildBoards(benchmark::State& state) {
    MenuWorld world(state);
    if (!world.ready) {
        return;
    }
    {
        std::unique_ptr<vek::GameMenu> menu = world.makeMenu();
        tesk::GUI::Container* hud = menu->hud("hud")->GetContainer();
        for (auto _ : state) {
            // Clearing, purging and adding are all timed. Each round ends with a fresh set of 20,
            // which is what the check below counts.
            menu->clearWorldItems();
            // The deferred deletes, as the next drawn frame does them.
            hud->purgeRemoved();
            MenuWorld::addItems(*menu);
        }
        if (menu->worldItems().size() != 20) {
            state.SkipWithError("the boards were not built");
        }
    }
}
BENCHMARK(BM_InGameRebuildBoards)->Unit(benchmark::kMicrosecond);

void BM_InGameMenuLoad(benchmark::State& state) {
    MenuWorld world(state);
    if (!world.ready) {
        return;
    }
    for (auto _ : state) {
        // The menu is destroyed at the end of each round while the clock still runs, so the time
        // covers teardown as well as loading.
        std::unique_ptr<vek::GameMenu> menu = world.makeMenu();
        benchmark::DoNotOptimize(menu.get());
    }
}
BENCHMARK(BM_InGameMenuLoad)->Unit(benchmark::kMillisecond);

// A stocked storage and a truck carrying seven lines.
void stockShop(vek::ProfileManager& profile) {
    // Raised before the stock goes in: 26 products of 20 units each, 520 units in all.
    profile.setExtraStorageCapacity(100000);
    profile.setTransportLevel(vek::ProfileManager::kTruck, 4);
    for (int uid = 300; uid <= 325; ++uid) {
        profile.setItemCount(uid, 20);
    }
    // Seven different uids, all within the range stocked above, so that each can form a line of
    // its own. BM_ShopOpen checks for exactly seven.
    for (int uid : {301, 302, 303, 304, 305, 307, 308}) {
        profile.addTransportLoad(vek::ProfileManager::kTruck, uid);
    }
}

void BM_ShopOpen(benchmark::State& state) {
    MenuWorld world(state);
    if (!world.ready) {
        return;
    }
    {
        std::unique_ptr<vek::GameMenu> menu = world.makeMenu();
        stockShop(world.profile);
        vek::ShopUI* shop = menu->getShop();
        // The mode is set before onShow, so that the shop opens on the selling list, whose rows
        // are purged below.
        shop->setIntValue("mode", vek::ShopUI::kModeSell);
        for (auto _ : state) {
            shop->onShow();
            // The cleared rows and cells go, as the next drawn frame takes them.
            menu->find("shop", "shop_list_sell")->GetContainer()->purgeRemoved();
            menu->find("shop", "transport_list")->GetContainer()->purgeRemoved();
        }
        // Product 325 is the last one stocked, so its row shows that the list reached its end.
        if (world.profile.getTransportLoad(vek::ProfileManager::kTruck).size() != 7 || shop->row(325) == nullptr) {
            state.SkipWithError("the shop is not stocked as meant");
        }
    }
}
BENCHMARK(BM_ShopOpen)->Unit(benchmark::kMicrosecond);

void BM_ShopPlusClick(benchmark::State& state) {
    MenuWorld world(state);
    if (!world.ready) {
        return;
    }
    {
        std::unique_ptr<vek::GameMenu> menu = world.makeMenu();
        stockShop(world.profile);
        vek::ShopUI* shop = menu->getShop();
        shop->setIntValue("mode", vek::ShopUI::kModeSell);
        shop->onShow();
        // Product 310 is in stock but not among the seven loaded lines, so the plus click puts a
        // new product on the truck.
        shop->selectItem(310);
        // Both buttons are looked up once and used in every round, so row 310 and its buttons must
        // survive the refresh that follows a click.
        tesk::GUI::Control* plus = shop->row(310)->findControl("button_inc");
        tesk::GUI::Control* minus = shop->row(310)->findControl("button_dec");
        for (auto _ : state) {
            // One unit on and off again, so that every round loads the same truck.
            shop->onControlEvent(plus, GUI::kEventClick, 0, 0, 0);
            // Only the plus click is timed. The minus click that undoes it and the purge of
            // removed cells run with the clock stopped.
            state.PauseTiming();
            shop->onControlEvent(minus, GUI::kEventClick, 0, 0, 0);
            menu->find("shop", "transport_list")->GetContainer()->purgeRemoved();
            state.ResumeTiming();
        }
        if (shop->getSelected() != 310) {
            state.SkipWithError("no row selected");
        }
    }
}
BENCHMARK(BM_ShopPlusClick)->Unit(benchmark::kMicrosecond);

}  // namespace
