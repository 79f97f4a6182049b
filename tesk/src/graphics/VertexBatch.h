#pragma once
// Textured triangles collected in memory (x, y, z, u, v per vertex) and drawn in one call.
// Callers append vertices themselves and grow the array when it is nearly full (it is a
// malloc block: grow it with realloc and update capacity).
#include <cstdint>

namespace tesk {

class VertexBatch {
public:
    struct Vertex {
        float x, y, z, u, v;
    };

    virtual ~VertexBatch() = default;
    // Draws the collected triangles and empties the batch (the array stays).
    virtual void draw() = 0;

    Vertex* vertices = nullptr;
    uint32_t count = 0;
    uint32_t capacity = 0;
};

}  // namespace tesk
