#pragma once
// Small pictures made in memory for the decoder tests: PNG through the shared PngEncoder, JPEG
// through libjpeg's compressor, TGA and DDS laid out byte by byte.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/PngEncoder.h"

namespace tesk::test {

using PngSpec = quorlund::writers::PngSpec;
std::string encodePng(const PngSpec& spec);

// components 3 (RGB) or 1 (grey); pixels width * height * components bytes.
std::string encodeJpeg(uint32_t width, uint32_t height, int components, const std::vector<uint8_t>& pixels,
                       int quality = 100);

// Uncompressed TGA; pixels as stored (B, G, R[, A]) right after the header.
std::string encodeTga(uint32_t width, uint32_t height, int bitsPerPixel, const std::vector<uint8_t>& pixels);

struct DdsSpec {
    uint32_t width = 1;
    uint32_t height = 1;
    uint32_t depth = 0;
    uint32_t mipCount = 1;
    uint32_t flags = 0x1 | 0x2 | 0x4 | 0x1000;
    uint32_t pixelFlags = 0x40;
    const char* fourCC = nullptr;
    uint32_t bitCount = 24;
    uint32_t masks[4] = {0xFF0000, 0xFF00, 0xFF, 0};
    uint32_t caps2 = 0;
};
std::string encodeDdsHeader(const DdsSpec& spec);

}  // namespace tesk::test
