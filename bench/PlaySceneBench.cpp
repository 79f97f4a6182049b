// Loading the first level into a fresh content group: the play scene built for the grand farm
// and loaded with its sky, ground, trees, walker, sounds and level script, then deleted (its
// content group is popped, so every iteration loads from the files again). Target: under 1 s
// on llvmpipe.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchRenderHost.h"
#include "graphics/MP_Manager.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "level/LevelScreen.h"
#include "level/SceneGamePlay.h"
#include "model/LevelInfo.h"
#include "model/ProfileManager.h"
#include "platform/Cursor.h"
#include "platform/gfx/OffscreenWindow.h"
#include "resource/ContentManager.h"
#include "resource/ModelLoader.h"
#include "script/ScriptLoader.h"
#include "sound/SoundLoader.h"
#include "sound/al/OpenALSoundManager.h"

namespace {

// Times the loading of whole levels into a play scene, on an offscreen window with a real renderer
// and sound manager. PlaySceneHost builds these once and registers the loaders with the content
// manager. BenchScene hands them to the game's scene through overridden accessors. Each round
// picks the level in the profile, then creates and loads a scene, and deletes it with the clock
// stopped.
struct PlaySceneHost {
    std::unique_ptr<tesk::gfx::OffscreenWindow> window;
    std::unique_ptr<tesk::BenchRenderHost> host;
    std::unique_ptr<tesk::DirectX9SceneManager> renderer;
    std::unique_ptr<tesk::OpenALSoundManager> sound;

    PlaySceneHost() {
        // The order matters: the host takes the window's native handle, the renderer takes the
        // host, and the loaders below take the renderer and the sound manager.
        window = std::make_unique<tesk::gfx::OffscreenWindow>(tesk::BenchRenderHost::kWidth,
                                                              tesk::BenchRenderHost::kHeight);
        host = std::make_unique<tesk::BenchRenderHost>(window->getNativeWindow());
        renderer = std::make_unique<tesk::DirectX9SceneManager>(host.get());
        renderer->loadDirect3D();
        renderer->onApplicationInit();
        sound = std::make_unique<tesk::OpenALSoundManager>();
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        tesk::ScriptLoader::registerWith(*content);
        tesk::TextureLoader::registerWith(*content, renderer.get(), [] { return -1; });
        tesk::ModelLoader::registerAll(*content, renderer.get());
        tesk::SoundLoader::registerWith(*content, *sound);
        tesk::MP_Manager::getInstance()->loadDefaultLibrary(*content);
    }
    // Kept to the end of the process: the content manager keeps pointers into it.
    static PlaySceneHost& get() {
        // A static pointer, so the host is built on the first call and its destructor never runs,
        // not even at exit.
        static PlaySceneHost* host = new PlaySceneHost();
        return *host;
    }
};

// A play scene that takes its renderer, sound and window size from PlaySceneHost and has no
// cursor. The location defaults to the grand farm, as BM_LoadFirstLevel needs; other levels must
// pass their own.
class BenchScene : public vek::SceneGamePlay {
public:
    explicit BenchScene(int32_t location = vek::kLocationGrandFarm) : SceneGamePlay(nullptr, location) {}

protected:
    tesk::Renderer* renderer() const override { return PlaySceneHost::get().renderer.get(); }
    int32_t windowWidth() const override { return tesk::BenchRenderHost::kWidth; }
    int32_t windowHeight() const override { return tesk::BenchRenderHost::kHeight; }
    tesk::SoundManager* soundManager() const override { return PlaySceneHost::get().sound.get(); }
    std::unique_ptr<platform::Cursor> loadCursor(const std::string&) override { return nullptr; }
};

void BM_LoadFirstLevel(benchmark::State& state) {
    // The first call also builds the host, which happens here, ahead of the timed loop.
    if (PlaySceneHost::get().window->getNativeWindow() == nullptr) {
        state.SkipWithError("no offscreen window");
        return;
    }
    vek::ProfileManager* profile = vek::ProfileManager::getInstance();
    for (auto _ : state) {
        // The level is chosen before the scene exists, and again in every round, so each load
        // starts from the same choice.
        profile->setCurrentLevel("1_warm_welcome");
        auto scene = std::make_unique<BenchScene>();
        scene->load();
        benchmark::DoNotOptimize(scene->getLocationModel());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadFirstLevel)->Unit(benchmark::kMillisecond)->Iterations(5);

// Each place's heaviest level (the most buildings and animals the level script places), loaded
// the same way. Target: under 1 s each.
constexpr const char* kHeaviestLevels[] = {"90_the_great_feast", "89_the_traders_return", "78_the_village_stores",
                                           "93_one_more_dance"};

void BM_LoadHeaviestLevel(benchmark::State& state) {
    if (PlaySceneHost::get().window->getNativeWindow() == nullptr) {
        state.SkipWithError("no offscreen window");
        return;
    }
    // The benchmark argument is used as an index without a range check. DenseRange(0, 3) below
    // matches the four names, so a change to the list needs the same change there.
    const char* name = kHeaviestLevels[state.range(0)];
    vek::ProfileManager* profile = vek::ProfileManager::getInstance();
    const vek::LevelInfo* level = profile->getLevelByName(name);
    if (level == nullptr) {
        state.SkipWithError("the level is not shipped");
        return;
    }
    state.SetLabel(name);
    // Goes from the level's index to its location in the profile and on to the play location, so
    // each level is loaded in its own place. This is the same in all rounds and is worked out
    // once.
    const int32_t location = vek::LevelScreen::playLocationOf(profile->getLocationByIndex(level->index));
    size_t entities = 0;
    for (auto _ : state) {
        profile->setCurrentLevel(name);
        auto scene = std::make_unique<BenchScene>(location);
        scene->load();
        benchmark::DoNotOptimize(scene->getLocationModel());
        state.PauseTiming();
        // Counted after loading and before the scene is deleted, with the clock stopped. Each
        // round overwrites the number, so the counter reports the last scene.
        entities = scene->getCreatures().size() + scene->getBuildings().size();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["animals_and_buildings"] = static_cast<double>(entities);
}
// One benchmark per name, each with a fixed three rounds.
BENCHMARK(BM_LoadHeaviestLevel)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
