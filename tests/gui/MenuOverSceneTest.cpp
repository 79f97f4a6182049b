// A loaded menu drawn for real (Mesa llvmpipe under SDL's offscreen driver) over a lit 3-D
// frame: the GUI's pixels must land over the scene's, and the scene must show elsewhere.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <utility>

#include "../graphics/RenderTestHost.h"
#include "GuiFixture.h"
#include "graphics/Camera.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/DirectXGeometryChunk.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "gui/MenuHandler.h"
#include "gui/MenuManager.h"
#include "gui/font/FontLoader.h"
#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinLoader.h"
#include "platform/gfx/OffscreenWindow.h"
#include "platform/gfx/Types.h"
#include "resource/ContentManager.h"
#include "support/CapturedLog.h"

namespace tesk::test {
namespace {

using Rgb = std::array<int, 3>;

// Three position floats, a packed colour and one texture coordinate pair make 24 bytes. The field
// order has to match the Xyz, Diffuse and tex(1) flags given to setVertexData, and the size of
// this struct is the stride passed with them.
struct ColourVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

// Made with delete-with-menu 0 because the test keeps it on the stack; a menu that deleted it
// would free memory that never came from new.
class SilentHandler : public GUI::MenuHandler {
public:
    SilentHandler() : MenuHandler(0) {}
    void update(GUI::Container*) override {}
    void onControlEvent(GUI::Control*, int32_t, int32_t, int32_t, int32_t) override {}
};

// The right half of the screen is a panel of the game's skin.
const char* kMenu = R"(<ui version="0.1"><widget class="TESKWindow" name="over"><item>
  <widget class="TESKPanel" name="cover"><property><rect><x>0.5</x><y>0</y><width>0.5</width><height>1</height></rect>
  <skin>default</skin></property></widget>
</item></widget></ui>)";

// Compares channel by channel and still accepts a difference of exactly 8: against a red of 0xF3,
// which is 243, values from 235 to 251 pass.
bool near(const Rgb& a, const Rgb& b) {
    for (size_t i = 0; i < 3; ++i) {
        if (std::abs(a[i] - b[i]) > 8) {
            return false;
        }
    }
    return true;
}

TEST(MenuOverSceneTest, MenuPixelsLandOverTheLitScene) {
    constexpr int kWidth = 160;
    constexpr int kHeight = 120;
    ContentManager* content = ContentManager::getInstance();
    if (content->hasObject(ContentType::Skin, ContentManager::keyOf("store/gui/vek.moss"))) {
        // Its atlas would live on another test's device; ctest runs every test in a process of its own.
        GTEST_SKIP() << "the skin was loaded earlier in this process";
    }
    CapturedLog log;
    auto window = std::make_unique<gfx::OffscreenWindow>(kWidth, kHeight);
    ASSERT_NE(window->getNativeWindow(), nullptr) << window->error();
    RenderTestHost host(kWidth, kHeight, window->getNativeWindow());
    DeviceManager* dm = DeviceManager::getInstance();
    dm->setWindowSize(kWidth, kHeight);
    {
        // The scene manager stays in this local until both start-up steps have worked, so a failed
        // assertion destroys it here and the shared device manager never receives a half-started
        // renderer.
        auto owned = std::make_unique<DirectX9SceneManager>(&host);
        ASSERT_TRUE(owned->loadDirect3D());
        ASSERT_TRUE(owned->onApplicationInit()) << log.entries();
        dm->setRenderer(std::move(owned));
        dm->setRendererType(DeviceManager::kRendererDirect3D9);
    }
    Renderer* renderer = dm->getRenderer();
    GUI::FontLoader::registerWith(*content);
    GUI::SkinLoader::registerWith(*content);
    // The texture loader is tied to one renderer, so it is registered before the skin is loaded,
    // because the skin's atlas is a texture.
    TextureLoader::registerWith(*content, renderer, [] { return -1; });
    {
        // The handler is declared before the manager so that it is destroyed after it, and this
        // whole block ends before the renderer is released below.
        SilentHandler handler;
        GUI::MenuManager manager(dm, kWidth, kHeight);
        manager.setSkin(content->LoadSkin("store/gui/vek.moss"));
        ResourceData layout("over.ui", kMenu);
        ASSERT_TRUE(manager.loadScheme(layout, &handler, &manager));
        manager.switchMenu("over");

        Camera camera(kWidth, kHeight);
        camera.setPosition(Vector3f(0, 0, 5));
        renderer->setCamera(&camera);
        // Drawing happens inside renderFrame through this callback, scene first and menu second,
        // which is what puts the menu on top. It captures the manager and renderer by reference,
        // so it must be cleared before the block ends.
        host.onDraw = [&] {
            // A lit triangle across the middle, in material red.
            const ColourVertex v[3] = {{-3, -3, -5, 0xffffffffu, 0, 1},
                                       {3, -3, -5, 0xffffffffu, 1, 1},
                                       {0, 3, -5, 0xffffffffu, 0.5f, 0}};
            DirectXGeometryChunk* chunk = renderer->addChunk();
            chunk->setVertexData(v, gfx::Fvf::Xyz | gfx::Fvf::Diffuse | gfx::Fvf::tex(1),
                                 sizeof(ColourVertex), 3, true);
            chunk->getDefaultMaterial().setVertexColourMaterial(true);
            chunk->getDefaultMaterial().setColour(0xff0000ffu);
            chunk->draw(2);
            manager.draw();
        };
        ASSERT_EQ(renderer->renderFrame(), gfx::Err::Ok);
        auto pixel = [&](int x, int y) {
            // EXPECT is used because an ASSERT would need a function returning void. After a
            // failed read the caller still gets a colour from this buffer, so the recorded read
            // failure is the one to look at first. The fourth byte is dropped.
            uint8_t out[4] = {};
            EXPECT_TRUE(renderer->readBackBufferPixels(x, y, 1, 1, out));
            return Rgb{out[0], out[1], out[2]};
        };
        const Rgb panelFill{0xF3, 0xE3, 0xC0};
        // The panel starts at half of 160, so x 60 lies left of it, while the points at x 120 and
        // x 100 lie on it.
        EXPECT_EQ(pixel(60, 80), (Rgb{255, 0, 0})) << "the scene where no menu covers it";
        for (const auto& [x, y] : {std::pair{120, 60}, std::pair{100, 80}}) {
            const Rgb p = pixel(x, y);
            EXPECT_TRUE(near(p, panelFill)) << "the panel over the triangle at " << x << "," << y << ": "
                                            << p[0] << " " << p[1] << " " << p[2];
        }
        EXPECT_EQ(pixel(4, 4), (Rgb{0, 0, 0})) << "clear colour elsewhere";
        EXPECT_EQ(log.entries().find("SetSkin"), std::string::npos) << log.entries();
        host.onDraw = nullptr;
        renderer->setCamera(nullptr);
    }
    // Later textures must not reach the renderer that goes now.
    TextureLoader::registerWith(*content, nullptr, [] { return -1; });
    dm->setRenderer(nullptr);
    dm->setRendererType(DeviceManager::kRendererUndefined);
    dm->setWindowSize(1280, 720);
}

}  // namespace
}  // namespace tesk::test
