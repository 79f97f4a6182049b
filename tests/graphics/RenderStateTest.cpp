// The engine's render states, their cache and what each sends to the device.
#include <gtest/gtest.h>

#include <vector>

#include "RecordingRendererFixture.h"
#include "graphics/win32/directx9/DirectX9Texture.h"
#include "graphics/win32/directx9/ShaderDirectX.h"

namespace tesk::test {
namespace {

using namespace gfx;

// One value to find on the device. The kind decides where to look, among the render states or
// among the texture states of stage 0, as the two number their states independently.
struct Expect {
    enum Kind { Render, Stage } kind;
    uint32_t state;
    uint32_t value;
};

// One call with an engine state id and a value, and the device values that must hold after it.
struct StateCase {
    int32_t id;
    uint32_t value;
    std::vector<Expect> expected;
};

class RenderStateTest : public RecordingRendererFixture {};

// All rows run on one renderer, so their order matters. State 10 is switched on before state 16
// changes the blend operation, or Add would no longer be the expected one. The alpha reference of
// state 22 is likewise set to 128 before state 21 switches the test on and expects that value.
TEST_F(RenderStateTest, EachEngineStateSetsItsDeviceStatesAndIsCached) {
    const std::vector<StateCase> cases = {
        {10, 1, {{Expect::Render, RS::AlphaBlendEnable, 1}, {Expect::Render, RS::SrcBlend, Blend::SrcAlpha},
                 {Expect::Render, RS::DestBlend, Blend::InvSrcAlpha}, {Expect::Render, RS::BlendOp, BlendOp::Add}}},
        {10, 0, {{Expect::Render, RS::AlphaBlendEnable, 0}}},
        {11, 0, {{Expect::Render, RS::ZEnable, 0}}},
        {12, 0, {{Expect::Render, RS::ZWriteEnable, 0}}},
        {14, 1, {{Expect::Render, RS::Lighting, 1}, {Expect::Render, RS::Ambient, 0xff000000u},
                 {Expect::Render, RS::ShadeMode, Shade::Flat}}},
        {14, 2, {{Expect::Render, RS::Lighting, 0}}},
        {15, 1, {{Expect::Render, RS::FogEnable, 1}}},
        {16, BlendOp::RevSubtract, {{Expect::Render, RS::BlendOp, BlendOp::RevSubtract}}},
        {17, 0x3f800000u, {{Expect::Render, RS::DepthBias, 0x3f800000u}}},
        {18, 7, {{Expect::Render, RS::SlopeScaleDepthBias, 7}}},
        {19, 1, {{Expect::Stage, TSS::ColorOp, TexOp::Modulate}, {Expect::Stage, TSS::AlphaOp, TexOp::Modulate}}},
        {19, 0, {{Expect::Stage, TSS::ColorOp, TexOp::Disable}, {Expect::Stage, TSS::AlphaOp, TexOp::Disable}}},
        {20, 1, {{Expect::Render, RS::Lighting, 1}, {Expect::Render, RS::DiffuseMaterialSource, MaterialSource::Material},
                 {Expect::Render, RS::AmbientMaterialSource, MaterialSource::Material},
                 {Expect::Render, RS::EmissiveMaterialSource, MaterialSource::Material}}},
        {20, 0, {{Expect::Render, RS::Lighting, 0}, {Expect::Render, RS::DiffuseMaterialSource, MaterialSource::Color1},
                 {Expect::Render, RS::EmissiveMaterialSource, MaterialSource::Color1}}},
        {22, 128, {{Expect::Render, RS::AlphaRef, 128}}},
        {21, 1, {{Expect::Render, RS::AlphaTestEnable, 1}, {Expect::Render, RS::AlphaRef, 128},
                 {Expect::Render, RS::AlphaFunc, Cmp::Greater}}},
        {21, 0, {{Expect::Render, RS::AlphaTestEnable, 0}}},
        {23, 1, {{Expect::Render, RS::ScissorTestEnable, 1}}},
        {27, 1, {{Expect::Render, RS::CullMode, Cull::Clockwise}}},
        {27, 0, {{Expect::Render, RS::CullMode, Cull::None}}},
        {28, 1, {{Expect::Render, RS::CullMode, Cull::CounterClockwise}}},
        {28, 0, {{Expect::Render, RS::CullMode, Cull::None}}},
        {29, 1, {{Expect::Render, RS::CullMode, Cull::None}}},
        {30, 0x22222222u, {{Expect::Stage, TSS::ColorOp, TexOp::Add}, {Expect::Stage, TSS::ColorArg1, TexArg::Texture},
                           {Expect::Stage, TSS::ColorArg2, TexArg::TFactor},
                           {Expect::Render, RS::TextureFactor, 0x22222222u}}},
        {30, 0, {{Expect::Stage, TSS::ColorOp, TexOp::Modulate}, {Expect::Stage, TSS::ColorArg2, TexArg::Current}}},
    };
    for (const StateCase& c : cases) {
        renderer->setRenderState(c.id, c.value);
        for (const Expect& e : c.expected) {
            const uint32_t actual = e.kind == Expect::Render ? rs(e.state) : tss(e.state);
            EXPECT_EQ(actual, e.value) << "engine state " << c.id << " = " << c.value << ", device state " << e.state;
        }
        // State 30 is left out because its value is passed on without being remembered. The check
        // after the loop settles that it reads as 0, although other rows of the table would read
        // back what was set.
        if (c.id != 30) {
            EXPECT_EQ(renderer->getRenderState(c.id), c.value) << "engine state " << c.id;
        }
    }
    EXPECT_EQ(renderer->getRenderState(30), 0u) << "the texture factor is not cached";
}

// Switching blending on sends the operation last set through state 16 and not a fixed Add. The
// order is the point: 16 comes first, and 10 must not overwrite it.
TEST_F(RenderStateTest, BlendingUsesTheCachedBlendOperation) {
    renderer->setRenderState(16, BlendOp::Max);
    renderer->setRenderState(10, 1);
    EXPECT_EQ(rs(RS::BlendOp), BlendOp::Max);
}

TEST_F(RenderStateTest, TextureFactorWithShaderSupportModulates) {
    // The renderer from SetUp has no shader support, so the test starts another one. With support,
    // the value given to state 30 switches the colour operation to Modulate instead of Add, and
    // the device's texture factor keeps its initial white.
    start(true);
    ASSERT_TRUE(renderer->shaderSupport());
    renderer->setRenderState(30, 0x22222222u);
    EXPECT_EQ(tss(TSS::ColorOp), TexOp::Modulate);
    EXPECT_EQ(rs(RS::TextureFactor), 0xFFFFFFFFu) << "the factor is not sent with shader support";
}

TEST_F(RenderStateTest, ShaderSupportFollowsVersionAndFeature) {
    // This looks at the renderer that SetUp started with the interface's own versions. The second
    // half reports version 2 but turns the host's feature off, so a sufficient version alone is
    // not enough.
    EXPECT_FALSE(renderer->shaderSupport()) << "version 1.1 reported by default";
    // The feature is switched off before start(), so the new renderer is created and initialised
    // with it off.
    host.shaderFeature = false;
    start(true);
    EXPECT_FALSE(renderer->shaderSupport()) << "feature SHADER off";
}

TEST_F(RenderStateTest, DefaultsAfterCreationAndReset) {
    const struct {
        int32_t id;
        uint32_t value;
    } cache[] = {{10, 0}, {11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 0}, {16, 1}, {17, 0}, {18, 0}, {19, 0}, {20, 0}};
    // Two states are moved away from their defaults first. Depth testing must return from 0 to 1
    // and culling from none to clockwise, which would prove nothing had they been untouched.
    renderer->setRenderState(11, 0);
    renderer->setRenderState(27, 0);
    renderer->resetDevice();
    for (const auto& c : cache) {
        EXPECT_EQ(renderer->getRenderState(c.id), c.value) << "engine state " << c.id;
    }
    EXPECT_EQ(rs(RS::CullMode), Cull::Clockwise);
    EXPECT_EQ(rs(RS::Lighting), 1u);
    EXPECT_EQ(rs(RS::ZEnable), 1u);
    EXPECT_EQ(rs(RS::ZWriteEnable), 1u);
    EXPECT_EQ(rs(RS::AlphaBlendEnable), 0u);
    EXPECT_EQ(rs(RS::FogEnable), 0u);
    EXPECT_EQ(rs(RS::BlendOp), BlendOp::Add);
    // Exactly one reset reached the device, so resetDevice() neither skipped nor repeated it.
    EXPECT_EQ(device->getResetCount(), 1);
}

// The states past the defaults' list are answered as the reset device has them, not as they were
// before it: a caller that saves and restores a state by its cached value would otherwise put
// back one the device no longer has.
TEST_F(RenderStateTest, AResetLeavesNoStaleStateInTheCache) {
    // In every row the value before differs from the value after, so an entry that the reset left
    // alone would be noticed. State 27 goes the other way from the rest, from 0 to 1, because the
    // reset device culls clockwise again; 28 and 29 steer the same device state and must read 0 to
    // agree with it.
    const struct {
        int32_t id;
        uint32_t before;
        uint32_t after;
    } cache[] = {{21, 1, 0}, {22, 20, 0}, {23, 1, 0}, {27, 0, 1}, {28, 1, 0}, {29, 1, 0}};
    for (const auto& c : cache) {
        renderer->setRenderState(c.id, c.before);
    }
    renderer->resetDevice();
    for (const auto& c : cache) {
        EXPECT_EQ(renderer->getRenderState(c.id), c.after) << "engine state " << c.id;
    }
    EXPECT_EQ(rs(RS::AlphaTestEnable), 0u);
    EXPECT_EQ(rs(RS::AlphaRef), 0u);
    EXPECT_EQ(rs(RS::ScissorTestEnable), 0u);
    EXPECT_EQ(rs(RS::CullMode), Cull::Clockwise);
}

// Every id outside the table, the texture address ids 24 to 26 among them, reaches neither the
// device nor the cache.
TEST_F(RenderStateTest, UnknownIdsChangeNothing) {
    device->clearRecords();
    // The list holds the neighbours of the valid range, 9 and 31, as well as a negative and a
    // large id, which would show up an index error at either end of the cache. The records are
    // cleared once before the loop, so a call made by any of the ids stays visible.
    for (const int32_t id : {-1, 0, 9, 24, 25, 26, 31, 99}) {
        renderer->setRenderState(id, 1);
        EXPECT_TRUE(device->getCalls().empty()) << id;
        EXPECT_EQ(renderer->getRenderState(id), 0u) << id;
    }
}

TEST_F(RenderStateTest, FogAndMaterialColourAndTextureAddress) {
    renderer->setFog(100.0f, 500.0f, 0xff336699u);
    EXPECT_EQ(rs(RS::FogColor), 0xff336699u);
    EXPECT_EQ(rs(RS::FogTableMode), FogMode::Linear);
    // The device keeps the fog distances as float bits inside an integer state, so they are turned
    // back before comparing.
    EXPECT_FLOAT_EQ(fromBits(rs(RS::FogStart)), 100.0f);
    EXPECT_FLOAT_EQ(fromBits(rs(RS::FogEnd)), 500.0f);

    // Red in the lowest byte.
    renderer->setMaterialColour(0x80FF4000u);
    const Material& m = device->getState().material;
    EXPECT_FLOAT_EQ(m.emissive.r, 0.0f);
    EXPECT_FLOAT_EQ(m.emissive.g, 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(m.emissive.b, 1.0f);
    EXPECT_FLOAT_EQ(m.diffuse.a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(m.specular.r + m.specular.g + m.specular.b + m.specular.a + m.power, 0.0f);

    // Id 24 stands for U and 26 for W. Id 25 is not set, so V keeps its Wrap, and 27 is outside
    // the address ids and changes none of the three.
    renderer->setTextureAddress(24, Address::Clamp);
    renderer->setTextureAddress(26, Address::Clamp);
    renderer->setTextureAddress(27, Address::Clamp);
    uint32_t u = 0, v = 0, w = 0;
    device->getSamplerState(0, Samp::AddressU, u);
    device->getSamplerState(0, Samp::AddressV, v);
    device->getSamplerState(0, Samp::AddressW, w);
    EXPECT_EQ(u, Address::Clamp);
    EXPECT_EQ(v, Address::Wrap);
    EXPECT_EQ(w, Address::Clamp);
}

TEST_F(RenderStateTest, OptionsScissorAndFactories) {
    // Option 8 is not the particle switch, so particles stay on. Option 9 is, and it can be set as
    // a float or as a bool: 0.0 turns them off and true turns them on again.
    renderer->setOptionBool(8, false);
    EXPECT_TRUE(renderer->particlesEnabled());
    renderer->setOptionFloat(9, 0.0f);
    EXPECT_FALSE(renderer->particlesEnabled());
    renderer->setOptionBool(9, true);
    EXPECT_TRUE(renderer->particlesEnabled());

    // The edges are cut to whole pixels and not rounded: 10.7 becomes 10 and 30.9 becomes 30.
    renderer->setScissorRect(10.7f, 20.2f, 30.9f, 40.0f);
    EXPECT_EQ(device->getState().scissor.left, 10);
    EXPECT_EQ(device->getState().scissor.right, 30);
    // The four values start at 1, so a sum of zero shows that the call wrote to them.
    float l = 1, t = 1, r = 1, b = 1;
    renderer->getScissorRect(l, t, r, b);
    EXPECT_EQ(l + t + r + b, 0.0f);
}

TEST(RendererFactories, TypeNoneGivesNullWithoutLogging) {
    CapturedLog log;
    // The local class exists to set the protected type_. The renderer has no host and is never
    // initialised, so the factories must decide by the type alone, before they touch a device.
    class NoneRenderer : public DirectX9SceneManager {
    public:
        NoneRenderer() : DirectX9SceneManager(nullptr) { type_ = kTypeNone; }
    } none;
    EXPECT_EQ(none.createStaticGeometry(), nullptr);
    EXPECT_EQ(none.createSphere(), nullptr);
    EXPECT_EQ(none.createCylinder(), nullptr);
    EXPECT_EQ(none.createTexture(true), nullptr);
    EXPECT_EQ(none.createShaderProgram(), nullptr);
    // A call to createShaderProgram() that gives null must not leave an entry in the list of
    // programs.
    EXPECT_EQ(none.getShaderProgramCount(), 0u);
    EXPECT_EQ(log.entries().find("Unknown render"), std::string::npos);
}

TEST(RendererFactories, UnknownTypeLogsAndGivesNull) {
    CapturedLog log;
    class OddRenderer : public DirectX9SceneManager {
    public:
        // Type 7 is not one the factories know. The results are the same nulls as for type none,
        // but here the log has to name the factory that was called, which separates a deliberate
        // choice from an error.
        OddRenderer() : DirectX9SceneManager(nullptr) { type_ = 7; }
    } odd;
    EXPECT_EQ(odd.createTexture(false), nullptr);
    EXPECT_EQ(odd.createShaderProgram(), nullptr);
    EXPECT_EQ(odd.getShaderProgramCount(), 0u);
    const std::string entries = log.entries();
    EXPECT_NE(entries.find("Renderer::createTexture() Unknown render"), std::string::npos) << entries;
    EXPECT_NE(entries.find("Renderer::createShaderProgram() Unknown render"), std::string::npos) << entries;
}

TEST(RendererFactories, Direct3DTypeMakesTexturesAndKeepsItsPrograms) {
    DirectX9SceneManager renderer(nullptr);
    // The texture belongs to the caller, so the test holds it in a unique_ptr. The programs below
    // are plain pointers, because the renderer keeps them in its own list and hands them out by
    // index.
    std::unique_ptr<tesk::Texture> texture(renderer.createTexture(false));
    ASSERT_NE(dynamic_cast<DirectX9Texture*>(texture.get()), nullptr);
    EXPECT_FALSE(texture->isReducible());
    tesk::Shader* first = renderer.createShaderProgram();
    tesk::Shader* second = renderer.createShaderProgram();
    ASSERT_NE(dynamic_cast<ShaderDirectX*>(first), nullptr);
    EXPECT_NE(first, second);
    // Every call adds a new program in the order of creation, and an index equal to the count
    // gives null, so the list can be asked one past its end.
    EXPECT_EQ(renderer.getShaderProgramCount(), 2u);
    EXPECT_EQ(renderer.getShaderProgram(0), first);
    EXPECT_EQ(renderer.getShaderProgram(1), second);
    EXPECT_EQ(renderer.getShaderProgram(2), nullptr);
}

}  // namespace
}  // namespace tesk::test
