/*
 * Holds the size arithmetic and the dirty-level bookkeeping that the texture kinds share. A
 * level's bytes are its row bytes times its rows, counted in 4 x 4 blocks for the DXT formats, and
 * changed levels wait in a bit mask until they are taken for upload.
 */
#include "platform/gfx/BaseTexture.h"

#include "platform/gfx/Device.h"

namespace tesk::gfx {

BaseTexture::BaseTexture(Device* device, Kind kind, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool)
    : Resource(device), kind_(kind), levels_(levels), usage_(usage), format_(format), pool_(pool) {}

BaseTexture::~BaseTexture() {
    if (glName != 0) {
        device_->retireGlObject(Device::GlObject::Texture, glName);
    }
}

bool BaseTexture::isVolumeOrCubeFormat(uint32_t format) {
    switch (format) {
        case Format::A8R8G8B8:
        case Format::X8R8G8B8:
        case Format::A8B8G8R8:
        case Format::R5G6B5:
        case Format::A2B10G10R10:
        case Format::L8:
        case Format::A8L8:
        case Format::A32B32G32R32F:
        case Format::DXT1:
        case Format::DXT3:
        case Format::DXT5:
            return true;
        default:
            return false;
    }
}

bool BaseTexture::isBlockCompressed(uint32_t format) {
    return format == Format::DXT1 || format == Format::DXT3 || format == Format::DXT5;
}

// Partial blocks count as whole ones: a DXT1 row 10 texels wide has (10 + 3) / 4 = 3 blocks, so 24
// bytes.
uint32_t BaseTexture::rowBytes(uint32_t format, uint32_t width) {
    switch (format) {
        case Format::DXT1: return (width + 3) / 4 * 8;
        case Format::DXT3:
        case Format::DXT5: return (width + 3) / 4 * 16;
        case Format::L8: return width;
        case Format::A8L8:
        case Format::R5G6B5: return width * 2;
        case Format::A32B32G32R32F: return width * 16;
        default: return width * 4;
    }
}

uint64_t BaseTexture::levelBytes(uint32_t format, uint32_t width, uint32_t height, uint32_t depth) {
    const uint64_t rows = isBlockCompressed(format) ? (height + 3) / 4 : height;
    return uint64_t(rowBytes(format, width)) * rows * depth;
}

// A locked level stays dirty for a later call: with dirty 0b111 and locked 0b010 this returns
// 0b101 and keeps 0b010.
uint32_t BaseTexture::takeDirtyLevels() {
    const uint32_t dirty = dirtyLevels_ & ~lockedLevels_;
    dirtyLevels_ &= ~dirty;
    return dirty;
}

}  // namespace tesk::gfx
