// The story places: loading each place's quick scene into a fresh content group (target: under
// 1 s on llvmpipe; the outro's load, kind 27, under 1.5 s), one frame of the town with its walkers,
// fountains, snowmen, trees and 100 footprints, and one frame of the crowded cut scenes (15 and the
// outro's nine dancers, target: under 2 ms), over a recording device, so that only the CPU side is
// timed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchRenderHost.h"
#include "graphics/MP_Manager.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "level/GameStatus.h"
#include "model/LevelInfo.h"
#include "model/ProfileManager.h"
#include "platform/gfx/OffscreenWindow.h"
#include "platform/gfx/RecordingInterface.h"
#include "resource/ContentManager.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"
#include "resource/ModelLoader.h"
#include "resource/ResourceData.h"
#include "sound/SoundLoader.h"
#include "sound/al/OpenALSoundManager.h"
#include "story/BriefMenu.h"
#include "story/CutScenePlayer.h"
#include "story/CutsceneMenu.h"
#include "story/ICutsceneDialog.h"
#include "story/SceneGameBrief.h"

namespace {

struct StoryHost {
    std::unique_ptr<tesk::gfx::OffscreenWindow> window;
    std::unique_ptr<tesk::BenchRenderHost> host;
    std::unique_ptr<tesk::DirectX9SceneManager> renderer;
    std::unique_ptr<tesk::OpenALSoundManager> sound;

    StoryHost() {
        window = std::make_unique<tesk::gfx::OffscreenWindow>(tesk::BenchRenderHost::kWidth,
                                                              tesk::BenchRenderHost::kHeight);
        host = std::make_unique<tesk::BenchRenderHost>(window->getNativeWindow());
        renderer = std::make_unique<tesk::DirectX9SceneManager>(host.get(), new tesk::gfx::RecordingInterface());
        renderer->loadDirect3D();
        renderer->onApplicationInit();
        sound = std::make_unique<tesk::OpenALSoundManager>();
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        tesk::TextureLoader::registerWith(*content, renderer.get(), [] { return -1; });
        tesk::ModelLoader::registerAll(*content, renderer.get());
        tesk::SoundLoader::registerWith(*content, *sound);
        tesk::MP_Manager::getInstance()->loadDefaultLibrary(*content);
        // Levels late enough for the town's cook and mayor to walk.
        vek::ProfileManager* profile = vek::ProfileManager::getInstance();
        tesk::ResourceData levels("store/levels.xml", std::string("<levels><level lid=\"21\" name=\"bench_21\"/>"
                                                                  "<level lid=\"36\" name=\"bench_36\"/></levels>"));
        profile->updateData(levels);
        for (vek::LevelInfo* level : profile->getAllLevels()) {
            level->flags |= vek::LevelInfo::kUnlocked;
        }
    }
    // Kept to the end of the process: the content manager keeps pointers into it.
    static StoryHost& get() {
        static StoryHost* host = new StoryHost();
        return *host;
    }
};

class BenchScene : public vek::SceneGameBrief {
public:
    explicit BenchScene(int32_t kind) : SceneGameBrief(nullptr, kind) {}

protected:
    tesk::Renderer* renderer() const override { return StoryHost::get().renderer.get(); }
    int32_t windowWidth() const override { return tesk::BenchRenderHost::kWidth; }
    int32_t windowHeight() const override { return tesk::BenchRenderHost::kHeight; }
    float frameTime() const override { return 1.0f / 60.0f; }
    float clockDelta() const override { return 16.0f; }
    std::unique_ptr<vek::BriefMenu> createMenu() override { return nullptr; }

public:
    using SceneGameBrief::setCreditsLayout;
};

void BM_LoadStoryPlace(benchmark::State& state) {
    StoryHost::get();
    for (auto _ : state) {
        auto scene = std::make_unique<BenchScene>(static_cast<int32_t>(state.range(0)));
        scene->load();
        benchmark::DoNotOptimize(scene->getLocationModel());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadStoryPlace)->Arg(4)->Arg(5)->Arg(6)->Arg(7)->Arg(24)->Arg(27)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TownFrame(benchmark::State& state) {
    StoryHost::get();
    BenchScene scene(vek::SceneGameBrief::kTown);
    scene.load();
    scene.update();
    // A hand-keyed foot lifted a hundred times leaves a hundred prints.
    tesk::MOModel walker;
    tesk::MOTag* foot = walker.addTag("tag_foot_l");
    int32_t flags = 0;
    for (int i = 0; i < 100; ++i) {
        walker.transform.setTranslation({static_cast<float>(i * 10), 0, 0});
        foot->position = {0, 0, 0};
        scene.trackFootprints(walker, nullptr, flags);
        foot->position = {0, 0, 3};
        scene.trackFootprints(walker, nullptr, flags);
    }
    for (auto _ : state) {
        scene.frame();
        state.PauseTiming();
        // Footprints fade after nine seconds; keep their number.
        for (const auto& print : scene.footprints()) {
            print->age = 0.0f;
        }
        state.ResumeTiming();
    }
    state.counters["footprints"] = static_cast<double>(scene.footprints().size());
}
BENCHMARK(BM_TownFrame)->Unit(benchmark::kMicrosecond);

// Bars that stay shown and a reader who never clicks: the script runs its stages and dance on.
class QuietDialog : public vek::ICutsceneDialog {
public:
    bool consumeNextClick() override { return false; }
    bool consumeSkipClick() override { return false; }
    void typeText(int32_t, const std::string&) override {}
    void showCutsceneDialog(bool) override {}
    void setDialogActive(bool) override {}
    int32_t getLetterbox() const override { return vek::CutsceneMenu::kLetterboxShown; }
};

void BM_CutSceneFrame(benchmark::State& state) {
    StoryHost::get();
    BenchScene scene(static_cast<int32_t>(state.range(0)));
    scene.load();
    QuietDialog dialog;
    scene.getCutScenePlayer()->setDialog(&dialog);
    // Credits long enough that the outro dances for the whole run.
    scene.setCreditsLayout(0.0f, tesk::Rect(0.0f, 0.0f, 800.0f, 1.0e6f));
    for (auto _ : state) {
        scene.frame();
    }
    state.counters["phase"] = scene.getCutScenePlayer()->phase();
}
BENCHMARK(BM_CutSceneFrame)->Arg(24)->Arg(27)->Unit(benchmark::kMicrosecond);

}  // namespace
