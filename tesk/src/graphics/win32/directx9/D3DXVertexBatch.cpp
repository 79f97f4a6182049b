/*
 * Allocates the batch's vertex memory once and draws the filled vertices from there as a list,
 * emptying the batch after each draw.
 */
#include "graphics/win32/directx9/D3DXVertexBatch.h"

#include <cstdlib>

#include "platform/gfx/Device.h"

namespace tesk {

D3DXVertexBatch::D3DXVertexBatch(gfx::Device* device) : device_(device) {
    vertices = static_cast<Vertex*>(std::calloc(kInitialCapacity, sizeof(Vertex)));
    capacity = vertices != nullptr ? kInitialCapacity : 0;
}

D3DXVertexBatch::~D3DXVertexBatch() { std::free(vertices); }

void D3DXVertexBatch::draw() {
    // Only whole triangles are drawn: 128 vertices give 42 triangles, and the last two are
    // dropped.
    const uint32_t triangles = count / 3;
    if (triangles > 0) {
        device_->setFVF(gfx::Fvf::Xyz | gfx::Fvf::tex(1));
        device_->drawPrimitiveUP(gfx::Prim::TriangleList, triangles, vertices, sizeof(Vertex));
    }
    count = 0;
}

}  // namespace tesk
