/*
 * Builds, combines and inverts 4x4 transforms stored row after row for row vectors, so translation
 * sits in elements 12 to 14 and a × b applies a first. The rotation, scaling and orthographic
 * builders start from the identity that the default constructor sets and change only the elements
 * that differ. Products, projections and the inverse are worked out in double and rounded to float
 * at the end. Both lookAt functions differ only in the direction of the z axis they pass to a
 * shared helper.
 */
#include "core/Matrix4f.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace tesk {

namespace {

constexpr float kEqualTolerance = 1.1920929e-7f;

// zAxis must have unit length and up must not be parallel to it, or the cross product has no
// direction. The axes form the columns, which inverts the camera's rotation, and the last row
// moves eye to the origin.
void lookAt(const Vector3f& eye, const Vector3f& zAxis, const Vector3f& up, Matrix4f& out) {
    const Vector3f xAxis = Vector3f::cross(up, zAxis).normalize();
    // Needs no normalising: it is the cross product of two perpendicular unit vectors.
    const Vector3f yAxis = Vector3f::cross(zAxis, xAxis);
    out = Matrix4f(xAxis.x, yAxis.x, zAxis.x, 0.0f,  //
                   xAxis.y, yAxis.y, zAxis.y, 0.0f,  //
                   xAxis.z, yAxis.z, zAxis.z, 0.0f,  //
                   -Vector3f::dot(xAxis, eye), -Vector3f::dot(yAxis, eye), -Vector3f::dot(zAxis, eye), 1.0f);
}

}  // namespace

Matrix4f::Matrix4f() {
    setIdentity();
}

Matrix4f::Matrix4f(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8,
                   float m9, float m10, float m11, float m12, float m13, float m14, float m15)
    : m{m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15} {}

void Matrix4f::setIdentity() {
    for (int i = 0; i < 16; ++i) {
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
}

void Matrix4f::copy(const Matrix4f& source) {
    *this = source;
}

void Matrix4f::assign(const float* elements) {
    // elements must point to 16 floats in the same row order.
    std::memcpy(m, elements, sizeof(m));
}

Matrix4f& Matrix4f::transpose() {
    for (int row = 0; row < 4; ++row) {
        // Starts right of the diagonal so that each pair is swapped once; visiting the whole
        // matrix would swap everything back.
        for (int col = row + 1; col < 4; ++col) {
            std::swap(m[row * 4 + col], m[col * 4 + row]);
        }
    }
    return *this;
}

bool Matrix4f::operator==(const Matrix4f& o) const {
    for (int i = 0; i < 16; ++i) {
        // The tolerance is absolute, so elements of magnitude 2 or more must match exactly, as
        // neighbouring floats there lie further apart. The negated test makes a NaN element
        // unequal, even to itself.
        if (!(std::fabs(m[i] - o.m[i]) <= kEqualTolerance)) {
            return false;
        }
    }
    return true;
}

Matrix4f Matrix4f::operator*(const Matrix4f& b) const {
    Matrix4f out;
    multiply(*this, b, out);
    return out;
}

void Matrix4f::multiply(const Matrix4f& a, const Matrix4f& b, Matrix4f& out) {
    // Row by row: each result row is a weighted sum of b's rows, which vectorises well.
    double result[16];
    for (int row = 0; row < 4; ++row) {
        double sum[4] = {0.0, 0.0, 0.0, 0.0};
        for (int k = 0; k < 4; ++k) {
            const double weight = a.m[row * 4 + k];
            for (int col = 0; col < 4; ++col) {
                sum[col] += weight * b.m[k * 4 + col];
            }
        }
        for (int col = 0; col < 4; ++col) {
            result[row * 4 + col] = sum[col];
        }
    }
    // out is written only after a and b have been read in full, so it may be the same object as
    // either.
    for (int i = 0; i < 16; ++i) {
        out.m[i] = static_cast<float>(result[i]);
    }
}

// A positive quarter turn takes +y to +z.
Matrix4f Matrix4f::rotationX(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix4f r;
    r.m[5] = c;
    r.m[6] = s;
    r.m[9] = -s;
    r.m[10] = c;
    return r;
}

// A positive quarter turn takes +z to +x, which is why the minus sign sits in the first row here.
Matrix4f Matrix4f::rotationY(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix4f r;
    r.m[0] = c;
    r.m[2] = -s;
    r.m[8] = s;
    r.m[10] = c;
    return r;
}

// A positive quarter turn takes +x to +y.
Matrix4f Matrix4f::rotationZ(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix4f r;
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    return r;
}

Matrix4f Matrix4f::scaling(float x, float y, float z) {
    Matrix4f r;
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    return r;
}

// q must have unit length; it is not normalised here. The turn has the opposite sense to the
// rotation functions above: q = (0, 0, sin(a/2), cos(a/2)) gives the rotation of rotationZ(-a).
// The translation is applied after the rotation.
Matrix4f Matrix4f::fromRotationTranslation(const Quaternionf& q, const Vector3f& t) {
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    return Matrix4f(
        static_cast<float>(1.0 - 2.0 * (y * y + z * z)), static_cast<float>(2.0 * (x * y - w * z)),
        static_cast<float>(2.0 * (x * z + w * y)), 0.0f,  //
        static_cast<float>(2.0 * (x * y + w * z)), static_cast<float>(1.0 - 2.0 * (x * x + z * z)),
        static_cast<float>(2.0 * (y * z - w * x)), 0.0f,  //
        static_cast<float>(2.0 * (x * z - w * y)), static_cast<float>(2.0 * (y * z + w * x)),
        static_cast<float>(1.0 - 2.0 * (x * x + y * y)), 0.0f,  //
        t.x, t.y, t.z, 1.0f);
}

// fov is the full vertical angle in radians: π/2 gives a yScale of 1. The view looks along
// negative z, and w becomes -z, so after the division z = -nearPlane maps to 0 and z = -farPlane
// to 1. The two planes must differ.
Matrix4f Matrix4f::perspectiveFov(float fov, float aspect, float nearPlane, float farPlane) {
    const double yScale = 1.0 / std::tan(double(fov) / 2.0);
    const double xScale = yScale / aspect;
    const double depth = double(nearPlane) - farPlane;
    return Matrix4f(static_cast<float>(xScale), 0.0f, 0.0f, 0.0f,             //
                    0.0f, static_cast<float>(yScale), 0.0f, 0.0f,             //
                    0.0f, 0.0f, static_cast<float>(farPlane / depth), -1.0f,  //
                    0.0f, 0.0f, static_cast<float>(double(nearPlane) * farPlane / depth), 0.0f);
}

// Centred on the origin: x from -width/2 to width/2 maps to -1 to 1. Depth runs from 0 at z =
// -nearPlane to 1 at z = -farPlane, without a perspective division.
Matrix4f Matrix4f::ortho(float width, float height, float nearPlane, float farPlane) {
    const double depth = double(nearPlane) - farPlane;
    Matrix4f r;
    r.m[0] = static_cast<float>(2.0 / width);
    r.m[5] = static_cast<float>(2.0 / height);
    r.m[10] = static_cast<float>(1.0 / depth);
    r.m[14] = static_cast<float>(nearPlane / depth);
    return r;
}

Matrix4f Matrix4f::orthoOffCenter(float left, float right, float bottom, float top, float nearPlane,
                                  float farPlane) {
    const double depth = double(nearPlane) - farPlane;
    Matrix4f r;
    r.m[0] = static_cast<float>(2.0 / (double(right) - left));
    r.m[5] = static_cast<float>(2.0 / (double(top) - bottom));
    r.m[10] = static_cast<float>(1.0 / depth);
    // Shifts the range so that left lands on -1 and right on 1: 0 and 800 give a scale of 0.0025
    // and a shift of -1. A bottom of 600 with a top of 0 flips y, sending 0 to 1 and 600 to -1.
    r.m[12] = static_cast<float>((double(left) + right) / (double(left) - right));
    r.m[13] = static_cast<float>((double(top) + bottom) / (double(bottom) - top));
    r.m[14] = static_cast<float>(nearPlane / depth);
    return r;
}

Matrix4f Matrix4f::lookAtRH(const Vector3f& eye, const Vector3f& target, const Vector3f& up) {
    Matrix4f r;
    // The z axis points from target back to eye, so the target ends up on negative z; lookAtLH
    // reverses it. eye and target must differ.
    lookAt(eye, (eye - target).normalize(), up, r);
    return r;
}

Matrix4f Matrix4f::lookAtLH(const Vector3f& eye, const Vector3f& target, const Vector3f& up) {
    Matrix4f r;
    lookAt(eye, (target - eye).normalize(), up, r);
    return r;
}

// Gauss-Jordan elimination: the row operations that turn a into the identity turn inv from the
// identity into the inverse. source is copied first, so out may be the same matrix; on failure out
// is left untouched.
bool Matrix4f::inverse(const Matrix4f& source, Matrix4f& out) {
    double a[4][4];
    double inv[4][4];
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            a[row][col] = source.m[row * 4 + col];
            inv[row][col] = (row == col) ? 1.0 : 0.0;
        }
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 4; ++row) {
            // Taking the largest remaining element in the column avoids dividing by a zero on the
            // diagonal and limits rounding errors.
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) {
                pivot = row;
            }
        }
        // Only an exact zero counts as singular; a nearly singular matrix still returns true, with
        // very large elements.
        if (a[pivot][col] == 0.0) {
            return false;
        }
        if (pivot != col) {
            std::swap(a[pivot], a[col]);
            std::swap(inv[pivot], inv[col]);
        }
        const double scale = 1.0 / a[col][col];
        for (int k = 0; k < 4; ++k) {
            a[col][k] *= scale;
            inv[col][k] *= scale;
        }
        // Clears the column above the pivot as well as below, so no back substitution is needed.
        for (int row = 0; row < 4; ++row) {
            if (row == col) {
                continue;
            }
            // Read before the loop, which overwrites a[row][col] when k reaches col.
            const double factor = a[row][col];
            if (factor == 0.0) {
                continue;
            }
            for (int k = 0; k < 4; ++k) {
                a[row][k] -= factor * a[col][k];
                inv[row][k] -= factor * inv[col][k];
            }
        }
    }
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            out.m[row * 4 + col] = static_cast<float>(inv[row][col]);
        }
    }
    return true;
}

}  // namespace tesk
