/*
 * Works out headings, segment crossings, circle overlaps and cubic curve points, calculating
 * mostly in double and rounding to float in the result. The functions share no state. Both
 * bezierPoint overloads take their weights from one helper, so the 2D and 3D curves follow the
 * same formula.
 */
#include "core/Geometry2D.h"

#include <cmath>

namespace tesk {

namespace {

// 3π/2 and π/2 as floats.
constexpr float kThreeHalfPi = 4.712389f;
constexpr float kHalfPi = 1.5707964f;
constexpr double kParallelLimit = 1e-6;

double cross2(double ax, double ay, double bx, double by) {
    return ax * by - ay * bx;
}

struct BezierWeights {
    double w0, w1, w2, w3;
};

// The weights sum to 1: t = 0.5 gives 1/8, 3/8, 3/8, 1/8. t is not clamped, so values outside 0 to
// 1 run past the end points.
BezierWeights bezierWeights(float t) {
    const double s = 1.0 - t;
    return {double(t) * t * t, 3.0 * t * t * s, 3.0 * t * s * s, s * s * s};
}

}  // namespace

float directionAngle(const Vector2f& p, const Vector2f& q) {
    const double dx = double(p.x) - q.x;
    const double dy = double(p.y) - q.y;
    if (dx == 0.0 && dy == 0.0) {
        return 0.0f;
    }
    // The unsigned angle to the x axis, 0 to π/2; the signs of dx and dy then pick the quadrant.
    // For p = (1, 1) and q = (0, 0), a is π/4 and the result 3π/4.
    const double a = std::acos(std::fabs(dx) / std::sqrt(dx * dx + dy * dy));
    double angle;
    if (dx < 0.0) {
        angle = (dy < 0.0) ? a + kThreeHalfPi : kThreeHalfPi - a;
    } else {
        angle = (dy < 0.0) ? kHalfPi - a : a + kHalfPi;
    }
    return static_cast<float>(angle);
}

bool segmentIntersection(const Vector2f& a1, const Vector2f& a2, const Vector2f& b1, const Vector2f& b2,
                         Vector2f& point) {
    const double rx = double(a2.x) - a1.x, ry = double(a2.y) - a1.y;
    const double sx = double(b2.x) - b1.x, sy = double(b2.y) - b1.y;
    const double denominator = cross2(rx, ry, sx, sy);
    // Also catches a segment of zero length, and collinear segments even when they overlap.
    if (std::fabs(denominator) < kParallelLimit) {
        return false;
    }
    const double qx = double(b1.x) - a1.x, qy = double(b1.y) - a1.y;
    // u and v are the fractions along a and b where the lines meet. (0,0)-(2,2) and (0,2)-(2,0)
    // give -4 / -8 = 0.5 for both, hence the point (1, 1).
    const double u = cross2(qx, qy, sx, sy) / denominator;
    const double v = cross2(qx, qy, rx, ry) / denominator;
    if (u < 0.0 || u > 1.0 || v < 0.0 || v > 1.0) {
        return false;
    }
    point = Vector2f(static_cast<float>(a1.x + rx * u), static_cast<float>(a1.y + ry * u));
    return true;
}

bool circlesOverlap(const Vector2f& centreA, float radiusA, const Vector2f& centreB, float radiusB) {
    // Negated so that a NaN radius is rejected too.
    if (!(radiusA >= 1.0f && radiusB >= 1.0f)) {
        return false;
    }
    return double(radiusA) + radiusB >= Vector2f::distance(centreA, centreB);
}

Vector2f bezierPoint(const Vector2f& p0, const Vector2f& p1, const Vector2f& p2, const Vector2f& p3,
                     float t) {
    const BezierWeights w = bezierWeights(t);
    return {static_cast<float>(p0.x * w.w0 + p1.x * w.w1 + p2.x * w.w2 + p3.x * w.w3),
            static_cast<float>(p0.y * w.w0 + p1.y * w.w1 + p2.y * w.w2 + p3.y * w.w3)};
}

Vector3f bezierPoint(const Vector3f& p0, const Vector3f& p1, const Vector3f& p2, const Vector3f& p3,
                     float t) {
    const BezierWeights w = bezierWeights(t);
    return {static_cast<float>(p0.x * w.w0 + p1.x * w.w1 + p2.x * w.w2 + p3.x * w.w3),
            static_cast<float>(p0.y * w.w0 + p1.y * w.w1 + p2.y * w.w2 + p3.y * w.w3),
            static_cast<float>(p0.z * w.w0 + p1.z * w.w1 + p2.z * w.w2 + p3.z * w.w3)};
}

}  // namespace tesk
