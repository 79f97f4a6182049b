// Particles drawn for real through the OpenGL device (llvmpipe) and read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/MP_Device_WRAP.h"
#include "graphics/MP_Emitter.h"
#include "graphics/MP_Manager.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "platform/gfx/OffscreenWindow.h"
#include "resource/ContentManager.h"
#include "support/CapturedLog.h"
#include "RenderTestHost.h"

namespace tesk::test {
namespace {

// One still red dot of 16 pixels on the soft round texture, one additive green one.
const std::string kLibrary = R"(<ptc version="1">
  <emitter name="red" texture="soft.png" burst="1" max="1" life="100 100" size="16 16" color="ffff0000 ffff0000"/>
  <emitter name="green" texture="spark.png" blend="add" burst="1" max="1" life="100 100" size="16 16"
           color="ff00ff00 ff00ff00"/>
</ptc>)";

// The whole path from library text to pixels: load the emitters, build their atlases, place and
// update them, draw them inside a frame, then read single pixels. The two dots are far enough
// apart not to overlap, so each can be judged by its own colour.
TEST(ParticleGlTest, AnEffectDrawnAtAKnownPlaceShowsThere) {
    CapturedLog log;
    constexpr int kWidth = 96;
    constexpr int kHeight = 64;
    gfx::OffscreenWindow window(kWidth, kHeight);
    ASSERT_NE(window.getNativeWindow(), nullptr) << window.error();
    RenderTestHost host(kWidth, kHeight, window.getNativeWindow());
    DirectX9SceneManager renderer(&host);
    ASSERT_TRUE(renderer.loadDirect3D());
    ASSERT_TRUE(renderer.onApplicationInit()) << log.entries();
    ContentManager content(ContentManager::Settings{.root = "", .startLoader = false});
    TextureLoader::registerWith(content, &renderer, [] { return -1; });
    {
        // The inner block ends the life of the emitter manager and then of the particle device
        // while the content manager, the renderer and the window still exist.
        MP_Device_WRAP device(renderer, content, kWidth, kHeight);
        ASSERT_TRUE(device.create());
        MP_Manager manager;
        manager.initialize(1.0f, 0.1f);
        ASSERT_GT(manager.loadEmitters(kLibrary.data(), kLibrary.size(), "fixture.ptc"), 0);
        // The atlases are built once the emitters are loaded and the particle device exists. The
        // two emitters use different pictures and blending, so they need two atlases.
        manager.refreshAtlas();
        ASSERT_EQ(manager.getAtlasCount(), 2);
        manager.getEmitterByName("red")->setPosition({24.0f, 20.0f, 0.0f});
        manager.getEmitterByName("green")->setPosition({70.0f, 44.0f, 0.0f});
        // One update is needed before drawing, as the bursts have to give birth to their
        // particles. With a life of 100 seconds neither can die before the frame.
        manager.update(1.0);

        int drawn = 0;
        renderer.setClearColour(0xff000000u);
        host.onDraw = [&] {
            // The projection maps one unit to one pixel, and the view matrix is the identity, so
            // the emitter positions above are also the pixel positions read below.
            renderer.setOrthoPixel(kWidth, kHeight, -1.0f, 1.0f);
            manager.setViewMatrix(Matrix4f());
            drawn = manager.render();
        };
        renderer.renderFrame();
        EXPECT_EQ(drawn, 2);
        uint8_t centre[4] = {};
        ASSERT_TRUE(renderer.readBackBufferPixels(24, 20, 1, 1, centre));
        // The thresholds are loose because the pictures are soft: the dot's own channel must be
        // strong and the other one nearly dark, without asking for full 255.
        EXPECT_GT(centre[0], 180) << log.entries();
        EXPECT_LT(centre[1], 40);
        uint8_t green[4] = {};
        ASSERT_TRUE(renderer.readBackBufferPixels(70, 44, 1, 1, green));
        EXPECT_LT(green[0], 40);
        EXPECT_GT(green[1], 180);
        uint8_t outside[4] = {};
        ASSERT_TRUE(renderer.readBackBufferPixels(50, 5, 1, 1, outside));
        // The background was cleared to black, so a sum of zero means that nothing was drawn here.
        EXPECT_EQ(outside[0] + outside[1] + outside[2], 0);
        uint8_t edge[4] = {};
        // A size of 16 reaches 8 pixels from the centre at x = 24, that is to x = 32. The pixel at
        // 34 must be free of red, which shows that the size is in pixels and not doubled.
        ASSERT_TRUE(renderer.readBackBufferPixels(24 + 10, 20, 1, 1, edge));  // past the dot's half size
        EXPECT_EQ(edge[0], 0);
    }
}

}  // namespace
}  // namespace tesk::test
