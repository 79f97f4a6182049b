#pragma once
// A cube-map texture: six square faces (+x, -x, +y, -y, +z, -z), each with its mip chain in
// memory, in any format of BaseTexture::isVolumeOrCubeFormat; the OpenGL device uploads changed
// levels (all six faces of them) when it is next bound. Face levels are locked whole.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/gfx/BaseTexture.h"
#include "platform/gfx/Types.h"

namespace tesk::gfx {

class CubeTexture : public BaseTexture {
public:
    static constexpr uint32_t kFaces = 6;

    CubeTexture(Device* device, uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool);

    // The pitch is tight: one row of texels (of blocks).
    Result lockRect(uint32_t face, uint32_t level, LockedRect* locked, uint32_t flags);
    Result unlockRect(uint32_t face, uint32_t level);

    uint32_t getEdge() const { return edge_; }
    uint32_t levelEdge(uint32_t level) const { return levelSide(edge_, level); }
    const std::vector<uint8_t>& faceData(uint32_t face, uint32_t level) const { return faceBytes_[face][level]; }

private:
    void updateLockedLevels();

    uint32_t edge_;
    std::array<std::vector<std::vector<uint8_t>>, kFaces> faceBytes_;
    std::array<uint32_t, kFaces> lockedFaces_ = {};
};

}  // namespace tesk::gfx
