/*
 * Computes rotation quaternions and converts them to and from matrices, Euler angles and
 * axis-angle form. Work is done in double and rounded to float when stored, which limits the error
 * over chained calls. All conversions share one convention: a matrix turns a column vector, and
 * the right-hand factor of a product acts first. Both interpolations end in the same weighted sum,
 * which only nlerp normalises. A quaternion and its negative are the same rotation; fromMatrix and
 * slerp make use of that.
 */
#include "core/Quaternionf.h"

#include <cmath>

#include "core/Matrix3f.h"
#include "core/Matrix4f.h"

namespace tesk {

namespace {

constexpr float kComponentTolerance = 0.001f;
constexpr double kAxisEpsilon = 1.1920929e-7;
// Above this cosine slerp blends linearly: sin θ is too small to divide by.
constexpr double kSlerpLinearCosine = 0.9999;

// The nine rotation elements, row after row, scaled by f = 2 / squared length.
void rotationRows(const Quaternionf& q, float out[9]) {
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    const double n = x * x + y * y + z * z + w * w;
    // Dividing by the squared length lets a quaternion of any non-zero length give a pure
    // rotation. All zeros give f = 0 and so the identity matrix.
    const double f = (n == 0.0) ? 0.0 : 2.0 / n;
    out[0] = static_cast<float>(1.0 - f * (y * y + z * z));
    out[1] = static_cast<float>(f * (x * y - w * z));
    out[2] = static_cast<float>(f * (x * z + w * y));
    out[3] = static_cast<float>(f * (x * y + w * z));
    out[4] = static_cast<float>(1.0 - f * (x * x + z * z));
    out[5] = static_cast<float>(f * (y * z - w * x));
    out[6] = static_cast<float>(f * (x * z - w * y));
    out[7] = static_cast<float>(f * (y * z + w * x));
    out[8] = static_cast<float>(1.0 - f * (x * x + y * y));
}

Quaternionf blend(const Quaternionf& a, double wa, const Quaternionf& b, double wb) {
    return {static_cast<float>(a.x * wa + b.x * wb), static_cast<float>(a.y * wa + b.y * wb),
            static_cast<float>(a.z * wa + b.z * wb), static_cast<float>(a.w * wa + b.w * wb)};
}

}  // namespace

// Opposite signs compare as different although they rotate alike: (0, 0, 0, 1) does not equal (0,
// 0, 0, -1).
bool Quaternionf::operator==(const Quaternionf& o) const {
    return std::fabs(x - o.x) <= kComponentTolerance && std::fabs(y - o.y) <= kComponentTolerance &&
           std::fabs(z - o.z) <= kComponentTolerance && std::fabs(w - o.w) <= kComponentTolerance;
}

float Quaternionf::length() const {
    return static_cast<float>(std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w));
}

Quaternionf& Quaternionf::normalize() {
    const double len = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    // The negated test also catches a NaN length, which len <= 0.0 would let through.
    if (!(len > 0.0)) {
        *this = Quaternionf();
        return *this;
    }
    x = static_cast<float>(x / len);
    y = static_cast<float>(y / len);
    z = static_cast<float>(z / len);
    w = static_cast<float>(w / len);
    return *this;
}

Quaternionf& Quaternionf::conjugate() {
    x = -x;
    y = -y;
    z = -z;
    return *this;
}

// x, y and z must come from a unit quaternion whose w was not positive; for the other sign the
// result is the inverse rotation. (0.6, 0, 0) gives t = 0.64 and w = -0.8.
Quaternionf& Quaternionf::computeW() {
    const double t = 1.0 - double(x) * x - double(y) * y - double(z) * z;
    w = (t < 0.0) ? 0.0f : static_cast<float>(-std::sqrt(t));
    return *this;
}

void Quaternionf::toAxisAngle(Vector3f& axis, float& angle) const {
    const double s = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    if (s <= kAxisEpsilon) {
        axis = Vector3f();
        angle = 0.0f;
        return;
    }
    axis = Vector3f(static_cast<float>(x / s), static_cast<float>(y / s), static_cast<float>(z / s));
    // A negative w flips both arguments, which keeps the angle between -π and π about the same
    // axis. With s = 0.866 and w = -0.5 the result is -120 degrees rather than 240.
    angle = static_cast<float>(w >= 0.0f ? 2.0 * std::atan2(s, double(w)) : 2.0 * std::atan2(-s, -double(w)));
}

void Quaternionf::toMatrix(Matrix4f& m) const {
    float r[9];
    rotationRows(*this, r);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            m.m[row * 4 + col] = r[row * 3 + col];
        }
    }
}

void Quaternionf::toMatrix(Matrix3f& m) const {
    rotationRows(*this, m.m);
}

// Half-angle product of the three turns: c acts first, then a, then b. With a = b = 0 and c = π/2
// only x and w remain, both 0.7071.
Quaternionf Quaternionf::fromEuler(float a, float b, float c) {
    const double sa = std::sin(a / 2.0), ca = std::cos(a / 2.0);
    const double sb = std::sin(b / 2.0), cb = std::cos(b / 2.0);
    const double sc = std::sin(c / 2.0), cc = std::cos(c / 2.0);
    return {static_cast<float>(ca * cb * sc - sa * sb * cc), static_cast<float>(sa * cb * cc + ca * sb * sc),
            static_cast<float>(ca * sb * cc - sa * cb * sc), static_cast<float>(ca * cb * cc + sa * sb * sc)};
}

Quaternionf Quaternionf::fromMatrix(const Matrix4f& matrix) {
    const float* m = matrix.m;
    const double trace = double(m[0]) + m[5] + m[10];
    double qx, qy, qz, qw;
    // Each branch takes the root for a component of at least about 0.5, so s is about 2 or more
    // and the divisions stay accurate. This needs a pure rotation, as scale in the matrix is not
    // removed.
    if (trace > 0.0) {
        const double s = 2.0 * std::sqrt(trace + 1.0);
        qw = s / 4.0;
        qx = (double(m[9]) - m[6]) / s;
        qy = (double(m[2]) - m[8]) / s;
        qz = (double(m[4]) - m[1]) / s;
    } else if (m[0] > m[5] && m[0] > m[10]) {
        // A half turn about x has the diagonal 1, -1, -1: the trace is -1, s is 4 and the result
        // is (1, 0, 0, 0).
        const double s = 2.0 * std::sqrt(1.0 + m[0] - m[5] - m[10]);
        qx = s / 4.0;
        qw = (double(m[9]) - m[6]) / s;
        qy = (double(m[4]) + m[1]) / s;
        qz = (double(m[8]) + m[2]) / s;
    } else if (m[5] > m[10]) {
        const double s = 2.0 * std::sqrt(1.0 + m[5] - m[0] - m[10]);
        qy = s / 4.0;
        qw = (double(m[2]) - m[8]) / s;
        qx = (double(m[4]) + m[1]) / s;
        qz = (double(m[9]) + m[6]) / s;
    } else {
        const double s = 2.0 * std::sqrt(1.0 + m[10] - m[0] - m[5]);
        qz = s / 4.0;
        qw = (double(m[4]) - m[1]) / s;
        qx = (double(m[8]) + m[2]) / s;
        qy = (double(m[9]) + m[6]) / s;
    }
    // The component taken from the root is not negative, so a quaternion sent through toMatrix may
    // come back with all signs reversed.
    return {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw)};
}

Quaternionf Quaternionf::multiply(const Quaternionf& first, const Quaternionf& second) {
    const double px = second.x, py = second.y, pz = second.z, pw = second.w;
    const double qx = first.x, qy = first.y, qz = first.z, qw = first.w;
    return {static_cast<float>(pw * qx + px * qw + py * qz - pz * qy),
            static_cast<float>(pw * qy - px * qz + py * qw + pz * qx),
            static_cast<float>(pw * qz + px * qy - py * qx + pz * qw),
            static_cast<float>(pw * qw - px * qx - py * qy - pz * qz)};
}

float Quaternionf::dot(const Quaternionf& a, const Quaternionf& b) {
    return static_cast<float>(double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w);
}

// Takes the signs as given, without slerp's turn to the shorter arc, and does not clamp t. Ends
// that cancel, such as q and -q at t = 0.5, become the identity through normalize.
Quaternionf Quaternionf::nlerp(const Quaternionf& from, const Quaternionf& to, float t) {
    return blend(from, 1.0 - t, to, t).normalize();
}

Quaternionf Quaternionf::slerp(const Quaternionf& from, const Quaternionf& to, float t) {
    if (t <= 0.0f) {
        return from;
    }
    if (t >= 1.0f) {
        return to;
    }
    Quaternionf end = to;
    double d = double(from.x) * to.x + double(from.y) * to.y + double(from.z) * to.z + double(from.w) * to.w;
    // Negating one end keeps its rotation but makes the cosine positive, so theta stays within a
    // quarter turn.
    if (d < 0.0) {
        end = Quaternionf(-to.x, -to.y, -to.z, -to.w);
        d = -d;
    }
    double w0 = 1.0 - t;
    double w1 = t;
    // The limit also keeps out a d that rounding has lifted past 1, where the root would fail.
    // With theta at 60 degrees and t = 0.5 both weights are 0.5 / 0.866 = 0.577.
    if (d <= kSlerpLinearCosine) {
        const double theta = std::atan2(std::sqrt(1.0 - d * d), d);
        const double sinTheta = std::sin(theta);
        w0 = std::sin((1.0 - t) * theta) / sinTheta;
        w1 = std::sin(t * theta) / sinTheta;
    }
    return blend(from, w0, end, w1);
}

}  // namespace tesk
