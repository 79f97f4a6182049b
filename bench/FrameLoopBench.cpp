// The frame loop's own cost: an empty frame (messages, frame rate, clock, activity, a renderer
// that only raises the draw event to one empty game callback) on the headless video driver,
// beside the least loop the window system allows doing the same (events, clock, focus, one
// draw call). Both report frames per second (wall clock) and CPU time per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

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

// Brings the device manager up with a renderer that only raises the draw event, one empty
// draw callback and no sound device, and runs body from inside the init event, so that the
// whole window and loop are up.
void withEngine(benchmark::State& state, const std::function<void(tesk::DeviceManager&)>& body) {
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
    device.registerCallback(
        [&](const tesk::DeviceEventArgs&) {
            body(device);
            device.setQuit(true);
        },
        tesk::kDeviceEventApplicationInit, false);
    if (!device.Init()) {
        state.SkipWithError("the device manager did not start");
    }
    benchmark::DoNotOptimize(draws);
}

void countBareDraw(void* context) {
    ++*static_cast<uint64_t*>(context);
}

void BM_EngineEmptyFrame(benchmark::State& state) {
    withEngine(state, [&state](tesk::DeviceManager& device) {
        for (auto _ : state) {
            device.frame();
        }
    });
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
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::BareFrameLoop::frame(window, countBareDraw, &draws));
    }
    benchmark::DoNotOptimize(draws);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareWindowSystemFrame)->UseRealTime()->MinTime(1.0);

// Both loops in turns of a few thousand frames within one run, so that a busy machine slows
// both alike: per-frame times of each and the median ratio of the turns (engine over bare).
void BM_EngineBesideBareFrame(benchmark::State& state) {
    constexpr int kTurnFrames = 4096;
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0.0;
    double bareSeconds = 0.0;
    std::vector<double> ratios;
    withEngine(state, [&](tesk::DeviceManager& device) {
        platform::Window window;
        if (!window.create("bench", 0, 0, 1280, 720, false, true, nullptr)) {
            state.SkipWithError("no window");
            return;
        }
        uint64_t draws = 0;
        for (auto _ : state) {
            const Clock::time_point start = Clock::now();
            for (int i = 0; i < kTurnFrames; ++i) {
                device.frame();
            }
            const Clock::time_point middle = Clock::now();
            for (int i = 0; i < kTurnFrames; ++i) {
                benchmark::DoNotOptimize(platform::BareFrameLoop::frame(window, countBareDraw, &draws));
            }
            const Clock::time_point end = Clock::now();
            const double engine = std::chrono::duration<double>(middle - start).count();
            const double bare = std::chrono::duration<double>(end - middle).count();
            engineSeconds += engine;
            bareSeconds += bare;
            ratios.push_back(engine / bare);
        }
        benchmark::DoNotOptimize(draws);
    });
    if (ratios.empty()) {
        return;
    }
    const double frames = static_cast<double>(state.iterations()) * kTurnFrames;
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["engine_ns"] = engineSeconds * 1e9 / frames;
    state.counters["bare_ns"] = bareSeconds * 1e9 / frames;
    state.counters["engine_over_bare"] = ratios[ratios.size() / 2];
}
BENCHMARK(BM_EngineBesideBareFrame)->UseRealTime()->MinTime(2.0);

}  // namespace
