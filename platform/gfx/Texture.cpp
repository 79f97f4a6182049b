/*
 * Keeps the CPU copy of a 2-D texture's mip chain and controls who may write to it. The
 * constructor gives each level its own zeroed byte array at 4 bytes a texel, lockRect lends out a
 * pointer into one of them, and unlockRect ends the loan. Two masks, with bit n standing for level
 * n, link these steps: lockedLevels_ allows one open lock per level, and dirtyLevels_ collects the
 * levels whose bytes may have changed. Both calls hold the device's recursive mutex while they
 * touch the masks.
 */
#include "platform/gfx/Texture.h"

#include <algorithm>
#include <mutex>

#include "platform/gfx/Device.h"
#include "platform/gfx/Surface.h"

namespace tesk::gfx {

Texture::Texture(Device* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                 uint32_t pool)
    : BaseTexture(device, Kind::Plain, levels, usage, format, pool), width_(width), height_(height) {
    if (!isRenderTarget()) {
        levelBytes_.resize(levels_);
        for (uint32_t level = 0; level < levels_; ++level) {
            levelBytes_[level].assign(size_t(levelWidth(level)) * levelHeight(level) * 4, 0);
        }
        // The zeroed texels count as changed too, so no level starts out clean.
        dirtyLevels_ = allLevels();
    }
}

bool Texture::isSupportedFormat(uint32_t format) {
    return format == Format::A8R8G8B8 || format == Format::X8R8G8B8 || format == Format::A32B32G32R32F;
}

uint32_t Texture::fullChainLength(uint32_t width, uint32_t height) {
    uint32_t levels = 1;
    // Runs until the longer side reaches 1: 8 x 2 goes to 4 x 1, 2 x 1 and 1 x 1, which makes 4
    // levels.
    while (width > 1 || height > 1) {
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
        ++levels;
    }
    return levels;
}

uint32_t Texture::levelWidth(uint32_t level) const { return std::max(1u, width_ >> level); }

uint32_t Texture::levelHeight(uint32_t level) const { return std::max(1u, height_ >> level); }

Result Texture::lockRect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags) {
    std::lock_guard<std::recursive_mutex> guard(device_->getLock());
    // A render target has no entries in levelBytes_, so it must be turned away before the array is
    // indexed below.
    if (locked == nullptr || level >= levels_ || isRenderTarget() || (lockedLevels_ & (1u << level)) != 0) {
        return Err::InvalidCall;
    }
    const uint32_t w = levelWidth(level);
    const uint32_t h = levelHeight(level);
    uint32_t x = 0;
    uint32_t y = 0;
    if (rect != nullptr) {
        // right and bottom are exclusive, so they may equal the level's size, while an empty or
        // reversed rectangle is refused.
        if (rect->left < 0 || rect->top < 0 || rect->right > int32_t(w) || rect->bottom > int32_t(h) ||
            rect->left >= rect->right || rect->top >= rect->bottom) {
            return Err::InvalidCall;
        }
        x = uint32_t(rect->left);
        y = uint32_t(rect->top);
    }
    locked->pitch = int32_t(w * 4);
    // The pitch stays that of the full row even for a partial lock. On a level 8 texels wide, a
    // rectangle starting at x 2, y 1 begins at byte (1 * 8 + 2) * 4 = 40, with a pitch of 32.
    locked->bits = levelBytes_[level].data() + (size_t(y) * w + x) * 4;
    lockedLevels_ |= 1u << level;
    if ((flags & Lock::ReadOnly) == 0) {
        dirtyLevels_ |= 1u << level;
    }
    return Err::Ok;
}

Result Texture::unlockRect(uint32_t level) {
    std::lock_guard<std::recursive_mutex> guard(device_->getLock());
    if (level >= levels_ || (lockedLevels_ & (1u << level)) == 0) {
        return Err::InvalidCall;
    }
    lockedLevels_ &= ~(1u << level);
    return Err::Ok;
}

Result Texture::getSurfaceLevel(uint32_t level, Surface** out) {
    if (out == nullptr || level >= levels_) {
        return Err::InvalidCall;
    }
    SurfaceDesc desc;
    desc.format = format_;
    desc.width = levelWidth(level);
    desc.height = levelHeight(level);
    *out = new Surface(device_, Surface::Kind::TextureLevel, desc, this, level);
    return Err::Ok;
}

}  // namespace tesk::gfx
