// One results-screen frame of a busy field on the recording device: a gold firework show (six
// fireworks with their bursts, streamers) over three moles holding products and four shooting
// targets, each stepped and drawn. Target: under 0.3 ms a frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "core/DeviceManager.h"
#include "core/Random.h"
#include "core/Timer.h"
#include "graphics/VertexBatch.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "level/Fireworks.h"
#include "level/IFireworksHost.h"
#include "model/Item.h"
#include "model/Mole.h"
#include "model/Shooting.h"
#include "platform/gfx/RecordingDevice.h"
#include "platform/gfx/RecordingInterface.h"
#include "resource/ContentManager.h"
#include "resource/ModelLoader.h"

namespace {

class BenchShowHost : public vek::IFireworksHost {
public:
    int getFireworksWidth() const override { return 1280; }
    int getFireworksHeight() const override { return 720; }
    void addBillboardQuad(const tesk::Vector3f& c, tesk::VertexBatch& batch, const tesk::Matrix4f& m,
                          float halfSize) override {
        if (batch.count + 6 > batch.capacity) {
            batch.capacity = batch.count + 134;
            batch.vertices = static_cast<tesk::VertexBatch::Vertex*>(
                std::realloc(batch.vertices, batch.capacity * sizeof(tesk::VertexBatch::Vertex)));
        }
        const tesk::Vector3f right = tesk::Vector3f(m[0], m[4], m[8]) * halfSize;
        const tesk::Vector3f up = tesk::Vector3f(m[1], m[5], m[9]) * halfSize;
        const tesk::Vector3f a = c - right + up, b = c + right + up, d = c + right - up, e = c - right - up;
        const tesk::VertexBatch::Vertex quad[6] = {{a.x, a.y, a.z, 0, 1}, {b.x, b.y, b.z, 0, 0},
                                                   {d.x, d.y, d.z, 1, 0}, {d.x, d.y, d.z, 1, 0},
                                                   {e.x, e.y, e.z, 1, 1}, {a.x, a.y, a.z, 0, 1}};
        for (const auto& vertex : quad) {
            batch.vertices[batch.count++] = vertex;
        }
    }
    void playFireworkSound(int) override {}
    void leaveLevel() override {}
};

void BM_FieldFrameWithGoldShow(benchmark::State& state) {
    tesk::DeviceManager* dm = tesk::DeviceManager::getInstance();
    dm->setWindowSize(1280, 720);
    auto owned = std::make_unique<tesk::DirectX9SceneManager>(dm, new tesk::gfx::RecordingInterface());
    if (!owned->loadDirect3D() || !owned->onApplicationInit()) {
        state.SkipWithError("no recording renderer");
        return;
    }
    // The device counts what it is sent but keeps no copies, as a real device would not.
    static_cast<tesk::gfx::RecordingDevice*>(owned->getDevice())->setKeepRecords(false);
    tesk::Renderer* renderer = owned.get();
    dm->setRenderer(std::move(owned));
    dm->setRendererType(tesk::DeviceManager::kRendererDirect3D9);
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    content->PushGroup("field_bench");
    tesk::ModelLoader::registerAll(*content, renderer);
    tesk::TextureLoader::registerWith(*content, renderer, [] { return -1; });
    tesk::Timer* timer = tesk::Timer::getInstance();
    uint32_t ticks = 1000;
    timer->setTickSource([&ticks] { return ticks; });
    for (int clock = 0; clock < tesk::Timer::kClockCount; ++clock) {
        timer->start(clock);
    }
    // The world clock stands, as on the results screen: the moles idle and never leave, while
    // their animations and the targets go on real time.
    timer->stop(tesk::Timer::kWorldClock);
    tesk::Random::getInstance()->seed(5);
    {
        std::vector<std::unique_ptr<vek::Item>> products;
        std::vector<std::unique_ptr<vek::Entity>> field;
        for (int index = 0; index < 3; ++index) {
            products.push_back(std::make_unique<vek::Item>(301));
            products.back()->setPosition(200.0f + 300.0f * index, 400.0f, 0.0f);
            auto mole = std::make_unique<vek::Mole>(index);
            mole->attachProduct(products.back().get());
            field.push_back(std::move(mole));
        }
        for (int kind :
             {vek::Shooting::kBird, vek::Shooting::kButterfly, vek::Shooting::kCarp, vek::Shooting::kOwl}) {
            auto target = std::make_unique<vek::Shooting>(kind, "game_grand_farm_owl_path");
            target->setPosition(500, 500, 0);
            field.push_back(std::move(target));
        }
        BenchShowHost host;
        tesk::Random random(11);
        auto show = std::make_unique<vek::Fireworks>(host, &random);
        constexpr float kFrame = 1.0f / 30.0f;
        for (auto _ : state) {
            ticks += 33;
            timer->update();
            for (auto& entity : field) {
                entity->update();
                entity->draw(false);
            }
            // The gold show launches for five seconds; it is built anew before it stops.
            if (show->getClock() > 4.5f) {
                show = std::make_unique<vek::Fireworks>(host, &random);
            }
            show->run(kFrame, vek::Fireworks::kGold, false);
            renderer->flush();
        }
    }
    content->PopGroup();
    timer->reset();
    dm->setRenderer(nullptr);
    dm->setRendererType(tesk::DeviceManager::kRendererUndefined);
}
BENCHMARK(BM_FieldFrameWithGoldShow)->Unit(benchmark::kMillisecond);

}  // namespace
