#pragma once
// The vertex batch drawn from memory as one triangle list (position and one texture
// coordinate pair, 20 bytes a vertex). Made by the renderer; the caller owns it.
#include "graphics/VertexBatch.h"

namespace tesk {

namespace gfx {
class Device;
}

class D3DXVertexBatch : public VertexBatch {
public:
    static constexpr uint32_t kInitialCapacity = 128;

    explicit D3DXVertexBatch(gfx::Device* device);
    ~D3DXVertexBatch() override;
    D3DXVertexBatch(const D3DXVertexBatch&) = delete;
    D3DXVertexBatch& operator=(const D3DXVertexBatch&) = delete;

    void draw() override;

private:
    gfx::Device* device_;
};

}  // namespace tesk
