// The screen manager's start-up load (menu sounds, preloads, the main menu, the help pop-up and
// the layouts) with the default content on a recording renderer, the hardware test left out as
// at every launch count that is no multiple of five; and one screen command carried out.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "core/DeviceManager.h"
#include "core/Log.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "gui/font/FontLoader.h"
#include "gui/skin/SkinLoader.h"
#include "model/ProfileManager.h"
#include "platform/gfx/RecordingInterface.h"
#include "resource/ContentManager.h"
#include "resource/ModelLoader.h"
#include "screens/IScreenDevice.h"
#include "screens/UserMenuManager.h"

namespace {

// Nested frames run the frame step as the device's draw callback would; no hardware test.
struct NestedFrames : vek::IScreenDevice {
    void presentFrame() override {
        // Null until makeScreens has built the manager, so a frame asked for during its
        // construction does nothing.
        if (screens != nullptr) {
            screens->updateFades();
            screens->update();
        }
    }
    double cpuTest() override { return 0; }
    double ramTest() override { return 0; }
    double gpuTest(const std::function<void()>&) override { return 0; }
    int gpuTestFrames() const override { return 0; }
    bool shaderSupport() const override { return true; }
    // Not owned: the manager owns this device, and an owning pointer back would make a cycle.
    vek::UserMenuManager* screens = nullptr;
};

// The device with a recording renderer, the content loaders and a player at her second launch.
struct World {
    // The process id in the folder name keeps two runs at the same time from sharing, and
    // deleting, one profile.
    World() : folder(std::filesystem::temp_directory_path() / ("quorlund-screens-bench-" + std::to_string(::getpid()))) {
        tesk::Log::getInstance()->setConsoleEcho(false);
        tesk::DeviceManager* device = tesk::DeviceManager::getInstance();
        device->setWindowSize(1280, 720);
        auto renderer = std::make_unique<tesk::DirectX9SceneManager>(device, new tesk::gfx::RecordingInterface());
        renderer->loadDirect3D();
        renderer->onApplicationInit();
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        // The loaders keep working with this address after the move below, since moving the
        // unique_ptr does not move the renderer.
        tesk::TextureLoader::registerWith(*content, renderer.get(), [] { return 0; });
        tesk::ModelLoader::registerAll(*content, renderer.get());
        tesk::GUI::FontLoader::registerWith(*content);
        tesk::GUI::SkinLoader::registerWith(*content);
        device->setRenderer(std::move(renderer));
        device->setRendererType(tesk::DeviceManager::kRendererDirect3D9);
        std::filesystem::create_directories(folder);
        profile.initialize(folder.string());
        profile.createProfile(u"Bench");
        // Saving and then loading takes the profile through a real file, as a returning player's
        // would be.
        profile.save();
        profile.load();
    }
    ~World() {
        tesk::DeviceManager::getInstance()->setRenderer(nullptr);
        std::filesystem::remove_all(folder);
    }

    std::unique_ptr<vek::UserMenuManager> makeScreens() {
        auto frames = std::make_unique<NestedFrames>();
        // Kept because frames is empty once it has been moved into the manager, while the back
        // pointer can be set only after the manager exists. It must be set before the loading
        // window is shown, so that frames nested from then on reach the screens.
        NestedFrames* nested = frames.get();
        auto screens = std::make_unique<vek::UserMenuManager>(tesk::DeviceManager::getInstance(), nullptr, &profile,
                                                              std::move(frames));
        nested->screens = screens.get();
        screens->showLoadingWindow();
        return screens;
    }

    std::filesystem::path folder;
    // Managers from makeScreens hold its address, so they must be destroyed before this World.
    vek::ProfileManager profile;
};

World& world() {
    // Built at the first call and shared by both benchmarks, so the set-up is done once and stays
    // outside the timed loops.
    static World instance;
    return instance;
}

void BM_StartupLoadWithoutHardwareTest(benchmark::State& state) {
    World& w = world();
    // A count of 2 goes on, while 0, 5 or 10 stops here, since the hardware test would then be
    // part of the load.
    if (w.profile.getLaunchCount() % 5 == 0) {
        state.SkipWithError("the player's launch count would run the hardware test");
        return;
    }
    for (auto _ : state) {
        // Building and destroying the manager are kept off the clock, leaving loadAll alone in the
        // figure. Each pass needs a new manager, as a loaded one would not show the start-up cost.
        state.PauseTiming();
        std::unique_ptr<vek::UserMenuManager> screens = w.makeScreens();
        state.ResumeTiming();
        screens->loadAll();
        state.PauseTiming();
        screens.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupLoadWithoutHardwareTest)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CommandSwitch(benchmark::State& state) {
    World& w = world();
    std::unique_ptr<vek::UserMenuManager> screens = w.makeScreens();
    // Loaded once and untimed, so that the commands switch between screens that already exist.
    screens->loadAll();
    int32_t command = vek::kCommandMainMenu;
    for (auto _ : state) {
        screens->postCommand(command);
        screens->update();
        // Alternates the two commands, so that no pass asks for the same screen as the pass before
        // it.
        command = command == vek::kCommandMainMenu ? vek::kCommandLoadingWindow : vek::kCommandMainMenu;
    }
}
BENCHMARK(BM_CommandSwitch)->Unit(benchmark::kMillisecond);

}  // namespace
