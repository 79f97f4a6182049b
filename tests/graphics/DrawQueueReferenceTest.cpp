// GUI quads through the draw queue beside the same quads drawn with plain OpenGL, on llvmpipe:
// the render benchmark times the two as a pair, so they must draw one picture, each within the
// scene it times.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GlRendererFixture.h"
#include "field/BackBuffer.h"
#include "graphics/win32/directx9/DirectXGeometryChunk.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/GlReferenceDrawer.h"
#include "platform/gfx/Texture.h"

namespace tesk::test {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr uint32_t kQuads = 150;

// Pixels of RGBA rows that are not black.
size_t litPixels(const std::vector<uint8_t>& rgba) {
    size_t lit = 0;
    for (size_t at = 0; at + 2 < rgba.size(); at += 4) {
        lit += (rgba[at] | rgba[at + 1] | rgba[at + 2]) != 0 ? 1 : 0;
    }
    return lit;
}

class DrawQueueReferenceTest : public GlRendererFixture {
protected:
    DrawQueueReferenceTest() : GlRendererFixture(kWidth, kHeight) {}
};

TEST_F(DrawQueueReferenceTest, GuiQuadsDrawWhatPlainOpenGlDrawsWithinTheirScene) {
    // 8 x 8 quads a pixel apart in rows, four (x, y, z, u, v) vertices each, as the benchmark lays them.
    std::vector<float> quads;
    for (uint32_t i = 0; i < kQuads; ++i) {
        const float x = float((i * 9) % (kWidth - 8));
        const float y = float((i * 9) / (kWidth - 8) * 9);
        const float corners[4][5] = {
            {x, y, 0, 0, 0}, {x + 8, y, 0, 1, 0}, {x, y + 8, 0, 0, 1}, {x + 8, y + 8, 0, 1, 1}};
        for (const auto& c : corners) {
            quads.insert(quads.end(), c, c + 5);
        }
    }
    gfx::Device* device = renderer->getDevice();
    gfx::Texture* texture = nullptr;
    ASSERT_EQ(device->createTexture(2, 2, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, &texture),
              gfx::Err::Ok);
    const uint32_t texels[4] = {0xffffffffu, 0xffc0c0c0u, 0xffc0c0c0u, 0xffffffffu};
    gfx::LockedRect locked;
    ASSERT_EQ(texture->lockRect(0, &locked, nullptr, 0), gfx::Err::Ok);
    std::memcpy(locked.bits, texels, sizeof texels);
    texture->unlockRect(0);

    const auto queueScene = [&] {
        static const uint16_t kIndices[6] = {0, 1, 2, 2, 1, 3};
        renderer->setOrthoPixel(kWidth, kHeight, -1.0f, 1.0f);
        device->beginScene();
        renderer->clear();
        for (uint32_t i = 0; i < kQuads; ++i) {
            DirectXGeometryChunk* chunk = renderer->addChunk();
            chunk->setVertexData(&quads[size_t(i) * 20], gfx::Fvf::Xyz | gfx::Fvf::tex(1), 20, 4, true);
            chunk->setIndexData(kIndices, false, 6, true);
            ChunkMaterial& material = chunk->getDefaultMaterial();
            material.setDiffuseTexture(texture, gfx::Address::Clamp);
            material.setBlend(true);
            material.setDepth(false, false);
            chunk->draw(2);
        }
        renderer->flush();
        device->endScene();
    };
    queueScene();
    const std::vector<uint8_t> queued = vek::test::readBackBuffer(*renderer, kWidth, kHeight);

    // Drawn by the end of its scene: a clear straight after it leaves nothing.
    queueScene();
    gfx::GlReferenceDrawer::clear(0xff000000u);
    EXPECT_EQ(litPixels(vek::test::readBackBuffer(*renderer, kWidth, kHeight)), 0u)
        << "draws left over after the scene ended";

    {
        gfx::GlReferenceDrawer drawer;
        gfx::GlReferenceDrawer::clear(0xff000000u);
        drawer.drawQuads(quads.data(), kQuads, kWidth, kHeight);
        gfx::GlReferenceDrawer::finish();
    }
    const std::vector<uint8_t> plain = vek::test::readBackBuffer(*renderer, kWidth, kHeight);
    texture->release();

    size_t differing = 0;
    for (size_t at = 0; at < plain.size(); at += 4) {
        differing += std::memcmp(&plain[at], &queued[at], 3) != 0 ? 1 : 0;
    }
    EXPECT_EQ(litPixels(plain), size_t(kQuads) * 64) << "every quad covers its 8 x 8 pixels";
    EXPECT_EQ(differing, 0u) << "pixels the queue drew otherwise";
}

}  // namespace
}  // namespace tesk::test
