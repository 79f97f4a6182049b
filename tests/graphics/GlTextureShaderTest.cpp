// Textures and shader programs drawn for real through the OpenGL device (Mesa llvmpipe under
// SDL's offscreen driver) and read back through the renderer.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GlRendererFixture.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/DirectX9Texture.h"
#include "graphics/win32/directx9/ShaderDirectX.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/OffscreenWindow.h"
#include "platform/gfx/Texture.h"
#include "resource/ResourceData.h"
#include "support/CapturedLog.h"
#include "support/ImageFixtures.h"

namespace tesk::test {
namespace {

// One corner of the shapes drawn by rect(): position, ARGB colour and one pair of texture
// coordinates. It goes to the renderer as raw bytes, so the order of its fields has to match
// kShaderFormat.
struct TexturedVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
constexpr uint32_t kShaderFormat = gfx::Fvf::Xyz | gfx::Fvf::Diffuse | gfx::Fvf::tex(1);

// Adds a frame helper and an immediate textured rectangle to the shared fixture. The size
// constants are static, so they can be passed to the base class before this object's own part
// exists.
class GlTextureShaderTest : public GlRendererFixture {
protected:
    GlTextureShaderTest() : GlRendererFixture(kWidth, kHeight) {}

    // The drawing runs inside renderFrame, so lambdas can capture the test's locals by reference,
    // and pixels are read after this returns.
    void frame(std::function<void()> draw) {
        host->onDraw = std::move(draw);
        EXPECT_EQ(renderer->renderFrame(), gfx::Err::Ok);
    }

    // A white rectangle in pixels with texture coordinates 0..1, drawn with what is bound.
    void rect(float left, float top, float right, float bottom) {
        // Two triangles written out as six corners, since drawTrianglesUP gets no indices. The
        // caller has to bind the texture or start the program first, because nothing here chooses
        // one.
        const TexturedVertex v[6] = {
            {left, top, 0, 0xffffffffu, 0, 0},    {right, top, 0, 0xffffffffu, 1, 0},
            {left, bottom, 0, 0xffffffffu, 0, 1}, {left, bottom, 0, 0xffffffffu, 0, 1},
            {right, top, 0, 0xffffffffu, 1, 0},   {right, bottom, 0, 0xffffffffu, 1, 1}};
        // Sets what a chunk's material would otherwise decide. With culling and lighting off and
        // the vertex colour in use, the white corners leave a texture's own colours unchanged.
        renderer->setRenderState(DirectX9SceneManager::kCullNone, 1);
        renderer->setRenderState(DirectX9SceneManager::kLighting, 0);
        renderer->setRenderState(DirectX9SceneManager::kMaterialColours, 0);
        renderer->drawTrianglesUP(kShaderFormat, v, 2, sizeof(TexturedVertex));
    }

    static constexpr int kWidth = 96;
    static constexpr int kHeight = 64;
};

TEST_F(GlTextureShaderTest, PictureTextureShowsItsPixels) {
    // 2 x 2: red, green / blue, half-transparent white; decoded and loaded as the game does.
    const std::string png =
        encodePng(PngSpec(2, 2, 6, 8, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}));
    // The texture is a local of the test, so it is destroyed before TearDown removes the renderer
    // it refers to. The same holds for the textures and the program in the tests below.
    DirectX9Texture texture(*renderer, false);
    // Point sampling takes one texel without mixing in its neighbours, so the colours can be
    // compared exactly.
    texture.setFilter(tesk::Texture::kFilterPoint);
    ResourceData record("textures/checker.png", png);
    ASSERT_TRUE(texture.LoadTexture2D(record)) << log.entries();
    frame([&] {
        renderer->setOrthoPixel(kWidth, kHeight, -1.0f, 1.0f);
        renderer->setRenderState(DirectX9SceneManager::kTexturing, 1);
        texture.bindFirstStage();
        rect(40, 30, 42, 32);
    });
    EXPECT_EQ(pixel(40, 30), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(41, 30), (Rgb{0, 255, 0}));
    EXPECT_EQ(pixel(40, 31), (Rgb{0, 0, 255}));
    EXPECT_EQ(pixel(41, 31), (Rgb{255, 255, 255}));
    // One column left of the rectangle, to show that it starts at 40 and not earlier.
    EXPECT_EQ(pixel(39, 30), (Rgb{0, 0, 0}));
}

TEST_F(GlTextureShaderTest, RenderTargetSurvivesADeviceReset) {
    DirectX9Texture target(*renderer, false);
    target.setFilter(tesk::Texture::kFilterPoint);
    ASSERT_TRUE(target.GenTexture(16, 16, DirectX9Texture::kGenRenderTarget));
    // Fills the target by clearing it, switches back to the window and draws the target as a
    // texture. The square in the window can thus have the clear colour only if both writing to the
    // target and reading from it work.
    auto drawThroughTarget = [&](uint32_t clearColour) {
        frame([&] {
            // The handle is asked for anew in each frame and not kept, since a device reset may
            // replace the texture behind it.
            renderer->setRenderTarget(target.getHandle());
            renderer->getDevice()->clear(0, nullptr, gfx::ClearFlag::Target, clearColour, 1.0f, 0);
            renderer->resetRenderTarget();
            renderer->setOrthoPixel(kWidth, kHeight, -1.0f, 1.0f);
            renderer->setRenderState(DirectX9SceneManager::kTexturing, 1);
            target.bindFirstStage();
            rect(10, 10, 20, 20);
            // Takes the target off the texture stage, so that it is not still bound for reading
            // when it is next drawn into or when the device is reset.
            renderer->getDevice()->setTexture(0, nullptr);
        });
    };
    drawThroughTarget(0xff00ff00u);
    EXPECT_EQ(pixel(15, 15), (Rgb{0, 255, 0}));

    // The renderer's own reset takes the target through it.
    renderer->resetDevice();
    ASSERT_NE(target.getHandle(), nullptr);
    EXPECT_TRUE(target.getHandle()->isRenderTarget());

    // A different colour from the first pass, so green left over from before the reset cannot pass
    // for a working target.
    drawThroughTarget(0xffff0000u);
    EXPECT_EQ(pixel(15, 15), (Rgb{255, 0, 0}));
    EXPECT_EQ(log.entries().find("error"), std::string::npos) << log.entries();
}

// A DDS file of 32-bit texels (bytes B, G, R, A) given as red, green, blue triples.
std::string ddsOf(DdsSpec spec, const std::vector<Rgb>& texels) {
    // The spec is a copy, so the caller's stays as it was. Alpha sits in the top byte of each
    // 32-bit texel, which is the last of its four bytes in the file.
    spec.bitCount = 32;
    spec.masks[3] = 0xFF000000u;
    std::string file = encodeDdsHeader(spec);
    for (const Rgb& t : texels) {
        // Turns the triple round into file order: 200, 100, 0 becomes the bytes 0, 100, 200, 255.
        file += std::string{char(t[2]), char(t[1]), char(t[0]), char(255)};
    }
    return file;
}

TEST_F(GlTextureShaderTest, CubeMapAndVolumeTexturesAreSampledByDirection) {
    // Carries three texture coordinates, as a cube map needs a direction and a volume a depth.
    // kFormat3 has to announce the third one, or the vertex would be read with the wrong layout.
    struct Vertex3 {
        float x, y, z;
        uint32_t colour;
        float s, t, r;
    };
    constexpr uint32_t kFormat3 = gfx::Fvf::Xyz | gfx::Fvf::Diffuse | gfx::Fvf::tex(1) | gfx::Fvf::texCoordSize3(0);
    // A square of pixels whose every corner samples the same texture coordinate.
    auto square = [&](float left, float top, float s, float t, float r) {
        // Six pixels wide with one coordinate throughout, so the whole square has a single colour
        // and the checks can read it in the middle, 3 pixels in.
        const float right = left + 6, bottom = top + 6;
        const Vertex3 v[6] = {{left, top, 0, 0xffffffffu, s, t, r},    {right, top, 0, 0xffffffffu, s, t, r},
                              {left, bottom, 0, 0xffffffffu, s, t, r}, {left, bottom, 0, 0xffffffffu, s, t, r},
                              {right, top, 0, 0xffffffffu, s, t, r},   {right, bottom, 0, 0xffffffffu, s, t, r}};
        renderer->drawTrianglesUP(kFormat3, v, 2, sizeof(Vertex3));
    };
    // Faces +x, -x, +y, -y, +z, -z of one texel each.
    const std::vector<Rgb> faces = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    DdsSpec cubeSpec{1, 1};
    // Marks the header as a cube map with its six faces, whose texels then follow in the order of
    // the list above.
    cubeSpec.caps2 = 0xFE00;
    DirectX9Texture cube(*renderer, false);
    ResourceData cubeRecord("sky.dds", ddsOf(cubeSpec, faces));
    ASSERT_TRUE(cube.LoadCubeMap(cubeRecord)) << log.entries();
    // Two slices of a 1 x 1 volume.
    DdsSpec volumeSpec{1, 1};
    // With two slices, the middle of the first lies at depth 0.25 and of the second at 0.75, which
    // are the depths sampled below.
    volumeSpec.depth = 2;
    DirectX9Texture volume(*renderer, false);
    volume.setFilter(tesk::Texture::kFilterPoint);
    ResourceData volumeRecord("fog.dds", ddsOf(volumeSpec, {{200, 100, 0}, {0, 100, 200}}));
    ASSERT_TRUE(volume.LoadTexture3D(volumeRecord)) << log.entries();

    // Same order as faces, so direction i must show colour i. The six colours all differ, so two
    // faces changing places would be noticed.
    const float directions[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    frame([&] {
        renderer->setOrthoPixel(kWidth, kHeight, -1.0f, 1.0f);
        renderer->setRenderState(DirectX9SceneManager::kTexturing, 1);
        // Unlike rect(), square() sets no states of its own, so they are set once here for all the
        // squares.
        renderer->setRenderState(DirectX9SceneManager::kCullNone, 1);
        renderer->setRenderState(DirectX9SceneManager::kLighting, 0);
        renderer->setRenderState(DirectX9SceneManager::kMaterialColours, 0);
        cube.bindFirstStage();
        for (int face = 0; face < 6; ++face) {
            square(float(10 * face), 10, directions[face][0], directions[face][1], directions[face][2]);
        }
        // Takes the place of the cube on the first stage. The volume's squares are drawn lower
        // down, at row 30, clear of the six at row 10.
        volume.bindFirstStage();
        square(10, 30, 0.5f, 0.5f, 0.25f);
        square(20, 30, 0.5f, 0.5f, 0.75f);
        renderer->getDevice()->setTexture(0, nullptr);
    });
    for (int face = 0; face < 6; ++face) {
        EXPECT_EQ(pixel(10 * face + 3, 13), faces[size_t(face)]) << "face " << face;
    }
    EXPECT_EQ(pixel(13, 33), (Rgb{200, 100, 0}));
    EXPECT_EQ(pixel(23, 33), (Rgb{0, 100, 200}));
    EXPECT_EQ(log.entries().find("error"), std::string::npos) << log.entries();
}

TEST_F(GlTextureShaderTest, ProgramConstantChangesTheColourDrawn) {
    ShaderDirectX program(*renderer);
    ASSERT_TRUE(program.loadPixelShader("store/shaders/flat.hlsl")) << log.entries();
    ASSERT_TRUE(program.loadVertexShader("store/shaders/flat.hlsl")) << log.entries();
    // Draws one frame with the given constant. The value is set between begin() and end(), before
    // the rectangle that uses it; the small second rectangle follows end() and must come out
    // white, untouched by the program or its constant.
    auto drawWith = [&](float r, float g, float b) {
        frame([&] {
            renderer->setOrthoPixel(kWidth, kHeight, -1.0f, 1.0f);
            program.begin();
            program.setVector4f("colour", r, g, b, 1.0f);
            rect(30, 20, 50, 40);
            program.end();
            rect(60, 20, 62, 22);  // the fixed pipeline again: white
        });
    };
    drawWith(1.0f, 0.0f, 1.0f);
    EXPECT_EQ(pixel(30, 20), (Rgb{255, 0, 255}));
    EXPECT_EQ(pixel(49, 39), (Rgb{255, 0, 255}));
    EXPECT_EQ(pixel(29, 20), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixel(50, 39), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixel(60, 20), (Rgb{255, 255, 255}));
    // Same program, new constant: green here shows that the value is passed on again in a later
    // frame and the magenta of the first is not kept.
    drawWith(0.0f, 1.0f, 0.0f);
    EXPECT_EQ(pixel(40, 30), (Rgb{0, 255, 0}));
    EXPECT_EQ(log.entries().find("error"), std::string::npos) << log.entries();
}

}  // namespace
}  // namespace tesk::test
