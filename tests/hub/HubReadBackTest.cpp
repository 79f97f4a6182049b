// The hub drawn for real (Mesa llvmpipe under SDL's offscreen driver): the planet in the middle
// of its sky with the hub's buttons over it, an icon lit under the pointer and the planet turned
// after a drag, and the paper panels of the hub, the map and the main menu opaque over the scene.
// The frame is written to the build folder as "hub_readback.png".
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../graphics/RenderTestHost.h"
#include "core/DeviceManager.h"
#include "core/Timer.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "gui/MenuManager.h"
#include "gui/Panel.h"
#include "gui/Window.h"
#include "gui/font/FontLoader.h"
#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinLoader.h"
#include "model/ProfileManager.h"
#include "platform/gfx/OffscreenWindow.h"
#include "resource/ContentManager.h"
#include "resource/LocaleManager.h"
#include "resource/ModelLoader.h"
#include "resource/ResourceData.h"
#include "screens/PlanetMenuScreen.h"
#include "screens/ScenePlanet.h"
#include "support/BackBufferPicture.h"
#include "support/CapturedLog.h"
#include "support/HubMainMenu.h"

namespace vek::test {
namespace {

// The window, host, menu manager and back-buffer read all use this one size. Both sides divide
// evenly by the sampling steps used below, 16 and 4, and the indexing in Frame depends on that.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Plain ints, so that channels can be subtracted without unsigned wrap-around.
struct Rgb {
    int r, g, b;
};

// Every step-th pixel of the frame, read back at once: a read of one pixel copies the whole
// frame, which a software renderer does slowly.
class Frame {
public:
    // The step must divide both kWidth and kHeight. The loops keep one pixel per started step,
    // while at() and save() count a row as kWidth / step_ pixels, so with a remainder the rows
    // would drift apart.
    explicit Frame(tesk::DirectX9SceneManager& renderer, int step) : step_(step) {
        const std::vector<tesk::test::Rgb> all = tesk::test::backBufferPixels(renderer, kWidth, kHeight);
        // A read of any other size keeps no pixels.
        if (all.size() != size_t(kWidth) * size_t(kHeight)) {
            return;
        }
        for (int y = 0; y < kHeight; y += step) {
            for (int x = 0; x < kWidth; x += step) {
                const tesk::test::Rgb& pixel = all[size_t(y) * size_t(kWidth) + size_t(x)];
                pixels_.insert(pixels_.end(), {uint8_t(pixel[0]), uint8_t(pixel[1]), uint8_t(pixel[2])});
            }
        }
    }
    Rgb at(int x, int y) const {
        // Coordinates are those of the full frame and round down to the nearest kept pixel. With a
        // step of 16, (640, 400) is column 40 of row 25, so the offset is (25 * 80 + 40) * 3 =
        // 6120.
        const size_t i = (size_t(y / step_) * size_t(kWidth / step_) + size_t(x / step_)) * 3;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    // Both frames must have been taken with the same step, as one index walks both.
    int differences(const Frame& other) const {
        int count = 0;
        for (size_t i = 0; i < pixels_.size(); i += 3) {
            // The comparison yields 0 or 1, so this counts pixels. Only red and green are summed:
            // changes of 20 and 11 make 31 and count, while a change in blue alone does not.
            count += std::abs(int(pixels_[i]) - int(other.pixels_[i])) +
                         std::abs(int(pixels_[i + 1]) - int(other.pixels_[i + 1])) >
                     30;
        }
        return count;
    }
    // Writes the thinned picture, not the full frame: a step of 16 gives 80 by 45 pixels. The row
    // stride of 0 lets libpng work it out from the width.
    bool save(const char* path) const {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = kWidth / step_;
        image.height = kHeight / step_;
        image.format = PNG_FORMAT_RGB;
        return png_image_write_to_file(&image, path, 0, pixels_.data(), 0, nullptr) != 0;
    }

private:
    int step_;
    std::vector<uint8_t> pixels_;
};

TEST(HubReadBackTest, ThePlanetSitsInTheMiddleOfItsSkyAndTurnsUnderADrag) {
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    // A cached skin would have been loaded before this test registers its own loaders and
    // renderer.
    if (content->hasObject(tesk::ContentType::Skin, tesk::ContentManager::keyOf("store/gui/vek.moss"))) {
        GTEST_SKIP() << "the skin was loaded earlier in this process";
    }
    // Stands before the renderer and the loaders, so that the check for "not found" at the end
    // covers their messages too.
    tesk::test::CapturedLog log;
    auto window = std::make_unique<tesk::gfx::OffscreenWindow>(kWidth, kHeight);
    ASSERT_NE(window->getNativeWindow(), nullptr) << window->error();
    tesk::test::RenderTestHost host(kWidth, kHeight, window->getNativeWindow());
    tesk::DeviceManager* dm = tesk::DeviceManager::getInstance();
    dm->setWindowSize(kWidth, kHeight);
    tesk::DirectX9SceneManager* scene = nullptr;
    {
        auto owned = std::make_unique<tesk::DirectX9SceneManager>(&host);
        // Frame needs the concrete type, so the raw pointer is kept before ownership moves to the
        // device manager. It is good only until the renderer is released at the end.
        scene = owned.get();
        ASSERT_TRUE(owned->loadDirect3D());
        ASSERT_TRUE(owned->onApplicationInit()) << log.entries();
        dm->setRenderer(std::move(owned));
        dm->setRendererType(tesk::DeviceManager::kRendererDirect3D9);
    }
    tesk::Renderer* renderer = dm->getRenderer();
    tesk::GUI::FontLoader::registerWith(*content);
    tesk::GUI::SkinLoader::registerWith(*content);
    tesk::TextureLoader::registerWith(*content, renderer, [] { return -1; });
    tesk::ModelLoader::registerAll(*content, renderer);
    tesk::LocaleManager* locale = tesk::LocaleManager::getInstance();
    locale->loadTable(*content);
    locale->setLanguage("English");
    uint32_t ticks = 1000;
    tesk::Timer* timer = tesk::Timer::getInstance();
    // The clock reads this local by reference, so time moves only when frames() adds to it.
    timer->setTickSource([&ticks] { return ticks; });
    timer->start(tesk::Timer::kWorldClock);
    timer->start(tesk::Timer::kRealClock);
    timer->update();
    {
        // The screen, the hub and the menus live in this block so that they are gone before the
        // loaders and the renderer are taken down below it.
        ProfileManager profile;
        tesk::ResourceData levels(
            "levels.xml",
            "<levels><level lid='1' name='level_1' localizedName='$level_warm_welcome' "
            "script='s' giver='granddad' scene='scene_town' time='3.00'/>"
            "<level lid='2' name='level_2' localizedName='$level_fresh_eggs' "
            "script='s' giver='grandma' scene='scene_player_farm' time='3.00'/></levels>");
        ASSERT_TRUE(profile.updateData(levels));
        profile.getLevelByLid(1)->flags = 3;
        profile.getLevelByLid(2)->flags = 1;
        profile.setHintShown(PlanetMenuScreen::kFlagGuideDone);
        HubMainMenu owner;
        tesk::GUI::MenuManager gui(dm, kWidth, kHeight);
        gui.setGameSkin();
        gui.onApplicationInit();
        auto* menu = new PlanetMenuScreen(owner, profile, gui);
        ASSERT_TRUE(gui.loadMenu(PlanetMenuScreen::kLayout, menu));
        gui.switchMenu(PlanetMenuScreen::kMenu);
        ScenePlanet hub(owner, profile, dm);
        hub.setCursorInWindow([] { return true; });
        hub.load();
        // The order matters: the menu is drawn over the hub's scene.
        host.onDraw = [&] {
            hub.frame();
            gui.draw();
        };
        // A failed assertion in here leaves only the lambda, and the test itself goes on.
        auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                ticks += 16;
                timer->update();
                ASSERT_EQ(renderer->renderFrame(), tesk::gfx::Err::Ok);
            }
        };
        frames(1);
        const Frame still(*scene, 16);
        EXPECT_TRUE(still.save("hub_readback.png"));
        // The planet fills the middle; the sky shows in the corners.
        const Rgb middle = still.at(640, 400);
        // Row 680 is not a multiple of 16, so this reads the pixel at (1200, 672).
        const Rgb corner = still.at(1200, 680);
        EXPECT_GT(middle.g, middle.b) << "meadow green in the middle";
        EXPECT_GT(corner.b, corner.g) << "blue sky in the corner";

        // The drag goes straight to the hub, 160 pixels right and 60 down, with one frame drawn
        // while the button is held and one after its release.
        hub.onPointerDown(640, 360, 1);
        hub.onPointerMove(800, 420);
        frames(1);
        hub.onPointerUp(800, 420, 1);
        frames(1);
        const Frame turned(*scene, 16);
        // More than 25 of the 3600 kept pixels must differ.
        EXPECT_GT(turned.differences(still), 25) << "the planet turned";

        // Paper hides what lies behind it: each panel's middle comes out the same over black and
        // over white.
        constexpr const char* kPapers[] = {"panel-map", "panel-screens", "panel-hub", "panel-map-help"};
        auto* skin = content->LoadSkin<tesk::GUI::SkinContainer>("store/gui/vek.moss");
        ASSERT_NE(skin, nullptr);
        // Laid over the hub's menu, between its buttons on the left and on the right.
        tesk::GUI::Window* papers = gui.findMenu(PlanetMenuScreen::kMenu);
        ASSERT_NE(papers, nullptr);
        for (size_t i = 0; i < std::size(kPapers); ++i) {
            auto* panel = new tesk::GUI::Panel(kPapers[i], papers);
            papers->addChild(panel);
            panel->set_positioning(tesk::GUI::kAbsolute);
            panel->SetSkin(skin, kPapers[i]);
            // The panels start at 260, 440, 620 and 800, each 150 wide with a gap of 30.
            const float left = 260.0f + 180.0f * float(i);
            panel->set_rect(left, 440.0f, left + 150.0f, 540.0f);
        }
        // The hub is no longer drawn, so the clear colour is what lies behind the panels.
        host.onDraw = [&] { gui.draw(); };
        renderer->setClearColour(0xFF000000u);
        frames(1);
        const Frame overBlack(*scene, 4);
        renderer->setClearColour(0xFFFFFFFFu);
        frames(1);
        const Frame overWhite(*scene, 4);
        for (size_t i = 0; i < std::size(kPapers); ++i) {
            // One pixel right of the panel's middle (335 for the first), since 336, 516, 696 and
            // 876 are all multiples of 4, as is 488, and are read exactly.
            const int x = 336 + 180 * int(i);
            const Rgb black = overBlack.at(x, 488);
            const Rgb white = overWhite.at(x, 488);
            // Allows about 2 per channel. A panel only 95% opaque would differ by about 13 per
            // channel, 38 in all, and fail.
            EXPECT_LE(std::abs(white.r - black.r) + std::abs(white.g - black.g) + std::abs(white.b - black.b),
                      6)
                << kPapers[i] << " lets the scene show through: " << black.r << "," << black.g << ","
                << black.b << " over black, " << white.r << "," << white.g << "," << white.b << " over white";
        }
        // The host outlives this block, and the callback refers to the menus inside it.
        host.onDraw = nullptr;
    }
    EXPECT_EQ(log.entries().find("not found"), std::string::npos) << log.entries();
    // The loaders were given the renderer's pointer, so they are registered again without it
    // before the renderer goes.
    tesk::TextureLoader::registerWith(*content, nullptr, [] { return -1; });
    tesk::ModelLoader::registerAll(*content, nullptr);
    timer->reset();
    // Comes while the host and the window, locals of the test, still exist, as the renderer was
    // built on them.
    dm->setRenderer(nullptr);
    dm->setRendererType(tesk::DeviceManager::kRendererUndefined);
}

}  // namespace
}  // namespace vek::test
