#pragma once
// A vertex buffer; the vertex-format code it was made with is kept for reference only.
#include "platform/gfx/Buffer.h"

namespace tesk::gfx {

class VertexBuffer : public Buffer {
public:
    VertexBuffer(Device* device, uint32_t size, uint32_t usage, uint32_t vertexFormat, uint32_t pool)
        : Buffer(device, size, usage, pool), vertexFormat_(vertexFormat) {}
    uint32_t getVertexFormat() const { return vertexFormat_; }

private:
    uint32_t vertexFormat_;
};

}  // namespace tesk::gfx
