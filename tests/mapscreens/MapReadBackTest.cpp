// The level map drawn for real (Mesa llvmpipe under SDL's offscreen driver): every level button
// shows its medal's colour where its giver's spot projects, and the buttons follow the camera
// when it moves. The frame is written to "map_readback.png" in the build folder (the picture of
// the map in docs/ is this frame).
#include <gtest/gtest.h>

#include <png.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "../graphics/RenderTestHost.h"
#include "MapFixture.h"
#include "core/DeviceManager.h"
#include "core/Timer.h"
#include "graphics/Renderer.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "gui/Button.h"
#include "gui/Container.h"
#include "gui/List.h"
#include "gui/font/FontLoader.h"
#include "gui/skin/SkinLoader.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/OffscreenWindow.h"
#include "platform/gfx/Surface.h"
#include "resource/ContentManager.h"
#include "resource/LocaleManager.h"
#include "resource/MOTag.h"
#include "resource/ModelLoader.h"
#include "screens/MapMenu.h"
#include "screens/SceneMap.h"
#include "sound/SoundLoader.h"
#include "sound/al/OpenALSoundManager.h"
#include "support/CapturedLog.h"

namespace vek::test {
namespace {

// Draws the level map through a real device into an offscreen window and judges it by the pixels
// that come back. A scripted clock drives three frames at a time, the render target is copied into
// one RGBA buffer, and the place of each level button is used to sample that buffer. Sampling
// therefore depends on a draw, then a grab, then a fresh list of rectangles. The second half makes
// the scene report another window size, which moves the camera, and repeats the same steps. The
// managers are process-wide, so the closing steps detach what this test registered with them.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Reports a 1024 x 768 window when asked, which lowers the eye to z 700: the camera moves.
class GlSceneMap : public SceneMap {
public:
    GlSceneMap(IMainMenu* owner, ProfileManager& profile) : SceneMap(owner, profile) {}
    // Changes only what the scene is told: the render target stays 1280 x 720, so pixel lookups
    // and bounds keep using kWidth and kHeight after the switch.
    bool lowEye = false;

protected:
    int32_t windowWidth() const override { return lowEye ? 1024 : kWidth; }
    int32_t windowHeight() const override { return lowEye ? 768 : kHeight; }
    // A fixed step, so the camera's easing does not depend on how fast the software renderer runs.
    float frameTime() const override { return 1.0f / 30.0f; }
};

struct Rgb {
    int r, g, b;
};

// Expects kWidth * kHeight * 4 bytes with the top row first; the row stride of 0 tells libpng that
// the rows are packed without padding. Returns false when the file can't be written.
bool writePng(const std::string& path, const std::vector<uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

// The last condition matters for pale tones: with red 195 and blue 110 the first three can hold,
// yet 195 is not above 200, so the colour is refused.
bool isGold(Rgb c) {
    return c.r > 190 && c.g > 130 && c.b < 120 && c.r > c.b + 90;
}
// Compares channels with each other and not with a fixed brightness, so a shaded green such as
// (90, 130, 60) still passes: 130 is above both 110 and 100.
bool isFreshGreen(Rgb c) {
    return c.g > c.r + 20 && c.g > c.b + 40;
}
// Neighbouring channels may differ by up to 24; the floor on red keeps dark pixels, which are also
// nearly colourless, from counting as grey.
bool isGrey(Rgb c) {
    return std::abs(c.r - c.g) < 25 && std::abs(c.g - c.b) < 25 && c.r > 120;
}

TEST(MapReadBackTest, LevelButtonsSitOnTheirSpotsAndFollowTheCamera) {
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    // A skin already in the shared content manager was loaded before the renderer below existed,
    // so the test skips instead of drawing with it.
    if (content->hasObject(tesk::ContentType::Skin, tesk::ContentManager::keyOf("store/gui/vek.moss"))) {
        GTEST_SKIP() << "the skin was loaded earlier in this process";
    }
    tesk::test::CapturedLog log;
    // Declared before the host, which is given its native handle, so that it is destroyed after
    // the host.
    auto window = std::make_unique<tesk::gfx::OffscreenWindow>(kWidth, kHeight);
    ASSERT_NE(window->getNativeWindow(), nullptr) << window->error();
    tesk::test::RenderTestHost host(kWidth, kHeight, window->getNativeWindow());
    tesk::DeviceManager* dm = tesk::DeviceManager::getInstance();
    dm->setWindowSize(kWidth, kHeight);
    tesk::DirectX9SceneManager* direct = nullptr;
    {
        auto owned = std::make_unique<tesk::DirectX9SceneManager>(&host);
        // The device manager takes ownership a few lines below; this plain pointer stays for
        // reaching the device when the frame is read back.
        direct = owned.get();
        ASSERT_TRUE(owned->loadDirect3D());
        ASSERT_TRUE(owned->onApplicationInit()) << log.entries();
        dm->setRenderer(std::move(owned));
        dm->setRendererType(tesk::DeviceManager::kRendererDirect3D9);
    }
    tesk::Renderer* renderer = dm->getRenderer();
    // The game's pop-up class, as start-up registers it: the shared question is one.
    tesk::GUI::ControlFactory::getInstance()->registerClass(Popup::kClassName, createPopup);
    // The loaders have to be in place before the first load, which is the locale table below.
    tesk::GUI::FontLoader::registerWith(*content);
    tesk::GUI::SkinLoader::registerWith(*content);
    tesk::TextureLoader::registerWith(*content, renderer, [] { return -1; });
    tesk::ModelLoader::registerAll(*content, renderer);
    // Sounds loaded here go with this content group, before their manager closes.
    auto sound = std::make_unique<tesk::OpenALSoundManager>();
    tesk::SoundLoader::registerWith(*content, *sound);
    // Paired with PopGroup at the end, so the texts and whatever the scene loads come after this
    // mark.
    content->PushGroup("readback");
    // The shipped texts, so that the picture reads as the game shows it.
    ASSERT_TRUE(tesk::LocaleManager::getInstance()->loadTable(*content));
    ASSERT_TRUE(tesk::LocaleManager::getInstance()->setLanguage("English"));
    tesk::Timer* timer = tesk::Timer::getInstance();
    uint32_t now = 1000;
    // The lambda reads the local variable by reference, so the clocks advance only where draw adds
    // to it. It must not be called once the test body has ended.
    timer->setTickSource([&now] { return now; });
    timer->start(tesk::Timer::kRealClock);
    timer->start(tesk::Timer::kWorldClock);

    std::vector<uint8_t> frame(size_t(kWidth) * kHeight * 4);
    {
        // This block closes before the content group is popped: the scene, its owner and the
        // profile are gone while the renderer and the sound manager still exist.
        ProfileManager profile;
        // The level list is built from the fixture's own table, so lids, givers and scenes agree
        // with it: lid 3 becomes name "level_3" with the text "Level 3".
        std::string xml = "<levels>";
        for (const FixtureLevel& level : fixtureLevels()) {
            const std::string lid = std::to_string(level.lid);
            xml += "<level lid=\"" + lid + "\" name=\"level_" + lid + "\" localizedName=\"Level " + lid +
                   "\" script=\"s\" giver=\"" + level.giver + "\" scene=\"" + level.scene +
                   "\" time=\"3.00\"/>";
        }
        xml += "</levels>";
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
        ASSERT_TRUE(profile.updateFromElement(document.RootElement(), "fixture"));
        // Gold for lids below 10, fresh from 10 to 15, locked above.
        for (const FixtureLevel& level : fixtureLevels()) {
            // Overwrites whatever flags parsing left, and does so before the scene loads and
            // builds its buttons. The borders are lid 9 (gold), 10 and 15 (fresh) and 16 (locked).
            profile.getLevelByLid(level.lid)->flags =
                level.lid < 10   ? LevelInfo::kUnlocked | LevelInfo::kCompleted | LevelInfo::kGold
                : level.lid < 16 ? LevelInfo::kUnlocked
                                 : 0;
        }
        // Keeps the first-time help hidden, so it is not drawn into the picture.
        profile.setHintsOff(1);
        RecordingOwner owner;
        GlSceneMap scene(&owner, profile);
        scene.load();
        // Read as alpha, red, green, blue this is (44, 111, 168), which none of the three colour
        // checks accepts: bare background can't pass for a button.
        renderer->setClearColour(0xFF2C6FA8);
        host.onDraw = [&] { scene.frame(); };
        // Each call adds 3 * 33 = 99 ms to the clocks. A failed ASSERT here leaves the lambda, not
        // the whole test.
        auto draw = [&] {
            for (int i = 0; i < 3; ++i) {
                now += 33;
                timer->update();
                ASSERT_EQ(renderer->renderFrame(), tesk::gfx::Err::Ok);
            }
        };
        // The whole frame as RGBA, top row first.
        auto grab = [&]() {
            tesk::gfx::Device* device = direct->getDevice();
            tesk::gfx::Surface* target = nullptr;
            tesk::gfx::Surface* copy = nullptr;
            EXPECT_FALSE(tesk::gfx::failed(device->getRenderTarget(0, &target)));
            // A render target can't be locked directly in Direct3D 9, so its content is first
            // copied to a system memory surface of the same size.
            EXPECT_FALSE(tesk::gfx::failed(device->createOffscreenPlainSurface(
                kWidth, kHeight, tesk::gfx::Format::X8R8G8B8, tesk::gfx::Pool::SystemMem, &copy)));
            EXPECT_FALSE(tesk::gfx::failed(device->getRenderTargetData(target, copy)));
            tesk::gfx::LockedRect locked;
            EXPECT_FALSE(tesk::gfx::failed(copy->lockRect(&locked, nullptr, tesk::gfx::Lock::ReadOnly)));
            for (int y = 0; y < kHeight; ++y) {
                // Rows are found by the surface's pitch, which may be larger than width * 4.
                const uint8_t* row =
                    static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch;
                for (int x = 0; x < kWidth; ++x) {
                    uint8_t* out = &frame[(size_t(y) * kWidth + size_t(x)) * 4];
                    // X8R8G8B8 lies in memory as blue, green, red, unused, so red comes from
                    // offset 2 and blue from offset 0. The unused byte carries no alpha, hence the
                    // constant 255.
                    out[0] = row[x * 4 + 2];
                    out[1] = row[x * 4 + 1];
                    out[2] = row[x * 4];
                    out[3] = 255;
                }
            }
            copy->unlockRect();
            copy->release();
            // getRenderTarget hands out a counted reference, so it has to be given back just like
            // the surface created here.
            target->release();
        };
        // Fractions are cut off: (2.7, 1.2) reads pixel 1 * 1280 + 2 = 1282, at byte 5128. There
        // is no bounds check, so callers make sure the point lies inside the frame.
        auto pixel = [&](float x, float y) {
            const uint8_t* at = &frame[(size_t(y) * kWidth + size_t(x)) * 4];
            return Rgb{at[0], at[1], at[2]};
        };
        // Every level button by its place: the colour of its medal at its left third.
        auto buttons = [&]() {
            std::vector<std::pair<int, tesk::Rect>> out;
            tesk::GUI::Container* container = scene.menu().mapContainer();
            for (int giver = 0; giver < MapMenu::kGivers; ++giver) {
                tesk::GUI::Control* list = container->findControl(("list-" + std::to_string(giver)).c_str());
                EXPECT_NE(list, nullptr) << giver;
                if (list == nullptr) {
                    continue;
                }
                for (tesk::GUI::Control* child : list->GetContainer()->children()) {
                    // Skips the 13 characters of "button-level-": "button-level-4" gives 4. That
                    // number is the level's index in the profile, which the next line turns into
                    // its lid.
                    const int index = std::atoi(child->get_name() + 13);
                    out.emplace_back(profile.getLevelByIndex(index)->lid, child->GetAbsoluteRect());
                }
            }
            return out;
        };
        auto check = [&](const std::vector<std::pair<int, tesk::Rect>>& placed) {
            for (const auto& [lid, rect] : placed) {
                SCOPED_TRACE("lid " + std::to_string(lid));
                // The four bounds come first because pixel() indexes the buffer unchecked; a
                // button outside ends the check at once, while a wrong colour lets the remaining
                // buttons be tested.
                ASSERT_GT(rect.left, 0.0f);
                ASSERT_LT(rect.right, float(kWidth));
                ASSERT_GT(rect.top, 0.0f);
                ASSERT_LT(rect.bottom, float(kHeight));
                // Samples a fifth of the way across at half height: a button from (100, 50) to
                // (140, 90) is read at (108, 70).
                const Rgb c =
                    pixel(rect.left + (rect.right - rect.left) * 0.2f, (rect.top + rect.bottom) * 0.5f);
                if (lid < 10) {
                    EXPECT_TRUE(isGold(c)) << c.r << " " << c.g << " " << c.b;
                } else if (lid < 16) {
                    EXPECT_TRUE(isFreshGreen(c)) << c.r << " " << c.g << " " << c.b;
                } else {
                    EXPECT_TRUE(isGrey(c)) << c.r << " " << c.g << " " << c.b;
                }
            }
        };
        draw();
        grab();
        const auto first = buttons();
        // One button for each fixture level; without this a missing button would simply go
        // unchecked.
        ASSERT_EQ(first.size(), fixtureLevels().size());
        check(first);
        // Each grid hangs at its giver's spot as the camera projects it.
        tesk::GUI::Container* container = scene.menu().mapContainer();
        for (int giver = 0; giver < MapMenu::kGivers; ++giver) {
            tesk::GUI::Control* portrait =
                container->findControl((std::string("button-") + MapMenu::giverName(giver)).c_str());
            ASSERT_NE(portrait, nullptr);
            // Where the last draw put it.
            const float drawnX = portrait->get_projectedX();
            const float drawnY = portrait->get_projectedY();
            const tesk::Rect rect = portrait->GetAbsoluteRect();
            // Uses the size the scene reports at this point, so the spot gets the same shift as in
            // the scene itself.
            const tesk::Vector3f spot =
                SceneMap::adjustSpot(giver, scene.getSpotTag(giver)->position, kWidth, kHeight);
            // The scene's camera as the renderer sets it up, built here on its own (within a few pixels
            // of the 85-pixel portrait).
            const tesk::Matrix4f world;
            const tesk::Matrix4f view =
                tesk::Matrix4f::lookAtRH(scene.getEye(), scene.getTarget(), tesk::Vector3f(0.0f, 0.0f, 1.0f));
            // The field of view is 41 degrees, turned into radians (about 0.716), and the aspect
            // ratio is that of the target, about 1.78.
            const tesk::Matrix4f projection = tesk::Matrix4f::perspectiveFov(
                41.0f * 0.017453292f, float(kWidth) / float(kHeight), 10.0f, 10000.0f);
            tesk::Vector3f onScreen;
            renderer->project(spot, onScreen, &world, &view, &projection);
            EXPECT_NEAR(drawnX, onScreen.x, 8.0f) << giver;
            EXPECT_NEAR(drawnY, onScreen.y, 8.0f) << giver;
            // The portrait's rectangle has to be centred on the projected point as well, not just
            // store its coordinates.
            EXPECT_NEAR((rect.left + rect.right) * 0.5f, onScreen.x, 8.0f) << giver;
            EXPECT_NEAR((rect.top + rect.bottom) * 0.5f, onScreen.y, 8.0f) << giver;
        }
        // Written before the camera moves, because the second grab overwrites the same buffer.
        EXPECT_TRUE(writePng("map_readback.png", frame));

        // The eye drops to z 700: the grids move with the island.
        scene.lowEye = true;
        draw();
        grab();
        const auto second = buttons();
        ASSERT_EQ(second.size(), first.size());
        float moved = 0.0f;
        for (size_t i = 0; i < first.size(); ++i) {
            // Compares entries by position, so both lists must run in the same order; the largest
            // vertical shift has to exceed 10 pixels.
            moved = std::max(moved, std::fabs(second[i].second.top - first[i].second.top));
        }
        EXPECT_GT(moved, 10.0f);
        // Sampling the new frame at the new places shows that the drawn buttons moved too, not
        // just their rectangles.
        check(second);
        // The callback refers to the scene, which ends with this block.
        host.onDraw = nullptr;
        EXPECT_EQ(log.entries().find("class=\"error\""), std::string::npos) << log.entries();
    }
    // The group goes first, while the sound manager and renderer that its content was loaded with
    // are still there.
    content->PopGroup();
    sound.reset();
    // The content manager outlives this test, so its texture loader is replaced by one without a
    // renderer before the renderer goes.
    tesk::TextureLoader::registerWith(*content, nullptr, [] { return -1; });
    timer->reset();
    dm->setRenderer(nullptr);
    dm->setRendererType(tesk::DeviceManager::kRendererUndefined);
}

}  // namespace
}  // namespace vek::test
