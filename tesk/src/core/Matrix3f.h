#pragma once
// 3x3 float matrix, row after row: the rotation part of a Matrix4f, in the same row-vector
// convention (a × b applies a first). A plain value; the default is the identity.
namespace tesk {

class Matrix4f;

class Matrix3f {
public:
    float m[9];

    Matrix3f();
    Matrix3f(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8);

    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }

    void setIdentity();

    Matrix3f operator*(const Matrix3f& b) const { return multiply(*this, b); }
    // a × b.
    static Matrix3f multiply(const Matrix3f& a, const Matrix3f& b);

    // Writes this into the upper-left 3x3 of out; its other elements stay as they are.
    void toMatrix4f(Matrix4f& out) const;
};

}  // namespace tesk
