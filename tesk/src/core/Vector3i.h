/*
 * Adds, subtracts, negates and compares integer triples component by component, returning new
 * values and leaving the operands unchanged. Results must fit in 32 bits, because signed overflow
 * is undefined.
 */
#pragma once
// Three-component 32-bit integer vector. A plain value.
#include <cstdint>

namespace tesk {

struct Vector3i {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;

    constexpr Vector3i() = default;
    constexpr Vector3i(std::int32_t x, std::int32_t y, std::int32_t z) : x(x), y(y), z(z) {}
    // Explicit, so a lone integer never silently becomes a vector.
    constexpr explicit Vector3i(std::int32_t value) : x(value), y(value), z(value) {}

    constexpr Vector3i operator+(const Vector3i& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3i operator-(const Vector3i& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3i operator-() const { return {-x, -y, -z}; }
    constexpr bool operator==(const Vector3i& o) const = default;
};

}  // namespace tesk
