/*
 * Checks how batches of particle quads become indexed draws on a recording device, and which
 * device states surround them. An atlas collects quads between beginBatch() and endBatch() and
 * passes them on in portions of up to 512, each from its own segment of a vertex buffer that the
 * particle device cycles through. The tests put a number into the x of the corners and read it
 * back from the recorded vertices, which reveals both order and origin. The particle device must
 * be created before an atlas is made on it, and its begin() and end() bracket the state changes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/MP_Atlas_WRAP.h"
#include "graphics/MP_Device_WRAP.h"
#include "graphics/MP_Emitter.h"
#include "graphics/MP_Manager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "platform/gfx/IndexBuffer.h"
#include "resource/ContentManager.h"
#include "RecordingRendererFixture.h"

namespace tesk::test {
namespace {

using namespace gfx;
using Op = RecordingDevice::Op;

class ParticleDeviceTest : public RecordingRendererFixture {
protected:
    // The base SetUp has to run first, since the particle device takes the renderer it creates.
    // The records are cleared afterwards so that the calls made during creation do not count in
    // the tests.
    void SetUp() override {
        RecordingRendererFixture::SetUp();
        particleDevice = std::make_unique<MP_Device_WRAP>(*renderer, content, 800, 600);
        ASSERT_TRUE(particleDevice->create());
        device->clearRecords();
    }
    // The particle device goes before the renderer and the content manager, both of which it was
    // given at construction.
    void TearDown() override { particleDevice.reset(); }

    // All four corners carry the quad's number in x, so any vertex read back from a draw tells
    // which quad it came from.
    particles::ParticleKit::Quad quad(float index) {
        particles::ParticleKit::Quad q{};
        for (auto& corner : q.corners) {
            corner[0] = index;
        }
        q.argb = 0xff00ff00u;
        return q;
    }

    ContentManager content{ContentManager::Settings{.root = "", .startLoader = false}};
    std::unique_ptr<MP_Device_WRAP> particleDevice;
};

TEST_F(ParticleDeviceTest, OneQuadIsTwoTrianglesOfItsCornersInTheOrder012302) {
    MP_Atlas_WRAP atlas(*particleDevice, content, 0, 0, "");
    particles::ParticleKit::Quad q{};
    // Here x holds the number of the corner and not of the quad, so the recorded x values spell
    // out the order in which the corners are used.
    for (int c = 0; c < 4; ++c) {
        q.corners[c][0] = float(c);
    }
    atlas.beginDraw(nullptr);
    atlas.beginBatch();
    atlas.drawParticle(q);
    atlas.endBatch();
    ASSERT_EQ(device->getDraws().size(), 1u);
    const auto& draw = device->getDraws()[0];
    // The device records the vertices as the indices select them: four corners become six vertices
    // of 24 bytes, with corners 0 and 2 appearing twice.
    ASSERT_EQ(draw.vertices.size(), 6u * 24u);
    const float expected[6] = {0, 1, 2, 3, 0, 2};
    for (int i = 0; i < 6; ++i) {
        float x = 0;
        std::memcpy(&x, draw.vertices.data() + i * 24, 4);
        EXPECT_FLOAT_EQ(x, expected[i]) << i;
    }
    // In the record of an indexed draw, c holds the number of primitives, two triangles for one
    // quad.
    EXPECT_EQ(device->callsOf(Op::DrawIndexedPrimitive)[0].c, 2u);
}

TEST_F(ParticleDeviceTest, A1300QuadPortionIsDrawnAs512And512And276FromThreeSegments) {
    MP_Atlas_WRAP atlas(*particleDevice, content, 0, 0, "");
    EXPECT_EQ(atlas.getTexture(), nullptr);  // neither a name nor a size
    // The starting segment is remembered because the expected end is relative to it, and the test
    // does not depend on where the device begins.
    const int firstSegment = particleDevice->getSegment();
    atlas.beginDraw(nullptr);
    atlas.beginBatch();
    atlas.setIntense(true);
    for (int i = 0; i < 1300; ++i) {
        atlas.drawParticle(quad(float(i)));
    }
    atlas.endBatch();
    atlas.endDraw();
    const auto draws = device->callsOf(Op::DrawIndexedPrimitive);
    ASSERT_EQ(draws.size(), 3u);
    // Two triangles per quad: 512 quads make 1024 and the remaining 276 make 552, together the
    // 2600 of 1300 quads.
    EXPECT_EQ(draws[0].c, 1024u);
    EXPECT_EQ(draws[1].c, 1024u);
    EXPECT_EQ(draws[2].c, 552u);
    // Each of the three portions moves the device on by one segment out of four, wrapping at the
    // end: from segment 2 the next one would be (2 + 3) % 4 = 1.
    EXPECT_EQ(particleDevice->getSegment(), (firstSegment + 3) % 4);
    // The third draw read quads 1024.. from its own segment, corners in the order 0-1-2, 3-0-2.
    const auto& last = device->getDraws().back();
    ASSERT_EQ(last.vertices.size(), 552u * 3u * 24u);
    float x = 0;
    std::memcpy(&x, last.vertices.data(), 4);
    // The first two portions took quads 0 to 1023, so the third must open with quad 1024. Any
    // other number would mean that it read another portion's data.
    EXPECT_FLOAT_EQ(x, 1024.0f);
    uint32_t colour = 0;
    // The colour follows the three floats of the position, at byte 12 of the 24 byte vertex.
    std::memcpy(&colour, last.vertices.data() + 12, 4);
    EXPECT_EQ(colour, 0xff00ff00u);
    // This destination blend is the visible effect of setIntense(true): the particle's colour is
    // added to what is already there.
    EXPECT_EQ(last.renderStates[RS::DestBlend], Blend::One);
    EXPECT_EQ(last.fvf, 0x142u);

    // An empty batch draws nothing and keeps the segment.
    atlas.beginBatch();
    atlas.endBatch();
    EXPECT_EQ(device->callsOf(Op::DrawIndexedPrimitive).size(), 3u);
    EXPECT_EQ(particleDevice->getSegment(), (firstSegment + 3) % 4);
}

// The states are first set to values that begin() is seen to change, such as blending off and
// depth testing on. Had they matched what begin() sets, a forgotten restore in end() would go
// unnoticed.
TEST_F(ParticleDeviceTest, EndGivesBackTheStatesBeginChanged) {
    device->setRenderState(RS::SrcBlend, Blend::One);
    device->setRenderState(RS::AlphaBlendEnable, 0);
    device->setRenderState(RS::Lighting, 1);
    device->setRenderState(RS::ZEnable, 1);
    device->setRenderState(RS::CullMode, Cull::CounterClockwise);
    device->setSamplerState(0, Samp::AddressU, Address::Wrap);
    device->setSamplerState(0, Samp::AddressV, Address::Mirror);
    device->setTextureStageState(0, TSS::ColorOp, TexOp::SelectArg1);
    device->setTextureStageState(0, TSS::AlphaArg1, TexArg::Current);
    // This has to be a copy. A reference would follow the device through begin() and end(), and
    // the comparison would then always hold.
    const Device::State before = device->getState();
    particleDevice->begin();
    EXPECT_EQ(rs(RS::AlphaBlendEnable), 1u);
    EXPECT_EQ(rs(RS::ZEnable), 0u);
    EXPECT_EQ(rs(RS::CullMode), Cull::None);
    EXPECT_EQ(tss(TSS::ColorOp), TexOp::Modulate);
    particleDevice->end();
    for (uint32_t state : {RS::SrcBlend, RS::AlphaBlendEnable, RS::Lighting, RS::ZEnable, RS::CullMode}) {
        EXPECT_EQ(device->getState().renderStates[state], before.renderStates[state]) << state;
    }
    for (uint32_t type : {TSS::ColorArg1, TSS::ColorArg2, TSS::ColorOp, TSS::AlphaArg1, TSS::AlphaArg2, TSS::AlphaOp}) {
        EXPECT_EQ(device->getState().stageStates[0][type], before.stageStates[0][type]) << type;
    }
    EXPECT_EQ(device->getState().samplerStates[0][Samp::AddressU], Address::Wrap);
    EXPECT_EQ(device->getState().samplerStates[0][Samp::AddressV], Address::Mirror);
}

// Three ways to make an atlas: a name of an existing picture gives a texture, a name that cannot
// be loaded gives null, and an empty name with a size of 64 by 32 gives a texture without any
// file. A bare name is looked up below store/textures/particles/, as the key shows.
TEST_F(ParticleDeviceTest, AnAtlasWithANameLoadsItsPictureThroughTheContentManager) {
    TextureLoader::registerWith(content, renderer.get(), [] { return -1; });
    MP_Atlas_WRAP atlas(*particleDevice, content, 0, 0, "soft.png");
    EXPECT_NE(atlas.getTexture(), nullptr) << log.entries();
    EXPECT_NE(content.getObject(ContentType::Texture2D, ContentManager::keyOf("store/textures/particles/soft.png")),
              nullptr);
    MP_Atlas_WRAP missing(*particleDevice, content, 0, 0, "nothing-here.png");
    EXPECT_EQ(missing.getTexture(), nullptr);
    MP_Atlas_WRAP target(*particleDevice, content, 64, 32, "");
    EXPECT_NE(target.getTexture(), nullptr);
}

}  // namespace
}  // namespace tesk::test
