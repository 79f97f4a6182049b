#pragma once
// A volume (3-D) texture with its mip chain in memory, in any format of
// BaseTexture::isVolumeOrCubeFormat; the OpenGL device uploads changed levels when it is next
// bound. Levels are locked whole.
#include <cstdint>
#include <vector>

#include "platform/gfx/BaseTexture.h"
#include "platform/gfx/Types.h"

namespace tesk::gfx {

class VolumeTexture : public BaseTexture {
public:
    VolumeTexture(Device* device, uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
                  uint32_t format, uint32_t pool);

    // Levels of a full chain down to 1 x 1 x 1.
    static uint32_t fullChainLength(uint32_t width, uint32_t height, uint32_t depth);

    // Pitches are tight: a row of texels (of blocks), a slice of rows.
    Result lockBox(uint32_t level, LockedBox* locked, uint32_t flags);
    Result unlockBox(uint32_t level);

    uint32_t getWidth() const { return width_; }
    uint32_t getHeight() const { return height_; }
    uint32_t getDepth() const { return depth_; }
    uint32_t levelWidth(uint32_t level) const { return levelSide(width_, level); }
    uint32_t levelHeight(uint32_t level) const { return levelSide(height_, level); }
    uint32_t levelDepth(uint32_t level) const { return levelSide(depth_, level); }
    const std::vector<uint8_t>& levelData(uint32_t level) const { return levelBytes_[level]; }

private:
    uint32_t width_;
    uint32_t height_;
    uint32_t depth_;
    std::vector<std::vector<uint8_t>> levelBytes_;
};

}  // namespace tesk::gfx
