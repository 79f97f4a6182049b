/*
 * Draws loaded play scenes with the real renderer into an offscreen window and judges the pixels:
 * the crowns of the trees at each location, and the screen effect that darkens the frame around a
 * clear spot. The tests share one GlEnvironment, made on first use, and GlScene hands its
 * renderer, sound and window size to the scene. openScene() loads a level, draw() renders frames
 * through the host's onDraw hook, and pixel() then reads the back buffer, so a colour needed for
 * comparison has to be read before the next draw().
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "graphics/MP_Manager.h"
#include "graphics/RenderTestHost.h"
#include "support/BackBufferPicture.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "level/SceneGamePlay.h"
#include "model/ProfileManager.h"
#include "platform/Cursor.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/OffscreenWindow.h"
#include "platform/gfx/Surface.h"
#include "resource/ContentManager.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"
#include "resource/ModelLoader.h"
#include "script/ScriptLoader.h"
#include "sound/SoundLoader.h"
#include "sound/al/OpenALSoundManager.h"

namespace vek::test {
namespace {

// The fixed pixel positions in the tests are written for this size; row 420, for example, is row
// 180 mirrored in a height of 600.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
using tesk::test::Rgb;

// The real renderer over llvmpipe with the game's content bound to it, made once per program
// and kept (the content manager keeps pointers into it).
struct GlEnvironment {
    std::unique_ptr<tesk::gfx::OffscreenWindow> window;
    std::unique_ptr<tesk::test::RenderTestHost> host;
    std::unique_ptr<tesk::DirectX9SceneManager> renderer;
    std::unique_ptr<tesk::OpenALSoundManager> sound;

    // The order matters: the host needs the window's handle and the renderer needs the host. The
    // loaders are registered once the renderer is set up, and the default library comes last
    // because it is loaded through them.
    GlEnvironment() {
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
    }
    static GlEnvironment& get() {
        // Never deleted, so no destructor takes the renderer down at program exit while the
        // content manager still points into it.
        static GlEnvironment* environment = new GlEnvironment();
        return *environment;
    }
};

// A play scene tied to the shared environment. The fixed frame time and music roll keep a run
// independent of the machine's speed and of chance.
class GlScene : public SceneGamePlay {
public:
    explicit GlScene(int32_t location) : SceneGamePlay(nullptr, location) {}

protected:
    tesk::Renderer* renderer() const override { return GlEnvironment::get().renderer.get(); }
    int32_t windowWidth() const override { return kWidth; }
    int32_t windowHeight() const override { return kHeight; }
    float frameTime() const override { return 1.0f / 30.0f; }
    tesk::SoundManager* soundManager() const override { return GlEnvironment::get().sound.get(); }
    std::unique_ptr<platform::Cursor> loadCursor(const std::string&) override { return nullptr; }
    int musicRoll() override { return 80; }
};

Rgb pixel(int x, int y) { return tesk::test::backBufferPixel(*GlEnvironment::get().renderer, x, y); }

// The last frame as a binary PPM in the build folder, for review.
void savePicture(const std::string& file) {
    tesk::test::saveBackBufferPpm(*GlEnvironment::get().renderer, kWidth, kHeight, file);
}

enum Season { kSummer, kAutumn, kWinter };

// The season a leaf pixel's colour belongs to, -1 for none of them.
int seasonOf(const Rgb& c) {
    // The order decides where the ranges overlap: (250, 210, 175) has all channels above 170 but
    // is autumn, because red leads green and green leads blue by more than 30. Likewise (175, 250,
    // 175) is winter and never reaches the summer test.
    if (c[0] > c[1] + 30 && c[1] > c[2] + 30) {
        return kAutumn;
    }
    if (c[0] > 170 && c[1] > 170 && c[2] > 170) {
        return kWinter;
    }
    if (c[1] > c[0] + 20 && c[1] > c[2] + 20) {
        return kSummer;
    }
    return -1;
}

struct Place {
    const char* level;
    int32_t location;
    int season;
    const char* picture;
};

std::unique_ptr<GlScene> openScene(const char* level, int32_t location) {
    ProfileManager* profile = ProfileManager::getInstance();
    // Progress left by an earlier test is cleared first, and the level is chosen before the scene
    // is made. The play status is set last, on the loaded scene.
    profile->resetProgress();
    profile->setCurrentLevel(level);
    auto scene = std::make_unique<GlScene>(location);
    scene->load();
    scene->setStatus(GAME_STATUS_PLAY);
    return scene;
}

void draw(GlScene& scene, int frames) {
    GlEnvironment& env = GlEnvironment::get();
    // renderFrame() calls back into the scene through this hook. It is emptied at the end because
    // the lambda refers to the caller's scene.
    env.host->onDraw = [&] { scene.frame(); };
    for (int i = 0; i < frames; ++i) {
        ASSERT_EQ(env.renderer->renderFrame(), 0);
    }
    env.host->onDraw = nullptr;
}

class WorldVisualsGlTest : public ::testing::TestWithParam<Place> {};

// Sky above, ground below and the crowns of the env trees in their season's colours.
TEST_P(WorldVisualsGlTest, TreesWearTheLocationsSeason) {
    GlEnvironment& env = GlEnvironment::get();
    ASSERT_NE(env.window->getNativeWindow(), nullptr) << env.window->error();
    std::unique_ptr<GlScene> scene = openScene(GetParam().level, GetParam().location);
    draw(*scene, 3);
    savePicture(GetParam().picture);
    // Catches a blank picture, in which the top and the bottom would have the same colour.
    EXPECT_NE(pixel(kWidth / 2, 4), pixel(kWidth / 2, kHeight - 8));

    int matching = 0;
    int others = 0;
    // The scene's camera is set on the renderer again, so that project() maps the trees to the
    // pixels where the last frame drew them.
    env.renderer->setupCamera(scene->getCamera());
    const tesk::Matrix4f identity;
    for (tesk::MOTag* tag : scene->getLocationModel()->getTagsByPrefix("tag_env_tree_")) {
        tesk::Vector3f crown = tag->position;
        // Tags mark the tree's position; 120 further up the sample falls into the crown.
        crown.z += 120.0f;
        tesk::Vector3f screen;
        env.renderer->project(crown, screen, &identity, nullptr, nullptr);
        // Trees outside the picture or within two pixels of its edge have no pixel to judge and
        // count for neither side.
        if (screen.x < 2 || screen.y < 2 || screen.x > kWidth - 2 || screen.y > kHeight - 2) {
            continue;
        }
        const int season = seasonOf(pixel(static_cast<int>(screen.x), static_cast<int>(screen.y)));
        matching += season == GetParam().season ? 1 : 0;
        // A pixel of no season (-1) is left out of both counts, since something else may cover the
        // crown. One tree in a wrong colour is tolerated for the same reason.
        others += season >= 0 && season != GetParam().season ? 1 : 0;
    }
    EXPECT_GE(matching, 4) << "trees in season";
    EXPECT_LE(others, 1) << "trees out of season";
    scene.reset();
}

// The pointer effect darkens the frame but for a clear square at the point, and is gone once
// stopped.
TEST(PointerEffectGlTest, LeavesAClearSquareAndGoesWhenStopped) {
    ASSERT_NE(GlEnvironment::get().window->getNativeWindow(), nullptr)
        << GlEnvironment::get().window->error();
    std::unique_ptr<GlScene> scene = openScene("1_warm_welcome", kLocationGrandFarm);
    draw(*scene, 2);
    // Off the centre, so that a square drawn upside down shows.
    const Rgb plainAt = pixel(250, 180);
    const Rgb plainOff = pixel(100, 500);
    // The point mirrored from top to bottom: 600 - 180 = 420. An upside down square would leave
    // this pixel clear.
    const Rgb plainMirror = pixel(250, 420);
    // The last value is the square's full side, so it spans 190..310 by 120..240, and both dark
    // samples lie outside it.
    scene->setScreenEffect(1, 0.8f, 250.0f, 180.0f, 120.0f);
    draw(*scene, 1);
    savePicture("visuals_pointer_effect.ppm");
    const Rgb darkOff = pixel(100, 500);
    // A strength of 0.8 leaves about a fifth of the light: a sum of 300 drops to about 60, well
    // under the limit of 100.
    EXPECT_LT(darkOff[0] + darkOff[1] + darkOff[2], (plainOff[0] + plainOff[1] + plainOff[2]) / 3);
    // This pixel is 15 left of and above the centre but is compared with the centre's earlier
    // colour, hence the loose limit of one half.
    const Rgb clearNear = pixel(235, 165);
    EXPECT_GT(clearNear[0] + clearNear[1] + clearNear[2], (plainAt[0] + plainAt[1] + plainAt[2]) / 2);
    const Rgb darkMirror = pixel(250, 420);
    EXPECT_LT(darkMirror[0] + darkMirror[1] + darkMirror[2],
              (plainMirror[0] + plainMirror[1] + plainMirror[2]) / 3);
    scene->setScreenEffect(0, 0.0f, 0.0f, 0.0f, 0.0f);
    draw(*scene, 1);
    // Exact equality: once stopped, the effect must leave no trace of darkening.
    EXPECT_EQ(pixel(100, 500), plainOff);
    scene.reset();
}

// The spotlight's square is as dark as the frame around it outside its lit circle: no lighter
// square shows around the circle, whose middle stays clear.
TEST(PointerEffectGlTest, TheSquareAroundTheLitCircleIsAsDarkAsTheFrame) {
    ASSERT_NE(GlEnvironment::get().window->getNativeWindow(), nullptr)
        << GlEnvironment::get().window->error();
    std::unique_ptr<GlScene> scene = openScene("1_warm_welcome", kLocationGrandFarm);
    draw(*scene, 2);
    // How much of a small patch's light the effect keeps, against the frame before it.
    struct Patch {
        int x, y;
    };
    // Adds up the three channels over 3 by 3 pixels, so that a single odd pixel hardly moves the
    // ratio.
    const auto light = [](const Patch& p) {
        int sum = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const Rgb c = pixel(p.x + dx, p.y + dy);
                sum += c[0] + c[1] + c[2];
            }
        }
        return static_cast<float>(sum);
    };
    // The square spans 272..528 by 172..428: patches just inside it (corners and edges, outside
    // the lit circle) and just outside, and its middle.
    const Patch inside[] = {{276, 176}, {524, 176}, {276, 424}, {524, 424}, {276, 300}, {400, 424}};
    const Patch outside[] = {{266, 166}, {534, 166}, {266, 434}, {534, 434}, {266, 300}, {400, 434}};
    const Patch middle{400, 300};
    // Filled in the order inside, outside, middle. The checks below walk it with one running index
    // and must keep that order.
    std::vector<float> before;
    for (const Patch& p : inside) {
        before.push_back(light(p));
    }
    for (const Patch& p : outside) {
        before.push_back(light(p));
    }
    before.push_back(light(middle));
    // Half strength should leave half the light, so the dark patches may keep between 0.38 and
    // 0.62 of theirs.
    scene->setScreenEffect(1, 0.5f, 400.0f, 300.0f, 256.0f);
    draw(*scene, 1);
    savePicture("visuals_spotlight.ppm");
    size_t i = 0;
    for (const Patch& p : inside) {
        EXPECT_NEAR(light(p) / before[i++], 0.5f, 0.12f) << "inside the square at " << p.x << "," << p.y;
    }
    for (const Patch& p : outside) {
        EXPECT_NEAR(light(p) / before[i++], 0.5f, 0.12f) << "outside the square at " << p.x << "," << p.y;
    }
    // After six inside and six outside patches the index is 12, the middle's entry.
    EXPECT_GT(light(middle) / before[i], 0.85f) << "the lit circle's middle";
    scene->setScreenEffect(0, 0.0f, 0.0f, 0.0f, 0.0f);
    scene.reset();
}

// Each row names the level to load, its location, the season its crowns must show and a picture
// name of its own, so that no run overwrites another's picture.
INSTANTIATE_TEST_SUITE_P(
    Locations, WorldVisualsGlTest,
    ::testing::Values(Place{"1_warm_welcome", kLocationGrandFarm, kAutumn, "visuals_grand_farm.ppm"},
                      Place{"2_fresh_eggs", kLocationPlayerFarm, kSummer, "visuals_player_farm.ppm"},
                      Place{"3_milk_for_the_village", kLocationVillage, kAutumn, "visuals_village.ppm"},
                      Place{"4_market_day", kLocationTown, kWinter, "visuals_town.ppm"}));

}  // namespace
}  // namespace vek::test
