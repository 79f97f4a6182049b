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
#include "level/SceneGamePlay.h"
#include "model/ProfileManager.h"
#include "platform/Cursor.h"
#include "platform/gfx/OffscreenWindow.h"
#include "resource/ContentManager.h"
#include "resource/ModelLoader.h"
#include "script/ScriptLoader.h"
#include "sound/SoundLoader.h"
#include "sound/al/OpenALSoundManager.h"

namespace {

struct PlaySceneHost {
    std::unique_ptr<tesk::gfx::OffscreenWindow> window;
    std::unique_ptr<tesk::BenchRenderHost> host;
    std::unique_ptr<tesk::DirectX9SceneManager> renderer;
    std::unique_ptr<tesk::OpenALSoundManager> sound;

    PlaySceneHost() {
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
        static PlaySceneHost* host = new PlaySceneHost();
        return *host;
    }
};

class BenchScene : public vek::SceneGamePlay {
public:
    BenchScene() : SceneGamePlay(nullptr, vek::kLocationGrandFarm) {}

protected:
    tesk::Renderer* renderer() const override { return PlaySceneHost::get().renderer.get(); }
    int32_t windowWidth() const override { return tesk::BenchRenderHost::kWidth; }
    int32_t windowHeight() const override { return tesk::BenchRenderHost::kHeight; }
    tesk::SoundManager* soundManager() const override { return PlaySceneHost::get().sound.get(); }
    std::unique_ptr<platform::Cursor> loadCursor(const std::string&) override { return nullptr; }
};

void BM_LoadFirstLevel(benchmark::State& state) {
    if (PlaySceneHost::get().window->getNativeWindow() == nullptr) {
        state.SkipWithError("no offscreen window");
        return;
    }
    vek::ProfileManager* profile = vek::ProfileManager::getInstance();
    for (auto _ : state) {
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

}  // namespace
