#pragma once
// What every device texture shares (2-D, volume and cube map): its kind, level count, format,
// usage and pool, and the bookkeeping of which levels changed since the OpenGL device last
// uploaded them. Texture stages take any kind; the device references the one it has set.
#include <cstdint>

#include "platform/gfx/Resource.h"
#include "platform/gfx/Types.h"

namespace tesk::gfx {

class BaseTexture : public Resource {
public:
    enum class Kind : uint32_t { Plain, Volume, Cube };

    BaseTexture(Device* device, Kind kind, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool);
    ~BaseTexture() override;

    // Formats a volume or cube texture can hold (the DDS formats the layer can draw).
    static bool isVolumeOrCubeFormat(uint32_t format);
    static bool isBlockCompressed(uint32_t format);
    // Bytes of one row of texels (of 4 x 4 blocks for compressed formats) and of a whole
    // w x h x d level.
    static uint32_t rowBytes(uint32_t format, uint32_t width);
    static uint64_t levelBytes(uint32_t format, uint32_t width, uint32_t height, uint32_t depth);
    // One side of a level: halved per level, at least 1.
    static uint32_t levelSide(uint32_t side, uint32_t level) { return side >> level > 0 ? side >> level : 1; }

    Kind getKind() const { return kind_; }
    uint32_t getLevelCount() const { return levels_; }
    uint32_t getUsage() const { return usage_; }
    uint32_t getFormat() const { return format_; }
    uint32_t getPool() const { return pool_; }
    bool isRenderTarget() const { return (usage_ & Usage::RenderTarget) != 0; }

    // Upload bookkeeping of the OpenGL device (main thread, under the device lock).
    uint32_t glName = 0;
    uint32_t takeDirtyLevels();
    bool hasDirtyLevels() const { return (dirtyLevels_ & ~lockedLevels_) != 0; }

protected:
    uint32_t allLevels() const { return levels_ >= 32 ? ~0u : (1u << levels_) - 1u; }

    Kind kind_;
    uint32_t levels_;
    uint32_t usage_;
    uint32_t format_;
    uint32_t pool_;
    uint32_t lockedLevels_ = 0;
    uint32_t dirtyLevels_ = 0;
};

}  // namespace tesk::gfx
