// The HUD parts drawn for real (Mesa llvmpipe under SDL's offscreen driver) over a cleared
// frame: a pop-up with its close button, parchment out to its rim, a production hint with three
// pictures, the goals panel and the combo meter at 60 %, read back on a grid and compared with a
// small reference picture ("reference/hud_parts.png" beside this file). The frame as read is
// written to the build folder as "hud_readback.png"; QUORLUND_WRITE_REFERENCE=1 writes it as the
// reference.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../graphics/RenderTestHost.h"
#include "core/DeviceManager.h"
#include "core/Timer.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "gui/MenuHandler.h"
#include "gui/MenuManager.h"
#include "gui/font/FontLoader.h"
#include "gui/layout/ControlFactory.h"
#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinLoader.h"
#include "hud/Combometer.h"
#include "hud/GoalsPanel.h"
#include "hud/Hint.h"
#include "hud/Popup.h"
#include "model/ProfileManager.h"
#include "model/TypeCodes.h"
#include "platform/gfx/OffscreenWindow.h"
#include "resource/ContentManager.h"
#include "resource/ImageData.h"
#include "resource/ModelLoader.h"
#include "resource/ResourceData.h"
#include "support/BackBufferPicture.h"
#include "support/CapturedLog.h"

namespace vek::test {
namespace {

// Draws one HUD layout through the Direct3D 9 renderer into an off-screen window and judges it by
// the colours in the back buffer. Both tests take the same path: window, host and renderer, then
// loaders and control classes, then a menu manager with skin and layout, and last a frame whose
// pixels are copied into plain bytes. The manager lives in an inner block so that it is gone
// before the renderer is dropped, while the bytes outlive both for writing and checking. The
// content manager, device manager and control factory are singletons shared by the tests, so each
// test ends by undoing its device setup.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Both sizes divide by 16 without remainder, giving 80 by 45 = 3600 points. The stored reference
// must have exactly this size, so a new step needs a newly written reference.
constexpr int kStep = 16;  // the grid the frame is read on
constexpr int kGridWidth = kWidth / kStep;
constexpr int kGridHeight = kHeight / kStep;

// Both tests load this layout and look its controls up by the names given here, so a renamed
// widget makes findControl miss it. The VEK classes can only be built once they are registered
// with the control factory.
const char* kHudReadBackLayout = R"(<ui version="0.1"><widget class="TESKWindow" name="gameplay"><property>
    <rect><x>0</x><y>0</y><width>1</width><height>1</height></rect></property><item>
    <widget class="VEKPopup" name="shop_window"><property>
      <rect><x>0.3</x><y>0.38</y><width>0.4</width><height>0.42</height></rect>
      <skin>popup-wood</skin><caption>Shop</caption><closebutton>true</closebutton><visible>true</visible>
    </property></widget>
    <widget class="VEKGoals" name="panel-goals"><property>
      <rect><x>0.7</x><y>0.88</y><width>0.3</width><height>0.12</height></rect><skin>goals-panel</skin>
    </property></widget>
    <widget class="VEKCombometer" name="combometer"><property>
      <rect><x>0.94</x><y>0.12</y><width>0.03</width><height>0.6</height></rect>
      <skin>combometer</skin><orientation>vertical</orientation></property></widget>
    </item></widget></ui>)";

// Binary mode keeps the PNG bytes unchanged. A file that cannot be opened gives an empty string,
// not an error, so the caller has to check what it decodes.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Takes the 80 by 45 grid as tightly packed RGB, 10800 bytes; a smaller vector would be read past
// its end.
bool writePng(const std::filesystem::path& path, const std::vector<uint8_t>& rgb) {
    // The zeroed structure matters: libpng's simplified API wants its opaque pointer null and the
    // version set before the call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kGridWidth;
    image.height = kGridHeight;
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that the rows follow each other without padding. It returns 0
    // on failure.
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

// Gives loadScheme a handler that ignores updates and control events, so nothing reacts to the
// menu while it is drawn.
class NullHandler : public tesk::GUI::MenuHandler {
public:
    NullHandler() : MenuHandler(0) {}
    void update(tesk::GUI::Container*) override {}
    void onControlEvent(tesk::GUI::Control*, int32_t, int32_t, int32_t, int32_t) override {}
};

TEST(HudReadBackTest, HudPartsMatchTheReferencePicture) {
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    if (content->hasObject(tesk::ContentType::Skin, tesk::ContentManager::keyOf("store/gui/vek.moss"))) {
        // Its atlases would live on another test's device; ctest runs every test in a process of its own.
        GTEST_SKIP() << "the skin was loaded earlier in this process";
    }
    // Declared ahead of the device so that start-up messages are caught too; they are printed if
    // the renderer fails to initialise.
    tesk::test::CapturedLog log;
    // The window and the host must outlive the renderer, which is given the host's address.
    // Declared here, they are destroyed only after the renderer is released at the end of the
    // test.
    auto window = std::make_unique<tesk::gfx::OffscreenWindow>(kWidth, kHeight);
    ASSERT_NE(window->getNativeWindow(), nullptr) << window->error();
    tesk::test::RenderTestHost host(kWidth, kHeight, window->getNativeWindow());
    tesk::DeviceManager* dm = tesk::DeviceManager::getInstance();
    dm->setWindowSize(kWidth, kHeight);
    tesk::DirectX9SceneManager* direct = nullptr;
    {
        auto owned = std::make_unique<tesk::DirectX9SceneManager>(&host);
        // The device manager takes over the object below, but reading the whole back buffer needs
        // the concrete type. This plain pointer is good only until setRenderer(nullptr).
        direct = owned.get();
        ASSERT_TRUE(owned->loadDirect3D());
        ASSERT_TRUE(owned->onApplicationInit()) << log.entries();
        dm->setRenderer(std::move(owned));
        dm->setRendererType(tesk::DeviceManager::kRendererDirect3D9);
    }
    tesk::Renderer* renderer = dm->getRenderer();
    tesk::GUI::FontLoader::registerWith(*content);
    tesk::GUI::SkinLoader::registerWith(*content);
    // The texture loader is handed the renderer, so it is registered after the renderer exists and
    // before the skin asks for its pictures.
    tesk::TextureLoader::registerWith(*content, renderer, [] { return -1; });
    tesk::GUI::ControlFactory* factory = tesk::GUI::ControlFactory::getInstance();
    factory->registerClass(Popup::kClassName, createPopup);
    factory->registerClass(GoalsPanel::kClassName, createGoalsPanel);
    factory->registerClass(Combometer::kClassName, createCombometer);
    // Kept outside the block because the pixels are compared after the device has gone: 80 * 45 *
    // 3 = 10800 bytes.
    std::vector<uint8_t> frame(size_t(kGridWidth) * kGridHeight * 3);
    {
        NullHandler handler;
        tesk::GUI::MenuManager manager(dm, kWidth, kHeight);
        manager.setSkin(content->LoadSkin("store/gui/vek.moss"));
        tesk::ResourceData layout("hud.ui", kHudReadBackLayout);
        ASSERT_TRUE(manager.loadScheme(layout, &handler, &manager));
        manager.switchMenu("gameplay");
        tesk::GUI::Window* screen = manager.getWindow("gameplay");

        ProfileManager profile;
        profile.addGoal(kUidMoney, 1500);
        // 999 of 1500 leaves the money goal unreached, so its panel draws a count and not the
        // tick.
        profile.addMoney(999, 0, kUidMoney);
        profile.addGoal(307, 20);
        auto* goals = dynamic_cast<GoalsPanel*>(screen->findControl("panel-goals"));
        ASSERT_NE(goals, nullptr);
        goals->setProfile(&profile);
        goals->setSounds(nullptr, nullptr);
        // A frame time of zero stops the panel's animation from advancing, so the picture does not
        // depend on how fast the test runs.
        goals->setFrameTimeSource([] { return 0.0f; });
        auto* meter = dynamic_cast<Combometer*>(screen->findControl("combometer"));
        ASSERT_NE(meter, nullptr);
        meter->set_percent(60);

        auto* hint = new Hint(screen);
        // Kept hidden while its contents and position are set, then shown once complete.
        hint->Hide();
        screen->addChild(hint);
        hint->setKind(kHintProduction);
        hint->setTitle(u"Bakery");
        hint->setIcon1(302);
        hint->setIcon2(308);
        hint->setIcon3(307);
        hint->setTime(95000);
        hint->set_x(0.02f);
        hint->set_y(0.05f);
        hint->show(true);

        renderer->setClearColour(0xFF6E9A50);
        // The callback holds the manager by reference, so it has to be cleared before this block
        // ends.
        host.onDraw = [&] { manager.draw(); };
        ASSERT_EQ(renderer->renderFrame(), tesk::gfx::Err::Ok);
        ASSERT_EQ(renderer->renderFrame(), tesk::gfx::Err::Ok);
        // The pop-up's rim reaches past its tiled body on the right and at the bottom: between the
        // two lies parchment, not the frame's background.
        const tesk::Rect popup = screen->findControl("shop_window")->GetAbsoluteRect();
        const int middleX = int((popup.left + popup.right) / 2.0f);
        const int middleY = int((popup.top + popup.bottom) / 2.0f);
        // Two points straddle the right edge and two the bottom edge, each pair taken at the
        // middle of the side, away from the corners.
        const int gaps[][2] = {{int(popup.right) - 6, middleY}, {int(popup.right) + 2, middleY},
                               {middleX, int(popup.bottom) - 6}, {middleX, int(popup.bottom) + 6}};
        for (const auto& [x, y] : gaps) {
            uint8_t out[4] = {};
            ASSERT_TRUE(renderer->readBackBufferPixels(x, y, 1, 1, out));
            // The clear colour's channels are 110, 154 and 80, so a first byte above 200 cannot be
            // bare background, whichever channel comes first.
            EXPECT_GT(out[0], 200) << "the background shows at " << x << "," << y << ": " << int(out[0]) << ","
                                   << int(out[1]) << "," << int(out[2]);
        }
        // One read of the whole frame: a read of one pixel copies all of it.
        const std::vector<tesk::test::Rgb> all = tesk::test::backBufferPixels(*direct, kWidth, kHeight);
        ASSERT_EQ(all.size(), size_t(kWidth) * size_t(kHeight));
        for (int gy = 0; gy < kGridHeight; ++gy) {
            for (int gx = 0; gx < kGridWidth; ++gx) {
                // Each point samples the middle of its 16-pixel cell: cell (1, 2) reads pixel (24,
                // 40), and the last cell (79, 44) reads (1272, 712), still inside the frame.
                const tesk::test::Rgb& out = all[size_t(gy * kStep + kStep / 2) * kWidth + size_t(gx * kStep + kStep / 2)];
                for (int c = 0; c < 3; ++c) {
                    frame[(size_t(gy) * kGridWidth + size_t(gx)) * 3 + size_t(c)] = uint8_t(out[size_t(c)]);
                }
            }
        }
        // Drops the reference to the manager before the manager is destroyed.
        host.onDraw = nullptr;
        // A skin or picture that fails to load may change too few grid points to be noticed, so
        // the log is searched for such messages as well.
        EXPECT_EQ(log.entries().find("SetSkin"), std::string::npos) << log.entries();
        EXPECT_EQ(log.entries().find("not found"), std::string::npos) << log.entries();
    }
    // Registers the loader again without a renderer before the renderer is released, so that no
    // later load goes through a dead pointer.
    tesk::TextureLoader::registerWith(*content, nullptr, [] { return -1; });
    dm->setRenderer(nullptr);
    dm->setRendererType(tesk::DeviceManager::kRendererUndefined);
    dm->setWindowSize(1280, 720);
    tesk::GUI::ControlFactory::destroyInstance();

    // Written before the comparison, so a failing run still leaves its picture to look at.
    EXPECT_TRUE(writePng("hud_readback.png", frame));
    // Built from this source file's own path, so the reference is read from and written to the
    // source folder, whatever the working folder is when that path is absolute.
    const std::filesystem::path reference = std::filesystem::path(__FILE__).parent_path() / "reference/hud_parts.png";
    const char* write = std::getenv("QUORLUND_WRITE_REFERENCE");
    // Only the exact value 1 rewrites the reference. The comparison below then reads back the
    // picture just written, so such a run proves nothing about the drawing.
    if (write != nullptr && std::string(write) == "1") {
        ASSERT_TRUE(writePng(reference, frame));
    }
    tesk::ResourceData record("hud_parts.png", readFile(reference));
    std::unique_ptr<tesk::ImageData> expected = tesk::loadImage(record);
    ASSERT_TRUE(expected != nullptr && expected->loaded) << reference;
    ASSERT_EQ(expected->width, uint32_t(kGridWidth));
    ASSERT_EQ(expected->height, uint32_t(kGridHeight));
    // The reference may be decoded with three or four bytes a pixel. Its own stride is used to
    // step through it, and only the first three channels are compared.
    const size_t channels = expected->bytesPerPixel;
    ASSERT_GE(channels, 3u);
    size_t off = 0;
    double total = 0;
    for (size_t i = 0; i < size_t(kGridWidth) * kGridHeight; ++i) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) {
            const int d = std::abs(int(frame[i * 3 + c]) - int(expected->pixels[i * channels + c]));
            // A point counts by its worst channel, while the total takes all three: differences of
            // 10, 41 and 5 make the point one that is off and add 56 to the total.
            worst = std::max(worst, d);
            total += d;
        }
        off += worst > 40 ? 1 : 0;
    }
    // At most 35 of the 3600 points may be off. This catches a missing part: 35 points wrong by
    // 255 in every channel give a mean of only about 2.5, which the next check would let through.
    EXPECT_LT(off, size_t(kGridWidth) * kGridHeight / 100) << "grid points far from the reference";
    // This catches a slight change everywhere: a shift of 5 in every channel puts no point over
    // 40, yet the mean of 5 fails.
    EXPECT_LT(total / (double(kGridWidth) * kGridHeight * 3), 4.0) << "mean difference per channel";
}

// A reached goal shows the turning starburst and the tick over its panel instead of its count;
// the block around it is written as "hud_goal_reached.png".
TEST(HudReadBackTest, AReachedGoalShowsTheStarburstAndTheTick) {
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    if (content->hasObject(tesk::ContentType::Skin, tesk::ContentManager::keyOf("store/gui/vek.moss"))) {
        GTEST_SKIP() << "the skin was loaded earlier in this process";
    }
    tesk::test::CapturedLog log;
    auto window = std::make_unique<tesk::gfx::OffscreenWindow>(kWidth, kHeight);
    ASSERT_NE(window->getNativeWindow(), nullptr) << window->error();
    tesk::test::RenderTestHost host(kWidth, kHeight, window->getNativeWindow());
    tesk::DeviceManager* dm = tesk::DeviceManager::getInstance();
    dm->setWindowSize(kWidth, kHeight);
    tesk::DirectX9SceneManager* direct = nullptr;
    {
        auto owned = std::make_unique<tesk::DirectX9SceneManager>(&host);
        direct = owned.get();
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
    tesk::GUI::ControlFactory* factory = tesk::GUI::ControlFactory::getInstance();
    factory->registerClass(Popup::kClassName, createPopup);
    factory->registerClass(GoalsPanel::kClassName, createGoalsPanel);
    factory->registerClass(Combometer::kClassName, createCombometer);
    constexpr int kBlock = 120;
    constexpr int kSampleStep = 3;
    // 120 / 3 = 40 samples a side, 1600 in all.
    constexpr int kSamples = kBlock / kSampleStep;
    std::vector<uint8_t> block(size_t(kSamples) * kSamples * 3);
    int green = 0;
    int golden = 0;
    {
        NullHandler handler;
        tesk::GUI::MenuManager manager(dm, kWidth, kHeight);
        manager.setSkin(content->LoadSkin("store/gui/vek.moss"));
        tesk::ResourceData layout("hud.ui", kHudReadBackLayout);
        ASSERT_TRUE(manager.loadScheme(layout, &handler, &manager));
        manager.switchMenu("gameplay");
        tesk::GUI::Window* screen = manager.getWindow("gameplay");
        screen->findControl("shop_window")->set_visible(false);
        screen->findControl("combometer")->set_visible(false);
        ProfileManager profile;
        profile.addGoal(kUidMoney, 100);
        // 150 against a goal of 100 reaches it, which brings up the tick and the starburst.
        profile.addMoney(150, 0, kUidMoney);
        auto* goals = dynamic_cast<GoalsPanel*>(screen->findControl("panel-goals"));
        ASSERT_NE(goals, nullptr);
        goals->setProfile(&profile);
        goals->setSounds(nullptr, nullptr);
        goals->setFrameTimeSource([] { return 0.0f; });
        // Stops here with the log if the panel made no tick, which tells more than a low count of
        // green samples later.
        ASSERT_NE(goals->getSlot(0).check, nullptr) << log.entries();
        // This dark background, 32, 48 and 64, passes neither colour test below, so bare
        // background adds to neither count.
        renderer->setClearColour(0xFF203040);
        host.onDraw = [&] { manager.draw(); };
        ASSERT_EQ(renderer->renderFrame(), tesk::gfx::Err::Ok);
        // The first goal's area: 131 wide from 13 pixels right of the strip's left, 84 high.
        const int cx = kWidth - 131 + 13 + 65;
        const int cy = kHeight - 42;
        const std::vector<tesk::test::Rgb> all = tesk::test::backBufferPixels(*direct, kWidth, kHeight);
        ASSERT_EQ(all.size(), size_t(kWidth) * size_t(kHeight));
        for (int y = 0; y < kSamples; ++y) {
            for (int x = 0; x < kSamples; ++x) {
                // The centre is (1227, 678), so the block runs past the right and bottom edges.
                // Sample column 39 would be pixel 1284 and row 39 pixel 735; both are clamped, and
                // the edge pixels are repeated and counted again.
                const int px = std::min(kWidth - 1, cx - kBlock / 2 + x * kSampleStep);
                const int py = std::min(kHeight - 1, cy - kBlock / 2 + y * kSampleStep);
                const tesk::test::Rgb& out = all[size_t(py) * kWidth + size_t(px)];
                const int r = out[0], g = out[1], b = out[2];
                // Green must lead both other channels by more than 40: (60, 180, 50) counts.
                // Golden needs strong red, fair green and little blue: (220, 170, 40) counts.
                green += g > r + 40 && g > b + 40 ? 1 : 0;
                golden += r > 160 && g > 110 && b < 90 ? 1 : 0;
                for (int c = 0; c < 3; ++c) {
                    block[(size_t(y) * kSamples + size_t(x)) * 3 + size_t(c)] = uint8_t(out[size_t(c)]);
                }
            }
        }
        host.onDraw = nullptr;
    }
    // The same order as in the first test: the loader lets go of the renderer before the device
    // manager does.
    tesk::TextureLoader::registerWith(*content, nullptr, [] { return -1; });
    dm->setRenderer(nullptr);
    dm->setRendererType(tesk::DeviceManager::kRendererUndefined);
    dm->setWindowSize(1280, 720);
    tesk::GUI::ControlFactory::destroyInstance();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kSamples;
    image.height = kSamples;
    image.format = PNG_FORMAT_RGB;
    EXPECT_NE(png_image_write_to_file(&image, "hud_goal_reached.png", 0, block.data(), 0, nullptr), 0);
    // More than 40 of the 1600 samples, or 2.5 %, must match, which leaves room for small changes
    // in shape.
    EXPECT_GT(green, 40) << "the tick";
    EXPECT_GT(golden, 40) << "the starburst";
}

}  // namespace
}  // namespace vek::test
