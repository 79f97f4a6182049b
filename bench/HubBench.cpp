// The planet hub with the default content on a recording renderer (no rasterisation): one
// frame with every decoration and the 32 clouds, and the hub's load (construction and load).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/DeviceManager.h"
#include "core/Log.h"
#include "core/Timer.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "model/ProfileManager.h"
#include "platform/gfx/RecordingInterface.h"
#include "resource/ContentManager.h"
#include "resource/ModelLoader.h"
#include "screens/IMainMenu.h"
#include "screens/ScenePlanet.h"
#include "screens/ScreenCodes.h"

namespace {

// Stands in for the main menu that owns the hub: it ignores commands and progress, reports the hub
// state, and returns null for any options control.
struct Owner : vek::IMainMenu {
    void setLoadingProgress(int32_t) override {}
    void menuAction(int32_t, int32_t) override {}
    void startBrief(int32_t) override {}
    int32_t getScreenState() const override { return vek::kStateHub; }
    void postCommand(int32_t) override {}
    void closeOptions() override {}
    void acceptOptions() override {}
    tesk::GUI::Control* getOptionsControl(const std::string&) override { return nullptr; }
};

// Holds what both hub benchmarks share. The members are initialised before the constructor body
// runs, so ticks already reads 1000 when the timer starts its world clock.
struct World {
    World() {
        tesk::Log::getInstance()->setConsoleEcho(false);
        tesk::DeviceManager* device = tesk::DeviceManager::getInstance();
        device->setWindowSize(1280, 720);
        auto renderer = std::make_unique<tesk::DirectX9SceneManager>(device, new tesk::gfx::RecordingInterface());
        renderer->loadDirect3D();
        renderer->onApplicationInit();
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        // The loaders take the raw renderer pointer here because the move into the device manager
        // below leaves the local one empty.
        tesk::TextureLoader::registerWith(*content, renderer.get(), [] { return 0; });
        tesk::ModelLoader::registerAll(*content, renderer.get());
        device->setRenderer(std::move(renderer));
        device->setRendererType(tesk::DeviceManager::kRendererDirect3D9);
        // The lambda keeps this, so the object must stay at one address for as long as the timer
        // reads its ticks; the static in world() ensures that it is never moved.
        tesk::Timer::getInstance()->setTickSource([this] { return ticks; });
        tesk::Timer::getInstance()->start(tesk::Timer::kWorldClock);
    }
    ~World() { tesk::DeviceManager::getInstance()->setRenderer(nullptr); }

    uint32_t ticks = 1000;
    vek::ProfileManager profile;
    Owner owner;
};

// Built on the first call and kept until the program exits, so the renderer setup happens once,
// outside the timed loops, and ticks carries on from one run to the next.
World& world() {
    static World instance;
    return instance;
}

// The hub goes out of scope inside the loop, so its destruction is timed along with construction
// and load.
void BM_HubLoad(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        auto hub = std::make_unique<vek::ScenePlanet>(w.owner, w.profile);
        hub->load();
        benchmark::DoNotOptimize(hub.get());
    }
}
BENCHMARK(BM_HubLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HubFrame(benchmark::State& state) {
    World& w = world();
    vek::ScenePlanet hub(w.owner, w.profile);
    hub.setCursorInWindow([] { return true; });
    hub.load();
    // Stops the run when content is missing, since a hub with nothing to draw would report a
    // misleadingly short frame.
    if (hub.getClouds().getClouds().size() != 32 || hub.getDecorations().empty()) {
        state.SkipWithError("the hub's clouds or decorations are missing");
        return;
    }
    for (auto _ : state) {
        // The timer must be updated after the ticks advance and before the frame, or the hub would
        // be drawn at the old time.
        w.ticks += 16;
        tesk::Timer::getInstance()->update();
        hub.frame();
    }
}
BENCHMARK(BM_HubFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
