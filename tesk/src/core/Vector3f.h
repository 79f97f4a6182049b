#pragma once
// Three-component float vector: positions and directions in the world (x/y is the ground
// plane, z is up). A plain value, copied freely; sums of products are taken in double precision.
#include <cmath>

namespace tesk {

class Matrix4f;

struct Vector3f {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3f() = default;
    constexpr Vector3f(float x, float y, float z) : x(x), y(y), z(z) {}
    constexpr explicit Vector3f(float value) : x(value), y(value), z(value) {}

    constexpr Vector3f operator+(const Vector3f& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3f operator-(const Vector3f& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3f operator-() const { return {-x, -y, -z}; }
    constexpr Vector3f operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3f operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3f& operator+=(const Vector3f& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3f& operator-=(const Vector3f& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3f& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3f& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    constexpr bool operator==(const Vector3f& o) const = default;

    float length() const { return static_cast<float>(std::sqrt(lengthSquaredExact())); }

    // Divides by the length in place; a zero vector stays zero.
    Vector3f& normalize() {
        const double len = std::sqrt(lengthSquaredExact());
        if (len == 0.0) {
            x = y = z = 0.0f;
            return *this;
        }
        const double inv = 1.0 / len;
        x = static_cast<float>(x * inv);
        y = static_cast<float>(y * inv);
        z = static_cast<float>(z * inv);
        return *this;
    }
    Vector3f normalized() const { return Vector3f(*this).normalize(); }

    // All three components exactly zero.
    constexpr bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }

    static float dot(const Vector3f& a, const Vector3f& b) {
        return static_cast<float>(double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z);
    }
    static Vector3f cross(const Vector3f& a, const Vector3f& b) {
        return {static_cast<float>(double(a.y) * b.z - double(a.z) * b.y),
                static_cast<float>(double(a.z) * b.x - double(a.x) * b.z),
                static_cast<float>(double(a.x) * b.y - double(a.y) * b.x)};
    }
    static float distance(const Vector3f& a, const Vector3f& b) { return (a - b).length(); }

    // v - 2 (v . n) n; n is expected to be of unit length.
    static Vector3f reflect(const Vector3f& v, const Vector3f& n) {
        const double d = 2.0 * (double(v.x) * n.x + double(v.y) * n.y + double(v.z) * n.z);
        return {static_cast<float>(v.x - d * n.x), static_cast<float>(v.y - d * n.y),
                static_cast<float>(v.z - d * n.z)};
    }

    // Exactly from at t = 0 and exactly to at t = 1.
    static Vector3f lerp(const Vector3f& from, const Vector3f& to, float t) {
        if (t == 0.0f) {
            return from;
        }
        if (t == 1.0f) {
            return to;
        }
        return {static_cast<float>(from.x + (double(to.x) - from.x) * t),
                static_cast<float>(from.y + (double(to.y) - from.y) * t),
                static_cast<float>(from.z + (double(to.z) - from.z) * t)};
    }

    // The point p (w = 1) times m as a row vector, without the divide by w.
    static Vector3f transform(const Vector3f& p, const Matrix4f& m);
    // The point p (w = 1) times m, divided by the resulting w; zero when that w is 0.
    static Vector3f transformCoord(const Vector3f& p, const Matrix4f& m);

private:
    double lengthSquaredExact() const { return double(x) * x + double(y) * y + double(z) * z; }
};

constexpr Vector3f operator*(float s, const Vector3f& v) {
    return v * s;
}

}  // namespace tesk
