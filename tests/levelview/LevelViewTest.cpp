/*
 * Draws scenes headless through the real renderer and judges them by reading single pixels back
 * from the frame. The tests share one GlEnvironment, built on first use, which binds the
 * process-wide content manager to its renderer and sound manager. A test puts its drawing into the
 * host's onDraw, calls renderFrame, saves the picture and then projects known world points to the
 * screen to see whether something stands there. Because the drawing callbacks refer to the test's
 * own locals, onDraw is emptied again at the end of a test.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Camera.h"
#include "core/DeviceManager.h"
#include "graphics/MP_Manager.h"
#include "gui/font/FontLoader.h"
#include "gui/layout/ControlFactory.h"
#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinLoader.h"
#include "hud/Combometer.h"
#include "hud/GoalsPanel.h"
#include "hud/Popup.h"
#include "graphics/RenderTestHost.h"
#include "support/BackBufferPicture.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "level/SceneGamePlay.h"
#include "model/Building.h"
#include "model/ProfileManager.h"
#include "platform/Cursor.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/OffscreenWindow.h"
#include "platform/gfx/Surface.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"
#include "resource/ModelLoader.h"
#include "script/ScriptLoader.h"
#include "sound/SoundLoader.h"
#include "sound/al/OpenALSoundManager.h"
#include "support/CapturedLog.h"

namespace vek::test {
namespace {

// The window, the host, the GUI and the scene all take this one size, so a projected screen
// position can be used directly as a pixel position.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
using tesk::test::Rgb;

// The real renderer over llvmpipe with the game's content manager bound to it: made once
// per program and kept (the content manager keeps pointers into it).
struct GlEnvironment {
    std::unique_ptr<tesk::gfx::OffscreenWindow> window;
    std::unique_ptr<tesk::test::RenderTestHost> host;
    std::unique_ptr<tesk::DirectX9SceneManager> renderer;
    std::unique_ptr<tesk::OpenALSoundManager> sound;

    GlEnvironment() {
        // The order is fixed by what each step takes: the host needs the window's native handle,
        // the renderer needs the host, and the loaders need the renderer and the sound manager.
        // The default library and the skin come after the loaders, since both are read through the
        // content manager.
        window = std::make_unique<tesk::gfx::OffscreenWindow>(kWidth, kHeight);
        host = std::make_unique<tesk::test::RenderTestHost>(kWidth, kHeight, window->getNativeWindow());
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
        // The HUD: sized by the device's window, skinned before any scene opens its content group.
        tesk::DeviceManager::getInstance()->setWindowSize(kWidth, kHeight);
        tesk::GUI::FontLoader::registerWith(*content);
        tesk::GUI::SkinLoader::registerWith(*content);
        content->LoadSkin("store/gui/vek.moss");
        tesk::GUI::ControlFactory* factory = tesk::GUI::ControlFactory::getInstance();
        // Ties each HUD class name to the function that makes it, so that the factory can build
        // these controls by name.
        factory->registerClass(Popup::kClassName, createPopup);
        factory->registerClass(GoalsPanel::kClassName, createGoalsPanel);
        factory->registerClass(Combometer::kClassName, createCombometer);
    }
    static GlEnvironment& get() {
        // The object is held by a plain pointer and not deleted, so its destructor does not run at
        // program exit, when other singletons may already be gone.
        static GlEnvironment* environment = new GlEnvironment();
        return *environment;
    }
};

// Points the scene's hooks at the shared environment and replaces whatever would differ from run
// to run with fixed values.
class ViewScene : public SceneGamePlay {
public:
    explicit ViewScene(int32_t location) : SceneGamePlay(nullptr, location) {}

protected:
    tesk::Renderer* renderer() const override { return GlEnvironment::get().renderer.get(); }
    int32_t windowWidth() const override { return kWidth; }
    int32_t windowHeight() const override { return kHeight; }
    // A fixed step keeps the drawn moment independent of the machine's speed: three frames make a
    // tenth of a second.
    float frameTime() const override { return 1.0f / 30.0f; }
    tesk::SoundManager* soundManager() const override { return GlEnvironment::get().sound.get(); }
    std::unique_ptr<platform::Cursor> loadCursor(const std::string&) override { return nullptr; }
    // A constant in place of a roll, so each run gets the same result.
    int musicRoll() override { return 80; }
};

// Reads the frame drawn last. y counts down from the top edge, and both coordinates must lie
// inside kWidth x kHeight.
Rgb pixel(int x, int y) { return tesk::test::backBufferPixel(*GlEnvironment::get().renderer, x, y); }

// The last frame as a binary PPM in the build folder, for review.
void savePicture(const std::string& file) {
    tesk::test::saveBackBufferPpm(*GlEnvironment::get().renderer, kWidth, kHeight, file);
}

// One run of the farm test: the level made current in the profile, the location handed to the
// scene, and the picture's file name. The names must differ, or one run would overwrite another's
// picture.
struct Place {
    const char* level;
    int32_t location;
    const char* picture;
};

class LevelViewTest : public ::testing::TestWithParam<Place> {};

// The first level's farm drawn headless: sky above, ground below, the well and the storage
// standing at their tags.
TEST_P(LevelViewTest, TheFarmIsDrawn) {
    GlEnvironment& env = GlEnvironment::get();
    ASSERT_NE(env.window->getNativeWindow(), nullptr) << env.window->error();
    ProfileManager* profile = ProfileManager::getInstance();
    // The profile is a singleton that the runs share, so progress is wiped before the level is
    // chosen; otherwise an earlier run could change what this scene shows.
    profile->resetProgress();
    profile->setCurrentLevel(GetParam().level);
    // Made before the scene, so that the check for errors at the end covers loading as well as
    // drawing.
    tesk::test::CapturedLog log;
    ViewScene scene(GetParam().location);
    scene.load();
    scene.setStatus(GAME_STATUS_PLAY);
    env.host->onDraw = [&] { scene.frame(); };
    for (int i = 0; i < 3; ++i) {
        // A failed frame ends the test at once, as the pixels read below would mean nothing. The
        // checks see the third frame only.
        ASSERT_EQ(env.renderer->renderFrame(), 0);
    }
    savePicture(GetParam().picture);

    // The sky box closes the view at the top; the field fills the bottom.
    const Rgb sky = pixel(kWidth / 2, 4);
    // Sampled at (400, 592). This one colour is also what the buildings are compared with further
    // down.
    const Rgb ground = pixel(kWidth / 2, kHeight - 8);
    EXPECT_NE(ground, sky);
    EXPECT_NE(sky, (Rgb{0x00, 0xa2, 0xe8})) << "the clear colour would mean no sky box";
    for (const auto& building : scene.getBuildings()) {
        // Only farm slots 11 and 10 have a tag to look at here; every other building is passed
        // over.
        const char* tag = building->getFarmSlot() == 11 ? "tag_well" : building->getFarmSlot() == 10 ? "tag_storage" : nullptr;
        if (tag == nullptr) {
            continue;
        }
        tesk::Vector3f at = scene.getLocationModel()->getTag(tag)->position;
        // Lifts the sample point from the tag at the building's foot to its body, so the pixel is
        // not the ground in front of it. The position is a copy, so the model's tag stays as it
        // was.
        at.z += 20.0f;
        tesk::Vector3f screen;
        const tesk::Matrix4f identity;
        // The scene's camera is set up before projecting, so that the point goes through the same
        // view as the frame. The identity matrix leaves the tag's position as it is, in world
        // units.
        env.renderer->setupCamera(scene.getCamera());
        env.renderer->project(at, screen, &identity, nullptr, nullptr);
        // These four limits are fatal because the pixel is read next, and it must lie inside the
        // picture.
        ASSERT_GT(screen.x, 0.0f) << tag;
        ASSERT_LT(screen.x, static_cast<float>(kWidth)) << tag;
        ASSERT_GT(screen.y, 0.0f) << tag;
        ASSERT_LT(screen.y, static_cast<float>(kHeight)) << tag;
        EXPECT_NE(pixel(static_cast<int>(screen.x), static_cast<int>(screen.y)), ground) << tag << " stands there";
    }
    // The callback refers to the local scene, so it goes before the scene does.
    env.host->onDraw = nullptr;
    EXPECT_EQ(log.entries().find("class=\"error\""), std::string::npos) << log.entries();
}

// The walkers of every level band side by side, for review: each must be seen in its place.
TEST(WalkerSheet, EveryWalkerStandsInItsPlace) {
    GlEnvironment& env = GlEnvironment::get();
    ASSERT_NE(env.window->getNativeWindow(), nullptr) << env.window->error();
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    std::vector<std::unique_ptr<tesk::MOModel>> walkers;
    // One level index may give several walkers. They all go into one list, and their place in it
    // decides where they stand.
    for (int index : {0, 7, 19, 20, 35, 50, 65, 80}) {
        for (const Walker& walker : SceneGamePlay::walkersForLevel(index)) {
            std::unique_ptr<tesk::MOModel> model = content->CreateModel("store/models/npc_" + walker.name + ".mob");
            ASSERT_NE(model, nullptr) << walker.name;
            model->AddAnimation(content->LoadAnimation("store/models/animation/npc_" + walker.name + "_walk.mobsa"));
            model->SetAnimation("walk");
            // Moves the walk on by a fifth of a second, so the walker is drawn in the course of
            // its step and not in the first pose.
            model->update(0.2f);
            // The row starts at x = -160 and goes on by 40: the first walker stands at -160, the
            // fifth at 0, the ninth at 160. The size is read before the push, so it equals the
            // walker's own index, which the check below relies on.
            model->transform.setTranslation(tesk::Vector3f(-160.0f + 40.0f * static_cast<float>(walkers.size()), 0, 0));
            walkers.push_back(std::move(model));
        }
    }
    tesk::Camera camera(kWidth, kHeight);
    camera.setPosition({0, -330, 90});
    camera.setTarget({0, 0, 45});
    camera.setFov(45);
    // The renderer is given the address of a local camera, which is why it is set back to null at
    // the end.
    env.renderer->setCamera(&camera);
    // The check below compares with the same colour, written as 9c, cb, f0, so the two must be
    // changed together.
    env.renderer->setClearColour(0xff9ccbf0u);
    env.host->onDraw = [&] {
        for (const auto& model : walkers) {
            model->draw();
        }
    };
    ASSERT_EQ(env.renderer->renderFrame(), 0);
    savePicture("walkers.ppm");
    const tesk::Matrix4f identity;
    for (size_t i = 0; i < walkers.size(); ++i) {
        tesk::Vector3f screen;
        // Repeats the placing formula and looks 55 units above the ground, at the body. If the
        // pixel still has the clear colour, nobody was drawn at that place.
        env.renderer->project(tesk::Vector3f(-160.0f + 40.0f * static_cast<float>(i), 0, 55), screen, &identity, nullptr,
                              nullptr);
        EXPECT_NE(pixel(static_cast<int>(screen.x), static_cast<int>(screen.y)), (Rgb{0x9c, 0xcb, 0xf0})) << i;
    }
    env.host->onDraw = nullptr;
    env.renderer->setCamera(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Locations, LevelViewTest,
                         ::testing::Values(Place{"1_warm_welcome", kLocationGrandFarm, "level_grand_farm.ppm"},
                                           Place{"2_fresh_eggs", kLocationPlayerFarm, "level_player_farm.ppm"},
                                           Place{"3_milk_for_the_village", kLocationVillage, "level_village.ppm"},
                                           Place{"4_market_day", kLocationTown, "level_town.ppm"}));

}  // namespace
}  // namespace vek::test
