#pragma once
// Writes an 8-bit RGBA picture as a PNG file (the shared PngEncoder). Stateless.
#include <cstdint>
#include <string>
#include <vector>

namespace quorlund::models {

class PngWriter {
public:
    // rgba: height rows of width pixels, top row first. False when the file cannot be written.
    static bool write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
};

}  // namespace quorlund::models
