// One frame of the HUD parts on a recording device: the goals panel with five goals, the combo
// meter, a full storage chart, 20 arrows at world points and a queued message window, updated
// and drawn through their menu manager, the draw queue flushed. Target: under 0.2 ms CPU.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <string>

#include "core/DeviceManager.h"
#include "core/Log.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "gui/MenuManager.h"
#include "gui/font/FontLoader.h"
#include "gui/layout/ControlFactory.h"
#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinLoader.h"
#include "hud/Combometer.h"
#include "hud/GoalsPanel.h"
#include "hud/Hint.h"
#include "hud/IconTables.h"
#include "hud/Popup.h"
#include "hud/UINotifications.h"
#include "model/ProfileManager.h"
#include "model/TypeCodes.h"
#include "platform/gfx/RecordingDevice.h"
#include "platform/gfx/RecordingInterface.h"
#include "resource/ContentManager.h"
#include "resource/ResourceData.h"

namespace {

using namespace tesk;

// The names gameplay, hud, panel-goals and combometer are looked up below, and the VEK class names
// must match those registered with the control factory, so a change here needs one there too.
const char* kLayout = R"(<ui version="0.1"><widget class="TESKWindow" name="gameplay"><property>
    <rect><x>0</x><y>0</y><width>1</width><height>1</height></rect></property><item>
    <widget class="TESKWindow" name="hud"><property>
      <rect><x>0</x><y>0</y><width>1</width><height>1</height></rect><visible>true</visible></property><item>
      <widget class="VEKGoals" name="panel-goals"><property><skin>goals-panel</skin></property></widget>
      <widget class="VEKCombometer" name="combometer"><property>
        <rect><x>0.94</x><y>0.12</y><width>0.03</width><height>0.6</height></rect>
        <skin>combometer</skin><orientation>vertical</orientation></property></widget>
    </item></widget>
    </item></widget></ui>)";

// Setup runs in order of need: renderer, content loaders, control classes, then the skin and
// layout that depend on them. Teardown at the end undoes the shared state, since the library may
// call this function more than once.
void BM_HudFrame(benchmark::State& state) {
    DeviceManager* dm = DeviceManager::getInstance();
    dm->setWindowSize(1280, 720);
    auto owned = std::make_unique<DirectX9SceneManager>(dm, new gfx::RecordingInterface());
    if (!owned->loadDirect3D() || !owned->onApplicationInit()) {
        state.SkipWithError("no recording renderer");
        return;
    }
    static_cast<gfx::RecordingDevice*>(owned->getDevice())->setKeepRecords(false);
    // Kept for the loaders and the flush, because the move below empties owned.
    Renderer* renderer = owned.get();
    dm->setRenderer(std::move(owned));
    dm->setRendererType(DeviceManager::kRendererDirect3D9);
    ContentManager* content = ContentManager::getInstance();
    GUI::FontLoader::registerWith(*content);
    GUI::SkinLoader::registerWith(*content);
    TextureLoader::registerWith(*content, renderer, [] { return -1; });
    GUI::ControlFactory* factory = GUI::ControlFactory::getInstance();
    // Both classes are registered before loadScheme, which creates the controls named in the
    // layout.
    factory->registerClass(vek::GoalsPanel::kClassName, vek::createGoalsPanel);
    factory->registerClass(vek::Combometer::kClassName, vek::createCombometer);
    {
        // The inner block destroys the manager and its controls before the factory and the
        // renderer are released. The notifications are declared after the manager they point to,
        // so they go first.
        GUI::MenuManager manager(dm, 1280, 720);
        manager.setSkin(content->LoadSkin("store/gui/vek.moss"));
        if (manager.getSkin() == nullptr || !manager.getSkin()->isLoaded()) {
            state.SkipWithError("store/gui/vek.moss missing (build the content target)");
            return;
        }
        ResourceData layout("hud.ui", kLayout);
        manager.loadScheme(layout, nullptr, &manager);
        manager.switchMenu("gameplay");
        auto* hud = dynamic_cast<GUI::Window*>(manager.getWindow("gameplay")->findControl("hud"));

        vek::ProfileManager profile;
        profile.setStorageLevel(1);  // 100 units, filled by five goods
        for (int uid : {301, 303, 305, 307, 309}) {
            profile.addGoal(uid, 1000 + uid);
        }
        // The first element spells out std::pair so that the list's type can be deduced; the
        // others convert to it. Product 308 has stock but no goal, while 309 has a goal but is
        // given no stock here.
        for (const auto& [uid, count] : {std::pair{301, 30}, {303, 5}, {305, 10}, {307, 10}, {308, 2}}) {
            profile.setItemCount(uid, count);
        }
        auto* goals = dynamic_cast<vek::GoalsPanel*>(hud->findControl("panel-goals"));
        goals->setProfile(&profile);
        goals->setSounds(nullptr, nullptr);
        dynamic_cast<vek::Combometer*>(hud->findControl("combometer"))->set_percent(60);

        // Handed to the hud as a child and not deleted here. The profile and kind are set before
        // show, so the chart has its data when it appears.
        auto* storage = new vek::Hint(hud);
        storage->Hide();
        hud->addChild(storage);
        storage->setProfile(&profile);
        storage->setKind(vek::kHintStorage);
        storage->show(true);

        vek::UINotifications notes;
        notes.setMenuManager(&manager);
        for (int i = 0; i < 20; ++i) {
            // The arrows step 40 units in x and 10 in y, from -400, 0 to 360, 190, and the last
            // argument cycles through 0 to 3. For i = 7 that gives -120, 70 and 3.
            notes.addWorldArrow("arrow_" + std::to_string(i), nullptr, float(i * 40 - 400), float(i * 10), 0, i % 4);
        }
        notes.addAchievementHint("trophy", u"Airborne", 0);
        // Queued windows never expire while the clock stands still.
        for (auto _ : state) {
            notes.update(true);
            manager.draw();
            // Empties the draw queue inside the timing, so the flush is part of the measured cost
            // and quads do not pile up between frames.
            renderer->flush();
        }
        // Checked after the loop because the storage cells come from the chart as last drawn. A
        // missing picture or fewer than 50 cells marks the run as failed, so that a half-empty HUD
        // does not pass for a fast one.
        if (vek::getItemIcon(301) == nullptr) {
            state.SkipWithError("the HUD pictures are missing (build the content target)");
        } else if (storage->getLastStorageCells().size() < 50) {
            state.SkipWithError("the storage chart is not full");
        }
    }
    // The content manager is a singleton that outlives this renderer, so the texture loader is
    // registered anew with a null renderer before the real one is released.
    TextureLoader::registerWith(*content, nullptr, [] { return -1; });
    // Drops the factory with the two classes registered above; the next call gets a new one and
    // registers them again.
    GUI::ControlFactory::destroyInstance();
    dm->setRenderer(nullptr);
    dm->setRendererType(DeviceManager::kRendererUndefined);
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
