#pragma once
// The look a queued chunk is drawn with unless its caller gives it another material: the
// material defaults (depth test and write on, texturing on, no blending, no alpha test, no
// lighting or fog, white) and an optional diffuse texture with its address mode.
#include <cstdint>

#include "graphics/IMaterial.h"

namespace tesk {

namespace gfx {
class BaseTexture;
}

class ChunkMaterial : public IMaterial {
public:
    // highlight: 1 where the renderer has shader support, else 0.
    explicit ChunkMaterial(float highlight = 0.0f) : highlight_(highlight) {}

    void bind(Renderer& renderer) override;
    void unbind(Renderer& renderer) override {}

    // texture is not owned and must outlive the draw; address: gfx::Address::Wrap or Clamp.
    void setDiffuseTexture(gfx::BaseTexture* texture, uint32_t address);
    void setBlend(bool on) { blend_ = on ? 1 : 0; }
    void setAlphaTest(bool on, uint32_t reference) {
        alphaTest_ = on ? 1 : 0;
        alphaRef_ = reference;
    }
    void setDepth(bool test, bool write) {
        depthTest_ = test ? 1 : 0;
        depthWrite_ = write ? 1 : 0;
    }
    void setLighting(bool on) { lighting_ = on ? 1 : 0; }
    void setTexturing(bool on) { texturing_ = on ? 1 : 0; }
    void setStageColourOp(bool on) { stageColourOp_ = on ? 1 : 0; }
    void setFog(bool on) { fog_ = on ? 1 : 0; }
    void setVertexColourMaterial(bool on) { vertexColourMaterial_ = on ? 1 : 0; }
    // Read as 0xAABBGGRR.
    void setColour(uint32_t colour) { colour_ = colour; }
    void setHighlight(float highlight) { highlight_ = highlight; }

private:
    uint32_t alphaTest_ = 0;
    uint32_t alphaRef_ = 0;
    uint32_t blend_ = 0;
    uint32_t depthWrite_ = 1;
    uint32_t depthTest_ = 1;
    uint32_t lighting_ = 0;
    uint32_t texturing_ = 1;
    uint32_t fog_ = 0;
    uint32_t vertexColourMaterial_ = 0;
    uint32_t stageColourOp_ = 1;
    uint32_t slopeScale_ = 0;
    uint32_t depthBias_ = 0;
    float highlight_;
    uint32_t colour_ = 0xFFFFFFFFu;
    gfx::BaseTexture* texture_ = nullptr;
    uint32_t address_ = 1;
};

}  // namespace tesk
