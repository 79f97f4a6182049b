// One full farm frame on the recording device: the grand farm with 50 animals, 20 buildings
// and 100 products, the world visuals around them, the hovered building's highlight and hover
// hint, then the in-level menu. Target: under 2 ms of CPU a frame. The counters split a frame:
// the in-level menu's draw and the particles' update (each timed again on its own, out of the
// frame's figure), the scene (the frame's render less those two) and the draw queue's flush.
// The menu here has no skin, so its figure is its own bookkeeping: the HUD's drawing with its
// skin is timed by the HUD benchmark.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/DeviceManager.h"
#include "core/Random.h"
#include "core/Timer.h"
#include "resource/EmitterMap.h"
#include "hud/GameMenu.h"
#include "graphics/MP_Manager.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "level/LevelScreen.h"
#include "level/SceneGamePlay.h"
#include "model/Building.h"
#include "model/Item.h"
#include "model/LevelInfo.h"
#include "model/ProfileManager.h"
#include "platform/Cursor.h"
#include "platform/gfx/RecordingDevice.h"
#include "platform/gfx/RecordingInterface.h"
#include "resource/ContentManager.h"
#include "resource/ModelLoader.h"
#include "script/ScriptLoader.h"
#include "sound/SoundLoader.h"
#include "sound/al/OpenALSoundManager.h"

namespace {

class FarmFrameScene : public vek::SceneGamePlay {
public:
    FarmFrameScene(tesk::Renderer* renderer, tesk::SoundManager* sound, int32_t location = vek::kLocationGrandFarm)
        : SceneGamePlay(nullptr, location), renderer_(renderer), sound_(sound) {}

protected:
    tesk::Renderer* renderer() const override { return renderer_; }
    int32_t windowWidth() const override { return 1280; }
    int32_t windowHeight() const override { return 720; }
    float frameTime() const override { return 1.0f / 60.0f; }
    tesk::SoundManager* soundManager() const override { return sound_; }
    std::unique_ptr<platform::Cursor> loadCursor(const std::string&) override { return nullptr; }
    int musicRoll() override { return 80; }

private:
    tesk::Renderer* renderer_;
    tesk::SoundManager* sound_;
};

// The recording renderer, the sound and the content loaders a farm frame needs, on the
// benchmark's own clock; all of it undone when it goes.
class RecordingFarm {
public:
    RecordingFarm() {
        tesk::DeviceManager* dm = tesk::DeviceManager::getInstance();
        dm->setWindowSize(1280, 720);
        auto owned = std::make_unique<tesk::DirectX9SceneManager>(dm, new tesk::gfx::RecordingInterface());
        if (!owned->loadDirect3D() || !owned->onApplicationInit()) {
            return;
        }
        // The device counts what it is sent but keeps no copies, as a real device would not.
        static_cast<tesk::gfx::RecordingDevice*>(owned->getDevice())->setKeepRecords(false);
        renderer = owned.get();
        dm->setRenderer(std::move(owned));
        dm->setRendererType(tesk::DeviceManager::kRendererDirect3D9);
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        content->PushGroup("farm_frame_bench");
        tesk::ScriptLoader::registerWith(*content);
        tesk::ModelLoader::registerAll(*content, renderer);
        tesk::TextureLoader::registerWith(*content, renderer, [] { return -1; });
        tesk::SoundLoader::registerWith(*content, sound);
        tesk::MP_Manager::getInstance()->loadDefaultLibrary(*content);
        tesk::Timer* timer = tesk::Timer::getInstance();
        timer->setTickSource([this] { return ticks; });
        for (int clock = 0; clock < tesk::Timer::kClockCount; ++clock) {
            timer->start(clock);
        }
    }
    ~RecordingFarm() {
        if (renderer == nullptr) {
            return;
        }
        tesk::ContentManager::getInstance()->PopGroup();
        tesk::Timer::getInstance()->reset();
        tesk::DeviceManager* dm = tesk::DeviceManager::getInstance();
        dm->setRenderer(nullptr);
        dm->setRendererType(tesk::DeviceManager::kRendererUndefined);
    }
    RecordingFarm(const RecordingFarm&) = delete;
    RecordingFarm& operator=(const RecordingFarm&) = delete;

    // The clock moves on by ms.
    void tick(uint32_t ms) {
        ticks += ms;
        tesk::Timer::getInstance()->update();
    }

    // Null when the recording renderer could not start.
    tesk::Renderer* renderer = nullptr;
    tesk::OpenALSoundManager sound;
    uint32_t ticks = 1000;
};

void BM_FullFarmFrame(benchmark::State& state) {
    RecordingFarm farm;
    if (farm.renderer == nullptr) {
        state.SkipWithError("no recording renderer");
        return;
    }
    tesk::Renderer* renderer = farm.renderer;
    tesk::Random::getInstance()->seed(7);
    vek::ProfileManager* profile = vek::ProfileManager::getInstance();
    profile->resetProgress();
    profile->setCurrentLevel("1_warm_welcome");
    {
        FarmFrameScene scene(renderer, &farm.sound);
        scene.load();
        scene.clearEntities();
        scene.setStatus(vek::GAME_STATUS_PLAY);
        const int animals[5] = {1, 2, 4, 6, 7};
        for (int i = 0; i < 50; ++i) {
            scene.addCreature(animals[i % 5]);
        }
        const int buildings[5] = {101, 106, 111, 121, 126};
        vek::Building* hovered = nullptr;
        for (int i = 0; i < 20; ++i) {
            vek::Building* building = scene.registerBuilding(
                std::make_unique<vek::Building>(buildings[i % 5], 1 + i % 3, 0, profile));
            building->setPosition(-500.0f + 50.0f * i, 200.0f - 20.0f * (i % 4), 0.0f);
            hovered = building;
        }
        const int products[4] = {301, 302, 303, 326};
        for (int i = 0; i < 100; ++i) {
            auto item = std::make_unique<vek::Item>(products[i % 4], profile);
            item->setPosition(-400.0f + 8.0f * i, -300.0f + 5.0f * (i % 40), 0.0f);
            scene.registerItem(std::move(item));
        }
        scene.setHoveredId(static_cast<int32_t>(hovered->getPickId()));
        scene.setHoverPointer(640, 360);
        using Clock = std::chrono::steady_clock;
        const auto micros = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double, std::micro>(b - a).count();
        };
        double render = 0.0;
        double flush = 0.0;
        double hud = 0.0;
        double particles = 0.0;
        for (auto _ : state) {
            farm.tick(16);
            const Clock::time_point start = Clock::now();
            scene.render(true, true);
            const Clock::time_point rendered = Clock::now();
            renderer->flush();
            const Clock::time_point flushed = Clock::now();
            render += micros(start, rendered);
            flush += micros(rendered, flushed);
            state.PauseTiming();
            const Clock::time_point hudStart = Clock::now();
            scene.getMenu()->draw();
            const Clock::time_point hudDrawn = Clock::now();
            scene.emitters().updateAll();
            const Clock::time_point particlesDone = Clock::now();
            hud += micros(hudStart, hudDrawn);
            particles += micros(hudDrawn, particlesDone);
            renderer->flush();
            state.ResumeTiming();
        }
        const double frames = static_cast<double>(state.iterations());
        if (frames > 0) {
            state.counters["scene_us"] = (render - hud - particles) / frames;
            state.counters["hud_us"] = hud / frames;
            state.counters["particles_us"] = particles / frames;
            state.counters["queue_us"] = flush / frames;
        }
    }
}
BENCHMARK(BM_FullFarmFrame)->Unit(benchmark::kMillisecond);

// A frame of the busiest shipped level (the most animals, buildings and moles at once), as the
// game runs it: its update, its world and HUD drawn, the draw queue flushed. The level plays a
// while first past its goals screen, grass planted for its animals and nothing collected, until
// products lie about and moles are up for them (at most a minute); the counters say how many.
// Target: under 2 ms of CPU a frame.
constexpr const char* kBusiestLevel = "90_the_great_feast";
constexpr uint32_t kFrameMs = 16;
// The moles up at once before the frames are timed (the level may never reach more).
constexpr int32_t kMolesAtOnce = 4;

void BM_BusiestLevelFrame(benchmark::State& state) {
    RecordingFarm farm;
    if (farm.renderer == nullptr) {
        state.SkipWithError("no recording renderer");
        return;
    }
    tesk::Random::getInstance()->seed(7);
    vek::ProfileManager* profile = vek::ProfileManager::getInstance();
    profile->resetProgress();
    const vek::LevelInfo* level = profile->getLevelByName(kBusiestLevel);
    if (level == nullptr) {
        state.SkipWithError("the busiest level is not shipped");
        return;
    }
    profile->setTutorialOff(1);
    // No first-time notes: their dialogues would hold the farm still.
    profile->setHintsOff(1);
    profile->setCurrentLevel(kBusiestLevel);
    FarmFrameScene scene(farm.renderer, &farm.sound,
                         vek::LevelScreen::playLocationOf(profile->getLocationByIndex(level->index)));
    scene.load();
    scene.setStatus(vek::GAME_STATUS_PLAY);
    const auto molesUp = [&scene] {
        int32_t moles = 0;
        for (const auto& entity : scene.getMolesAndTargets()) {
            moles += entity->getKind() == vek::Entity::kMole && !entity->isDead() ? 1 : 0;
        }
        return moles;
    };
    for (uint32_t played = 0; played < 60000 && molesUp() < kMolesAtOnce; played += kFrameMs) {
        // Grass as a player plants it: the animals lay, and the products draw the moles.
        if (played % 5000 < kFrameMs) {
            scene.plantGrass(10);
        }
        farm.tick(kFrameMs);
        scene.frame();
        farm.renderer->flush();
    }
    double moles = 0.0;
    for (auto _ : state) {
        farm.tick(kFrameMs);
        scene.frame();
        farm.renderer->flush();
        state.PauseTiming();
        moles += molesUp();
        state.ResumeTiming();
    }
    state.counters["animals"] = static_cast<double>(scene.getCreatures().size());
    state.counters["buildings"] = static_cast<double>(scene.getBuildings().size());
    state.counters["items"] = static_cast<double>(scene.getItems().size());
    state.counters["spawned"] = scene.getMolesSpawned();
    state.counters["moles"] = state.iterations() > 0 ? moles / static_cast<double>(state.iterations()) : 0.0;
    profile->setHintsOff(0);
    profile->setTutorialOff(0);
}
BENCHMARK(BM_BusiestLevelFrame)->Unit(benchmark::kMillisecond);

}  // namespace
