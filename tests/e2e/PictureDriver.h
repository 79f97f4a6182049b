#pragma once
// The game window driven as a player would, with its pictures saved for a person to look at.
#include <cstddef>
#include <string>
#include <vector>

#include "common/ByteFile.h"
#include "common/PngEncoder.h"
#include "platform/XWindowDriver.h"

namespace quorlund::test {

// Where pixel (x, y) starts in RGBA rows that are width pixels wide.
inline size_t pixelOffset(int width, int x, int y) {
    return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
}

class PictureDriver : public platform::XWindowDriver {
public:
    using XWindowDriver::XWindowDriver;

    bool savePng(const std::string& path) const {
        const std::vector<uint8_t> pixels = rgba();
        return !pixels.empty() && quorlund::writers::ByteFile::write(
                                      path, quorlund::writers::PngEncoder::encodeRgba(width(), height(), pixels));
    }
};

}  // namespace quorlund::test
