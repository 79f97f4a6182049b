/*
 * Converts between the bytes of a cursor file and a CursorImage. Reading checks the directory,
 * picks the entry nearest to the wanted size and hands its bytes to the PNG or the bitmap decoder,
 * whichever the first bytes call for. Offsets and sizes come from the file, so each is checked
 * against the buffer before the data behind it is read. Writing lays out one directory entry, a
 * bitmap header, the colour rows and a mask derived from alpha.
 */
#include "platform/CursorFile.h"

#include <png.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/LittleEndian.h"
#include "core/Log.h"

namespace platform {
namespace {

constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;
constexpr size_t kInfoHeaderSize = 40;
constexpr uint16_t kTypeCursor = 2;
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

using tesk::le::appendU16;
using tesk::le::appendU32;
using tesk::le::loadU16;
using tesk::le::loadU32;

// One directory entry, with a stored side of 0 already turned into 256. The sides only serve to
// choose a picture; the decoders take the real size from the picture itself and only the hot spot
// from here.
struct Entry {
    int width;
    int height;
    int hotspotX;
    int hotspotY;
    uint32_t bytes;
    uint32_t offset;
};

bool decodePng(const uint8_t* data, size_t size, const Entry& entry, CursorImage& out,
               const std::string& source) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, data, size) == 0) {
        tesk::Log::error("CursorFile::decode() '%s': Damaged PNG picture: %s\n", source, png.message);
        return false;
    }
    // Checked before the buffer is allocated, so a header claiming a huge picture costs no memory;
    // the largest buffer is 256 * 256 * 4 = 262144 bytes.
    if (png.width == 0 || png.height == 0 || png.width > CursorFile::kMaxSide ||
        png.height > CursorFile::kMaxSide) {
        tesk::Log::error("CursorFile::decode() '%s': PNG picture of %ix%i is not a cursor size\n", source,
                         png.width, png.height);
        // Leaving before the finishing read means libpng's state must be released here.
        png_image_free(&png);
        return false;
    }
    // Bytes in the order blue, green, red, alpha load as one little-endian ARGB word: 10 20 30 FF
    // becomes 0xFF302010.
    png.format = PNG_FORMAT_BGRA;
    std::vector<uint8_t> bgra(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, bgra.data(), 0, nullptr) == 0) {
        tesk::Log::error("CursorFile::decode() '%s': Damaged PNG picture: %s\n", source, png.message);
        png_image_free(&png);
        return false;
    }
    const int width = static_cast<int>(png.width);
    const int height = static_cast<int>(png.height);
    out = CursorImage(width, height, entry.hotspotX, entry.hotspotY);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out.setPixel(x, y, loadU32(&bgra[(static_cast<size_t>(y) * width + x) * 4]));
        }
    }
    return true;
}

bool decodeBitmap(const uint8_t* data, size_t size, const Entry& entry, CursorImage& out,
                  const std::string& source) {
    // The header states its own length, which may exceed 40 bytes; the palette starts after that
    // length, so it must also fit in the data.
    if (size < kInfoHeaderSize || loadU32(data) < kInfoHeaderSize || loadU32(data) > size) {
        tesk::Log::error("CursorFile::decode() '%s': Picture header cut short\n", source);
        return false;
    }
    const size_t headerSize = loadU32(data);
    const auto width = static_cast<int32_t>(loadU32(data + 4));
    const auto doubledHeight = static_cast<int32_t>(loadU32(data + 8));
    const uint16_t bitCount = loadU16(data + 14);
    const uint32_t compression = loadU32(data + 16);
    uint32_t colours = loadU32(data + 32);
    // The stored height counts the colour rows and the mask rows together: a 32x32 picture says
    // 64. An odd value can't be halved into the two parts.
    if (width <= 0 || width > CursorFile::kMaxSide || doubledHeight <= 0 ||
        doubledHeight > 2 * CursorFile::kMaxSide || doubledHeight % 2 != 0) {
        tesk::Log::error("CursorFile::decode() '%s': Picture size %ix%i is not a cursor size\n", source,
                         width, doubledHeight);
        return false;
    }
    if (compression != 0 ||
        (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)) {
        tesk::Log::error(
            "CursorFile::decode() '%s': Unsupported picture: %i bits per pixel, compression %u\n", source,
            bitCount, compression);
        return false;
    }
    const int height = doubledHeight / 2;
    if (bitCount <= 8) {
        const uint32_t most = 1u << bitCount;
        // A count of 0 means the full palette, such as 16 colours at 4 bits, and a larger count is
        // cut to what the bits can index.
        if (colours == 0 || colours > most) {
            colours = most;
        }
    } else {
        colours = 0;
    }
    const size_t paletteAt = headerSize;
    // Rows are padded to whole 4-byte units: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 =
    // 8 units, so 32 bytes.
    const size_t colourStride = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
    const size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    const size_t colourAt = paletteAt + static_cast<size_t>(colours) * 4;
    const size_t maskAt = colourAt + colourStride * height;
    // A 32-bit picture may come without its mask: its alpha says it all.
    const bool hasMask = maskAt + maskStride * height <= size;
    // Because maskAt lies behind the palette and the colour rows, this one test covers the reads
    // of both in the loop below.
    if (maskAt > size || (!hasMask && bitCount != 32)) {
        tesk::Log::error("CursorFile::decode() '%s': Picture data cut short\n", source);
        return false;
    }

    out = CursorImage(width, height, entry.hotspotX, entry.hotspotY);
    // Many 32-bit pictures leave alpha at zero throughout; one nonzero value is enough to take the
    // channel as real.
    bool anyAlpha = false;
    for (int row = 0; row < height; ++row) {
        const uint8_t* line = data + colourAt + colourStride * row;
        const int y = height - 1 - row;  // stored bottom-up
        for (int x = 0; x < width; ++x) {
            uint32_t argb = 0;
            if (bitCount == 32) {
                argb = loadU32(line + x * 4);
                anyAlpha = anyAlpha || (argb >> 24) != 0;
            } else if (bitCount == 24) {
                const uint8_t* p = line + x * 3;
                argb = 0xFF000000u | (p[2] << 16) | (p[1] << 8) | p[0];
            } else {
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12:
                // byte 1, shift 8 - 4 - 4 = 0, the low half.
                const int bitsAt = x * bitCount;
                const int shift = 8 - bitCount - (bitsAt % 8);
                const uint32_t index = (line[bitsAt / 8] >> shift) & ((1u << bitCount) - 1);
                // An index past the palette reads nothing and leaves black, whose opacity the mask
                // then decides.
                if (index < colours) {
                    const uint8_t* p = data + paletteAt + index * 4;
                    argb = 0xFF000000u | (p[2] << 16) | (p[1] << 8) | p[0];
                }
            }
            out.setPixel(x, y, argb);
        }
    }
    // Real alpha wins, and a mask that is present is ignored.
    if (bitCount == 32 && anyAlpha) {
        return true;
    }
    // Only a 32-bit picture with all alpha zero gets here. It is made opaque, since it would
    // otherwise be invisible.
    if (!hasMask) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                out.setPixel(x, y, out.pixel(x, y) | 0xFF000000u);
            }
        }
        return true;
    }
    for (int row = 0; row < height; ++row) {
        const uint8_t* line = data + maskAt + maskStride * row;
        const int y = height - 1 - row;
        for (int x = 0; x < width; ++x) {
            // A set bit means transparent, highest bit first: x = 10 reads byte 1 shifted right by
            // 5. Transparent pixels become 0, so their colour is lost.
            const bool transparent = ((line[x / 8] >> (7 - x % 8)) & 1) != 0;
            const uint32_t rgb = out.pixel(x, y) & 0x00FFFFFFu;
            out.setPixel(x, y, transparent ? 0u : (0xFF000000u | rgb));
        }
    }
    return true;
}

}  // namespace

bool CursorFile::decode(const uint8_t* data, size_t size, int wanted, CursorImage& out,
                        const std::string& source) {
    if (data == nullptr || size < kDirectorySize || loadU16(data) != 0 || loadU16(data + 2) != kTypeCursor) {
        tesk::Log::error("CursorFile::decode() '%s': Not a cursor file\n", source);
        return false;
    }
    const uint16_t count = loadU16(data + 4);
    // Once the whole directory fits, the loop can read every entry without further checks.
    if (count == 0 || kDirectorySize + static_cast<size_t>(count) * kEntrySize > size) {
        tesk::Log::error("CursorFile::decode() '%s': Cursor directory of %u pictures does not fit the file\n",
                         source, count);
        return false;
    }
    bool found = false;
    Entry best{};
    int bestDistance = 0;
    for (uint16_t i = 0; i < count; ++i) {
        const uint8_t* p = data + kDirectorySize + static_cast<size_t>(i) * kEntrySize;
        Entry entry{p[0] == 0 ? 256 : p[0], p[1] == 0 ? 256 : p[1], loadU16(p + 4),
                    loadU16(p + 6),          loadU32(p + 8),          loadU32(p + 12)};
        // The offset is tested first so that size - offset can't wrap, and comparing with the
        // difference avoids an overflowing offset + bytes. A bad entry is skipped, so one good
        // picture is enough.
        if (entry.offset >= size || entry.bytes == 0 || entry.bytes > size - entry.offset) {
            continue;
        }
        // The distance adds both side differences. For a wanted 32, entries of 16x16 and 48x48
        // both score 32, and the earlier one stays because only a smaller distance replaces it.
        const int distance = std::abs(entry.width - wanted) + std::abs(entry.height - wanted);
        if (!found || distance < bestDistance) {
            found = true;
            best = entry;
            bestDistance = distance;
        }
    }
    if (!found) {
        tesk::Log::error("CursorFile::decode() '%s': No picture lies inside the file\n", source);
        return false;
    }
    const uint8_t* image = data + best.offset;
    // The length test keeps the comparison inside the entry; anything without the PNG signature is
    // tried as a bitmap.
    if (best.bytes >= sizeof(kPngSignature) &&
        std::equal(std::begin(kPngSignature), std::end(kPngSignature), image)) {
        return decodePng(image, best.bytes, best, out, source);
    }
    return decodeBitmap(image, best.bytes, best, out, source);
}

bool CursorFile::load(const std::string& path, int wanted, CursorImage& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        tesk::Log::error("CursorFile::load() Can not open '%s'\n", path);
        return false;
    }
    // The whole file is held in memory because entries may point anywhere in it. An empty file is
    // refused by decode's size check.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode(bytes.data(), bytes.size(), wanted, out, path);
}

std::vector<uint8_t> CursorFile::encode(const CursorImage& image) {
    std::vector<uint8_t> out;
    const int width = image.width();
    const int height = image.height();
    if (image.empty() || width > kMaxSide || height > kMaxSide) {
        return out;
    }
    const size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    // For 32x32 this is 40 + 4096 + 128 = 4264 bytes, the mask rows taking 4 bytes each.
    const size_t pictureBytes =
        kInfoHeaderSize + static_cast<size_t>(width) * height * 4 + maskStride * height;

    appendU16(out, 0);
    appendU16(out, kTypeCursor);
    appendU16(out, 1);
    // A side of 256 doesn't fit in a byte and is written as 0, which decode turns back.
    out.push_back(static_cast<uint8_t>(width == 256 ? 0 : width));
    out.push_back(static_cast<uint8_t>(height == 256 ? 0 : height));
    out.push_back(0);
    out.push_back(0);
    appendU16(out, static_cast<uint16_t>(image.hotspotX()));
    appendU16(out, static_cast<uint16_t>(image.hotspotY()));
    appendU32(out, static_cast<uint32_t>(pictureBytes));
    // The picture follows the single entry directly, at byte 22.
    appendU32(out, static_cast<uint32_t>(kDirectorySize + kEntrySize));

    appendU32(out, kInfoHeaderSize);
    appendU32(out, static_cast<uint32_t>(width));
    // Doubled to count the mask rows, as decodeBitmap expects.
    appendU32(out, static_cast<uint32_t>(height * 2));
    appendU16(out, 1);   // planes
    appendU16(out, 32);  // bits per pixel
    appendU32(out, 0);   // no compression
    appendU32(out, static_cast<uint32_t>(width * height * 4 + maskStride * height));
    appendU32(out, 0);
    appendU32(out, 0);
    appendU32(out, 0);
    appendU32(out, 0);
    // Both the colour and the mask rows are stored from the bottom up.
    for (int row = height - 1; row >= 0; --row) {
        for (int x = 0; x < width; ++x) {
            appendU32(out, image.pixel(x, row));
        }
    }
    for (int row = height - 1; row >= 0; --row) {
        std::vector<uint8_t> line(maskStride, 0);
        for (int x = 0; x < width; ++x) {
            // Only fully transparent pixels are marked; partly transparent ones rely on the alpha
            // in the colour rows. For x = 10 this sets 0x20 in byte 1.
            if ((image.pixel(x, row) >> 24) == 0) {
                line[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

bool CursorFile::save(const std::string& path, const CursorImage& image) {
    const std::vector<uint8_t> bytes = encode(image);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (bytes.empty() || !file) {
        tesk::Log::error("CursorFile::save() Can not write '%s'\n", path);
        return false;
    }
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace platform
