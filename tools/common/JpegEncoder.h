#pragma once
// JPEG images in memory through libjpeg's compressor, for test fixtures and benchmarks.
// Stateless.
#include <cstdint>
#include <string>
#include <vector>

namespace quorlund::writers {

class JpegEncoder {
public:
    // components 3 (RGB) or 1 (grey); pixels width * height * components bytes, top row first.
    static std::string encode(uint32_t width, uint32_t height, int components,
                              const std::vector<uint8_t>& pixels, int quality);
};

}  // namespace quorlund::writers
