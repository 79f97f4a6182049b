// Playing a level: one status step of a busy farm (50 animals, 20 buildings, 100 products, the
// combo meter decaying) on the recording device, target under 1 ms; and one pick over 200
// circles that the pointer's ray misses, so that every circle is tried, target under 20 us.
// Runs in the build folder, on the shipped content.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DeviceManager.h"
#include "core/Timer.h"
#include "graphics/MP_Manager.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "level/SceneGamePlay.h"
#include "model/Building.h"
#include "model/Creature.h"
#include "model/Item.h"
#include "model/ProfileManager.h"
#include "platform/Cursor.h"
#include "platform/gfx/RecordingDevice.h"
#include "platform/gfx/RecordingInterface.h"
#include "resource/ContentManager.h"
#include "resource/ModelLoader.h"
#include "script/ScriptLoader.h"

namespace {

using namespace tesk;

// Times two pieces of the level scene without a window or sound. Each benchmark first builds a
// RecordingWorld, which puts a renderer, a tick source and content loaders into process-wide
// singletons, and goes on only if its ok flag is set. The scene subclass swaps the hooks for
// screen, frame time, sound and cursor for fixed answers, and finds its renderer through the same
// singleton. The status benchmark fills a scene and then advances ticks, timer and scene in that
// order; the pick benchmark needs only the renderer and a list of circles.
class PlayingBenchScene : public vek::SceneGamePlay {
public:
    PlayingBenchScene() : SceneGamePlay(nullptr, vek::kLocationGrandFarm) {}

protected:
    Renderer* renderer() const override { return DeviceManager::getInstance()->getRenderer(); }
    int32_t windowWidth() const override { return 1280; }
    int32_t windowHeight() const override { return 720; }
    // Fixed, so the scene's frame time does not depend on how fast the loop runs; the Timer is
    // moved separately, by 16 ticks a step.
    float frameTime() const override { return 1.0f / 60.0f; }
    SoundManager* soundManager() const override { return nullptr; }
    std::unique_ptr<platform::Cursor> loadCursor(const std::string&) override { return nullptr; }
};

class RecordingWorld {
public:
    // A failure leaves ok false and marks the benchmark as skipped, but the object still exists
    // and its destructor still runs, so callers must test ok before using renderer.
    explicit RecordingWorld(benchmark::State& state) {
        DeviceManager* dm = DeviceManager::getInstance();
        dm->setWindowSize(1280, 720);
        auto owned = std::make_unique<DirectX9SceneManager>(dm, new gfx::RecordingInterface());
        if (!owned->loadDirect3D() || !owned->onApplicationInit()) {
            state.SkipWithError("no recording renderer");
            return;
        }
        static_cast<gfx::RecordingDevice*>(owned->getDevice())->setKeepRecords(false);
        // Taken before the move below, which leaves owned empty; the DeviceManager holds the
        // renderer from then on.
        renderer = owned.get();
        dm->setRenderer(std::move(owned));
        dm->setRendererType(DeviceManager::kRendererDirect3D9);
        Timer* timer = Timer::getInstance();
        // The lambda reads ticks through this, so the object must stay where it is for as long as
        // the timer may ask for the time.
        timer->setTickSource([this] { return ticks; });
        ContentManager* content = ContentManager::getInstance();
        ScriptLoader::registerWith(*content);
        TextureLoader::registerWith(*content, renderer, [] { return -1; });
        ModelLoader::registerAll(*content, renderer);
        ok = true;
    }
    ~RecordingWorld() {
        Timer::getInstance()->reset();
        DeviceManager::getInstance()->setRenderer(nullptr);
        DeviceManager::getInstance()->setRendererType(DeviceManager::kRendererUndefined);
    }

    Renderer* renderer = nullptr;
    uint32_t ticks = 1000;
    bool ok = false;
};

void BM_PlayStatusStep(benchmark::State& state) {
    RecordingWorld world(state);
    if (!world.ok) {
        return;
    }
    vek::ProfileManager* profile = vek::ProfileManager::getInstance();
    profile->resetProgress();
    profile->setCurrentLevel("1_warm_welcome");
    profile->setStorageLevel(4);
    auto scene = std::make_unique<PlayingBenchScene>();
    const int animals[] = {vek::Creature::kChicken, vek::Creature::kCow, vek::Creature::kPig, vek::Creature::kSheep};
    for (int n = 0; n < 50; ++n) {
        scene->addCreature(animals[n % 4]);
    }
    for (int n = 0; n < 20; ++n) {
        // Bases run from 110 to 180 in steps of 5 and start again at the sixteenth building: n =
        // 17 gives base 120, so the building is made with 121, 2 and 9.
        const int base = 110 + 5 * (n % 15);
        auto building = std::make_unique<vek::Building>(base + 1, 1 + n % 4, n % 9 + 1, profile);
        // Two rows of ten: n / 10 is an integer division, so n = 13 lands at x = -140, y = 100.
        building->setPosition(-350.0f + 70.0f * static_cast<float>(n % 10), -100.0f + 200.0f * (n / 10), 0);
        scene->registerBuilding(std::move(building));
    }
    for (int n = 0; n < 100; ++n) {
        // Types 301 to 325 come up four times each, but 306 is replaced by 301, which therefore
        // appears eight times.
        const int type = 301 + n % 25;
        vek::Item* item = scene->registerItem(std::make_unique<vek::Item>(type == 306 ? 301 : type, profile));
        item->setPosition(-380.0f + 7.6f * static_cast<float>(n), -400.0f + 5.0f * static_cast<float>(n % 30), 0);
    }
    scene->setStatus(vek::GAME_STATUS_PLAY);
    scene->comboMeter().add(60.0f, 0);
    for (auto _ : state) {
        // The tick must move before the timer is updated, and the timer before the scene, or the
        // step would see no time pass.
        world.ticks += 16;
        Timer::getInstance()->update();
        scene->update();
    }
    state.SetLabel(std::to_string(scene->getCreatures().size()) + " animals, " +
                   std::to_string(scene->getBuildings().size()) + " buildings, " +
                   std::to_string(scene->getItems().size()) + " products");
    // The scene goes while the recording renderer is still installed, since its renderer() looks
    // it up there.
    scene.reset();
}
BENCHMARK(BM_PlayStatusStep)->Unit(benchmark::kMicrosecond);

void BM_PickOverCircles(benchmark::State& state) {
    RecordingWorld world(state);
    if (!world.ok) {
        return;
    }
    std::vector<vek::PickCircle> circles;
    for (int n = 0; n < 200; ++n) {
        circles.push_back({20.0f, -500.0f + 5.0f * static_cast<float>(n), 100.0f, 0.0f, static_cast<uint32_t>(n + 3)});
    }
    // The ray moves along z only, so its y stays at -2000, far from the circles' -500 to 495.
    const Vector3f origin{0.0f, -2000.0f, 1000.0f};
    const Vector3f direction{0.0f, 0.0f, 1.0f};
    int32_t hit = 0;
    for (auto _ : state) {
        hit = vek::SceneGamePlay::firstHit(*world.renderer, circles, direction, origin);
        benchmark::DoNotOptimize(hit);
    }
    // Checked after the loop to keep it out of the timing; a hit would end the search early and
    // make the figure meaningless.
    if (hit != -1) {
        state.SkipWithError("the ray hit a circle");
    }
}
BENCHMARK(BM_PickOverCircles)->Unit(benchmark::kMicrosecond);

}  // namespace
