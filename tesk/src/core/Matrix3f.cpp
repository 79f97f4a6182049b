/*
 * Builds and multiplies 3x3 matrices and copies them into 4x4 ones; element (row, col) is m[row *
 * 3 + col].
 */
#include "core/Matrix3f.h"

#include "core/Matrix4f.h"

namespace tesk {

Matrix3f::Matrix3f() {
    setIdentity();
}

Matrix3f::Matrix3f(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8)
    : m{m0, m1, m2, m3, m4, m5, m6, m7, m8} {}

void Matrix3f::setIdentity() {
    for (int i = 0; i < 9; ++i) {
        // Indices 0, 4 and 8 form the diagonal.
        m[i] = (i % 4 == 0) ? 1.0f : 0.0f;
    }
}

Matrix3f Matrix3f::multiply(const Matrix3f& a, const Matrix3f& b) {
    Matrix3f out;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k) {
                // Summed in double and rounded once, when stored.
                sum += double(a.m[row * 3 + k]) * b.m[k * 3 + col];
            }
            out.m[row * 3 + col] = static_cast<float>(sum);
        }
    }
    return out;
}

void Matrix3f::toMatrix4f(Matrix4f& out) const {
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The row strides differ: m[5], row 1 column 2, goes to out.m[6].
            out.m[row * 4 + col] = m[row * 3 + col];
        }
    }
}

}  // namespace tesk
