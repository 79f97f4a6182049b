/*
 * Loads a DDS file into one byte array whose levels follow one another, largest first, and works
 * out where each level lies. read checks the header, picks a format and sets the sizes before it
 * allocates, because the size methods work from those members. The same arithmetic checks the
 * file's length, sizes the array and places the cube-map faces, so a change to it moves all three.
 */
#include "graphics/win32/directx9/DDSTextureData.h"

#include <algorithm>

#include "core/Log.h"
#include "resource/DDSHeader.h"
#include "resource/ImageData.h"
#include "resource/ResourceData.h"

namespace tesk {

namespace {

constexpr int kFaces = 6;

// With the four-character flag set the code alone decides; otherwise the bit count picks a group
// and a channel mask tells formats of that size apart.
int32_t formatOf(const DDSHeader& header) {
    if ((header.pixelFlags & DDSHeader::kPixelFourCC) != 0) {
        switch (header.fourCC) {
            case DDSHeader::fourCCOf("DXT1"):
                return DDSTextureData::kDXT1;
            case DDSHeader::fourCCOf("DXT3"):
                return DDSTextureData::kDXT3;
            case DDSHeader::fourCCOf("DXT5"):
                return DDSTextureData::kDXT5;
            case DDSHeader::fourCCOf("ATI1"):
                return DDSTextureData::kATI1;
            case DDSHeader::fourCCOf("ATI2"):
                return DDSTextureData::kATI2;
            default:
                break;
        }
        // The place in this list is added to kFourCC34, so its order has to match the enum: 111
        // stands at index 2 and becomes 15.
        static constexpr uint32_t kNumbers[] = {34, 36, 111, 112, 113, 114, 115, 116};
        for (int i = 0; i < 8; ++i) {
            if (header.fourCC == kNumbers[i]) {
                return DDSTextureData::kFourCC34 + i;
            }
        }
        return DDSTextureData::kNone;
    }
    switch (header.bitCount) {
        case 8:
            return DDSTextureData::kL8;
        case 16:
            if (header.alphaMask == 0xF000) {
                return DDSTextureData::kA4R4G4B4;
            }
            if (header.alphaMask == 0xFF00) {
                return DDSTextureData::kA8L8;
            }
            return header.blueMask == 31 ? DDSTextureData::kR5G6B5 : DDSTextureData::kX1R5G5B5;
        case 24:
            return DDSTextureData::kBGR8;
        case 32:
            return header.redMask == 0x3FF00000 ? DDSTextureData::kA2B10G10R10 : DDSTextureData::kBGRA8;
        default:
            return DDSTextureData::kNone;
    }
}

}  // namespace

// Zero means that the format has no size per texel. Block-compressed formats end there too, which
// is why levelSize handles them before asking.
uint32_t DDSTextureData::bytesPerTexel(int32_t format) {
    switch (format) {
        case kL8:
            return 1;
        case kA4R4G4B4:
        case kA8L8:
        case kR5G6B5:
        case kX1R5G5B5:
            return 2;
        case kBGR8:
            return 3;
        case kBGRA8:
        case kA2B10G10R10:
            return 4;
        case kFourCC34:
        case kFourCC34 + 1:
            return 8;  // 16-bit per channel RGBA
        case kFourCC34 + 2:
            return 2;  // R16F
        case kFourCC34 + 3:
            return 4;  // G16R16F
        case kFourCC34 + 4:
            return 8;  // A16B16G16R16F
        case kFourCC34 + 5:
            return 4;  // R32F
        case kFourCC34 + 6:
            return 8;  // G32R32F
        case kFourCC116:
            return 16;  // A32B32G32R32F
        default:
            return 0;
    }
}

uint64_t DDSTextureData::levelSize(uint32_t w, uint32_t h, uint32_t d) const {
    // The range test relies on the compressed formats being numbered in a row. Partial 4 x 4
    // blocks count whole: a 5 x 5 DXT1 level takes 2 x 2 blocks of 8 bytes, 32 in all.
    if (format >= kDXT1 && format <= kATI2) {
        const uint64_t block = (format == kDXT1 || format == kATI1) ? 8 : 16;
        return uint64_t((w + 3) / 4) * ((h + 3) / 4) * d * block;
    }
    return uint64_t(w) * h * d * bytesPerTexel(format);
}

// The 1 x 1 x 1 level is counted before the loop stops: 8 x 4 with 10 levels requested gives 8 x
// 4, 4 x 2, 2 x 1 and 1 x 1, so 4.
uint32_t DDSTextureData::chainLength(uint32_t requested) const {
    uint32_t w = width;
    uint32_t h = height;
    uint32_t d = std::max(1u, depth);
    uint32_t levels = 0;
    while (levels < requested) {
        ++levels;
        if (w == 1 && h == 1 && d == 1) {
            break;
        }
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
        d = std::max(1u, d / 2);
    }
    return levels;
}

// Adds up the levels before this one with all their faces. Passing mipCount therefore gives the
// size of the whole array, which is how read uses it.
uint64_t DDSTextureData::levelOffset(uint32_t level) const {
    uint64_t offset = 0;
    uint32_t w = width;
    uint32_t h = height;
    uint32_t d = std::max(1u, depth);
    const uint64_t faces = isCubeMap() ? kFaces : 1;
    for (uint32_t l = 0; l < level; ++l) {
        offset += levelSize(w, h, d) * faces;
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
        d = std::max(1u, d / 2);
    }
    return offset;
}

bool DDSTextureData::read(ResourceData& record) {
    uint8_t bytes[DDSHeader::kSize];
    if (record.seek(0, 0) != 0 || record.Read(bytes, DDSHeader::kSize) != DDSHeader::kSize) {
        Log::error("DDSTextureData::read() Invalid DDS file '%s'.\n", record.getName());
        return false;
    }
    const DDSHeader header = DDSHeader::parse(bytes);
    if (header.magic != DDSHeader::kMagic || header.size != 124 || header.width == 0 || header.height == 0 ||
        header.width > ImageData::kMaxSide || header.height > ImageData::kMaxSide) {
        Log::error("DDSTextureData::read() Invalid DDS file '%s'.\n", record.getName());
        return false;
    }
    width = header.width;
    height = header.height;
    depth = (header.caps2 & DDSHeader::kCaps2CubeMap) != 0 ? 0 : std::max(1u, header.depth);
    format = formatOf(header);
    if (format == kNone || levelSize(1, 1, 1) == 0) {
        Log::error("DDSTextureData::read() Unsupported format of DDS file '%s'.\n", record.getName());
        format = kNone;
        return false;
    }
    // A header that counts no levels still holds the first one, so zero is taken as 1.
    mipCount = chainLength(std::max(1u, header.mipCount));
    const uint64_t total = levelOffset(mipCount);
    const uint64_t available = uint64_t(record.getSize() - DDSHeader::kSize);
    if (total > available) {
        Log::error("DDSTextureData::read() DDS file '%s' is shorter than its header says.\n",
                   record.getName());
        return false;
    }
    data.resize(total);
    if (!isCubeMap()) {
        if (record.Read(data.data(), int(total)) != int(total)) {
            return false;
        }
    } else {
        // The file holds each face with its whole chain; the levels hold their six faces together.
        for (int face = 0; face < kFaces; ++face) {
            uint32_t w = width;
            uint32_t h = height;
            for (uint32_t level = 0; level < mipCount; ++level) {
                const uint64_t size = levelSize(w, h, 1);
                // levelOffset skips whole levels and size * face the faces before this one: with 4
                // x 4 and 2 x 2 levels of 4-byte texels, face 2 of level 1 starts at 384 + 32 =
                // 416.
                uint8_t* target = data.data() + levelOffset(level) + size * face;
                if (record.Read(target, int(size)) != int(size)) {
                    return false;
                }
                w = std::max(1u, w / 2);
                h = std::max(1u, h / 2);
            }
        }
    }
    // A blue mask of 0xFF means that blue is the first byte. Swapping the first and third bytes
    // leaves red first, while the format keeps its number.
    if ((format == kBGRA8 || format == kBGR8) && header.blueMask == 0xFF) {
        const uint32_t step = bytesPerTexel(format);
        for (size_t i = 0; i + step <= data.size(); i += step) {
            std::swap(data[i], data[i + 2]);
        }
    }
    return true;
}

}  // namespace tesk
