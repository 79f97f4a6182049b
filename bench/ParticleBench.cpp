// Particles: CPU time per frame to update and draw 10 or 50 emitters holding up to 10,000 live
// particles in all, through the particle device on the recording device (the target is under
// 2 ms per frame for 10,000 particles).
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "BenchRenderHost.h"
#include "core/Format.h"
#include "core/Log.h"
#include "graphics/MP_Device_WRAP.h"
#include "graphics/MP_Emitter.h"
#include "graphics/MP_Manager.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "platform/gfx/RecordingDevice.h"
#include "platform/gfx/RecordingInterface.h"
#include "resource/ContentManager.h"

namespace {

using namespace tesk;

// emitters x (particles / emitters) live particles that never die, moving under gravity.
void BM_ParticleFrame(benchmark::State& state) {
    Log::getInstance()->reopen("/dev/null");
    const int emitters = static_cast<int>(state.range(0));
    const int perEmitter = static_cast<int>(state.range(1)) / emitters;
    BenchRenderHost host;
    DirectX9SceneManager renderer(&host, new gfx::RecordingInterface());
    if (!renderer.loadDirect3D() || !renderer.onApplicationInit()) {
        state.SkipWithError("no renderer");
        return;
    }
    static_cast<gfx::RecordingDevice*>(renderer.getDevice())->setKeepRecords(false);
    ContentManager content(ContentManager::Settings{.root = "", .startLoader = false});
    MP_Device_WRAP device(renderer, content, 1280, 720);
    device.create();
    MP_Manager manager;
    manager.initialize(1.0f, 0.1f);
    const std::string library = format(
        "<ptc version=\"1\"><emitter name=\"e\" texture=\"soft.png\" burst=\"%d\" max=\"%d\" life=\"1000 1000\" "
        "speed=\"10 40\" cone=\"180\" gravity=\"0 -5 0\" size=\"4 8\" color=\"ffffffff 00ffffff\"/></ptc>",
        perEmitter, perEmitter);
    manager.loadEmitters(library.data(), library.size(), "bench.ptc");
    const int first = manager.firstEmitter();
    for (int i = 1; i < emitters; ++i) {
        manager.duplicateEmitter(first);
    }
    manager.refreshAtlas();
    manager.update(16.0);
    int drawn = 0;
    for (auto _ : state) {
        manager.update(16.0);
        drawn = manager.render();
        benchmark::DoNotOptimize(drawn);
    }
    state.counters["particles"] = drawn;
}
BENCHMARK(BM_ParticleFrame)
    ->Args({10, 1000})
    ->Args({10, 10000})
    ->Args({50, 1000})
    ->Args({50, 10000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
