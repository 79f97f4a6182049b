#pragma once
// A shipped level played on the real play scene with the real in-level menu, headless over the
// recording device: the environment the game's entities and HUD find (made once per test
// program and kept), the scene with the test's window size, frame time and music roll, and a
// fixture whose every action is synthetic pointer input given to the scene as the screen
// manager gives it: the HUD takes what falls on its controls, the rest reaches the field
// through the pick. The engine clock is in the test's hand and every frame is 33 ms.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/DeviceManager.h"
#include "core/Random.h"
#include "core/Timer.h"
#include "graphics/RenderTestHost.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "gui/Control.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "gui/skin/SkinContainer.h"
#include "hud/GameMenu.h"
#include "level/SceneGamePlay.h"
#include "model/Building.h"
#include "model/Item.h"
#include "model/ProfileManager.h"
#include "platform/Cursor.h"
#include "platform/gfx/RecordingDevice.h"
#include "platform/gfx/RecordingInterface.h"
#include "resource/ContentManager.h"
#include "resource/LocaleManager.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"
#include "sound/al/OpenALSoundManager.h"
#include "support/GameEnvironment.h"

namespace vek::test {

constexpr int kLevelWidth = 1280;
constexpr int kLevelHeight = 800;
constexpr uint32_t kLevelFrameMs = 33;

// The recording renderer owned by the device manager, as the game's entities and HUD find it,
// with the game's loaders, texts, skin and control classes: made once and kept.
struct LevelEnvironment {
    tesk::test::RenderTestHost host{kLevelWidth, kLevelHeight};
    tesk::DirectX9SceneManager* renderer = nullptr;
    std::unique_ptr<tesk::OpenALSoundManager> sound;

    LevelEnvironment() {
        sound = std::make_unique<tesk::OpenALSoundManager>();
        renderer = installGame(
            std::make_unique<tesk::DirectX9SceneManager>(&host, new tesk::gfx::RecordingInterface()), kLevelWidth,
            kLevelHeight, *sound);
        // No test here reads the draws: kept, a level played for minutes would hold every draw of
        // every frame, and its growing copies would take most of the run.
        static_cast<tesk::gfx::RecordingDevice*>(renderer->getDevice())->setKeepRecords(false);
    }
    static LevelEnvironment& get() {
        static LevelEnvironment* environment = new LevelEnvironment();
        return *environment;
    }
};

// The game's play scene and HUD; only the clock's frame, the sound manager, the cursors and
// the music roll are the test's.
class LevelScene : public SceneGamePlay {
public:
    explicit LevelScene(int32_t location) : SceneGamePlay(nullptr, location) {}

    // The pick follows the frame's drawing: the camera's matrices are the frame's, kept to put
    // the test's pointer over a world point.
    void pick() override {
        SceneGamePlay::pick();
        tesk::Renderer* r = renderer();
        r->getMatrix(tesk::Renderer::kView, view);
        r->getMatrix(tesk::Renderer::kProjection, projection);
    }
    tesk::Vector3f toScreen(const tesk::Vector3f& point) {
        const tesk::Matrix4f world;
        tesk::Vector3f screen;
        renderer()->project(point, screen, &world, &view, &projection);
        return screen;
    }

    tesk::Matrix4f view;
    tesk::Matrix4f projection;

protected:
    int32_t windowWidth() const override { return kLevelWidth; }
    int32_t windowHeight() const override { return kLevelHeight; }
    float frameTime() const override { return static_cast<float>(kLevelFrameMs) / 1000.0f; }
    tesk::SoundManager* soundManager() const override { return LevelEnvironment::get().sound.get(); }
    std::unique_ptr<platform::Cursor> loadCursor(const std::string&) override { return nullptr; }
    int musicRoll() override { return 80; }
};

class LevelPlayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        env = &LevelEnvironment::get();
        tesk::Timer* timer = tesk::Timer::getInstance();
        timer->setTickSource([this] { return now; });
        for (int clock : {tesk::Timer::kWorldClock, tesk::Timer::kRealClock, tesk::Timer::kLevelClock}) {
            timer->start(clock);
        }
        timer->update();
        tesk::Random::getInstance()->seed(2024);
        profile = ProfileManager::getInstance();
        profile->resetProgress();
    }
    void TearDown() override {
        scene.reset();
        profile->setTutorialOff(0);
        tesk::Timer::getInstance()->reset();
    }

    // The level loaded at its location, run on to its goals pop-up.
    void open(const char* level, int32_t location) {
        profile->setCurrentLevel(level);
        scene = std::make_unique<LevelScene>(location);
        scene->load();
        ASSERT_EQ(scene->getStatus(), GAME_STATUS_TO_OPEN);
        frame();
        frame();
        ASSERT_EQ(scene->getStatus(), GAME_STATUS_GOALS_SCREEN);
    }
    virtual void frame() {
        now += kLevelFrameMs;
        tesk::Timer::getInstance()->update();
        scene->frame();
    }
    // Frames until the condition holds; false when it never does within the frames.
    bool frameUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) {
                return true;
            }
            frame();
        }
        return done();
    }
    // A left click at a window point as the player gives it: the move, a drawn frame (whose pick
    // finds what lies under the pointer), the press and the release.
    void clickAt(float x, float y) {
        const auto px = static_cast<int32_t>(x), py = static_cast<int32_t>(y);
        scene->onPointerMove(px, py);
        frame();
        scene->onPointerDown(px, py, 1);
        scene->onPointerUp(px, py, 1);
        frame();
    }
    // A click on a visible HUD control of a window of the HUD's menus.
    bool clickControl(const char* window, const char* name) {
        tesk::GUI::Control* control = menu().find(window, name);
        if (control == nullptr || !control->isVisible()) {
            ADD_FAILURE() << name << " is not on screen";
            return false;
        }
        clickRect(control->GetAbsoluteRect());
        return true;
    }
    void clickRect(const tesk::Rect& r) { clickAt((r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f); }
    // A click on the field at a world point.
    void clickWorld(const tesk::Vector3f& point) {
        const tesk::Vector3f screen = scene->toScreen(point);
        clickAt(screen.x, screen.y);
    }
    // A click on an entity where the pointer finds it: its middle, or, where a panel covers
    // that, a point of it around the middle that the pick reaches. False when none does.
    bool clickEntity(const Entity& entity) {
        const tesk::Vector3f middle = scene->toScreen(entity.getPosition());
        for (const float dx : {0.0f, -15.0f, 15.0f, -30.0f, 30.0f, -45.0f, 45.0f, -60.0f}) {
            for (const float dy : {0.0f, -15.0f, 15.0f, -30.0f}) {
                const auto x = static_cast<int32_t>(middle.x + dx), y = static_cast<int32_t>(middle.y + dy);
                scene->onPointerMove(x, y);
                frame();
                if (scene->getHoveredId() == static_cast<int32_t>(entity.getPickId())) {
                    scene->onPointerDown(x, y, 1);
                    scene->onPointerUp(x, y, 1);
                    frame();
                    return true;
                }
            }
        }
        return false;
    }
    GameMenu& menu() { return *scene->getMenu(); }
    Building* building(int32_t slot) const {
        for (const auto& owned : scene->getBuildings()) {
            if (owned->getFarmSlot() == slot) {
                return owned.get();
            }
        }
        return nullptr;
    }
    // The first product of the type lying on the field to be collected.
    Item* lyingProduct(int32_t type) const {
        for (const auto& item : scene->getItems()) {
            if (item->getType() == type && item->isPickable() && !item->isDead()) {
                return item.get();
            }
        }
        return nullptr;
    }
    // Keeps grass on the field: plants at an empty spot when none is left, and draws water
    // from the well (in the slot) when it is dry.
    void keepGrass(int32_t wellSlot) {
        if (scene->getGrassCount() > 0) {
            return;
        }
        if (profile->getItemCount(402) == 0) {
            Building* well = building(wellSlot);
            ASSERT_NE(well, nullptr);
            clickWorld(well->getPosition());
            return;
        }
        clickWorld(tesk::Vector3f(-150.0f, -250.0f, 0.0f));
    }
    // Plays on (grass, collecting what lies on the field) until the condition holds.
    bool playUntil(const std::function<bool()>& done, int steps, int32_t collect, int32_t wellSlot) {
        for (int i = 0; i < steps && !done(); ++i) {
            keepGrass(wellSlot);
            if (Item* product = lyingProduct(collect); product != nullptr) {
                clickWorld(product->getPosition());
            }
            frame();
        }
        return done();
    }
    // The truck from its place on the farm: its shop opens, the row of the product fills the
    // load with what the storage holds (kept in soldLoad), and the send button starts the trip.
    void sellByTruck(int32_t product) {
        tesk::MOTag* car = scene->getLocationModel()->getTag("tag_car");
        ASSERT_NE(car, nullptr);
        tesk::Matrix4f truck;
        car->getMatrix(truck);
        clickWorld(truck.getTranslation());
        ASSERT_EQ(scene->getStatus(), GAME_STATUS_SHOP_SELL);
        frame();
        tesk::GUI::Control* row = menu().find("shop", ("item_" + std::to_string(product)).c_str());
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->GetContainer(), nullptr);
        tesk::GUI::Control* item = row->GetContainer()->findControl("item");
        ASSERT_NE(item, nullptr);
        clickRect(item->GetAbsoluteRect());
        soldLoad = profile->getTransportLoadCount(ProfileManager::kTruck, product);
        ASSERT_GT(soldLoad, 0);
        ASSERT_TRUE(clickControl("shop", "button_shop_buy"));
        ASSERT_TRUE(frameUntil([&] { return scene->getStatus() == GAME_STATUS_PLAY; }, 10));
        ASSERT_TRUE(scene->isTripRunning());
    }

    // The results pop-up's OK, then the level's trophies (when any) closed: true once the level
    // has ended.
    bool leaveThroughResults() {
        if (!clickControl("gameplay", "results-button-ok")) {
            return false;
        }
        return frameUntil(
            [&] {
                tesk::GUI::Control* close = menu().find("gameplay", "achievements-popup-close");
                if (scene->getStatus() == GAME_STATUS_ACHIEVES_SCREEN && close != nullptr && close->isVisible()) {
                    clickControl("gameplay", "achievements-popup-close");
                }
                return scene->getStatus() == GAME_STATUS_EXIT;
            },
            30);
    }

    LevelEnvironment* env = nullptr;
    ProfileManager* profile = nullptr;
    std::unique_ptr<LevelScene> scene;
    int soldLoad = 0;
    uint32_t now = 5000;
};

}  // namespace vek::test
