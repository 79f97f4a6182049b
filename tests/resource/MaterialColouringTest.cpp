// A caller colours what a material draws (a model fading out): the three switches and the colour
// reach the renderer at the next bind, and the states read from the file stay as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "ModelFixtures.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "resource/MOMaterial.h"
#include "support/FakeRenderer.h"

namespace tesk::test {
namespace {

using State = DirectX9SceneManager::State;

class StateRecorder : public FakeRenderer {
public:
    StateRecorder() : FakeRenderer(nullptr) {}
    void setRenderState(int32_t id, uint32_t value) override { states[id] = value; }
    void setMaterialColour(uint32_t value) override { colour = value; }
    std::map<int32_t, uint32_t> states;
    uint32_t colour = 0;
};

TEST(MaterialColouring, TheSwitchesAndColourReachTheRendererAndTheFileStatesStay) {
    MOMaterial material;
    ASSERT_TRUE(material.LoadFromResource(*record("store/models/materials/clouds.mom",
                                                  "<material><blend/><alphatest ref='20'/><diffuse value='0'/></material>")));
    StateRecorder renderer;
    const struct {
        bool texturing, vertexColour, stage0;
        uint32_t colour;
    } cases[] = {{true, true, true, 0x80FFFFFFu}, {false, false, false, 0xFF102030u}, {true, false, true, 0x00FFFFFFu}};
    for (const auto& c : cases) {
        material.setColouring(c.texturing, c.vertexColour, c.stage0, c.colour);
        material.bind(renderer);
        EXPECT_EQ(renderer.states[State::kTexturing], c.texturing ? 1u : 0u);
        EXPECT_EQ(renderer.states[State::kMaterialColours], c.vertexColour ? 1u : 0u);
        EXPECT_EQ(renderer.states[State::kStage0Texturing], c.stage0 ? 1u : 0u);
        EXPECT_EQ(renderer.colour, c.colour);
        EXPECT_EQ(material.colour, c.colour);
        EXPECT_EQ(renderer.states[State::kBlend], 1u);
        EXPECT_EQ(renderer.states[State::kAlphaTest], 1u);
        EXPECT_EQ(renderer.states[State::kAlphaRef], 20u);
    }
}

}  // namespace
}  // namespace tesk::test
