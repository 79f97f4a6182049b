// What the draw queue sends per chunk: a run of chunks with one look sends its states once, a
// material bound over the previous one leaves exactly the state a whole bind leaves, and state
// changed between flushes by any path is sent again.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "RecordingRendererFixture.h"
#include "graphics/win32/directx9/DirectXGeometryChunk.h"
#include "platform/gfx/Texture.h"

namespace tesk::test {
namespace {

using namespace gfx;
using gfx::Texture;
using Op = RecordingDevice::Op;

// Drives the renderer's draw queue on a recording device and compares snapshots of the state that
// decides how a chunk looks. A snapshot comes either from the device and the renderer's cache as
// they stand now, or from what was recorded when a draw was made; a third view filters the call
// log between two draws. Textures made by a test sit in a list shared by these helpers, and a
// texture's place in it stands for its pointer, so snapshots from two renderers can be compared.
// The tests queue or bind looks in pairs, flush, and then ask for equal snapshots or for a short
// list of calls.
struct Vertex {
    float x, y, z, u, v;
};
// Position and one texture coordinate pair, 12 + 8 = 20 bytes, which has to stay in step with
// Vertex because sizeof(Vertex) is passed as the stride beside it.
constexpr uint32_t kFormat = Fvf::Xyz | Fvf::tex(1);
const Vertex kQuad[4] = {{0, 0, 0, 0, 0}, {8, 0, 0, 1, 0}, {0, 8, 0, 0, 1}, {8, 8, 0, 1, 1}};
// Read as a list this is two triangles, 0-1-2 and 2-1-3. Read as a strip the same six indices give
// four triangles, of which 1-2-2 and 2-2-1 are empty, so the quad covers the same area either way.
const uint16_t kIndices[6] = {0, 1, 2, 2, 1, 3};

// Device states a chunk's own material decides.
constexpr uint32_t kLookStates[] = {RS::ZWriteEnable,
                                    RS::ZEnable,
                                    RS::SlopeScaleDepthBias,
                                    RS::DepthBias,
                                    RS::AlphaBlendEnable,
                                    RS::SrcBlend,
                                    RS::DestBlend,
                                    RS::BlendOp,
                                    RS::Lighting,
                                    RS::Ambient,
                                    RS::ShadeMode,
                                    RS::FogEnable,
                                    RS::DiffuseMaterialSource,
                                    RS::AmbientMaterialSource,
                                    RS::EmissiveMaterialSource,
                                    RS::AlphaRef,
                                    RS::AlphaTestEnable,
                                    RS::AlphaFunc,
                                    RS::TextureFactor};
// Read from texture stage 0 alone, as are the samplers below, since the looks here use a single
// texture.
constexpr uint32_t kLookStages[] = {TSS::ColorOp, TSS::AlphaOp, TSS::ColorArg1, TSS::ColorArg2};
constexpr uint32_t kLookSamplers[] = {Samp::AddressU, Samp::AddressV, Samp::MagFilter, Samp::MinFilter,
                                      Samp::MipFilter};

// The look-related state of the device and the renderer's cache, with the first difference named.
struct LookState {
    // Runs parallel to names: add() pushes to both, so one index finds the value and its label.
    std::vector<uint32_t> values;
    std::vector<std::string> names;
    // 0 for none, else 1 + the texture's place in the test's list: the same across renderers.
    int texture = 0;
    // Compared byte by byte, so two floats that are equal in value but differ in bits, such as 0.0
    // and -0.0, count as a difference.
    Material material;

    void add(const std::string& name, uint32_t value) {
        names.push_back(name);
        values.push_back(value);
    }
    // Returns an empty string for equal states, else the first difference with this state's value
    // before the other's. Both sides must come from the same builder: current() holds 13 engine
    // states more than atDraw(), so comparing across the two would index past the shorter list.
    std::string differenceTo(const LookState& other) const {
        for (size_t i = 0; i < values.size(); ++i) {
            if (values[i] != other.values[i]) {
                return names[i] + ": " + std::to_string(values[i]) + " vs " + std::to_string(other.values[i]);
            }
        }
        if (texture != other.texture) {
            return "texture 0: " + std::to_string(texture) + " vs " + std::to_string(other.texture);
        }
        if (std::memcmp(&material, &other.material, sizeof material) != 0) {
            return "material";
        }
        return "";
    }
};

// Owns the textures the tests make. The list must keep its order while snapshots are compared,
// because a texture's number is its place in the list.
class DrawQueueStateTest : public RecordingRendererFixture {
protected:
    void TearDown() override { dropTextures(); }

    // The list takes over the reference that creation returns, and dropTextures() gives it back. A
    // 4 x 4 texture with three levels has the full chain of 4, 2 and 1 pixels.
    Texture* makeTexture(uint32_t levels) {
        Texture* texture = nullptr;
        EXPECT_EQ(device->createTexture(4, 4, levels, 0, Format::A8R8G8B8, Pool::Managed, &texture), Err::Ok);
        textures.push_back(texture);
        return texture;
    }
    // Unbinds stage 0 before releasing, so the device is not left pointing at a texture the test
    // has given up. Clearing the list makes a second call harmless, as when TearDown() follows a
    // test that has already dropped its textures.
    void dropTextures() {
        if (device != nullptr) {
            device->setTexture(0, nullptr);
        }
        for (Texture* texture : textures) {
            texture->release();
        }
        textures.clear();
    }

    // Vertices and indices are copied, and the look is applied before draw(). Kind 2 is a triangle
    // list and kind 3 a strip. The chunk is returned after it was drawn, which lets one case below
    // still swap its material before the flush.
    DirectXGeometryChunk* queue(const std::function<void(ChunkMaterial&)>& look, int32_t kind = 2) {
        DirectXGeometryChunk* chunk = renderer->addChunk();
        chunk->setVertexData(kQuad, kFormat, sizeof(Vertex), 4, true);
        chunk->setIndexData(kIndices, false, 6, true);
        look(chunk->getDefaultMaterial());
        chunk->draw(kind);
        return chunk;
    }

    // Takes the device's present state together with the renderer's own cache. A cache that no
    // longer agrees with the device shows up here even when the device state alone looks right.
    LookState current() const {
        LookState state;
        const Device::State& s = device->getState();
        for (uint32_t id : kLookStates) {
            state.add("render state " + std::to_string(id), s.renderStates[id]);
        }
        for (uint32_t type : kLookStages) {
            state.add("stage state " + std::to_string(type), s.stageStates[0][type]);
        }
        for (uint32_t type : kLookSamplers) {
            state.add("sampler state " + std::to_string(type), s.samplerStates[0][type]);
        }
        // These numbers are the renderer's own state ids, read through its cache, and not the
        // device's render state ids used above.
        for (int32_t id = 10; id <= 22; ++id) {
            state.add("engine state " + std::to_string(id), renderer->getRenderState(id));
        }
        state.texture = textureNumber(s.textures[0]);
        state.material = s.material;
        return state;
    }

    // Gives 1 for the first texture in the list, 0 for no texture and -1 for a pointer the test
    // did not make. Raw pointers would not do, since each renderer gets textures of its own.
    int textureNumber(const BaseTexture* texture) const {
        for (size_t i = 0; i < textures.size(); ++i) {
            if (textures[i] == texture) {
                return int(i) + 1;
            }
        }
        return texture == nullptr ? 0 : -1;
    }

    // Uses what the device held at the moment of the draw, so state put back at the end of the
    // flush cannot hide what the draw was made with. The engine states are left out because the
    // record covers the device side.
    LookState atDraw(const RecordingDevice::DrawRecord& draw) const {
        LookState state;
        for (uint32_t id : kLookStates) {
            state.add("render state " + std::to_string(id), draw.renderStates[id]);
        }
        for (uint32_t type : kLookStages) {
            state.add("stage state " + std::to_string(type), draw.stage0[type]);
        }
        for (uint32_t type : kLookSamplers) {
            state.add("sampler state " + std::to_string(type), draw.sampler0[type]);
        }
        state.texture = textureNumber(draw.texture0);
        state.material = draw.material;
        return state;
    }

    // Calls that set state, between draw number `from` and the next one.
    std::vector<RecordingDevice::Call> stateCallsAfterDraw(int from) const {
        std::vector<RecordingDevice::Call> found;
        // Counts the draws passed so far. With from = 2, calls are collected while the count is 3,
        // that is, after the third draw and before the fourth; for the last draw the window runs
        // to the end of the log.
        int draws = 0;
        for (const RecordingDevice::Call& call : device->getCalls()) {
            // Unindexed draws are not counted, so tests that use draw numbers here must queue
            // indexed chunks.
            if (call.op == Op::DrawIndexedPrimitive) {
                ++draws;
                continue;
            }
            // Stream and buffer calls are not in this list, so a draw that needs another vertex
            // buffer still counts as having sent no state.
            const bool state = call.op == Op::SetRenderState || call.op == Op::SetTextureStageState ||
                               call.op == Op::SetSamplerState || call.op == Op::SetMaterial ||
                               call.op == Op::SetTexture || call.op == Op::SetTransform ||
                               call.op == Op::SetFvf;
            if (state && draws == from + 1) {
                found.push_back(call);
            }
        }
        return found;
    }

    std::vector<Texture*> textures;
};

// Each case runs twice on a fresh renderer: once binding both looks whole, which gives the
// reference, and once binding the second with bindOver(). The two end states must match, including
// the renderer's cache.
TEST_F(DrawQueueStateTest, BindingOverThePreviousLookLeavesWhatAWholeBindLeaves) {
    using Setup = std::function<void(ChunkMaterial&, Texture * one, Texture * mipped)>;
    struct Case {
        const char* name;
        Setup previous;
        Setup next;
    };
    // Leaves the material at its defaults. As the previous look it means the next one starts from
    // defaults; as the next look it means everything the previous one changed must be undone.
    const Setup plain = [](ChunkMaterial&, Texture*, Texture*) {};
    const Setup textured = [](ChunkMaterial& m, Texture* one, Texture*) {
        m.setDiffuseTexture(one, Address::Clamp);
    };
    const Setup gui = [](ChunkMaterial& m, Texture* one, Texture*) {
        m.setDiffuseTexture(one, Address::Clamp);
        m.setBlend(true);
        m.setDepth(false, false);
        m.setAlphaTest(true, 100);
        m.setColour(0x80FF8040u);
    };
    const std::vector<Case> cases = {
        {"same look", gui, gui},
        {"depth write only", plain, [](ChunkMaterial& m, Texture*, Texture*) { m.setDepth(true, false); }},
        {"depth test only", plain, [](ChunkMaterial& m, Texture*, Texture*) { m.setDepth(false, true); }},
        {"blending on", plain, [](ChunkMaterial& m, Texture*, Texture*) { m.setBlend(true); }},
        {"blending off", gui,
         [](ChunkMaterial& m, Texture* one, Texture*) {
             // Repeats the gui look without setBlend(), so blending is the one thing that differs
             // and has to be switched off.
             m.setDiffuseTexture(one, Address::Clamp);
             m.setDepth(false, false);
             m.setAlphaTest(true, 100);
             m.setColour(0x80FF8040u);
         }},
        {"lighting only (material colours decide it last)", plain,
         [](ChunkMaterial& m, Texture*, Texture*) { m.setLighting(true); }},
        {"lighting off with material colours on",
         [](ChunkMaterial& m, Texture*, Texture*) { m.setLighting(true); },
         [](ChunkMaterial& m, Texture*, Texture*) { m.setVertexColourMaterial(true); }},
        {"material colours only", plain,
         [](ChunkMaterial& m, Texture*, Texture*) { m.setVertexColourMaterial(true); }},
        {"fog", plain, [](ChunkMaterial& m, Texture*, Texture*) { m.setFog(true); }},
        {"stage colour operation only (the texture factor sets it last)",
         [](ChunkMaterial& m, Texture*, Texture*) { m.setHighlight(1.0f); },
         [](ChunkMaterial& m, Texture*, Texture*) {
             // Both looks carry the same highlight, so the stage operation is the single
             // difference between them.
             m.setHighlight(1.0f);
             m.setStageColourOp(false);
         }},
        {"highlight only", plain, [](ChunkMaterial& m, Texture*, Texture*) { m.setHighlight(2.0f); }},
        {"highlight off", [](ChunkMaterial& m, Texture*, Texture*) { m.setHighlight(1.0f); }, plain},
        {"alpha reference only", gui,
         [&gui](ChunkMaterial& m, Texture* one, Texture* mipped) {
             // Starts from the whole gui look and then moves the reference from 100 to 50, leaving
             // the test itself on.
             gui(m, one, mipped);
             m.setAlphaTest(true, 50);
         }},
        {"alpha test on with the old reference",
         [](ChunkMaterial& m, Texture*, Texture*) { m.setAlphaTest(false, 70); },
         [](ChunkMaterial& m, Texture*, Texture*) { m.setAlphaTest(true, 70); }},
        {"colour only", plain, [](ChunkMaterial& m, Texture*, Texture*) { m.setColour(0xFF00FF00u); }},
        {"another texture with mip levels", textured,
         [](ChunkMaterial& m, Texture*, Texture* mipped) { m.setDiffuseTexture(mipped, Address::Clamp); }},
        {"address mode only", textured,
         [](ChunkMaterial& m, Texture* one, Texture*) { m.setDiffuseTexture(one, Address::Wrap); }},
        {"texture to none", textured, plain},
        {"none to a texture", plain, textured},
        {"texturing off keeps no texture", textured,
         [](ChunkMaterial& m, Texture* one, Texture*) {
             // The material still names the texture that the previous look bound. A comparison of
             // texture pointers alone would see nothing to change and would miss that texturing
             // went off.
             m.setDiffuseTexture(one, Address::Clamp);
             m.setTexturing(false);
         }},
        {"back to the defaults", gui, plain},
    };
    for (bool shaderModel2 : {false, true}) {
        for (const Case& c : cases) {
            LookState results[2];
            for (int over = 0; over < 2; ++over) {
                // The textures belong to the device in use so far, so they are released before
                // start() sets up the next renderer.
                dropTextures();
                start(shaderModel2);
                // Made in the same order on each pass, so number 1 is the plain texture and number
                // 2 the mipped one in both snapshots.
                Texture* one = makeTexture(1);
                Texture* mipped = makeTexture(3);
                // The argument follows this renderer's shader support, so both materials are built
                // after start() and not shared between passes.
                ChunkMaterial previous(renderer->shaderSupport() ? 1.0f : 0.0f);
                ChunkMaterial next(renderer->shaderSupport() ? 1.0f : 0.0f);
                c.previous(previous, one, mipped);
                c.next(next, one, mipped);
                // Bound whole on both passes, so the way the second look is bound is the one thing
                // that differs.
                previous.bind(*renderer);
                if (over == 1) {
                    // The second argument must be the look that is really bound, as what
                    // bindOver() skips rests on it.
                    next.bindOver(*renderer, previous);
                } else {
                    next.bind(*renderer);
                }
                results[over] = current();
            }
            EXPECT_EQ(results[1].differenceTo(results[0]), "")
                << c.name << (shaderModel2 ? " (shader model 2)" : "");
        }
    }
}

// Looks compare field by field: every setter alone must tell two looks apart, or chunks of
// different looks would join one draw.
TEST(ChunkMaterialLookTest, EverySetterAloneTellsTwoLooksApart) {
    // A made-up address with no texture behind it. The setter and sameLook() may store and compare
    // it but must not read through it.
    auto* texture = reinterpret_cast<gfx::BaseTexture*>(uintptr_t(0x1000));
    // Entries aim at one field apiece: the alpha reference is set with the test off, and the
    // address mode with no texture. The negative zero entry is there because -0.0f == 0.0f holds,
    // so a plain float comparison would take the two looks for the same.
    const std::vector<std::pair<const char*, std::function<void(ChunkMaterial&)>>> setters = {
        {"alpha test", [](ChunkMaterial& m) { m.setAlphaTest(true, 0); }},
        {"alpha reference", [](ChunkMaterial& m) { m.setAlphaTest(false, 9); }},
        {"blend", [](ChunkMaterial& m) { m.setBlend(true); }},
        {"depth test", [](ChunkMaterial& m) { m.setDepth(false, true); }},
        {"depth write", [](ChunkMaterial& m) { m.setDepth(true, false); }},
        {"depth bias", [](ChunkMaterial& m) { m.setDepthBias(0.0f, 1.0f); }},
        {"slope scale", [](ChunkMaterial& m) { m.setDepthBias(1.0f, 0.0f); }},
        {"negative zero bias", [](ChunkMaterial& m) { m.setDepthBias(0.0f, -0.0f); }},
        {"lighting", [](ChunkMaterial& m) { m.setLighting(true); }},
        {"texturing", [](ChunkMaterial& m) { m.setTexturing(false); }},
        {"stage colour op", [](ChunkMaterial& m) { m.setStageColourOp(false); }},
        {"fog", [](ChunkMaterial& m) { m.setFog(true); }},
        {"vertex colour", [](ChunkMaterial& m) { m.setVertexColourMaterial(true); }},
        {"colour", [](ChunkMaterial& m) { m.setColour(0xFF00FF00u); }},
        {"highlight", [](ChunkMaterial& m) { m.setHighlight(1.0f); }},
        {"texture", [texture](ChunkMaterial& m) { m.setDiffuseTexture(texture, Address::Wrap); }},
        {"address", [](ChunkMaterial& m) { m.setDiffuseTexture(nullptr, Address::Clamp); }},
    };
    for (const auto& [name, set] : setters) {
        ChunkMaterial plain;
        ChunkMaterial changed;
        set(changed);
        // Asked in both directions, since a comparison that looks at one side's settings first
        // could answer differently.
        EXPECT_FALSE(plain.sameLook(changed)) << name;
        EXPECT_FALSE(changed.sameLook(plain)) << name;
        // A second material built the same way must match. Without this, a sameLook() that answers
        // false to everything would pass the checks above.
        ChunkMaterial again;
        set(again);
        EXPECT_TRUE(again.sameLook(changed)) << name;
    }
}

// Six quads become five draws: two strips, the two lists that join, the quad with the second
// texture and the blended quad. The calls between neighbouring draws then show what each change of
// look costs.
TEST_F(DrawQueueStateTest, ARunOfOneLookSendsItsStatesOnceAndThenOnlyWhatChanges) {
    Texture* first = makeTexture(1);
    Texture* second = makeTexture(1);
    const auto look = [](Texture* texture, bool blend) {
        return [texture, blend](ChunkMaterial& m) {
            m.setDiffuseTexture(texture, Address::Clamp);
            m.setBlend(blend);
            m.setDepth(false, false);
        };
    };
    // Set once before the quads are queued, so they share their transforms and no transform needs
    // sending between draws.
    renderer->setOrthoPixel(800, 600, -1, 1);
    // Strips draw one by one; the lists of one look after them join into one draw.
    queue(look(first, false), 3);
    queue(look(first, false), 3);
    queue(look(first, false));
    queue(look(first, false));
    queue(look(second, false));
    queue(look(second, true));
    // Drops the calls made while setting up, so the draw numbers below start with the flush.
    device->clearRecords();
    renderer->flush();

    const auto& draws = device->getDraws();
    ASSERT_EQ(draws.size(), 5u);
    EXPECT_TRUE(stateCallsAfterDraw(0).empty()) << "the same look and transforms again";
    EXPECT_TRUE(stateCallsAfterDraw(1).empty()) << "the same look as a list";
    // The record holds vertices in drawing order, six for a quad, so two quads give 12 x 20 = 240
    // bytes.
    EXPECT_EQ(draws[2].vertices.size(), 12 * sizeof(Vertex)) << "two quads of one look in one draw";
    const auto textureOnly = stateCallsAfterDraw(2);
    // The two textures have the same size, level count and address mode, which is why the texture
    // itself is the one call needed.
    ASSERT_EQ(textureOnly.size(), 1u);
    EXPECT_EQ(textureOnly[0].op, Op::SetTexture);
    for (const RecordingDevice::Call& call : stateCallsAfterDraw(3)) {
        EXPECT_EQ(call.op, Op::SetRenderState) << "only blending changed";
    }
    // The loop above passes on an empty list, so this makes sure that something was sent.
    EXPECT_FALSE(stateCallsAfterDraw(3).empty());
    EXPECT_EQ(draws[2].texture0, first);
    EXPECT_EQ(draws[3].texture0, second);
    EXPECT_EQ(draws[3].renderStates[RS::AlphaBlendEnable], 0u);
    EXPECT_EQ(draws[4].renderStates[RS::AlphaBlendEnable], 1u);
    EXPECT_EQ(draws[4].renderStates[RS::SrcBlend], Blend::SrcAlpha);
    EXPECT_EQ(draws[4].renderStates[RS::ZEnable], 0u);
}

// Flushes a look, changes state in some way, then flushes the same look again and expects the same
// result. The renderer is shared by the cases, so each one also starts from what the one before it
// left.
TEST_F(DrawQueueStateTest, StateChangedBetweenFlushesIsSentAgain) {
    Texture* texture = makeTexture(1);
    Texture* other = makeTexture(1);
    const auto look = [texture](ChunkMaterial& m) {
        m.setDiffuseTexture(texture, Address::Clamp);
        m.setBlend(true);
        m.setDepth(false, false);
        m.setAlphaTest(true, 90);
        m.setColour(0xFF336699u);
    };
    struct Case {
        const char* name;
        std::function<void()> between;
    };
    // The changes reach state by different routes: through the renderer, in its cache, or straight
    // on the device where the cache has no part. Skipping a state as already sent must hold up
    // against each of them.
    const std::vector<Case> cases = {
        {"nothing", [] {}},
        {"pixel ortho (ambient set directly)", [&] { renderer->setOrthoPixel(800, 600, -1, 1); }},
        {"centred ortho", [&] { renderer->setOrtho(800, 600, -1, 1); }},
        {"device reset", [&] { renderer->resetDevice(); }},
        {"texturing cache only", [&] { renderer->setRenderState(13, 0); }},
        {"blending through the renderer", [&] { renderer->setRenderState(10, 0); }},
        {"material colour", [&] { renderer->setMaterialColour(0xFF00FF00u); }},
        {"depth test set on the device", [&] { device->setRenderState(RS::ZEnable, 1); }},
        {"texture set on the device", [&] { device->setTexture(0, other); }},
        {"address set on the device", [&] { device->setSamplerState(0, Samp::AddressU, Address::Wrap); }},
        {"screen quad", [&] { renderer->drawScreenQuad(800, 600); }},
        {"a chunk with a material of its own",
         [&] {
             // The material is replaced after draw() but before the flush. The test keeps no
             // pointer to it, so it is handed over with the call.
             queue([](ChunkMaterial&) {})->setMaterial(new ChunkMaterial());
             renderer->flush();
         }},
    };
    for (const Case& c : cases) {
        queue(look);
        renderer->flush();
        ASSERT_FALSE(device->getDraws().empty());
        // Takes the last record because the draw from the previous case's second flush is still in
        // the list.
        const LookState expected = atDraw(device->getDraws().back());
        const LookState expectedCache = current();
        c.between();
        // Cleared after the change, as some changes draw something themselves and would upset the
        // count of one draw.
        device->clearRecords();
        queue(look);
        renderer->flush();
        ASSERT_EQ(device->getDraws().size(), 1u) << c.name;
        EXPECT_EQ(atDraw(device->getDraws()[0]).differenceTo(expected), "") << c.name;
        // Checked against a fixed value as well, since comparing the two draws would not notice if
        // both had the wrong ambient.
        EXPECT_EQ(device->getDraws()[0].renderStates[RS::Ambient], 0xff000000u) << c.name;
        EXPECT_EQ(current().differenceTo(expectedCache), "") << c.name << ", after the flush";
        if (std::string(c.name) == "nothing") {
            for (const RecordingDevice::Call& call : device->getCalls()) {
                // The flush switches culling off and back on, so this state is expected even when
                // nothing else has changed.
                const bool culling = call.op == Op::SetRenderState && call.a == RS::CullMode;
                EXPECT_TRUE(call.op != Op::SetRenderState || culling) << "state " << call.a << " sent again";
                EXPECT_NE(call.op, Op::SetTextureStageState);
                EXPECT_NE(call.op, Op::SetSamplerState);
                EXPECT_NE(call.op, Op::SetMaterial);
                EXPECT_NE(call.op, Op::SetTexture);
            }
        }
    }
}

// A reservation starts at the next multiple of its stride. After 16 bytes, a stride of 20 moves on
// to byte 20, vertex 1; after 68 bytes, a stride of 24 moves on to byte 72, vertex 3. The offset
// equals first vertex times stride, which lets a draw address its data by vertex number.
TEST_F(DrawQueueStateTest, VertexReservationsStartOnAMultipleOfTheirStride) {
    // vertices, stride, expected first vertex, expected byte offset
    const uint32_t steps[][4] = {{2, 4, 0, 0},   {2, 4, 2, 8},   {1, 20, 1, 20},
                                 {1, 20, 2, 40}, {2, 4, 15, 60}, {1, 24, 3, 72}};
    uint8_t* start = nullptr;
    for (const auto& step : steps) {
        // A value none of the steps expects, so a call that leaves it unset fails the comparison.
        uint32_t base = 99;
        uint8_t* at = renderer->reserveVertices(step[0], step[1], base);
        ASSERT_NE(at, nullptr);
        // Offsets are measured from the first reservation, which works as long as the memory stays
        // in place; the steps take 96 bytes in total.
        if (start == nullptr) {
            start = at;
        }
        EXPECT_EQ(base, step[2]) << step[0] << " vertices of stride " << step[1];
        EXPECT_EQ(uint32_t(at - start), step[3]) << step[0] << " vertices of stride " << step[1];
    }
    uint32_t base = 0;
    EXPECT_EQ(renderer->reserveVertices(0, 4, base), nullptr) << "no vertices";
    EXPECT_EQ(renderer->reserveVertices(4, 0, base), nullptr) << "no stride";
    renderer->flush();
}

}  // namespace
}  // namespace tesk::test
