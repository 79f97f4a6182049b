#pragma once
// Two-component 32-bit integer vector: pixel positions and sizes. A plain value.
#include <cstdint>

namespace tesk {

struct Vector2i {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr Vector2i() = default;
    constexpr Vector2i(std::int32_t x, std::int32_t y) : x(x), y(y) {}
    constexpr explicit Vector2i(std::int32_t value) : x(value), y(value) {}

    constexpr Vector2i operator+(const Vector2i& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2i operator-(const Vector2i& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2i operator-() const { return {-x, -y}; }
    constexpr bool operator==(const Vector2i& o) const = default;
};

}  // namespace tesk
