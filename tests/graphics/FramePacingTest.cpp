// Frames presented back to back under llvmpipe, as a load's progress frames and the hardware
// test present them: the driver draws on worker threads behind the game, and every frame it
// has queued but not drawn keeps its work in memory. Presenting must wait for the driver, so
// that the memory in use stays level however many frames are presented.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "GlRendererFixture.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/VertexBuffer.h"

namespace tesk::test {
namespace {

constexpr int kPacingWidth = 640;
constexpr int kPacingHeight = 480;

struct ColourVertex {
    float x, y, z;
    uint32_t argb;
};

// Heap bytes in use, mapped blocks included (the driver's larger blocks are mapped).
size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

class FramePacingTest : public GlRendererFixture {
protected:
    FramePacingTest() : GlRendererFixture(kPacingWidth, kPacingHeight) {}

    // Wide, overlapping, blended triangles: little work to send, much to draw.
    void drawHeavyFrame() {
        renderer->setOrthoPixel(kPacingWidth, kPacingHeight, -1.0f, 1.0f);
        renderer->setRenderState(10, 1);
        renderer->setRenderState(11, 0);
        renderer->setRenderState(14, 0);
        renderer->setRenderState(29, 1);
        renderer->drawTrianglesUP(0x042, fan_.data(), uint32_t(fan_.size() / 3), sizeof(ColourVertex));
    }

    void SetUp() override {
        GlRendererFixture::SetUp();
        constexpr int kTriangles = 2000;
        for (int i = 0; i < kTriangles; ++i) {
            const float x = float((i * 53) % (kPacingWidth - 64));
            const float y = float((i * 31) % (kPacingHeight - 64));
            const uint32_t argb = 0x40000000u | uint32_t(i * 2654435761u) >> 8;
            fan_.push_back({x, y, 0.0f, argb});
            fan_.push_back({x + 64.0f, y, 0.0f, argb});
            fan_.push_back({x + 64.0f, y + 64.0f, 0.0f, argb});
        }
        host->onDraw = [this] { drawHeavyFrame(); };
    }

    std::vector<ColourVertex> fan_;
};

TEST_F(FramePacingTest, MemoryStaysLevelWhileFramesArePresentedBackToBack) {
    constexpr int kWarmUp = 20;
    constexpr int kFrames = 80;
    for (int frame = 0; frame < kWarmUp; ++frame) {
        renderer->renderFrame();
    }
    const size_t settled = heapInUse();
    size_t highest = settled;
    for (int frame = 0; frame < kFrames; ++frame) {
        renderer->renderFrame();
        highest = std::max(highest, heapInUse());
    }
    const double grownMb = double(highest - settled) / (1024.0 * 1024.0);
    // A queued frame of this kind holds about half a megabyte in the driver: two of them are
    // allowed for, a pile-up of all of them is not.
    EXPECT_LT(grownMb, 8.0) << "the driver's queue grew with the frames presented";
    // The last frame is the one on screen.
    EXPECT_NE(pixel(60, 2), (Rgb{0, 0, 0}));
}

TEST_F(FramePacingTest, DeviceObjectsAreCountedWhileAlive) {
    gfx::Device* device = renderer->getDevice();
    const gfx::Device::ObjectCounts before = device->countObjects();
    gfx::VertexBuffer* buffer = nullptr;
    ASSERT_EQ(device->createVertexBuffer(64, 0, 0x002, gfx::Pool::Managed, &buffer), gfx::Err::Ok);
    EXPECT_EQ(device->countObjects().deviceObjects, before.deviceObjects + 1);
    buffer->release();
    EXPECT_EQ(device->countObjects().deviceObjects, before.deviceObjects);
}

}  // namespace
}  // namespace tesk::test
