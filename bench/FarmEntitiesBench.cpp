// One frame of a busy farm: 20 working buildings with boxes in flight and 100 products lying on
// the field, stepped and drawn into the recording device as the play scene runs them (target:
// under 0.5 ms), and their pick shapes, each a solid made and freed per call (under 0.2 ms).
// Runs in the build folder, on the shipped content.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/DeviceManager.h"
#include "core/Timer.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "model/Building.h"
#include "model/IFarmScene.h"
#include "model/Item.h"
#include "model/ProfileManager.h"
#include "platform/gfx/RecordingDevice.h"
#include "platform/gfx/RecordingInterface.h"
#include "resource/ContentManager.h"
#include "resource/ModelLoader.h"

namespace {

using namespace tesk;

// Keeps the products a building throws out only as long as a frame needs them.
class BenchScene : public vek::IFarmScene {
public:
    vek::Building* findStorage() override { return storage; }
    vek::Item* registerItem(std::unique_ptr<vek::Item> item) override {
        thrown.push_back(std::move(item));
        // The item lives on the heap, so the pointer stays good when the vector grows, but only
        // until keepBusy() empties the list.
        return thrown.back().get();
    }
    Vector3f getRandomPoint() override { return {0, 0, 0}; }
    bool isModalStatus() const override { return false; }
    void notifyNoMoney() override {}

    vek::Building* storage = nullptr;
    std::vector<std::unique_ptr<vek::Item>> thrown;
};

// Sets up the shared device manager, timer and content manager for one benchmark and puts them
// back when it goes. Check ok before use: it stays false when the renderer could not start.
class Farm {
public:
    explicit Farm(benchmark::State& state) {
        DeviceManager* dm = DeviceManager::getInstance();
        dm->setWindowSize(1280, 720);
        auto owned = std::make_unique<DirectX9SceneManager>(dm, new gfx::RecordingInterface());
        if (!owned->loadDirect3D() || !owned->onApplicationInit()) {
            state.SkipWithError("no recording renderer");
            return;
        }
        static_cast<gfx::RecordingDevice*>(owned->getDevice())->setKeepRecords(false);
        // Taken before the move below, after which the device manager owns the renderer and the
        // local pointer is null.
        renderer = owned.get();
        dm->setRenderer(std::move(owned));
        dm->setRendererType(DeviceManager::kRendererDirect3D9);
        Timer* timer = Timer::getInstance();
        // The timer reads this object's ticks through the captured pointer, so a Farm must stay
        // where it was built until the destructor resets the timer.
        timer->setTickSource([this] { return ticks; });
        timer->start(Timer::kWorldClock);
        ContentManager* content = ContentManager::getInstance();
        content->PushGroup("farm-bench");
        TextureLoader::registerWith(*content, renderer, [] { return -1; });
        ModelLoader::registerAll(*content, renderer);
        profile.setStorageLevel(4);
        profile.setPendingCollection(0, 13);  // products never spoil: the field stays full
        profile.activatePendingCollections();
        storage = std::make_unique<vek::Building>(106, 2, 10, &profile);
        storage->setPosition(-300, -200, 0);
        scene.storage = storage.get();
        for (int n = 0; n < 20; ++n) {
            // The base runs from 110 to 180 in steps of 5 and wraps after 15 buildings, so the
            // types are 111, 116 and so on up to 181, and the last five buildings repeat the first
            // five types.
            const int base = 110 + 5 * (n % 15);
            auto building = std::make_unique<vek::Building>(base + 1, 1 + n % 4, n % 9 + 1, &profile);
            // Two rows of ten: n / 10 is a whole-number division that gives 0 or 1. Building 13,
            // for example, stands at x = -350 + 70 * 3 = -140 and y = 100.
            building->setPosition(-350.0f + 70.0f * static_cast<float>(n % 10), -100.0f + 200.0f * (n / 10), 0);
            building->setScene(&scene);
            buildings.push_back(std::move(building));
        }
        for (int n = 0; n < 100; ++n) {
            const int type = 301 + n % 25;
            // Types run from 301 to 325, four products of each, except that 306 is replaced by
            // 301, which therefore comes eight times.
            auto item = std::make_unique<vek::Item>(type == 306 ? 301 : type, &profile);
            item->setPosition(-380.0f + 7.6f * static_cast<float>(n), -400.0f + 5.0f * static_cast<float>(n % 30), 0);
            // Products take the pick ids 1000 to 1099 and buildings 10 to 29, so no two entities
            // share one.
            item->setPickId(true, static_cast<uint32_t>(1000 + n));
            items.push_back(std::move(item));
        }
        for (size_t n = 0; n < buildings.size(); ++n) {
            buildings[n]->setPickId(true, static_cast<uint32_t>(10 + n));
        }
        ok = true;
    }
    ~Farm() {
        // The entities go by hand, before the content group and the renderer. Left to the members'
        // own destruction they would outlive both, as members are destroyed only after this body
        // has run.
        buildings.clear();
        items.clear();
        scene.thrown.clear();
        storage.reset();
        ContentManager::getInstance()->PopGroup();
        Timer::getInstance()->reset();
        DeviceManager::getInstance()->setRenderer(nullptr);
        DeviceManager::getInstance()->setRendererType(DeviceManager::kRendererUndefined);
    }

    // Every building keeps working with boxes in the air: a finished or quiet one is restarted.
    void keepBusy() {
        for (auto& building : buildings) {
            if (building->getInputBoxes().empty()) {
                building->completeProduction();
                building->draw(false);
                // The count is set, not added to, so the stock is back at 50 for each restart and
                // does not run dry over many iterations. An input of 0 means that the building has
                // no second one.
                profile.setItemCount(building->getInput1(), 50);
                if (building->getInput2() != 0) {
                    profile.setItemCount(building->getInput2(), 50);
                }
                building->startProduction();
            }
        }
        // Frees the products thrown out so far, outside the timed part, and keeps the list from
        // growing with the number of iterations.
        scene.thrown.clear();
    }

    void frame() {
        // The ticks must move before the update, or the entities would see a frame in which no
        // time has passed.
        ticks += 16;
        Timer::getInstance()->update();
        // Ground effects of all entities come before the first body is drawn, in a pass of their
        // own.
        storage->drawGroundEffects();
        for (auto& building : buildings) {
            building->drawGroundEffects();
        }
        for (auto& item : items) {
            item->drawGroundEffects();
        }
        storage->animate();
        storage->draw(true);
        for (auto& building : buildings) {
            building->animate();
            building->draw(true);
        }
        for (auto& item : items) {
            item->animate();
            item->draw(false);
        }
        // Flushed inside the frame, so that the work the draw calls left in the queue is part of
        // the measured time.
        renderer->flush();
    }

    bool ok = false;
    uint32_t ticks = 1000;
    // Not owned, and no longer valid once the destructor has cleared the device manager's
    // renderer.
    DirectX9SceneManager* renderer = nullptr;
    // Declared before the storage, buildings and items, which are all given a pointer to it, so
    // that it is destroyed after them.
    vek::ProfileManager profile;
    BenchScene scene;
    std::unique_ptr<vek::Building> storage;
    std::vector<std::unique_ptr<vek::Building>> buildings;
    std::vector<std::unique_ptr<vek::Item>> items;
};

void BM_FarmFrame20Buildings100Products(benchmark::State& state) {
    Farm farm(state);
    if (!farm.ok) {
        return;
    }
    int boxes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        farm.keepBusy();
        state.ResumeTiming();
        farm.frame();
        state.PauseTiming();
        for (auto& building : farm.buildings) {
            // Counted after the frame and averaged over the iterations, so 4000 boxes in 100
            // iterations show as 40. A figure near zero would mean that the frames timed were not
            // busy ones.
            boxes += static_cast<int>(building->getInputBoxes().size());
        }
        state.ResumeTiming();
    }
    state.counters["boxes_in_flight"] = benchmark::Counter(boxes, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FarmFrame20Buildings100Products)->Unit(benchmark::kMicrosecond);

void BM_FarmPickShapes(benchmark::State& state) {
    Farm farm(state);
    if (!farm.ok) {
        return;
    }
    // The clock stands still and nothing is restarted here, so every iteration makes the same 120
    // calls on unchanged entities: 20 buildings and 100 products. The storage is left out.
    for (auto _ : state) {
        for (auto& building : farm.buildings) {
            building->drawPickShape();
        }
        for (auto& item : farm.items) {
            item->drawPickShape();
        }
    }
}
BENCHMARK(BM_FarmPickShapes)->Unit(benchmark::kMicrosecond);

}  // namespace
