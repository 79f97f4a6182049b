#include <gtest/gtest.h>

#include <numbers>

#include "core/Geometry2D.h"

namespace tesk {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

TEST(MathGeometryTest, DirectionAngleGrowsFromNegativeYTowardPositiveX) {
    struct Case {
        Vector2f p, q;
        float expected;
    };
    const Case cases[] = {
        {{1, 0}, {0, 0}, kPi / 2},
        {{0, -1}, {0, 0}, 0},
        {{0, 1}, {0, 0}, kPi},
        {{-1, 0}, {0, 0}, 3 * kPi / 2},
        {{1, -1}, {0, 0}, kPi / 4},
        {{1, 1}, {0, 0}, 3 * kPi / 4},
        {{-1, 1}, {0, 0}, 5 * kPi / 4},
        {{-1, -1}, {0, 0}, 7 * kPi / 4},
        {{5, 5}, {5, 6}, 0},
        {{3, 4}, {3, 4}, 0},  // the same point
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.expected, directionAngle(c.p, c.q), 1e-6f)
            << "(" << c.p.x << ", " << c.p.y << ") from (" << c.q.x << ", " << c.q.y << ")";
    }
    // Just short of a full turn, never 2π or more.
    const float last = directionAngle({-1e-4f, -1}, {0, 0});
    EXPECT_LT(last, 2 * kPi);
    EXPECT_GT(last, 2 * kPi - 1e-3f);
}

TEST(MathGeometryTest, SegmentIntersection) {
    Vector2f point(-1, -1);
    EXPECT_TRUE(segmentIntersection({0, 0}, {2, 2}, {0, 2}, {2, 0}, point));
    EXPECT_EQ(Vector2f(1, 1), point);
    EXPECT_TRUE(segmentIntersection({0, 0}, {4, 0}, {1, -1}, {1, 3}, point));
    EXPECT_EQ(Vector2f(1, 0), point);
    // Touching at an end counts.
    EXPECT_TRUE(segmentIntersection({0, 0}, {2, 0}, {2, 0}, {2, 5}, point));
    EXPECT_EQ(Vector2f(2, 0), point);

    point = {-1, -1};
    // The lines cross, but beyond the end of one segment.
    EXPECT_FALSE(segmentIntersection({0, 0}, {1, 1}, {0, 4}, {4, 0}, point));
    // Parallel and collinear segments do not cross.
    EXPECT_FALSE(segmentIntersection({0, 0}, {2, 0}, {0, 1}, {2, 1}, point));
    EXPECT_FALSE(segmentIntersection({0, 0}, {2, 0}, {1, 0}, {3, 0}, point));
    // A zero-length segment has no direction.
    EXPECT_FALSE(segmentIntersection({1, 1}, {1, 1}, {0, 0}, {2, 2}, point));
    EXPECT_EQ(Vector2f(-1, -1), point) << "untouched when there is no crossing";
}

TEST(MathGeometryTest, CirclesOverlap) {
    EXPECT_TRUE(circlesOverlap({0, 0}, 3, {4, 0}, 2));
    EXPECT_TRUE(circlesOverlap({0, 0}, 3, {3, 4}, 2));  // touching: 3 + 2 = distance 5
    EXPECT_FALSE(circlesOverlap({0, 0}, 3, {3, 4}, 1.9f));
    // Radii below 1 never overlap, even on the same centre.
    EXPECT_FALSE(circlesOverlap({0, 0}, 0.9f, {0, 0}, 5));
    EXPECT_FALSE(circlesOverlap({0, 0}, 5, {0, 0}, 0));
    EXPECT_TRUE(circlesOverlap({0, 0}, 1, {0, 0}, 1));
}

TEST(MathGeometryTest, BezierRunsFromLastPointToFirst) {
    const Vector3f p0(0, 0, 0), p1(10, 0, 0), p2(10, 10, 0), p3(0, 10, 8);
    EXPECT_EQ(p3, bezierPoint(p0, p1, p2, p3, 0.0f));
    EXPECT_EQ(p0, bezierPoint(p0, p1, p2, p3, 1.0f));
    // (p0 + 3 p1 + 3 p2 + p3) / 8 halfway.
    const Vector3f half = bezierPoint(p0, p1, p2, p3, 0.5f);
    EXPECT_FLOAT_EQ(7.5f, half.x);
    EXPECT_FLOAT_EQ(5.0f, half.y);
    EXPECT_FLOAT_EQ(1.0f, half.z);
    // t = 0.25: weights 1/64, 9/64, 27/64, 27/64.
    const Vector2f q = bezierPoint(Vector2f(64, 0), Vector2f(0, 64), Vector2f(0, 0), Vector2f(0, 0), 0.25f);
    EXPECT_FLOAT_EQ(1.0f, q.x);
    EXPECT_FLOAT_EQ(9.0f, q.y);
}

}  // namespace
}  // namespace tesk
