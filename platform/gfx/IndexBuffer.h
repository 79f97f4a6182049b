#pragma once
// An index buffer of 16-bit (Format::Index16) or 32-bit (Format::Index32) indices.
#include "platform/gfx/Buffer.h"

namespace tesk::gfx {

class IndexBuffer : public Buffer {
public:
    IndexBuffer(Device* device, uint32_t size, uint32_t usage, uint32_t format, uint32_t pool)
        : Buffer(device, size, usage, pool), format_(format) {}
    uint32_t getFormat() const { return format_; }
    uint32_t getIndexSize() const { return format_ == Format::Index32 ? 4u : 2u; }

private:
    uint32_t format_;
};

}  // namespace tesk::gfx
