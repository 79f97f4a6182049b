/*
 * Holds the mip chain of a 3-D texture in CPU memory, one zeroed byte array for each level, and
 * lends out whole levels through lockBox and unlockBox. Sizes and pitches come from the
 * BaseTexture helpers, which take the format into account. The masks lockedLevels_ and
 * dirtyLevels_ have one bit per level and are changed under the device's mutex.
 */
#include "platform/gfx/VolumeTexture.h"

#include <mutex>

#include "platform/gfx/Device.h"

namespace tesk::gfx {

VolumeTexture::VolumeTexture(Device* device, uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                             uint32_t usage, uint32_t format, uint32_t pool)
    : BaseTexture(device, Kind::Volume, levels, usage, format, pool), width_(width), height_(height), depth_(depth) {
    levelBytes_.resize(levels_);
    for (uint32_t level = 0; level < levels_; ++level) {
        levelBytes_[level].assign(levelBytes(format_, levelWidth(level), levelHeight(level), levelDepth(level)), 0);
    }
    dirtyLevels_ = allLevels();
}

uint32_t VolumeTexture::fullChainLength(uint32_t width, uint32_t height, uint32_t depth) {
    uint32_t levels = 1;
    // All three sides must reach 1, so the longest one decides the number of levels.
    while (width > 1 || height > 1 || depth > 1) {
        width = levelSide(width, 1);
        height = levelSide(height, 1);
        depth = levelSide(depth, 1);
        ++levels;
    }
    return levels;
}

Result VolumeTexture::lockBox(uint32_t level, LockedBox* locked, uint32_t flags) {
    std::lock_guard<std::recursive_mutex> guard(device_->getLock());
    // A second lock of the same level fails until unlockBox clears its bit.
    if (locked == nullptr || level >= levels_ || (lockedLevels_ & (1u << level)) != 0) {
        return Err::InvalidCall;
    }
    const uint32_t w = levelWidth(level);
    const uint32_t h = levelHeight(level);
    locked->rowPitch = int32_t(rowBytes(format_, w));
    // The size of the level taken with a depth of 1 is the size of one slice.
    locked->slicePitch = int32_t(levelBytes(format_, w, h, 1));
    locked->bits = levelBytes_[level].data();
    lockedLevels_ |= 1u << level;
    // The mark is set when the lock is taken, since unlockBox does not learn whether anything was
    // written.
    if ((flags & Lock::ReadOnly) == 0) {
        dirtyLevels_ |= 1u << level;
    }
    return Err::Ok;
}

Result VolumeTexture::unlockBox(uint32_t level) {
    std::lock_guard<std::recursive_mutex> guard(device_->getLock());
    if (level >= levels_ || (lockedLevels_ & (1u << level)) == 0) {
        return Err::InvalidCall;
    }
    lockedLevels_ &= ~(1u << level);
    return Err::Ok;
}

}  // namespace tesk::gfx
