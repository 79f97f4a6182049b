#pragma once
// The ".cur" cursor file: a directory of pictures, each with its hot spot, stored as a
// device-independent bitmap (1, 4, 8, 24 or 32 bits per pixel, with a 1-bit transparency
// mask) or as PNG. All numbers little-endian. decode reads any such file; encode writes one
// 32-bit picture with its mask, which every reader of the format takes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/CursorImage.h"

namespace platform {

class CursorFile {
public:
    // The largest picture side the format can name.
    static constexpr int kMaxSide = 256;

    // Reads the picture whose size is nearest to wanted x wanted. False, with the reason
    // logged in one line that names source (the file's name), on a file that is not a cursor or
    // whose picture is damaged.
    static bool decode(const uint8_t* data, size_t size, int wanted, CursorImage& out,
                       const std::string& source);
    static bool load(const std::string& path, int wanted, CursorImage& out);

    // The file bytes of one picture; empty when the picture is empty or larger than kMaxSide.
    static std::vector<uint8_t> encode(const CursorImage& image);
    static bool save(const std::string& path, const CursorImage& image);
};

}  // namespace platform
