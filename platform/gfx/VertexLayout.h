#pragma once
// Where each vertex attribute sits in a vertex, decoded once from a vertex-format code or a
// vertex declaration; the OpenGL device points its arrays with it. Attributes the fixed
// function cannot use (blend weights and indices, tangents, binormals) are kept for programs.
#include <cstdint>
#include <vector>

#include "platform/gfx/Types.h"

namespace tesk::gfx {

struct VertexLayout {
    static constexpr int kMaxTexCoords = 8;

    struct Attribute {
        int32_t offset = -1;  // -1: absent
        uint8_t components = 0;
        uint8_t type = DeclType::Float3;
    };

    Attribute position;
    Attribute normal;
    Attribute colour;  // 4 bytes B, G, R, A
    Attribute texCoords[kMaxTexCoords];
    Attribute blendWeight;
    Attribute blendIndices;
    Attribute tangent;
    Attribute binormal;
    uint32_t stride = 0;
    bool valid = false;

    // False in valid for codes with parts the layer does not draw (pre-transformed positions).
    static VertexLayout fromFvf(uint32_t fvf);
    // elements end with kDeclEnd; only stream 0 is drawn from.
    static VertexLayout fromElements(const std::vector<VertexElement>& elements);
};

}  // namespace tesk::gfx
