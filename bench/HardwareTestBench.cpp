// The three hardware timing tests of the first start, as the feature scoring runs them: the
// counter "test_ms" is what each test reports (the mean of its five runs), the benchmark time is
// what the test costs the start-up. The GPU test draws into a hidden 1280 by 720 window (the
// game's default size) and presents every frame as the loading screen does. Run it from the
// build folder (it loads store/models/chicken.mob); without a display SDL's offscreen driver is
// used.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "BenchRenderHost.h"
#include "core/Log.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "platform/gfx/OffscreenWindow.h"
#include "platform/gfx/RecordingInterface.h"
#include "resource/ContentManager.h"
#include "resource/ModelLoader.h"

namespace {

using namespace tesk;

constexpr int kWidth = BenchRenderHost::kWidth;
constexpr int kHeight = BenchRenderHost::kHeight;

void BM_CpuTest(benchmark::State& state) {
    Log::getInstance()->reopen("/dev/null");
    BenchRenderHost host;
    DirectX9SceneManager renderer(&host, new gfx::RecordingInterface());
    double ms = 0.0;
    for (auto _ : state) {
        ms = renderer.cpuTest();
    }
    state.counters["test_ms"] = ms;
}
BENCHMARK(BM_CpuTest)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_RamTest(benchmark::State& state) {
    Log::getInstance()->reopen("/dev/null");
    BenchRenderHost host;
    DirectX9SceneManager renderer(&host, new gfx::RecordingInterface());
    double ms = 0.0;
    for (auto _ : state) {
        ms = renderer.ramTest();
    }
    state.counters["test_ms"] = ms;
}
BENCHMARK(BM_RamTest)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

// The whole test at its real counts; the progress call presents each frame.
void BM_GpuTest(benchmark::State& state) {
    Log::getInstance()->reopen("/dev/null");
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    gfx::OffscreenWindow window(kWidth, kHeight);
    if (window.getNativeWindow() == nullptr) {
        state.SkipWithError(window.error());
        return;
    }
    BenchRenderHost host(window.getNativeWindow());
    DirectX9SceneManager renderer(&host);
    if (!renderer.loadDirect3D() || !renderer.onApplicationInit()) {
        state.SkipWithError("no renderer");
        return;
    }
    ContentManager content(ContentManager::Settings{.root = "", .startLoader = false});
    TextureLoader::registerWith(content, &renderer, [] { return -1; });
    ModelLoader::registerAll(content, &renderer);
    double ms = 0.0;
    for (auto _ : state) {
        ms = renderer.gpuTest([&renderer] { renderer.renderFrame(); }, GpuTestSetup{&content});
    }
    if (ms == 0.0) {
        state.SkipWithError("the chicken model did not load (run from the build folder)");
        return;
    }
    state.counters["test_ms"] = ms;
    state.counters["frame_ms"] = ms / GpuTestSetup().framesPerRun;
    content.PopGroup();
}
BENCHMARK(BM_GpuTest)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
