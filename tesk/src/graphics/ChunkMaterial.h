#pragma once
// The look a queued chunk is drawn with unless its caller gives it another material: the
// material defaults (depth test and write on, texturing on, no blending, no alpha test, no
// lighting or fog, white) and an optional diffuse texture with its address mode.
#include <bit>
#include <cstdint>

#include "graphics/IMaterial.h"

namespace tesk {

namespace gfx {
class BaseTexture;
}

// The look of a flat 2-D chunk on screen (widgets, images, glyphs, the caret): unlit, coloured
// by the material colour through the vertex-colour switch and the texture stage. What differs
// between callers is in the fields; their defaults are the material's own.
struct ScreenLook {
    uint32_t colour = 0xFFFFFFFFu;
    gfx::BaseTexture* texture = nullptr;  // not owned
    uint32_t address = 1;                 // gfx::Address::Wrap
    bool blend = true;
    bool texturing = true;
    bool depth = false;  // depth test and write
};

class ChunkMaterial : public IMaterial {
public:
    // highlight: 1 where the renderer has shader support, else 0.
    explicit ChunkMaterial(float highlight = 0.0f) { look_.highlight = highlight; }

    void bind(Renderer& renderer) override;
    void unbind(Renderer& renderer) override {}
    // Binds over what binding previous left, sending only the steps that would change it.
    // Precondition: nothing has set a render state, device state or the renderer's state cache
    // since previous was bound (Renderer::getStateRevision unchanged).
    void bindOver(Renderer& renderer, const ChunkMaterial& previous);
    // Compared field by field, floats by their bits (a look differing only in the sign of a
    // zero counts as another look, which costs a state change at most). Not as whole words: a
    // chunk's look is compared right after its setters wrote it, and a word spanning several of
    // those small stores waits for them to reach the cache.
    bool sameLook(const ChunkMaterial& other) const {
        const Look& a = look_;
        const Look& b = other.look_;
        const uint32_t words = (a.alphaRef ^ b.alphaRef) | (a.slopeScale ^ b.slopeScale) |
                               (a.depthBias ^ b.depthBias) |
                               (std::bit_cast<uint32_t>(a.highlight) ^ std::bit_cast<uint32_t>(b.highlight)) |
                               (a.colour ^ b.colour) | (a.address ^ b.address);
        const uint32_t switches = (a.alphaTest ^ b.alphaTest) | (a.blend ^ b.blend) |
                                  (a.depthWrite ^ b.depthWrite) | (a.depthTest ^ b.depthTest) |
                                  (a.lighting ^ b.lighting) | (a.texturing ^ b.texturing) | (a.fog ^ b.fog) |
                                  (a.vertexColourMaterial ^ b.vertexColourMaterial) |
                                  (a.stageColourOp ^ b.stageColourOp);
        return (words | switches) == 0 && a.texture == b.texture;
    }

    // texture is not owned and must outlive the draw; address: gfx::Address::Wrap or Clamp.
    void setDiffuseTexture(gfx::BaseTexture* texture, uint32_t address);
    void setScreenLook(const ScreenLook& look);
    void setBlend(bool on) { look_.blend = on ? 1 : 0; }
    void setAlphaTest(bool on, uint32_t reference) {
        look_.alphaTest = on ? 1 : 0;
        look_.alphaRef = reference;
    }
    void setDepth(bool test, bool write) {
        look_.depthTest = test ? 1 : 0;
        look_.depthWrite = write ? 1 : 0;
    }
    void setLighting(bool on) { look_.lighting = on ? 1 : 0; }
    void setTexturing(bool on) { look_.texturing = on ? 1 : 0; }
    void setStageColourOp(bool on) { look_.stageColourOp = on ? 1 : 0; }
    void setFog(bool on) { look_.fog = on ? 1 : 0; }
    void setVertexColourMaterial(bool on) { look_.vertexColourMaterial = on ? 1 : 0; }
    // Read as 0xAABBGGRR.
    void setColour(uint32_t colour) { look_.colour = colour; }
    void setHighlight(float highlight) { look_.highlight = highlight; }
    // The depth bias and its slope scale, in the units the device takes them.
    void setDepthBias(float slopeScale, float bias) {
        look_.slopeScale = std::bit_cast<uint32_t>(slopeScale);
        look_.depthBias = std::bit_cast<uint32_t>(bias);
    }

private:
    // The switches are bytes: a busy frame queues ten thousand chunks, each with its look.
    struct Look {
        uint32_t alphaRef = 0;
        uint32_t slopeScale = 0;
        uint32_t depthBias = 0;
        float highlight = 0.0f;
        uint32_t colour = 0xFFFFFFFFu;
        uint32_t address = 1;
        gfx::BaseTexture* texture = nullptr;
        uint8_t alphaTest = 0;
        uint8_t blend = 0;
        uint8_t depthWrite = 1;
        uint8_t depthTest = 1;
        uint8_t lighting = 0;
        uint8_t texturing = 1;
        uint8_t fog = 0;
        uint8_t vertexColourMaterial = 0;
        uint8_t stageColourOp = 1;
        uint32_t textureFactor() const;
        gfx::BaseTexture* boundTexture() const { return texturing == 1 ? texture : nullptr; }
    };

    void apply(Renderer& renderer, const Look* previous) const;

    Look look_;
};

}  // namespace tesk
