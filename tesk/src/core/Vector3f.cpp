/*
 * Multiplies points as row vectors by a 4x4 matrix whose elements 12 to 14 hold the translation.
 * Both transforms share one double-precision product and differ in whether they divide by w.
 */
#include "core/Vector3f.h"

#include "core/Matrix4f.h"

namespace tesk {

namespace {

// (x, y, z, w) = (p, 1) × m in double precision.
void rowTimesMatrix(const Vector3f& p, const Matrix4f& m, double out[4]) {
    for (int col = 0; col < 4; ++col) {
        out[col] =
            double(p.x) * m.m[col] + double(p.y) * m.m[4 + col] + double(p.z) * m.m[8 + col] + m.m[12 + col];
    }
}

}  // namespace

Vector3f Vector3f::transform(const Vector3f& p, const Matrix4f& m) {
    double r[4];
    rowTimesMatrix(p, m, r);
    return {static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2])};
}

Vector3f Vector3f::transformCoord(const Vector3f& p, const Matrix4f& m) {
    double r[4];
    rowTimesMatrix(p, m, r);
    // Narrowed before the test, so a w too small for a float also counts as zero.
    const float w = static_cast<float>(r[3]);
    if (w == 0.0f) {
        return {};
    }
    return {static_cast<float>(r[0] / w), static_cast<float>(r[1] / w), static_cast<float>(r[2] / w)};
}

}  // namespace tesk
