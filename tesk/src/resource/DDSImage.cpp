/*
 * Decodes a DDS record into the image fields within the constructor. The header is read and
 * checked first, then one of two paths runs: block-compressed data is taken as it stands, while
 * uncompressed rows are unpadded and reordered. Each path compares the declared size with the
 * bytes after the header before it allocates pixels. A failure logs and returns early, so the
 * dimensions and the loaded flag are set only once the pixels are complete.
 */
#include "resource/DDSImage.h"

#include <algorithm>

#include "core/Log.h"
#include "resource/DDSHeader.h"
#include "resource/ResourceData.h"

namespace tesk {

namespace {

// Red, green and blue masks of a little-endian pixel whose bytes lie in the order blue, green,
// red.
constexpr uint32_t kColourMasks[3] = {0xFF0000, 0xFF00, 0xFF};

bool hasColourMasks(const DDSHeader& header) {
    return header.redMask == kColourMasks[0] && header.greenMask == kColourMasks[1] &&
           header.blueMask == kColourMasks[2];
}

// Bytes of a block-compressed chain of levels levels from (w, h); 64-bit so that no header
// can overflow it.
uint64_t blockChainSize(uint32_t w, uint32_t h, uint32_t levels, uint32_t blockSize) {
    // Blocks cover 4 x 4 pixels and partial ones count whole. An 8 x 8 picture with 8-byte blocks
    // and 4 levels takes 32 + 8 + 8 + 8 = 56 bytes.
    uint64_t total = 0;
    for (uint32_t level = 0; level < levels; ++level) {
        total += uint64_t((w + 3) / 4) * ((h + 3) / 4) * blockSize;
        // Ends the chain at 1 x 1, so a huge level count in the header neither adds bytes nor
        // keeps the loop running.
        if (w == 1 && h == 1) {
            break;
        }
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    return total;
}

// Levels of a full chain from (w, h) down to 1 x 1.
uint32_t chainLength(uint32_t w, uint32_t h) {
    // The longer side decides: 8 x 2 goes through 4 x 1 and 2 x 1 to 1 x 1, which makes 4 levels.
    uint32_t levels = 1;
    while (w > 1 || h > 1) {
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
        ++levels;
    }
    return levels;
}

}  // namespace

DDSImage::DDSImage(ResourceData& record) {
    name = record.getName();
    uint8_t bytes[DDSHeader::kSize];
    // Rewinds first, so the result does not depend on where earlier reads left the record. A short
    // read counts as an invalid file.
    if (record.seek(0, 0) != 0 || record.Read(bytes, DDSHeader::kSize) != DDSHeader::kSize) {
        Log::error("DDSImage::DDSImage() Invalid DDS file '%s'.\n", name);
        return;
    }
    const DDSHeader header = DDSHeader::parse(bytes);
    if (!header.isValid() || header.width == 0 || header.height == 0) {
        Log::error("DDSImage::DDSImage() Invalid DDS file '%s'.\n", name);
        return;
    }
    if (header.width > kMaxSide || header.height > kMaxSide) {
        Log::error("DDSImage::DDSImage() DDS file '%s' is too large (%u x %u, at most %u on a side).\n", name,
                   header.width, header.height, kMaxSide);
        return;
    }
    const uint64_t rest = uint64_t(record.getSize() - DDSHeader::kSize);
    // A 2-D picture carries no depth flag and often depth 0: one slice.
    const uint32_t slices = std::max(1u, header.depth);
    // A header that states no mip levels still has the picture itself, hence at least 1.
    const uint32_t levels = std::max(1u, header.mipCount);

    if ((header.pixelFlags & DDSHeader::kPixelFourCC) != 0) {
        PixelFormat format = PixelFormat::None;
        uint16_t bytesPer = 4;
        uint32_t blockSize = 16;
        if (header.fourCC == DDSHeader::fourCCOf("DXT1")) {
            format = PixelFormat::DXT1;
            bytesPer = 3;
            blockSize = 8;
        } else if (header.fourCC == DDSHeader::fourCCOf("DXT3")) {
            format = PixelFormat::DXT3;
        } else if (header.fourCC == DDSHeader::fourCCOf("DXT5")) {
            format = PixelFormat::DXT5;
        } else {
            Log::error("DDSImage::DDSImage() Unsupported format of DDS file '%s'.\n", name);
            return;
        }
        if (blockChainSize(header.width, header.height, levels, blockSize) * slices > rest) {
            Log::error("DDSImage::DDSImage() DDS file '%s' is shorter than its header says.\n", name);
            return;
        }
        // Takes everything after the header, so bytes beyond the declared chain are kept and
        // counted in dataSize too.
        pixels.resize(rest);
        if (record.Read(pixels.data(), int(rest)) != int(rest)) {
            clear();
            Log::error("DDSImage::DDSImage() Invalid DDS file '%s'.\n", name);
            return;
        }
        pixelFormat = format;
        bytesPerPixel = bytesPer;
    } else {
        const bool rgb = (header.pixelFlags & DDSHeader::kPixelRGB) != 0;
        const bool alpha = (header.pixelFlags & DDSHeader::kPixelAlpha) != 0;
        uint16_t bytesPer = 0;
        // Both layouts need the exact masks, because the copy loop below moves bytes by fixed
        // position and never looks at the masks again.
        if (rgb && alpha && header.bitCount == 32 && hasColourMasks(header) &&
            header.alphaMask == 0xFF000000u) {
            bytesPer = 4;
        } else if (rgb && !alpha && header.bitCount == 24 && hasColourMasks(header)) {
            bytesPer = 3;
        } else {
            Log::error("DDSImage::DDSImage() Unsupported format of DDS file '%s'.\n", name);
            return;
        }
        const size_t rowBytes = size_t(header.width) * bytesPer;
        // The writer states its row pitch; without it rows are padded to 4 bytes.
        const bool hasPitch =
            (header.flags & DDSHeader::kFlagPitch) != 0 && header.pitchOrLinearSize >= rowBytes;
        // Rounds up to a multiple of 4: a 24-bit row 5 pixels wide has 15 bytes of colour and
        // takes 16 in the file. A stated pitch smaller than the colour bytes is ignored, so the
        // copy loop cannot run past fileRow.
        const size_t fileRowBytes = hasPitch ? size_t(header.pitchOrLinearSize) : (rowBytes + 3) & ~size_t(3);
        const uint64_t rows = uint64_t(header.height) * slices;
        if (fileRowBytes * rows > rest) {
            Log::error("DDSImage::DDSImage() DDS file '%s' is shorter than its header says.\n", name);
            return;
        }
        // The result is tightly packed: the padding is read into fileRow but never copied.
        pixels.resize(rowBytes * rows);
        std::vector<uint8_t> fileRow(fileRowBytes);
        for (uint64_t row = 0; row < rows; ++row) {
            if (record.Read(fileRow.data(), int(fileRowBytes)) != int(fileRowBytes)) {
                clear();
                Log::error("DDSImage::DDSImage() Invalid DDS file '%s'.\n", name);
                return;
            }
            uint8_t* out = pixels.data() + row * rowBytes;
            for (size_t x = 0; x < rowBytes; x += bytesPer) {
                // Swaps the first and third bytes, turning blue-green-red into red-green-blue;
                // alpha, if present, stays fourth.
                out[x] = fileRow[x + 2];
                out[x + 1] = fileRow[x + 1];
                out[x + 2] = fileRow[x];
                if (bytesPer == 4) {
                    out[x + 3] = fileRow[x + 3];
                }
            }
        }
        pixelFormat = bytesPer == 3 ? PixelFormat::RGB : PixelFormat::RGBA;
        bytesPerPixel = bytesPer;
    }
    width = header.width;
    height = header.height;
    depth = slices;
    // The levels the file holds: never more than the chain down to 1 x 1 has.
    mipCount = std::min(levels, chainLength(header.width, header.height));
    noMip = (header.flags & DDSHeader::kFlagLinearSize) == 0;
    dataSize = uint32_t(pixels.size());
    loaded = true;
}

}  // namespace tesk
