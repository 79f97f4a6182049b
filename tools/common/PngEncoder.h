#pragma once
// PNG images in memory through libpng's writer: 8-bit RGBA pictures for the content tools, and
// any colour type, depth, palette and transparency for test fixtures. Stateless.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quorlund::writers {

struct PngSpec {
    PngSpec(uint32_t w, uint32_t h, int type, int depth, std::vector<uint8_t> samples)
        : width(w), height(h), colourType(type), bitDepth(depth), rows(std::move(samples)) {}

    uint32_t width = 1;
    uint32_t height = 1;
    int colourType = 2;  // libpng's PNG_COLOR_TYPE_* numbers
    int bitDepth = 8;
    std::vector<uint8_t> rows;          // height rows of packed samples as PNG stores them
    std::vector<uint8_t> palette;       // RGB triples for a palette picture
    std::vector<uint8_t> paletteAlpha;  // tRNS entries
};

class PngEncoder {
public:
    // The PNG image of `spec`; empty when libpng refuses it.
    static std::string encode(const PngSpec& spec);
    // rgba: height rows of width pixels, top row first. Empty when the sizes do not agree.
    static std::string encodeRgba(int width, int height, const std::vector<uint8_t>& rgba);
};

}  // namespace quorlund::writers
