/*
 * Turns pixels or a spec into the bytes of an image file, returned as a std::string: PNG and JPEG
 * go to the shared encoders, while the TGA and DDS headers start as zero-filled strings whose
 * fields are then stored at fixed offsets.
 */
#include "support/ImageFixtures.h"

#include <cstring>
#include <stdexcept>

#include "common/JpegEncoder.h"
#include "core/LittleEndian.h"

namespace tesk::test {

namespace {

// Overwrites bytes already in the string and does not grow it, so the caller sizes it first.
void put32(std::string& out, size_t at, uint32_t value) {
    tesk::le::storeU32(&out[at], value);
}

}  // namespace

std::string encodePng(const PngSpec& spec) {
    std::string out = quorlund::writers::PngEncoder::encode(spec);
    if (out.empty()) {
        throw std::runtime_error("PNG fixture could not be written");
    }
    return out;
}

std::string encodeJpeg(uint32_t width, uint32_t height, int components, const std::vector<uint8_t>& pixels,
                       int quality) {
    return quorlund::writers::JpegEncoder::encode(width, height, components, pixels, quality);
}

std::string encodeTga(uint32_t width, uint32_t height, int bitsPerPixel, const std::vector<uint8_t>& pixels) {
    std::string out(18, '\0');
    out[2] = 2;  // uncompressed true colour
    // Sizes are stored low byte first: a width of 300 becomes 0x2C, then 0x01.
    out[12] = char(width & 0xFF);
    out[13] = char(width >> 8);
    out[14] = char(height & 0xFF);
    out[15] = char(height >> 8);
    out[16] = char(bitsPerPixel);
    out.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());
    return out;
}

std::string encodeDdsHeader(const DdsSpec& spec) {
    std::string out(128, '\0');
    put32(out, 0, 0x20534444);
    put32(out, 4, 124);
    put32(out, 8, spec.flags);
    put32(out, 12, spec.height);
    put32(out, 16, spec.width);
    put32(out, 24, spec.depth);
    put32(out, 28, spec.mipCount);
    put32(out, 76, 32);
    // A four-character code replaces the spec's own pixel flags; the bit count and masks below are
    // written either way.
    put32(out, 80, spec.fourCC != nullptr ? 0x4 : spec.pixelFlags);
    if (spec.fourCC != nullptr) {
        std::memcpy(&out[84], spec.fourCC, 4);
    }
    put32(out, 88, spec.bitCount);
    for (int i = 0; i < 4; ++i) {
        // The four masks land at 92, 96, 100 and 104.
        put32(out, 92 + 4 * i, spec.masks[i]);
    }
    put32(out, 108, 0x1000);
    put32(out, 112, spec.caps2);
    return out;
}

}  // namespace tesk::test
