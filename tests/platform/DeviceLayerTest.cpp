// The device layer on its own: result texts, vertex-format decoding, buffer and texture locks,
// state defaults, draw validation, and the capabilities switch.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gfx/ErrorText.h"
#include "platform/gfx/GlInterface.h"
#include "platform/gfx/IndexBuffer.h"
#include "platform/gfx/RecordingDevice.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/VertexBuffer.h"
#include "platform/gfx/VertexLayout.h"

namespace tesk::gfx {
namespace {

// The default 64 by 32 suits tests that do not depend on the screen size; fields not set here keep
// their own defaults.
PresentParameters parameters(uint32_t width = 64, uint32_t height = 32) {
    PresentParameters p;
    p.backBufferWidth = width;
    p.backBufferHeight = height;
    return p;
}

// The test looks for the fallback texts, so a code missing from the tables fails here. Wrapping
// the results in std::string compares the characters and not the pointers.
TEST(ErrorText, NamesAndDescribesEveryCodeTheLayerReturns) {
    for (Result code : {Err::Ok, Err::Fail, Err::OutOfMemory, Err::InvalidArg, Err::InvalidCall, Err::NotAvailable,
                        Err::DeviceLost, Err::DeviceNotReset, Err::DriverInternalError, Err::OutOfVideoMemory,
                        Err::WasStillDrawing, Err::NotFound}) {
        EXPECT_NE(std::string(ErrorText::name(code)), "UNKNOWN") << code;
        EXPECT_NE(std::string(ErrorText::description(code)), "Unknown error.") << code;
    }
    EXPECT_STREQ(ErrorText::name(Err::DeviceLost), "D3DERR_DEVICELOST");
    // An unlisted code still gets a printable text, never a null pointer.
    EXPECT_STREQ(ErrorText::name(0x12345), "UNKNOWN");
    EXPECT_EQ(uint32_t(Err::InvalidCall), 0x8876086Cu) << "codes keep their published values";
}

TEST(VertexLayout, DecodesVertexFormatCodes) {
    // An offset of -1 means that the vertex has no such element. The other offsets add up in
    // order: 0x142 has a position of 12 bytes, a colour of 4 and two texture floats of 8, so the
    // colour is at 12, the texture at 16 and the stride is 24.
    struct Case {
        uint32_t fvf;
        uint32_t stride;
        int32_t normal, colour, tex0;
        uint8_t tex0Components;
    };
    const Case cases[] = {
        {0x002, 12, -1, -1, -1, 0},
        {0x102, 20, -1, -1, 12, 2},
        {0x142, 24, -1, 12, 16, 2},
        {0x112, 32, 12, -1, 24, 2},
        {Fvf::Xyz | Fvf::Normal | Fvf::tex(1) | Fvf::texCoordSize3(0), 36, 12, -1, 24, 3},
        {Fvf::Xyz | Fvf::tex(2) | Fvf::texCoordSize4(1), 36, -1, -1, 12, 2},
    };
    for (const Case& c : cases) {
        const VertexLayout layout = VertexLayout::fromFvf(c.fvf);
        EXPECT_TRUE(layout.valid) << std::hex << c.fvf;
        EXPECT_EQ(layout.stride, c.stride) << std::hex << c.fvf;
        EXPECT_EQ(layout.normal.offset, c.normal) << std::hex << c.fvf;
        EXPECT_EQ(layout.colour.offset, c.colour) << std::hex << c.fvf;
        EXPECT_EQ(layout.texCoords[0].offset, c.tex0) << std::hex << c.fvf;
        EXPECT_EQ(layout.texCoords[0].components, c.tex0Components) << std::hex << c.fvf;
    }
    EXPECT_FALSE(VertexLayout::fromFvf(0x004).valid) << "pre-transformed positions are not drawn";
    EXPECT_FALSE(VertexLayout::fromFvf(0).valid);
}

TEST(DeviceResources, LocksStayInsideTheirBuffersAndTextures) {
    RecordingDevice device(parameters());
    VertexBuffer* buffer = nullptr;
    ASSERT_EQ(device.createVertexBuffer(100, 0, 0x002, Pool::Managed, &buffer), Err::Ok);
    void* data = nullptr;
    // 90 + 20 is 110, beyond the 100 bytes of the buffer.
    EXPECT_EQ(buffer->lock(90, 20, &data, 0), Err::InvalidCall);
    // An offset past the end is refused even when the size is 0.
    EXPECT_EQ(buffer->lock(101, 0, &data, 0), Err::InvalidCall);
    EXPECT_EQ(buffer->unlock(), Err::InvalidCall) << "nothing locked";
    // Size 0 locks everything from the offset to the end, here the 60 bytes that the memset fills
    // up to byte 99.
    ASSERT_EQ(buffer->lock(40, 0, &data, 0), Err::Ok);
    EXPECT_EQ(static_cast<uint8_t*>(data) - buffer->getData(), 40);
    std::memset(data, 7, 60);
    EXPECT_EQ(buffer->unlock(), Err::Ok);
    EXPECT_EQ(buffer->getData()[99], 7);
    buffer->release();

    IndexBuffer* indices = nullptr;
    // 77 is no index format, so the size of an index would be unknown.
    EXPECT_EQ(device.createIndexBuffer(100, 0, 77, Pool::Managed, &indices), Err::InvalidCall);
    EXPECT_EQ(device.createVertexBuffer(0, 0, 0x002, Pool::Managed, &buffer), Err::InvalidCall);

    Texture* texture = nullptr;
    // Zero levels asks for the full chain: 8x4, 4x2, 2x1 and 1x1, numbered 0 to 3.
    ASSERT_EQ(device.createTexture(8, 4, 0, 0, Format::A8R8G8B8, Pool::Managed, &texture), Err::Ok);
    EXPECT_EQ(texture->getLevelCount(), 4u);
    LockedRect locked;
    // The rectangle is left, top, right and bottom; the right edge of 9 passes the width of 8.
    const Rect outside{6, 0, 9, 1};
    EXPECT_EQ(texture->lockRect(0, &locked, &outside, 0), Err::InvalidCall);
    EXPECT_EQ(texture->lockRect(4, &locked, nullptr, 0), Err::InvalidCall);
    const Rect inside{2, 1, 4, 2};
    ASSERT_EQ(texture->lockRect(0, &locked, &inside, 0), Err::Ok);
    EXPECT_EQ(locked.pitch, 32);
    // Row 1 is one pitch of 8 * 4 = 32 bytes down, and column 2 adds 2 * 4 bytes.
    EXPECT_EQ(static_cast<const uint8_t*>(locked.bits) - texture->levelData(0), 32 + 8);
    EXPECT_EQ(texture->lockRect(0, &locked, nullptr, 0), Err::InvalidCall) << "already locked";
    EXPECT_EQ(texture->unlockRect(0), Err::Ok);
    // The refused call must leave the pointer alone, because the release below still has to reach
    // the first texture.
    EXPECT_EQ(device.createTexture(8, 8, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Managed, &texture),
              Err::InvalidCall)
        << "render targets live in the default pool";
    texture->release();
}

TEST(DeviceState, StartsWithTheDefaultsCallersRelyOn) {
    RecordingDevice device(parameters(640, 480));
    const Device::State& s = device.getState();
    EXPECT_EQ(s.renderStates[RS::ZEnable], 1u);
    EXPECT_EQ(s.renderStates[RS::ZFunc], Cmp::LessEqual);
    EXPECT_EQ(s.renderStates[RS::CullMode], Cull::CounterClockwise);
    EXPECT_EQ(s.renderStates[RS::Lighting], 1u);
    EXPECT_EQ(s.renderStates[RS::TextureFactor], 0xFFFFFFFFu);
    EXPECT_EQ(s.stageStates[0][TSS::ColorOp], TexOp::Modulate);
    // Stage 0 multiplies colours but takes alpha from its first argument only, so code that needs
    // combined alpha has to set this state itself.
    EXPECT_EQ(s.stageStates[0][TSS::AlphaOp], TexOp::SelectArg1);
    EXPECT_EQ(s.stageStates[1][TSS::ColorOp], TexOp::Disable);
    EXPECT_EQ(s.samplerStates[0][Samp::AddressU], Address::Wrap);
    EXPECT_EQ(s.viewport.width, 640u);
    EXPECT_EQ(s.viewport.height, 480u);
    // One pixel wider than the back buffer of 640 by 480.
    Viewport tooBig{0, 0, 641, 480, 0, 1};
    EXPECT_EQ(device.setViewport(tooBig), Err::InvalidCall);
    // Count is one past the last state, so it must not be used as an index.
    EXPECT_EQ(device.setRenderState(RS::Count, 1), Err::InvalidCall);
    // Two registers of four floats each, enough for the largest count passed below.
    float constants[8] = {};
    // There are 256 vertex registers and 32 pixel registers. Start plus count may reach that
    // number but not pass it: 255 + 1 is accepted, 255 + 2 is not.
    EXPECT_EQ(device.setVertexShaderConstantF(255, constants, 1), Err::Ok);
    EXPECT_EQ(device.setVertexShaderConstantF(255, constants, 2), Err::InvalidCall);
    EXPECT_EQ(device.setPixelShaderConstantF(31, constants, 1), Err::Ok);
    EXPECT_EQ(device.setPixelShaderConstantF(32, constants, 1), Err::InvalidCall);
}

TEST(DeviceDraws, ReadsPastTheBuffersAreRefused) {
    RecordingDevice device(parameters());
    VertexBuffer* vertices = nullptr;
    IndexBuffer* indices = nullptr;
    // Room for four vertices, numbered 0 to 3, of 12 bytes each; the limits below follow from
    // this.
    ASSERT_EQ(device.createVertexBuffer(12 * 4, 0, Fvf::Xyz, Pool::Managed, &vertices), Err::Ok);
    ASSERT_EQ(device.createIndexBuffer(2 * 6, 0, Format::Index16, Pool::Managed, &indices), Err::Ok);
    void* data = nullptr;
    indices->lock(0, 0, &data, 0);
    // Two triangles that use both the first and the last vertex, so shifting or narrowing the
    // range in either direction leaves it.
    const uint16_t list[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(data, list, sizeof list);
    indices->unlock();
    device.setFVF(Fvf::Xyz);
    device.setStreamSource(0, vertices, 0, 12);
    device.setIndices(indices);
    EXPECT_EQ(device.drawPrimitive(Prim::TriangleList, 0, 1), Err::Ok);
    // Starting at 2, a triangle needs vertices 2, 3 and 4, and there is no vertex 4.
    EXPECT_EQ(device.drawPrimitive(Prim::TriangleList, 2, 1), Err::InvalidCall);
    EXPECT_EQ(device.drawPrimitive(Prim::TriangleStrip, 0, 2), Err::Ok);
    // A strip needs two vertices more than it has triangles, so three triangles need five.
    EXPECT_EQ(device.drawPrimitive(Prim::TriangleStrip, 0, 3), Err::InvalidCall);
    // After the primitive type come the base vertex, the lowest index, the number of vertices, the
    // first index and the triangle count.
    EXPECT_EQ(device.drawIndexedPrimitive(Prim::TriangleList, 0, 0, 4, 0, 2), Err::Ok);
    // Two triangles read six indices; starting at 3, they would need nine.
    EXPECT_EQ(device.drawIndexedPrimitive(Prim::TriangleList, 0, 0, 4, 3, 2), Err::InvalidCall);
    // The base vertex is added to each index, so index 3 becomes vertex 4.
    EXPECT_EQ(device.drawIndexedPrimitive(Prim::TriangleList, 1, 0, 4, 0, 2), Err::InvalidCall);
    EXPECT_EQ(device.drawIndexedPrimitive(Prim::TriangleList, 0, 0, 3, 0, 2), Err::InvalidCall)
        << "an index outside the declared range";
    EXPECT_EQ(device.drawIndexedPrimitive(Prim::TriangleList, 0, 1, 3, 0, 2), Err::InvalidCall)
        << "an index below the declared range";
    // The buffers are unbound before they are released, so the device keeps no binding to them.
    device.setStreamSource(0, nullptr, 0, 0);
    device.setIndices(nullptr);
    vertices->release();
    indices->release();
}

TEST(GlInterface, ReportsShaderModelOneUnlessSwitched) {
    Caps caps;
    GlInterface plain;
    ASSERT_EQ(plain.getDeviceCaps(0, DeviceType::Hal, caps), Err::Ok);
    EXPECT_EQ(caps.vertexShaderMajor, 1u);
    EXPECT_EQ(caps.pixelShaderMinor, 1u);
    GlInterface switched(true);
    switched.getDeviceCaps(0, DeviceType::Hal, caps);
    EXPECT_EQ(caps.vertexShaderMajor, 2u);
    EXPECT_EQ(caps.pixelShaderMajor, 2u);
    // Starts at a value other than 0 to show that a refused query still writes its result.
    uint32_t levels = 9;
    EXPECT_EQ(plain.checkDeviceMultiSampleType(0, DeviceType::Hal, Format::X8R8G8B8, true, 4, &levels),
              Err::NotAvailable);
    EXPECT_EQ(levels, 0u);
}

}  // namespace
}  // namespace tesk::gfx
