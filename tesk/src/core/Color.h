#pragma once
// A colour as four bytes in memory order, handed to the renderer as one 32-bit value (byte 0
// lowest). How the channels are read is up to the renderer operation (0xAARRGGBB for clear and
// fog colours, 0xAABBGGRR for material colours); in both, byte 3 is alpha. The default is
// 0xff000000, opaque black.
#include <cmath>
#include <cstdint>

namespace tesk {

struct Color {
    std::uint8_t bytes[4] = {0x00, 0x00, 0x00, 0xff};

    constexpr Color() = default;
    constexpr Color(std::uint8_t byte0, std::uint8_t byte1, std::uint8_t byte2, std::uint8_t byte3)
        : bytes{byte0, byte1, byte2, byte3} {}
    constexpr explicit Color(std::uint32_t value)
        : bytes{static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)} {}

    constexpr std::uint32_t value() const {
        return std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) | (std::uint32_t(bytes[2]) << 16) |
               (std::uint32_t(bytes[3]) << 24);
    }
    constexpr bool operator==(const Color& o) const { return value() == o.value(); }

    // Each byte a + (b - a) t, truncated; kept within 0..255 when t lies outside 0..1.
    static Color lerp(const Color& a, const Color& b, float t) {
        Color out;
        for (int i = 0; i < 4; ++i) {
            const double v = std::trunc(a.bytes[i] + (double(b.bytes[i]) - a.bytes[i]) * t);
            out.bytes[i] = static_cast<std::uint8_t>(v > 255.0 ? 255.0 : (v >= 0.0 ? v : 0.0));
        }
        return out;
    }
};

}  // namespace tesk
