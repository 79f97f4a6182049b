// Frames drawn for real through the OpenGL device (Mesa llvmpipe under SDL's offscreen
// driver) and read back through the renderer: Direct3D's conventions must hold on screen.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "graphics/Camera.h"
#include "graphics/StaticGeometry.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/DirectXGeometryChunk.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/OffscreenWindow.h"
#include "platform/gfx/Texture.h"
#include "support/CapturedLog.h"
#include "RenderTestHost.h"

namespace tesk::test {
namespace {

using namespace gfx;
using gfx::Texture;

// One corner as the tests hand it to the renderer: 12 bytes of position, 4 of ARGB colour and 8 of
// texture coordinates. The order of the fields has to follow kColourFormat, because the vertex
// data is passed as raw bytes with that format and a stride of sizeof(GlColourVertex).
struct GlColourVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
// Describes GlColourVertex field by field: position, diffuse colour, one set of texture
// coordinates. A change to the struct needs the same change here.
constexpr uint32_t kColourFormat = Fvf::Xyz | Fvf::Diffuse | Fvf::tex(1);
using Rgb = std::array<int, 3>;

// Gives each test its own window, host and renderer. A test queues its drawing inside frame() and
// then checks single pixels with pixel(). Members are destroyed in reverse order, so the renderer
// goes before the host whose pointer it was given, and the host before the window.
class GlRenderTest : public ::testing::Test {
protected:
    void SetUp() override { start(96, 64); }
    // Runs after each test and also at the head of start(), so it has to cope with nothing having
    // been created yet: the list is then empty and the pointers are null. Textures go first, while
    // the device that made them still exists, and the renderer goes before its window.
    void TearDown() override {
        for (Texture* texture : textures_) {
            texture->release();
        }
        // Without this, the TearDown that follows a second start() would release the same textures
        // again.
        textures_.clear();
        renderer.reset();
        window.reset();
    }

    // Builds everything anew at the given size. SetUp has already started a 96 x 64 window, so a
    // test that wants another size calls this again. The old renderer is gone before the host is
    // replaced, since it was given a plain pointer to that host.
    void start(int width, int height) {
        TearDown();
        window = std::make_unique<OffscreenWindow>(width, height);
        ASSERT_NE(window->getNativeWindow(), nullptr) << window->error();
        host = std::make_unique<RenderTestHost>(width, height, window->getNativeWindow());
        renderer = std::make_unique<DirectX9SceneManager>(host.get());
        ASSERT_TRUE(renderer->loadDirect3D());
        ASSERT_TRUE(renderer->onApplicationInit()) << log.entries();
    }

    // Reads one pixel, with y counted down from the top, and drops the fourth byte. A failed read
    // is reported with its coordinates but does not stop the test; the buffer starts at zero.
    Rgb pixel(int x, int y) {
        uint8_t out[4] = {};
        EXPECT_TRUE(renderer->readBackBufferPixels(x, y, 1, 1, out)) << x << "," << y;
        return {out[0], out[1], out[2]};
    }

    // A 2-D rectangle in pixels, one colour (ARGB), optionally textured.
    DirectXGeometryChunk* rect(float left, float top, float right, float bottom, uint32_t argb, float z = 0.0f) {
        const GlColourVertex v[4] = {{left, top, z, argb, 0, 0},
                                   {right, top, z, argb, 1, 0},
                                   {left, bottom, z, argb, 0, 1},
                                   {right, bottom, z, argb, 1, 1}};
        // Two triangles sharing the edge from top right to bottom left, both clockwise on screen.
        // The indices are static and so outlive this call, while v is gone when it returns; the
        // last argument of the two calls below differs accordingly, true for v and false for the
        // indices.
        static const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
        DirectXGeometryChunk* chunk = renderer->addChunk();
        chunk->setVertexData(v, kColourFormat, sizeof(GlColourVertex), 4, true);
        chunk->setIndexData(indices, false, 6, false);
        return chunk;
    }

    // A 3-D triangle facing +z (counter-clockwise seen from there) at depth z.
    DirectXGeometryChunk* triangle(float size, float z, uint32_t argb) {
        // The texture coordinate u runs from 0 at the left corner to 1 at the right one, with 0.5
        // at the top, so the left half of the triangle takes the left half of a texture. v is 0 at
        // the top and 1 along the base.
        const GlColourVertex v[3] = {{-size, -size, z, argb, 0, 1}, {size, -size, z, argb, 1, 1}, {0, size, z, argb, 0.5f, 0}};
        DirectXGeometryChunk* chunk = renderer->addChunk();
        chunk->setVertexData(v, kColourFormat, sizeof(GlColourVertex), 3, true);
        return chunk;
    }

    // A texture from ARGB texels, row by row from the top.
    Texture* texture(uint32_t width, uint32_t height, const std::vector<uint32_t>& texels) {
        // Creates a texture with a single level and keeps it in textures_, so the caller gets a
        // pointer it must not release.
        Texture* made = nullptr;
        EXPECT_EQ(renderer->getDevice()->createTexture(width, height, 1, 0, Format::A8R8G8B8, Pool::Managed, &made),
                  Err::Ok);
        LockedRect locked;
        EXPECT_EQ(made->lockRect(0, &locked, nullptr, 0), Err::Ok);
        for (uint32_t y = 0; y < height; ++y) {
            // Rows are copied one at a time because the pitch of the locked texture may be larger
            // than width * 4 bytes, while the source rows are packed without gaps.
            std::memcpy(static_cast<uint8_t*>(locked.bits) + y * uint32_t(locked.pitch), &texels[y * width], width * 4);
        }
        made->unlockRect(0);
        textures_.push_back(made);
        return made;
    }

    // Hands the drawing to the host and renders one frame, during which the host calls it. The
    // lambdas can therefore capture locals of the test by reference, and the pixels can be read
    // once this returns.
    void frame(std::function<void()> draw) {
        host->onDraw = std::move(draw);
        EXPECT_EQ(renderer->renderFrame(), Err::Ok);
    }

    CapturedLog log;
    std::unique_ptr<OffscreenWindow> window;
    std::unique_ptr<RenderTestHost> host;
    std::unique_ptr<DirectX9SceneManager> renderer;
    std::vector<Texture*> textures_;
};

// The three channels differ, so a swap of red and blue would read back as 99, 66, 33. The two
// pixels are opposite corners of the 96 x 64 window, which shows that the clear reaches the whole
// of it.
TEST_F(GlRenderTest, ClearsToTheClearColourWithoutSwappingChannels) {
    EXPECT_NE(std::string(renderer->getAdapterName()), "");
    renderer->setClearColour(0xff336699u);
    frame([] {});
    EXPECT_EQ(pixel(0, 0), (Rgb{0x33, 0x66, 0x99}));
    EXPECT_EQ(pixel(95, 63), (Rgb{0x33, 0x66, 0x99}));
}

// A rectangle covers its left and top edges but not its right and bottom ones: 10 to 30 by 20 to
// 40 fills columns 10 to 29 and rows 20 to 39. The checks sit on both sides of those edges, so a
// shift by one pixel or a flipped y axis fails. With an odd size the middle of the window falls
// inside a pixel instead of between two, which is where a half-pixel error can show differently.
TEST_F(GlRenderTest, PixelRectanglesLandOnExactPixelsWithYDownForEvenAndOddSizes) {
    for (const auto& size : {std::pair{96, 64}, std::pair{101, 75}}) {
        start(size.first, size.second);
        frame([&] {
            renderer->setOrthoPixel(size.first, size.second, -1.0f, 1.0f);
            rect(0, 0, 1, 1, 0xffffffffu)->draw(2);
            rect(10, 20, 30, 40, 0xffff0000u)->draw(2);
            // Covers just the last pixel, at 95, 63 in the first size and 100, 74 in the second.
            rect(float(size.first - 1), float(size.second - 1), float(size.first), float(size.second), 0xff00ff00u)
                ->draw(2);
        });
        const std::string where = std::to_string(size.first) + "x" + std::to_string(size.second);
        EXPECT_EQ(pixel(0, 0), (Rgb{255, 255, 255})) << where;
        EXPECT_EQ(pixel(1, 0), (Rgb{0, 0, 0})) << where;
        EXPECT_EQ(pixel(0, 1), (Rgb{0, 0, 0})) << where;
        EXPECT_EQ(pixel(10, 20), (Rgb{255, 0, 0})) << where;
        EXPECT_EQ(pixel(29, 39), (Rgb{255, 0, 0})) << where;
        EXPECT_EQ(pixel(9, 20), (Rgb{0, 0, 0})) << where;
        EXPECT_EQ(pixel(10, 19), (Rgb{0, 0, 0})) << where;
        EXPECT_EQ(pixel(30, 39), (Rgb{0, 0, 0})) << where;
        EXPECT_EQ(pixel(29, 40), (Rgb{0, 0, 0})) << where;
        EXPECT_EQ(pixel(size.first - 1, size.second - 1), (Rgb{0, 255, 0})) << where;
        EXPECT_EQ(pixel(size.first - 2, size.second - 1), (Rgb{0, 0, 0})) << where;
    }
}

TEST_F(GlRenderTest, TexelsKeepTheirColoursAndTheFirstRowIsTheTop) {
    // The texels are given in reading order: red and green above, blue and white below. Four
    // different colours tell a vertical flip, a horizontal flip and a channel swap apart.
    Texture* checker = texture(2, 2, {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffffffu});
    frame([&] {
        renderer->setOrthoPixel(96, 64, -1.0f, 1.0f);
        // Two by two pixels for a two by two texture, so each pixel should show one texel unmixed.
        // The white vertex colour leaves the texel colours as they are, and clamping keeps the
        // opposite edge from bleeding in.
        DirectXGeometryChunk* chunk = rect(40, 30, 42, 32, 0xffffffffu);
        chunk->getDefaultMaterial().setDiffuseTexture(checker, Address::Clamp);
        chunk->draw(2);
    });
    EXPECT_EQ(pixel(40, 30), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(41, 30), (Rgb{0, 255, 0}));
    EXPECT_EQ(pixel(40, 31), (Rgb{0, 0, 255}));
    EXPECT_EQ(pixel(41, 31), (Rgb{255, 255, 255}));
}

TEST_F(GlRenderTest, ClockwiseCullingRemovesWhatIsClockwiseOnScreen) {
    // Winding is judged on screen with y pointing down: right along the top and then down to the
    // left is clockwise. The second triangle goes down its left side first and is
    // counter-clockwise.
    const GlColourVertex clockwise[3] = {{10, 10, 0, 0xffffffffu, 0, 0}, {40, 10, 0, 0xffffffffu, 0, 0},
                                       {10, 40, 0, 0xffffffffu, 0, 0}};
    const GlColourVertex counter[3] = {{50, 10, 0, 0xffffffffu, 0, 0}, {50, 40, 0, 0xffffffffu, 0, 0},
                                     {80, 10, 0, 0xffffffffu, 0, 0}};
    // As the checks below show, state 27 hides the clockwise triangle, 28 the counter-clockwise
    // one, and 29 shows both.
    for (int32_t state : {27, 28, 29}) {
        frame([&] {
            renderer->setOrthoPixel(96, 64, -1.0f, 1.0f);
            renderer->setRenderState(20, 0);
            // drawTrianglesUP takes bare vertices without a chunk and its material, so the texture
            // stage is emptied by hand to leave the white vertex colour alone.
            renderer->getDevice()->setTexture(0, nullptr);
            renderer->setRenderState(state, 1);
            renderer->drawTrianglesUP(kColourFormat, clockwise, 1, sizeof(GlColourVertex));
            renderer->drawTrianglesUP(kColourFormat, counter, 1, sizeof(GlColourVertex));
        });
        // Both sample points lie well inside their triangles: 15, 15 is near the right-angled
        // corner at 10, 10, and 55, 15 near the one at 50, 10.
        const bool clockwiseShown = pixel(15, 15) == Rgb{255, 255, 255};
        const bool counterShown = pixel(55, 15) == Rgb{255, 255, 255};
        EXPECT_EQ(clockwiseShown, state != 27) << "state " << state;
        EXPECT_EQ(counterShown, state != 28) << "state " << state;
    }
}

TEST_F(GlRenderTest, LitFoggedTexturedAlphaTestedSceneUnderATwoDimensionalOverlay) {
    Camera camera(96, 64);
    camera.setPosition(Vector3f(0, 0, 5));
    renderer->setCamera(&camera);
    // Left texel transparent, right texel opaque white.
    Texture* half = texture(2, 1, {0x00ffffffu, 0xffffffffu});
    // Queues the same picture with or without fog. The model translation, the projection and the
    // materials change between the draws, so each queued draw has to keep the settings it was
    // queued with.
    auto scene = [&](bool fog) {
        // With fog on, the range ends at 2 while the far triangle's plane is 10 units from the
        // camera (z 5 against z -5), so it turns fully into the fog colour. That colour is ARGB,
        // so 0xff0000ff means blue here, while the same number passed to setColour below means
        // red.
        renderer->setFog(fog ? 1.0f : 100.0f, fog ? 2.0f : 200.0f, 0xff0000ffu);
        // A far lit triangle in material red, then a near textured one, alpha tested.
        DirectXGeometryChunk* far = triangle(3.0f, -5.0f, 0xffffffffu);
        far->getDefaultMaterial().setVertexColourMaterial(true);
        far->getDefaultMaterial().setColour(0xff0000ffu);  // red in the lowest byte
        far->getDefaultMaterial().setFog(fog);
        far->draw(2);
        // The near one sits one unit to the right.
        renderer->translate(1.0f, 0.0f, 0.0f);
        DirectXGeometryChunk* near = triangle(1.0f, 2.0f, 0xffffffffu);
        near->getDefaultMaterial().setDiffuseTexture(half, Address::Clamp);
        // The left texel has alpha 0 and is dropped at a threshold of 128; the right one has alpha
        // 255 and stays. A dropped pixel must not hide the red triangle behind it.
        near->getDefaultMaterial().setAlphaTest(true, 128);
        near->draw(2);
        // The overlay is queued last and lands on top, depth or not.
        renderer->setOrthoPixel(96, 64, -1.0f, 1.0f);
        rect(0, 0, 8, 8, 0xff00ff00u, 0.5f)->draw(2);
        rect(44, 28, 52, 36, 0xff00ff00u, 0.9f)->draw(2);
    };
    frame([&] { scene(false); });
    EXPECT_EQ(pixel(48, 32), (Rgb{0, 255, 0})) << "2-D over 3-D";
    EXPECT_EQ(pixel(2, 2), (Rgb{0, 255, 0})) << "2-D at the top-left corner";
    EXPECT_EQ(pixel(90, 4), (Rgb{0, 0, 0})) << "clear colour where nothing is drawn";
    EXPECT_EQ(pixel(40, 43), (Rgb{255, 0, 0})) << "lit triangle in its material colour";
    EXPECT_EQ(pixel(77, 43), (Rgb{255, 255, 255})) << "textured, alpha kept";
    EXPECT_EQ(pixel(54, 43), (Rgb{255, 0, 0})) << "alpha-tested texel shows the lit triangle behind";

    frame([&] { scene(true); });
    EXPECT_EQ(pixel(40, 43), (Rgb{0, 0, 255})) << "fully fogged far triangle";
    // This triangle is 3 units away, also past the fog's end, yet stays white because its material
    // did not ask for fog. Fog thus has to follow the material of each draw.
    EXPECT_EQ(pixel(77, 43), (Rgb{255, 255, 255})) << "the near triangle has no fog";
    EXPECT_EQ(pixel(48, 32), (Rgb{0, 255, 0}));
}

TEST_F(GlRenderTest, TheNearerSurfaceWinsWhateverTheOrder) {
    Camera camera(96, 64);
    camera.setPosition(Vector3f(0, 0, 5));
    renderer->setCamera(&camera);
    // The green triangle at z 1 is 4 units from the camera and the blue one at z -1 is 6. Green
    // must win in both orders; without a depth test the later draw would cover the earlier one.
    for (bool nearFirst : {false, true}) {
        frame([&] {
            auto draw = [&](float z, uint32_t argb) {
                DirectXGeometryChunk* chunk = triangle(2.0f, z, argb);
                chunk->getDefaultMaterial().setVertexColourMaterial(true);
                // One number serves as ARGB vertex colour and as material colour, whose red and
                // blue are the other way round. Green has the same place in both, so the checked
                // colour does not depend on it.
                chunk->getDefaultMaterial().setColour(argb);
                chunk->draw(2);
            };
            if (nearFirst) {
                draw(1.0f, 0xff00ff00u);
                draw(-1.0f, 0xff0000ffu);
            } else {
                draw(-1.0f, 0xff0000ffu);
                draw(1.0f, 0xff00ff00u);
            }
        });
        EXPECT_EQ(pixel(48, 32), (Rgb{0, 255, 0})) << (nearFirst ? "near first" : "far first");
    }
    // Between the eye and the near plane nothing is drawn.
    frame([&] {
        // Only 0.05 units in front of the camera and across the middle of the view, so a black
        // centre means it was cut away, not that it missed the pixel.
        DirectXGeometryChunk* chunk = triangle(0.01f, 4.95f, 0xffffffffu);
        chunk->draw(2);
    });
    EXPECT_EQ(pixel(48, 32), (Rgb{0, 0, 0}));
}

TEST_F(GlRenderTest, ManyQueuedDrawsMixingStatesAndKindsEachLandWhereQueued) {
    Texture* red = texture(1, 1, {0xffff0000u});
    frame([&] {
        renderer->setOrthoPixel(96, 64, -1.0f, 1.0f);
        for (int i = 0; i < 40; ++i) {
            const float x = float(i * 2);
            // Every tenth quad is white and textured red, the others alternate green and blue
            // without a texture. Quad 9, for example, sits at column 18 and must read red, while
            // quad 10 at column 20 must be green again, with nothing left of the texture.
            const uint32_t colour = i % 10 == 9 ? 0xffffffffu : i % 2 == 0 ? 0xff00ff00u : 0xff0000ffu;
            DirectXGeometryChunk* chunk = rect(x, 0, x + 1, 4, colour);
            if (i % 10 == 9) {
                chunk->getDefaultMaterial().setDiffuseTexture(red, Address::Wrap);
            }
            chunk->draw(2);
        }
        // A strip between lists, then lists again.
        const GlColourVertex strip[4] = {{0, 10, 0, 0xffffffffu, 0, 0}, {10, 10, 0, 0xffffffffu, 0, 0},
                                       {0, 20, 0, 0xffffffffu, 0, 0}, {10, 20, 0, 0xffffffffu, 0, 0}};
        DirectXGeometryChunk* chunk = renderer->addChunk();
        chunk->setVertexData(strip, kColourFormat, sizeof(GlColourVertex), 4, true);
        // Four vertices without indices, drawn as one strip. Its kind differs from the lists
        // queued before and after it, so it cannot be joined with them.
        chunk->draw(3);
        rect(20, 10, 30, 20, 0xffffff00u)->draw(2);
    });
    for (int i = 0; i < 40; ++i) {
        const Rgb expected = i % 10 == 9 ? Rgb{255, 0, 0} : i % 2 == 0 ? Rgb{0, 255, 0} : Rgb{0, 0, 255};
        EXPECT_EQ(pixel(i * 2, 2), expected) << "quad " << i;
        EXPECT_EQ(pixel(i * 2 + 1, 2), (Rgb{0, 0, 0})) << "gap after quad " << i;
    }
    EXPECT_EQ(pixel(5, 15), (Rgb{255, 255, 255}));
    EXPECT_EQ(pixel(25, 15), (Rgb{255, 255, 0}));
    EXPECT_EQ(pixel(15, 15), (Rgb{0, 0, 0}));
}

// The device sends consecutive draws from the same buffers to OpenGL as one while nothing is
// set between them: a new viewport or scissor rectangle alone must end such a run.
TEST_F(GlRenderTest, DrawsFromTheSameBuffersKeepTheirOwnViewportAndScissor) {
    const GlColourVertex v[4] = {{0, 0, 0, 0xff00ff00u, 0, 0},
                               {96, 0, 0, 0xff00ff00u, 0, 0},
                               {0, 64, 0, 0xff00ff00u, 0, 0},
                               {96, 64, 0, 0xff00ff00u, 0, 0}};
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    // Owned by the test and destroyed when its body ends, before TearDown removes the renderer.
    std::unique_ptr<StaticGeometry> quad(renderer->createStaticGeometry());
    ASSERT_TRUE(quad->setVertexData(v, kColourFormat, sizeof(GlColourVertex), 4));
    ASSERT_TRUE(quad->setIndiciesData(indices, false, 6));
    struct Case {
        const char* name;
        std::function<void(int half)> limit;  // half 0: the left half of the window, 1: the right
    };
    // The second argument of setViewport is the left edge here. A viewport squeezes the whole
    // 96-pixel picture into its 48 columns, while the scissor leaves the quad at full size and
    // cuts it; either way one draw fills just one half.
    const Case cases[] = {
        {"viewport", [this](int half) { renderer->setViewport(0, half * 48, 48, 64); }},
        {"scissor",
         [this](int half) {
             renderer->setRenderState(23, 1);
             renderer->setScissorRect(float(half * 48), 0.0f, float(half * 48 + 48), 64.0f);
         }},
    };
    for (const Case& c : cases) {
        frame([&] {
            renderer->setOrthoPixel(96, 64, -1.0f, 1.0f);
            renderer->setRenderState(14, 0);
            renderer->setRenderState(20, 0);
            renderer->setRenderState(29, 1);
            for (int half = 0; half < 2; ++half) {
                // The limit is the one thing that changes between the two draws. If the second
                // were joined to the first, the right half would stay black and the check at
                // column 80 would fail.
                c.limit(half);
                quad->draw(2);
            }
            // Puts back the whole window, so the second case does not start with the first one's
            // limit.
            renderer->setRenderState(23, 0);
            renderer->setViewport(0, 0, 96, 64);
        });
        EXPECT_EQ(pixel(10, 30), (Rgb{0, 255, 0})) << c.name;
        EXPECT_EQ(pixel(80, 30), (Rgb{0, 255, 0})) << c.name << ": the second draw kept the first one's limit";
    }
}

// OpenGL counts rows from the bottom and Direct3D from the top. Turning the picture over to make
// up for this also reverses the winding of triangles, so the test checks the position of the rows
// and the culling together.
TEST_F(GlRenderTest, DrawingIntoATextureKeepsItsFirstRowAtTheTopAndItsCulling) {
    Texture* target = nullptr;
    ASSERT_EQ(renderer->getDevice()->createTexture(16, 16, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Default,
                                                   &target),
              Err::Ok);
    textures_.push_back(target);
    const GlColourVertex clockwise[3] = {{8, 8, 0, 0xffffffffu, 0, 0}, {15, 8, 0, 0xffffffffu, 0, 0},
                                       {8, 15, 0, 0xffffffffu, 0, 0}};
    const GlColourVertex counter[3] = {{8, 0, 0, 0xffffffffu, 0, 0}, {8, 6, 0, 0xffffffffu, 0, 0},
                                     {14, 0, 0, 0xffffffffu, 0, 0}};
    frame([&] {
        renderer->setRenderTarget(target);
        renderer->clear();
        renderer->setOrthoPixel(16, 16, -1.0f, 1.0f);
        rect(0, 0, 4, 4, 0xffff0000u)->draw(2);
        // Sends the queued red square out while the texture is still the target and before the
        // states below change.
        renderer->flush();
        renderer->setRenderState(20, 0);
        renderer->getDevice()->setTexture(0, nullptr);
        renderer->setRenderState(27, 1);
        renderer->drawTrianglesUP(kColourFormat, clockwise, 1, sizeof(GlColourVertex));
        renderer->drawTrianglesUP(kColourFormat, counter, 1, sizeof(GlColourVertex));
        renderer->resetRenderTarget();
        renderer->setOrthoPixel(96, 64, -1.0f, 1.0f);
        // Sixteen by sixteen pixels for the same number of texels, so texel x, y shows at pixel 50
        // + x, 10 + y. The red square must be at rows 10 to 13; upside down it would be at rows 22
        // to 25.
        DirectXGeometryChunk* chunk = rect(50, 10, 66, 26, 0xffffffffu);
        chunk->getDefaultMaterial().setDiffuseTexture(target, Address::Clamp);
        chunk->draw(2);
    });
    EXPECT_EQ(pixel(50, 10), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(53, 13), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(54, 14), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixel(59, 11), (Rgb{255, 255, 255})) << "counter-clockwise kept";
    // Pixel 59, 19 is texel 9, 9, inside the clockwise triangle that state 27 removes, so the
    // cleared black shows.
    EXPECT_EQ(pixel(59, 19), (Rgb{0, 0, 0})) << "clockwise culled";
    EXPECT_EQ(pixel(2, 2), (Rgb{0, 0, 0})) << "the back buffer is drawn again after the reset";
}

TEST_F(GlRenderTest, ATextureFilledOnAnotherThreadIsDrawnOnTheMainThread) {
    Texture* made = nullptr;
    // OpenGL calls need a context that is current on the calling thread, and nothing here sets one
    // up for the loader, so creating and filling the texture must work without that.
    std::thread loader([&] {
        renderer->getDevice()->createTexture(1, 1, 1, 0, Format::A8R8G8B8, Pool::Managed, &made);
        LockedRect locked;
        made->lockRect(0, &locked, nullptr, 0);
        const uint32_t cyan = 0xff00ffffu;
        std::memcpy(locked.bits, &cyan, 4);
        made->unlockRect(0);
    });
    // Joining first makes the loader's writes to made and to the texels visible here, and ends its
    // use of the captured locals.
    loader.join();
    ASSERT_NE(made, nullptr);
    textures_.push_back(made);
    frame([&] {
        renderer->setOrthoPixel(96, 64, -1.0f, 1.0f);
        DirectXGeometryChunk* chunk = rect(10, 10, 20, 20, 0xffffffffu);
        chunk->getDefaultMaterial().setDiffuseTexture(made, Address::Wrap);
        chunk->draw(2);
    });
    EXPECT_EQ(pixel(15, 15), (Rgb{0, 255, 255}));
}

TEST_F(GlRenderTest, ResizeThroughResetKeepsDrawing) {
    // The host and the window both get the new size before the device is reset, so that the reset
    // finds them in agreement. The rectangle then ends exactly at the new last pixel, 79, 59.
    host->setSize(80, 60);
    window->resize(80, 60);
    renderer->resetDevice();
    frame([&] {
        renderer->setOrthoPixel(80, 60, -1.0f, 1.0f);
        rect(70, 50, 80, 60, 0xffff0000u)->draw(2);
    });
    EXPECT_EQ(pixel(79, 59), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(69, 49), (Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace tesk::test
