#pragma once
// A 2-D texture of 32-bit texels (bytes B, G, R, A in memory) with its mip levels in memory;
// the OpenGL device uploads changed levels when the texture is next bound. A render-target
// texture (Usage::RenderTarget) has no memory copy and cannot be locked.
#include <cstdint>
#include <vector>

#include "platform/gfx/BaseTexture.h"
#include "platform/gfx/Types.h"

namespace tesk::gfx {

class Surface;

class Texture : public BaseTexture {
public:
    Texture(Device* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
            uint32_t pool);

    // Whether the layer can make a texture of that format (32-bit texels only here).
    static bool isSupportedFormat(uint32_t format);
    // Levels of a full chain down to 1 x 1.
    static uint32_t fullChainLength(uint32_t width, uint32_t height);

    Result lockRect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags);
    Result unlockRect(uint32_t level);
    // A surface standing for one level (render targets: the drawing target).
    Result getSurfaceLevel(uint32_t level, Surface** out);

    uint32_t getWidth() const { return width_; }
    uint32_t getHeight() const { return height_; }
    uint32_t levelWidth(uint32_t level) const;
    uint32_t levelHeight(uint32_t level) const;
    const uint8_t* levelData(uint32_t level) const { return levelBytes_[level].data(); }

private:
    uint32_t width_;
    uint32_t height_;
    std::vector<std::vector<uint8_t>> levelBytes_;
};

}  // namespace tesk::gfx
