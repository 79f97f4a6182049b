#pragma once
// Rotation quaternion (x, y, z, w; identity and default (0, 0, 0, 1)) with the conversions to
// and from rotation matrices in the engine's convention. A plain value, copied freely.
// Matrices built by toMatrix and read by fromMatrix hold the rotation rows described at
// toMatrix; the two are inverse to each other for unit quaternions.
#include "core/Vector3f.h"

namespace tesk {

class Matrix3f;
class Matrix4f;

struct Quaternionf {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternionf() = default;
    constexpr Quaternionf(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    // Every component within 0.001 of the other's.
    bool operator==(const Quaternionf& o) const;
    bool operator!=(const Quaternionf& o) const { return !(*this == o); }
    // Exactly (0, 0, 0, 1).
    constexpr bool isIdentity() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 1.0f; }

    // Four-component length.
    float length() const;
    // Divides by the length in place; a length that is not above 0 gives the identity.
    Quaternionf& normalize();
    Quaternionf normalized() const { return Quaternionf(*this).normalize(); }
    // Negates x, y and z in place.
    Quaternionf& conjugate();
    // w = -sqrt(1 - x² - y² - z²) for a unit quaternion stored without w; 0 when that is not real.
    Quaternionf& computeW();

    // Axis and angle in radians; a zero axis and angle when (x, y, z) is (nearly) zero.
    void toAxisAngle(Vector3f& axis, float& angle) const;
    // Writes the rotation rows (scaled by 2 / squared length) into the upper-left 3x3 of m;
    // the other elements stay as they are.
    void toMatrix(Matrix4f& m) const;
    void toMatrix(Matrix3f& m) const;

    // Angles in radians: a turns about the y axis, b about the z axis, c about the x axis.
    static Quaternionf fromEuler(float a, float b, float c);
    // The rotation of the upper-left 3x3 of m, in the convention of toMatrix.
    static Quaternionf fromMatrix(const Matrix4f& m);
    // The rotation first followed by second: the Hamilton product second x first.
    static Quaternionf multiply(const Quaternionf& first, const Quaternionf& second);
    static float dot(const Quaternionf& a, const Quaternionf& b);
    // Component-wise blend, then normalised.
    static Quaternionf nlerp(const Quaternionf& from, const Quaternionf& to, float t);
    // Along the shorter arc; the ends exactly at t <= 0 and t >= 1; not normalised.
    static Quaternionf slerp(const Quaternionf& from, const Quaternionf& to, float t);
};

}  // namespace tesk
