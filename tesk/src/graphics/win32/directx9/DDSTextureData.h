#pragma once
// What a DDS file holds for a volume or cube-map texture: sizes, the mip chain and every level's
// bytes (for a cube map each level holds its six faces one after another). The sizes the header
// declares are checked against the file before anything is allocated.
#include <cstdint>
#include <vector>

namespace tesk {

class ResourceData;

class DDSTextureData {
public:
    // Internal formats; the device format is chosen from these.
    enum Format : int32_t {
        kNone = 0,
        kBGRA8 = 11,
        kBGR8 = 12,
        kFourCC34 = 13,
        kFourCC116 = 20,
        kDXT1 = 21,
        kDXT3 = 22,
        kDXT5 = 23,
        kATI1 = 24,
        kATI2 = 25,
        kA4R4G4B4 = 26,
        kA8L8 = 27,
        kL8 = 28,
        kA2B10G10R10 = 29,
        kR5G6B5 = 30,
        kX1R5G5B5 = 31,
    };

    // Reads the whole file; false (logged) for a file that is not a usable DDS or is shorter
    // than its header says.
    bool read(ResourceData& record);

    // Bytes of one level (one face for a cube map) with these sides.
    uint64_t levelSize(uint32_t w, uint32_t h, uint32_t d) const;
    // Offset of a level (all its faces) in data.
    uint64_t levelOffset(uint32_t level) const;
    static uint32_t bytesPerTexel(int32_t format);
    bool isCubeMap() const { return depth == 0; }

    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;  // 0 for a cube map
    uint32_t mipCount = 0;
    uint32_t one = 1;
    int32_t format = kNone;
    std::vector<uint8_t> data;

private:
    // Levels actually present: the header's count, or fewer where the chain reaches 1 x 1 x 1.
    uint32_t chainLength(uint32_t requested) const;
};

}  // namespace tesk
