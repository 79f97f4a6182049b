// The sound thread's cost: one update over 10, 50 and 200 listed sounds (one looping music
// stream, the rest looping effects), with its share of one core at 200 updates a second; and
// the Ogg refill, two 64 KB stream buffers decoded per restart of the music. Runs on OpenAL
// Soft's silent null driver from the build folder (it reads the generated music).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "sound/Sound.h"
#include "sound/al/OggSound.h"
#include "sound/al/OpenALSoundManager.h"

namespace {

using tesk::OpenALSoundManager;
using tesk::ResourceKind;
using tesk::Sound;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::unique_ptr<OpenALSoundManager> startManager() {
    setenv("ALSOFT_DRIVERS", "null", 0);
    return std::make_unique<OpenALSoundManager>();
}

Sound* makeSound(OpenALSoundManager& manager, const std::string& name, ResourceKind kind) {
    const std::string bytes = readFile(name);
    return manager.createSound(name, kind, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                               false);
}

void BM_SoundThreadUpdate(benchmark::State& state) {
    auto manager = startManager();
    Sound* music = makeSound(*manager, "store/music/music_home.ogg", ResourceKind::Ogg);
    if (!manager->isInitialized() || dynamic_cast<tesk::OggSound*>(music) == nullptr) {
        state.SkipWithError("no sound device or no generated music (run from the build folder)");
        return;
    }
    music->playLooped();
    for (int i = 1; i < state.range(0); ++i) {
        makeSound(*manager, "store/sounds/sfx_click.wav", ResourceKind::Wav)->playLooped();
    }
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        manager->update();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double perUpdate = seconds / static_cast<double>(state.iterations());
    state.counters["core_share_percent"] = perUpdate * (1000.0 / OpenALSoundManager::kUpdatePeriodMs) * 100.0;
}
BENCHMARK(BM_SoundThreadUpdate)->Arg(10)->Arg(21)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_OggRefill(benchmark::State& state) {
    auto manager = startManager();
    Sound* music = makeSound(*manager, "store/music/music_home.ogg", ResourceKind::Ogg);
    if (!manager->isInitialized() || dynamic_cast<tesk::OggSound*>(music) == nullptr) {
        state.SkipWithError("no sound device or no generated music (run from the build folder)");
        return;
    }
    for (auto _ : state) {
        // A restart rewinds and decodes both stream buffers.
        music->stop();
        music->play();
    }
    music->stop();
    state.SetItemsProcessed(state.iterations() * 2);
    state.SetBytesProcessed(state.iterations() * 2 *
                            static_cast<int64_t>(tesk::OggSound::kStreamBufferBytes));
}
BENCHMARK(BM_OggRefill)->Unit(benchmark::kMicrosecond);

}  // namespace
