/*
 * Turns a rectangle into four vertices and two triangles, hands them to a chunk taken from the
 * renderer and sets the chunk's material before the draw call.
 */
#include "screens/ScreenQuad.h"

#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/win32/directx9/DirectXGeometryChunk.h"
#include "gui/MaterialColour.h"
#include "platform/gfx/Types.h"

namespace vek {

namespace {

constexpr uint32_t kPositionTexture = 0x102;

// Passed to setVertexData as raw memory, so the fields must keep the layout that kPositionTexture
// announces: position first, then texture coordinates.
struct Vertex {
    float x, y, z, u, v;
};

}  // namespace

void queueScreenQuad(tesk::Renderer& renderer, const tesk::Rect& rect, uint32_t argb, tesk::Texture* texture) {
    tesk::DirectXGeometryChunk* chunk = renderer.addChunk();
    if (chunk == nullptr) {
        return;
    }
    const Vertex vertices[4] = {{rect.left, rect.top, 0.0f, 0.0f, 0.0f},
                                {rect.right, rect.top, 0.0f, 1.0f, 0.0f},
                                {rect.right, rect.bottom, 0.0f, 1.0f, 1.0f},
                                {rect.left, rect.bottom, 0.0f, 0.0f, 1.0f}};
    // Both triangles share the diagonal from vertex 0 (left, top) to vertex 2 (right, bottom) and
    // run the same way round.
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    chunk->setVertexData(vertices, kPositionTexture, sizeof(Vertex), 4, true);
    chunk->setIndexData(indices, false, 6, true);
    tesk::ChunkMaterial& material = chunk->getDefaultMaterial();
    material.setBlend(true);
    material.setLighting(false);
    material.setDepth(false, false);
    material.setVertexColourMaterial(true);
    material.setColour(tesk::GUI::toMaterialColour(argb));
    material.setDiffuseTexture(texture != nullptr ? texture->getHandle() : nullptr, tesk::gfx::Address::Clamp);
    chunk->draw(2);
}

}  // namespace vek
