// A shipped level played from its goals to its medal on the real play scene with the real
// in-level menu, headless over the recording device, with the tutorial off. Every action is
// synthetic pointer input given to the scene as the screen manager gives it: the HUD takes what
// falls on its controls, the rest reaches the field through the pick. The engine clock is in
// the test's hand and every frame is 33 ms.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/DeviceManager.h"
#include "core/Random.h"
#include "core/Timer.h"
#include "graphics/MP_Manager.h"
#include "graphics/RenderTestHost.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "gui/Control.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "gui/font/FontLoader.h"
#include "gui/layout/ControlFactory.h"
#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinLoader.h"
#include "hud/Combometer.h"
#include "hud/GameMenu.h"
#include "hud/GoalsPanel.h"
#include "hud/Popup.h"
#include "hud/ShopUI.h"
#include "level/SceneGamePlay.h"
#include "model/Building.h"
#include "model/Creature.h"
#include "model/Item.h"
#include "model/LevelInfo.h"
#include "model/ProfileManager.h"
#include "platform/Cursor.h"
#include "platform/gfx/RecordingInterface.h"
#include "resource/ContentManager.h"
#include "resource/LocaleManager.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"
#include "resource/ModelLoader.h"
#include "script/ScriptLoader.h"
#include "sound/SoundLoader.h"
#include "sound/al/OpenALSoundManager.h"
#include "support/CapturedLog.h"

namespace vek::test {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr uint32_t kFrameMs = 33;

// The recording renderer owned by the device manager, as the game's entities and HUD find it,
// with the game's loaders, texts, skin and control classes: made once and kept.
struct LevelEnvironment {
    tesk::test::RenderTestHost host{kWidth, kHeight};
    tesk::DirectX9SceneManager* renderer = nullptr;
    std::unique_ptr<tesk::OpenALSoundManager> sound;

    LevelEnvironment() {
        auto owned = std::make_unique<tesk::DirectX9SceneManager>(&host, new tesk::gfx::RecordingInterface());
        owned->loadDirect3D();
        owned->onApplicationInit();
        renderer = owned.get();
        tesk::DeviceManager* device = tesk::DeviceManager::getInstance();
        device->setWindowSize(kWidth, kHeight);
        device->setRenderer(std::move(owned));
        device->setRendererType(tesk::DeviceManager::kRendererDirect3D9);
        sound = std::make_unique<tesk::OpenALSoundManager>();
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        tesk::ScriptLoader::registerWith(*content);
        tesk::TextureLoader::registerWith(*content, renderer, [] { return -1; });
        tesk::ModelLoader::registerAll(*content, renderer);
        tesk::SoundLoader::registerWith(*content, *sound);
        tesk::MP_Manager::getInstance()->loadDefaultLibrary(*content);
        tesk::GUI::FontLoader::registerWith(*content);
        tesk::GUI::SkinLoader::registerWith(*content);
        content->LoadSkin("store/gui/vek.moss");
        tesk::LocaleManager::getInstance()->loadTable();
        tesk::GUI::ControlFactory* factory = tesk::GUI::ControlFactory::getInstance();
        factory->registerClass(Popup::kClassName, createPopup);
        factory->registerClass(GoalsPanel::kClassName, createGoalsPanel);
        factory->registerClass(Combometer::kClassName, createCombometer);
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
    int32_t windowWidth() const override { return kWidth; }
    int32_t windowHeight() const override { return kHeight; }
    float frameTime() const override { return static_cast<float>(kFrameMs) / 1000.0f; }
    tesk::SoundManager* soundManager() const override { return LevelEnvironment::get().sound.get(); }
    std::unique_ptr<platform::Cursor> loadCursor(const std::string&) override { return nullptr; }
    int musicRoll() override { return 80; }
};

// The log's errors and warnings, without the engine's start-up diagnostics and the animals'
// start and end lines (warnings by design).
std::string faults(const std::string& log) {
    std::string found;
    for (const char* kind : {"error", "warning"}) {
        const std::string marker = std::string("<li class=\"") + kind + "\">";
        for (size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) {
            const std::string entry = log.substr(at, log.find("</li>", at) - at);
            if (entry.find("Creature::init() AI initialization") == std::string::npos &&
                entry.find("Creature::~Creature()") == std::string::npos) {
                found += entry + "\n";
            }
        }
    }
    return found;
}

class PlayLevelTest : public ::testing::Test {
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
        profile->setTutorialOff(1);
    }
    void TearDown() override {
        scene.reset();
        profile->setTutorialOff(0);
        tesk::Timer::getInstance()->reset();
    }

    void frame() {
        now += kFrameMs;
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
        const tesk::Rect r = control->GetAbsoluteRect();
        clickAt((r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f);
        return true;
    }
    // A click on the field at a world point.
    void clickWorld(const tesk::Vector3f& point) {
        const tesk::Vector3f screen = scene->toScreen(point);
        clickAt(screen.x, screen.y);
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
    // from the well when it is dry.
    void keepGrass() {
        if (scene->getGrassCount() > 0) {
            return;
        }
        if (profile->getItemCount(402) == 0) {
            Building* well = building(11);
            ASSERT_NE(well, nullptr);
            clickWorld(well->getPosition());
            return;
        }
        clickWorld(tesk::Vector3f(-150.0f, -250.0f, 0.0f));
    }
    // Plays on (grass, collecting what lies on the field) until the condition holds.
    bool playUntil(const std::function<bool()>& done, int steps, int32_t collect) {
        for (int i = 0; i < steps && !done(); ++i) {
            keepGrass();
            if (Item* product = lyingProduct(collect); product != nullptr) {
                clickWorld(product->getPosition());
            }
            frame();
        }
        return done();
    }

    LevelEnvironment* env = nullptr;
    ProfileManager* profile = nullptr;
    std::unique_ptr<LevelScene> scene;
    uint32_t now = 5000;
};

TEST_F(PlayLevelTest, FreshEggsFromTheGoalsToAMedal) {
    tesk::test::CapturedLog log;
    profile->setCurrentLevel("2_fresh_eggs");
    scene = std::make_unique<LevelScene>(kLocationPlayerFarm);
    scene->load();
    ASSERT_EQ(scene->getStatus(), GAME_STATUS_TO_OPEN);
    frame();
    frame();
    ASSERT_EQ(scene->getStatus(), GAME_STATUS_GOALS_SCREEN);

    // The goals: OK, and play begins.
    ASSERT_TRUE(clickControl("gameplay", "goals-button-ok"));
    ASSERT_TRUE(frameUntil([&] { return scene->getStatus() == GAME_STATUS_PLAY; }, 10));

    // A hen from the HUD's buy button.
    const int hens = profile->getItemCount(Creature::kChicken);
    const int money = profile->getMoney();
    ASSERT_TRUE(clickControl("gameplay", "buy-chicken"));
    EXPECT_EQ(profile->getItemCount(Creature::kChicken), hens + 1);
    EXPECT_EQ(profile->getMoney(), money - profile->getPrice(Creature::kChicken));

    // The feed mixer from the board over its site: a click shows the confirmation, a click on
    // its accept button builds.
    ASSERT_TRUE(clickControl("gameplay", "building_set_4_111_confirm"));
    ASSERT_TRUE(clickControl("gameplay", "building_set_4_111_accept"));
    Building* mixer = building(4);
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->getLevelCode(), 111);
    EXPECT_EQ(profile->getMoney(), money - profile->getPrice(Creature::kChicken) - profile->getPrice(111));

    // Grass on the field, from the well's water.
    const int water = profile->getItemCount(402);
    ASSERT_GT(water, 0);
    clickWorld(tesk::Vector3f(-150.0f, -250.0f, 0.0f));
    EXPECT_EQ(scene->getGrassCount(), 4);
    EXPECT_EQ(profile->getItemCount(402), water - 1);

    // The hens eat and lay; eggs are collected by clicks on them.
    ASSERT_TRUE(playUntil([&] { return profile->getItemCount(301) >= 2; }, 5000, 301)) << faults(log.entries());

    // Two eggs go to town: a click on the truck opens the shop, the eggs' row fills the load
    // and the send button starts the trip.
    tesk::Matrix4f truck;
    ASSERT_NE(scene->getLocationModel()->getTag("tag_car"), nullptr);
    scene->getLocationModel()->getTag("tag_car")->getMatrix(truck);
    clickWorld(truck.getTranslation());
    ASSERT_EQ(scene->getStatus(), GAME_STATUS_SHOP_SELL);
    frame();
    tesk::GUI::Control* row = menu().find("shop", "item_301");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->GetContainer(), nullptr);
    tesk::GUI::Control* eggs = row->GetContainer()->findControl("item");
    ASSERT_NE(eggs, nullptr);
    const tesk::Rect r = eggs->GetAbsoluteRect();
    clickAt((r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f);
    EXPECT_EQ(profile->getTransportLoadCount(1, 301), 2);
    const int beforeSale = profile->getMoney();
    ASSERT_TRUE(clickControl("shop", "button_shop_buy"));
    ASSERT_TRUE(frameUntil([&] { return scene->getStatus() == GAME_STATUS_PLAY; }, 10));
    EXPECT_TRUE(scene->isTripRunning());
    EXPECT_EQ(scene->getTripState(1), 0);

    // Feed from the mixer, one egg each, while the hens lay on and the truck is away.
    auto mixing = [&] {
        if (!mixer->isWorking() && profile->getItemCount(301) > 0 && profile->getItemTotal(302) < 3) {
            clickWorld(mixer->getPosition());
        }
        if (Item* feed = lyingProduct(302); feed != nullptr) {
            clickWorld(feed->getPosition());
        }
        return false;
    };
    ASSERT_TRUE(playUntil(
        [&] {
            mixing();
            return scene->getStatus() != GAME_STATUS_PLAY;
        },
        20000, 301))
        << faults(log.entries());
    EXPECT_GE(profile->getItemTotal(301), 8);
    EXPECT_GE(profile->getItemTotal(302), 3);
    EXPECT_FALSE(scene->isTripRunning());
    EXPECT_GE(profile->getMoney() - beforeSale, 2 * profile->getPrice(301));

    // Every goal reached within the gold time: the level ends with gold, recorded in the profile.
    ASSERT_TRUE(frameUntil([&] { return scene->getStatus() == GAME_STATUS_RESULTS_SCREEN; }, 5));
    EXPECT_TRUE(scene->isLevelFinished());
    EXPECT_EQ(profile->getLastMedal(), 2);
    const LevelInfo* level = profile->getCurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->isCompleted());
    EXPECT_TRUE(level->hasGold());

    // The results pop-up's OK, then the trophies of the level (when any) are closed: out.
    ASSERT_TRUE(clickControl("gameplay", "results-button-ok"));
    ASSERT_TRUE(frameUntil(
        [&] {
            tesk::GUI::Control* close = menu().find("gameplay", "achievements-popup-close");
            if (scene->getStatus() == GAME_STATUS_ACHIEVES_SCREEN && close != nullptr && close->isVisible()) {
                clickControl("gameplay", "achievements-popup-close");
            }
            return scene->getStatus() == GAME_STATUS_EXIT;
        },
        30));
    EXPECT_EQ(faults(log.entries()), "");
}

}  // namespace
}  // namespace vek::test
