// The level map with nine givers on a recording renderer: loading and laying it out, one frame
// (CPU only: the recording device draws nothing), and building the collection list's rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <tinyxml2.h>

#include "core/DeviceManager.h"
#include "core/Log.h"
#include "core/Timer.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "gui/font/FontLoader.h"
#include "gui/skin/SkinLoader.h"
#include "model/ProfileManager.h"
#include "platform/gfx/RecordingInterface.h"
#include "resource/ContentManager.h"
#include "resource/ModelLoader.h"
#include "screens/CollectionsMenu.h"
#include "screens/IMainMenu.h"
#include "screens/SceneMap.h"

namespace {

// Times the level map and the collection list on one shared MapWorld, which is built on first use
// and kept to the end of the process. Its constructor installs the recording renderer and the
// loaders, then fills a profile with made-up levels and collection pieces. The benchmarks hand
// that profile to the screens they create, so a change made to it by one would be seen by the
// next. SilentOwner stands in for the main menu and ignores every request from the map.
struct SilentOwner : vek::IMainMenu {
    void setLoadingProgress(int32_t) override {}
    void menuAction(int32_t, int32_t) override {}
    void startBrief(int32_t) override {}
    int32_t getScreenState() const override { return 0; }
    void postCommand(int32_t) override {}
    void closeOptions() override {}
    void acceptOptions() override {}
    tesk::GUI::Control* getOptionsControl(const std::string&) override { return nullptr; }
};

// The device with a recording renderer, the content loaders and 27 levels, three a giver.
struct MapWorld {
    MapWorld() {
        tesk::Log::getInstance()->setConsoleEcho(false);
        tesk::DeviceManager* device = tesk::DeviceManager::getInstance();
        device->setWindowSize(1280, 720);
        auto renderer =
            std::make_unique<tesk::DirectX9SceneManager>(device, new tesk::gfx::RecordingInterface());
        renderer->loadDirect3D();
        renderer->onApplicationInit();
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        // The loaders take the plain renderer pointer, so they are registered before the move into
        // the device manager empties the local one.
        tesk::TextureLoader::registerWith(*content, renderer.get(), [] { return 0; });
        tesk::ModelLoader::registerAll(*content, renderer.get());
        tesk::GUI::FontLoader::registerWith(*content);
        tesk::GUI::SkinLoader::registerWith(*content);
        device->setRenderer(std::move(renderer));
        device->setRendererType(tesk::DeviceManager::kRendererDirect3D9);
        tesk::Timer::getInstance()->start(tesk::Timer::kRealClock);
        tesk::Timer::getInstance()->start(tesk::Timer::kWorldClock);
        static const char* kGivers[] = {"granddad", "grandma", "pet",    "head", "confect",
                                        "mayor",    "chef",    "trader", "alien"};
        std::string xml = "<levels>";
        for (int lid = 1; lid <= 27; ++lid) {
            const std::string n = std::to_string(lid);
            // The remainder deals the givers out in turn: levels 1, 10 and 19 go to the first, and
            // 27 levels over nine givers give three each.
            xml += "<level lid=\"" + n + "\" name=\"level_" + n + "\" localizedName=\"Level " + n +
                   "\" script=\"s\" giver=\"" + kGivers[(lid - 1) % 9] +
                   "\" scene=\"scene_town\" time=\"3.00\"/>";
        }
        xml += "</levels>";
        tinyxml2::XMLDocument document;
        document.Parse(xml.c_str());
        profile.updateFromElement(document.RootElement(), "bench");
        for (vek::LevelInfo* level : profile.getAllLevels()) {
            // The assignment replaces any flags set while parsing. Every level becomes unlocked,
            // and the 13 with an even lid also get gold.
            level->flags = vek::LevelInfo::kUnlocked | (level->lid % 2 == 0 ? vek::LevelInfo::kGold : 0u);
        }
        // Odd numbers only, so 43 pieces from 1 to 85 are owned and the even ones between them are
        // left out.
        for (int piece = 1; piece <= 85; piece += 2) {
            profile.addCollectionPiece(piece);
        }
    }

    vek::ProfileManager profile;
    SilentOwner owner;
};

// The static local is constructed on the first call, which each benchmark makes before its loop,
// so the setup is never timed.
MapWorld& world() {
    static MapWorld instance;
    return instance;
}

void BM_MapLoadAndLayout(benchmark::State& state) {
    MapWorld& w = world();
    for (auto _ : state) {
        auto map = std::make_unique<vek::SceneMap>(&w.owner, w.profile);
        map->load();
        benchmark::DoNotOptimize(map->getGround());
        // The clock is stopped while the map is destroyed, so that only construction and loading
        // count.
        state.PauseTiming();
        map.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MapLoadAndLayout)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MapFrameNineGivers(benchmark::State& state) {
    MapWorld& w = world();
    vek::SceneMap map(&w.owner, w.profile);
    // Loaded once outside the loop; the rounds then measure frames of the same map.
    map.load();
    for (auto _ : state) {
        // Moves the clock on before each frame, so that the map is not drawn at one frozen moment.
        tesk::Timer::getInstance()->update();
        map.frame();
    }
}
BENCHMARK(BM_MapFrameNineGivers)->Unit(benchmark::kMicrosecond);

void BM_CollectionListBuild(benchmark::State& state) {
    MapWorld& w = world();
    vek::CollectionsMenu menu(w.profile);
    menu.load();
    for (auto _ : state) {
        // Every round builds the list again on the same menu, so from the second round on it
        // replaces the rows of the round before.
        menu.buildList(vek::CollectionsMenu::kModeShowcase);
    }
}
BENCHMARK(BM_CollectionListBuild)->Unit(benchmark::kMillisecond);

}  // namespace
