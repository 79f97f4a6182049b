/*
 * Stores each face's mip chain in memory and tracks locks per face but changes per level. A
 * writing lock marks its level dirty at once, and the combined lock mask holds the level back from
 * takeDirtyLevels until no face has it locked.
 */
#include "platform/gfx/CubeTexture.h"

#include <mutex>

#include "platform/gfx/Device.h"

namespace tesk::gfx {

CubeTexture::CubeTexture(Device* device, uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format,
                         uint32_t pool)
    : BaseTexture(device, Kind::Cube, levels, usage, format, pool), edge_(edge) {
    for (auto& face : faceBytes_) {
        face.resize(levels_);
        for (uint32_t level = 0; level < levels_; ++level) {
            face[level].assign(levelBytes(format_, levelEdge(level), levelEdge(level), 1), 0);
        }
    }
    dirtyLevels_ = allLevels();
}

// Rebuilt from all faces because another face may still hold the same level: unlocking face 0 must
// not free level 2 while face 3 has it locked.
void CubeTexture::updateLockedLevels() {
    lockedLevels_ = 0;
    for (uint32_t locked : lockedFaces_) {
        lockedLevels_ |= locked;
    }
}

Result CubeTexture::lockRect(uint32_t face, uint32_t level, LockedRect* locked, uint32_t flags) {
    std::lock_guard<std::recursive_mutex> guard(device_->getLock());
    if (locked == nullptr || face >= kFaces || level >= levels_ || (lockedFaces_[face] & (1u << level)) != 0) {
        return Err::InvalidCall;
    }
    // A 2 texel wide DXT1 level still has a pitch of 8, one whole block.
    locked->pitch = int32_t(rowBytes(format_, levelEdge(level)));
    locked->bits = faceBytes_[face][level].data();
    lockedFaces_[face] |= 1u << level;
    updateLockedLevels();
    if ((flags & Lock::ReadOnly) == 0) {
        dirtyLevels_ |= 1u << level;
    }
    return Err::Ok;
}

Result CubeTexture::unlockRect(uint32_t face, uint32_t level) {
    std::lock_guard<std::recursive_mutex> guard(device_->getLock());
    if (face >= kFaces || level >= levels_ || (lockedFaces_[face] & (1u << level)) == 0) {
        return Err::InvalidCall;
    }
    lockedFaces_[face] &= ~(1u << level);
    updateLockedLevels();
    return Err::Ok;
}

}  // namespace tesk::gfx
