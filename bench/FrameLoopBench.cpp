// The frame loop's own cost: an empty frame (messages, frame rate, clock, activity, a renderer
// that only raises the draw event to one empty game callback) on the headless video driver,
// beside the least loop the window system allows doing the same (events, clock, focus, one
// draw call). Both report frames per second (wall clock) and CPU time per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "../tests/support/FakeRenderer.h"
#include "core/DeviceManager.h"
#include "core/Log.h"
#include "platform/BareFrameLoop.h"
#include "platform/Window.h"
#include "sound/SoundManager.h"

namespace {

void useHeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
}

void BM_EngineEmptyFrame(benchmark::State& state) {
    useHeadlessDrivers();
    tesk::DeviceManager device;
    device.setWindowSize(1280, 720);
    device.setRendererFactory(
        [](tesk::IRenderHost& host) { return std::make_unique<tesk::test::FakeRenderer>(&host); });
    // The base sound manager has no device: the loop measures no sound step.
    device.setSoundFactory([] { return std::make_unique<tesk::SoundManager>(); });
    device.setTextSource([](const std::string& key) { return tesk::WString(key.begin(), key.end()); });
    uint64_t draws = 0;
    device.registerCallback([&draws](const tesk::DeviceEventArgs&) { ++draws; },
                            tesk::kDeviceEventApplicationDraw, false);
    // The frames are run from inside the init event, so that the whole window and loop are up.
    device.registerCallback(
        [&](const tesk::DeviceEventArgs&) {
            for (auto _ : state) {
                device.frame();
            }
            device.setQuit(true);
        },
        tesk::kDeviceEventApplicationInit, false);
    if (!device.Init()) {
        state.SkipWithError("the device manager did not start");
    }
    benchmark::DoNotOptimize(draws);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EngineEmptyFrame)->UseRealTime()->MinTime(1.0);

void BM_BareWindowSystemFrame(benchmark::State& state) {
    useHeadlessDrivers();
    platform::Window window;
    if (!window.create("bench", 0, 0, 1280, 720, false, true, nullptr)) {
        state.SkipWithError("no window");
        return;
    }
    uint64_t draws = 0;
    auto draw = [](void* context) { ++*static_cast<uint64_t*>(context); };
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::BareFrameLoop::frame(window, draw, &draws));
    }
    benchmark::DoNotOptimize(draws);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareWindowSystemFrame)->UseRealTime()->MinTime(1.0);

}  // namespace
