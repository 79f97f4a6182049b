/*
 * Offers two styles of arithmetic: operators that build a new vector, and compound assignments and
 * normalize() that change the object and return it for chaining. The derived operations build on
 * these, with distance() measuring a difference through length() and normalized() working on a
 * copy.
 */
#pragma once
// Two-component float vector: screen positions, ground-plane points, texture coordinates.
// A plain value, copied freely; sums of products are taken in double precision.
#include <cmath>

namespace tesk {

struct Vector2f {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2f() = default;
    constexpr Vector2f(float x, float y) : x(x), y(y) {}
    constexpr explicit Vector2f(float value) : x(value), y(value) {}

    constexpr Vector2f operator+(const Vector2f& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2f operator-(const Vector2f& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2f operator-() const { return {-x, -y}; }
    constexpr Vector2f operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked; under IEEE arithmetic zero gives infinities or NaN.
    constexpr Vector2f operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2f& operator+=(const Vector2f& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2f& operator-=(const Vector2f& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2f& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2f& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    // Compares exactly, without a tolerance.
    constexpr bool operator==(const Vector2f& o) const = default;

    // Squaring in double keeps large components from overflowing: 1e30 squared exceeds the float
    // range, though the length itself fits.
    float length() const { return static_cast<float>(std::sqrt(double(x) * x + double(y) * y)); }

    // Divides by the length in place; a zero vector stays zero.
    Vector2f& normalize() {
        const double len = std::sqrt(double(x) * x + double(y) * y);
        // Guards the reciprocal below against division by zero.
        if (len == 0.0) {
            x = y = 0.0f;
            return *this;
        }
        // For (3, 4) the length is 5 and the factor 0.2, giving (0.6, 0.8).
        const double inv = 1.0 / len;
        x = static_cast<float>(x * inv);
        y = static_cast<float>(y * inv);
        return *this;
    }
    Vector2f normalized() const { return Vector2f(*this).normalize(); }

    Vector2f abs() const { return {std::fabs(x), std::fabs(y)}; }

    static float dot(const Vector2f& a, const Vector2f& b) {
        return static_cast<float>(double(a.x) * b.x + double(a.y) * b.y);
    }
    static float distance(const Vector2f& a, const Vector2f& b) { return (a - b).length(); }

    // Exactly from at t = 0 and exactly to at t = 1.
    static Vector2f lerp(const Vector2f& from, const Vector2f& to, float t) {
        if (t == 0.0f) {
            return from;
        }
        if (t == 1.0f) {
            return to;
        }
        // t is not clamped, so values outside 0..1 extrapolate. From 2 to 6, t = 0.25 gives 3 and
        // t = 1.5 gives 8.
        return {static_cast<float>(from.x + (double(to.x) - from.x) * t),
                static_cast<float>(from.y + (double(to.y) - from.y) * t)};
    }
};

constexpr Vector2f operator*(float s, const Vector2f& v) {
    return v * s;
}

}  // namespace tesk
