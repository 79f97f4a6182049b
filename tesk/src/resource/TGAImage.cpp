/*
 * Decodes a TGA record into tightly packed pixels in one pass made by the constructor. The header
 * is checked first, then the start of the pixels is worked out, and the pixels are either read
 * straight into place or read packed and expanded. Each failure is logged and returns before the
 * loaded flag is set, so callers must test that flag rather than expect an exception.
 */
#include "resource/TGAImage.h"

#include <cstring>

#include "core/Log.h"
#include "resource/ResourceData.h"

namespace tesk {

namespace {

constexpr uint8_t kTypeTrueColour = 2;
constexpr uint8_t kTypeTrueColourRle = 10;

// Expands run-length packets from in into exactly out.size() bytes of pixels; false when the
// input ends first.
bool expandRuns(const uint8_t* in, size_t inSize, std::vector<uint8_t>& out, uint16_t bytes) {
    size_t at = 0;
    size_t written = 0;
    while (written < out.size()) {
        if (at >= inSize) {
            return false;
        }
        const uint8_t packet = in[at++];
        // The low seven bits hold the pixel count less one and the top bit marks a run: 0x82
        // repeats one pixel three times, while 0x02 is followed by three separate pixels.
        const size_t count = size_t(packet & 0x7F) + 1;
        // The last packet is cut to the room left, so one that reaches past the image is accepted
        // without writing beyond the buffer.
        const size_t span = std::min(count * bytes, out.size() - written);
        if ((packet & 0x80) != 0) {
            if (at + bytes > inSize) {
                return false;
            }
            for (size_t done = 0; done < span; done += bytes) {
                std::memcpy(out.data() + written + done, in + at, std::min<size_t>(bytes, span - done));
            }
            at += bytes;
        } else {
            // The input is checked against the full count, not the cut span: a literal packet must
            // be present whole even when its tail is dropped.
            if (at + count * bytes > inSize) {
                return false;
            }
            std::memcpy(out.data() + written, in + at, span);
            at += count * bytes;
        }
        written += span;
    }
    return true;
}

}  // namespace

TGAImage::TGAImage(ResourceData& record) {
    name = record.getName();
    uint8_t header[kHeaderSize];
    if (record.seek(0, 0) != 0 || record.Read(header, kHeaderSize) != kHeaderSize) {
        Log::error("TGAImage::TGAImage() TGA file '%s' header error.\n", name);
        return;
    }
    const uint8_t type = header[2];
    // Both sides are 16-bit little-endian: bytes 0x00 0x01 give 256.
    const uint32_t w = uint32_t(header[12]) | uint32_t(header[13]) << 8;
    const uint32_t h = uint32_t(header[14]) | uint32_t(header[15]) << 8;
    const uint16_t bytes = header[16] / 8;
    if (type != kTypeTrueColour && type != kTypeTrueColourRle) {
        Log::error(
            "TGAImage::TGAImage() TGA file '%s' has image type %u; only true-colour images, plain (2) or "
            "run-length coded (10), are supported.\n",
            name, uint32_t(type));
        return;
    }
    if (bytes != 3 && bytes != 4) {
        Log::error(
            "TGAImage::TGAImage() Wrong TGA file '%s' of %u bits per pixel, only 24 and 32 bit images, plain "
            "or "
            "RLE compressed, are supported.\n",
            name, uint32_t(header[16]));
        return;
    }
    if (w == 0 || h == 0) {
        Log::error("TGAImage::TGAImage() TGA file '%s' has no pixels (%u x %u).\n", name, w, h);
        return;
    }
    if (w > kMaxSide || h > kMaxSide) {
        Log::error("TGAImage::TGAImage() TGA file '%s' is too large (%u x %u, at most %u on a side).\n", name,
                   w, h, kMaxSide);
        return;
    }
    // The image-ID field and any colour map lie between the header and the pixels.
    const uint32_t mapEntries = uint32_t(header[5]) | uint32_t(header[6]) << 8;
    // Entry widths are rounded up to whole bytes: 256 entries of 15 bits take 512 bytes. The map
    // is only skipped, never applied to the pixels.
    const uint32_t mapBytes = header[1] != 0 ? mapEntries * ((uint32_t(header[7]) + 7) / 8) : 0;
    const int64_t pixelStart = int64_t(kHeaderSize) + header[0] + mapBytes;
    // Signed 64-bit arithmetic lets a start beyond the end show as a negative number instead of
    // wrapping. With a 10-byte image ID and that 512-byte map, the pixels start at 540.
    const int64_t available = int64_t(record.getSize()) - pixelStart;
    const uint64_t size = uint64_t(w) * h * bytes;
    // The sign is tested first, so the start is no larger than the record's int size when it is
    // narrowed for the seek.
    if (available < 0 || record.seek(int32_t(pixelStart), 0) != pixelStart) {
        Log::error("TGAImage::TGAImage() Can not read TGA file '%s', Unexcpected end of file.\n", name);
        return;
    }
    if (type == kTypeTrueColour) {
        // Comparing before the resize keeps a short file from allocating a full image.
        if (size > uint64_t(available)) {
            Log::error("TGAImage::TGAImage() Can not read TGA file '%s', Unexcpected end of file.\n", name);
            return;
        }
        pixels.resize(size);
        if (record.Read(pixels.data(), int(size)) != int(size)) {
            clear();
            Log::error("TGAImage::TGAImage() Can not read TGA file '%s', Unexcpected end of file.\n", name);
            return;
        }
    } else {
        // The packed length is not stored in the header, so everything up to the record's end is
        // read; bytes left after the last needed packet are ignored.
        std::vector<uint8_t> packed(static_cast<size_t>(available));
        // expandRuns takes its target length from the vector's size, so this must come before the
        // call.
        pixels.resize(size);
        if (record.Read(packed.data(), int(packed.size())) != int(packed.size()) ||
            !expandRuns(packed.data(), packed.size(), pixels, bytes)) {
            clear();
            Log::error("TGAImage::TGAImage() Can not read TGA file '%s', Unexcpected end of file.\n", name);
            return;
        }
    }
    // The description is filled in only once the pixels are complete.
    width = w;
    height = h;
    depth = 1;
    bytesPerPixel = bytes;
    dataSize = uint32_t(size);
    pixelFormat = bytes == 3 ? PixelFormat::BGR : PixelFormat::BGRA;
    loaded = true;
}

}  // namespace tesk
