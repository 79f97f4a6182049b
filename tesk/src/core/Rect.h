#pragma once
// An axis-aligned rectangle of four floats: left, top, right, bottom (screen y grows downward).
// A plain value.
#include "core/Vector2f.h"

namespace tesk {

struct Rect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float left, float top, float right, float bottom)
        : left(left), top(top), right(right), bottom(bottom) {}

    constexpr bool operator==(const Rect& o) const = default;

    // Edges included.
    constexpr bool contains(const Vector2f& p) const {
        return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
    }
};

}  // namespace tesk
