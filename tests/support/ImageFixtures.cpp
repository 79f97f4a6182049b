#include "support/ImageFixtures.h"

// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cstring>
#include <stdexcept>

#include "core/LittleEndian.h"

namespace tesk::test {

namespace {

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
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < height) {
        JSAMPROW row = const_cast<uint8_t*>(pixels.data()) + size_t(info.next_scanline) * width * components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return out;
}

std::string encodeTga(uint32_t width, uint32_t height, int bitsPerPixel, const std::vector<uint8_t>& pixels) {
    std::string out(18, '\0');
    out[2] = 2;  // uncompressed true colour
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
    put32(out, 80, spec.fourCC != nullptr ? 0x4 : spec.pixelFlags);
    if (spec.fourCC != nullptr) {
        std::memcpy(&out[84], spec.fourCC, 4);
    }
    put32(out, 88, spec.bitCount);
    for (int i = 0; i < 4; ++i) {
        put32(out, 92 + 4 * i, spec.masks[i]);
    }
    put32(out, 108, 0x1000);
    put32(out, 112, spec.caps2);
    return out;
}

}  // namespace tesk::test
