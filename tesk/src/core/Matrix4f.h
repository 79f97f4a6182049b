#pragma once
// 4x4 float matrix in the Direct3D layout: 16 floats row after row, points are row vectors
// multiplied from the left (p' = p · M), the translation sits in elements 12 to 14 and a × b
// applies a first. Projection and view builders are right-handed unless named LH.
// A plain value; the default is the identity.
#include "core/Quaternionf.h"
#include "core/Vector3f.h"

namespace tesk {

class Matrix4f {
public:
    float m[16];

    Matrix4f();
    Matrix4f(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8,
             float m9, float m10, float m11, float m12, float m13, float m14, float m15);

    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
    float* data() { return m; }
    const float* data() const { return m; }

    void setIdentity();
    static Matrix4f identity() { return Matrix4f(); }
    // This becomes a copy of source.
    void copy(const Matrix4f& source);
    // This takes 16 floats, row after row; elements must point at 16 floats.
    void assign(const float* elements);
    // Transposes in place.
    Matrix4f& transpose();

    // Every element within 1.1920929e-7 of the other's.
    bool operator==(const Matrix4f& o) const;
    bool operator!=(const Matrix4f& o) const { return !(*this == o); }

    // a × b: a is applied first to a row vector.
    Matrix4f operator*(const Matrix4f& b) const;
    // a × b into out; out may be a or b.
    static void multiply(const Matrix4f& a, const Matrix4f& b, Matrix4f& out);

    Vector3f getTranslation() const { return {m[12], m[13], m[14]}; }
    void setTranslation(const Vector3f& t) {
        m[12] = t.x;
        m[13] = t.y;
        m[14] = t.z;
    }

    // Rotations by angle radians about one axis, the rest identity.
    static Matrix4f rotationX(float angle);
    static Matrix4f rotationY(float angle);
    static Matrix4f rotationZ(float angle);
    static Matrix4f scaling(float x, float y, float z);
    // The rotation rows of q taken as a unit quaternion, then the translation t.
    static Matrix4f fromRotationTranslation(const Quaternionf& q, const Vector3f& t);

    // fov in radians, vertically; depth maps to 0..1.
    static Matrix4f perspectiveFov(float fov, float aspect, float nearPlane, float farPlane);
    static Matrix4f ortho(float width, float height, float nearPlane, float farPlane);
    static Matrix4f orthoOffCenter(float left, float right, float bottom, float top, float nearPlane,
                                   float farPlane);
    static Matrix4f lookAtRH(const Vector3f& eye, const Vector3f& target, const Vector3f& up);
    static Matrix4f lookAtLH(const Vector3f& eye, const Vector3f& target, const Vector3f& up);

    // Gauss-Jordan elimination with partial pivoting. Returns false, leaving out untouched,
    // when the matrix has no inverse (a pivot is exactly 0). out may be m.
    static bool inverse(const Matrix4f& m, Matrix4f& out);
};

}  // namespace tesk
