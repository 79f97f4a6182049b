/*
 * Checks vector, scalar, colour and rectangle arithmetic on small inputs with known answers. Whole
 * values are mostly compared with ==, while EXPECT_FLOAT_EQ and expectNearVector cover results
 * that may round, such as those after a root or a division. The edge cases fix what callers can
 * rely on: zero vectors, factors outside 0 to 1, extreme exponents and points on a border.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "core/Color.h"
#include "core/MathFunctions.h"
#include "core/Rect.h"
#include "core/Vector2f.h"
#include "core/Vector2i.h"
#include "core/Vector3f.h"
#include "core/Vector3i.h"

namespace tesk {
namespace {

void expectNearVector(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-6f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance) << "x";
    EXPECT_NEAR(expected.y, actual.y, tolerance) << "y";
    EXPECT_NEAR(expected.z, actual.z, tolerance) << "z";
}

TEST(MathVectorTest, ArithmeticAndConstruction) {
    EXPECT_EQ(Vector3f(0, 0, 0), Vector3f());
    EXPECT_EQ(Vector3f(2, 2, 2), Vector3f(2));
    EXPECT_EQ(Vector3f(5, 7, 9), Vector3f(1, 2, 3) + Vector3f(4, 5, 6));
    EXPECT_EQ(Vector3f(-3, -3, -3), Vector3f(1, 2, 3) - Vector3f(4, 5, 6));
    EXPECT_EQ(Vector3f(-1, -2, -3), -Vector3f(1, 2, 3));
    EXPECT_EQ(Vector3f(2, 4, 6), Vector3f(1, 2, 3) * 2.0f);
    EXPECT_EQ(Vector3f(2, 4, 6), 2.0f * Vector3f(1, 2, 3));
    EXPECT_EQ(Vector3f(0.5f, 1, 1.5f), Vector3f(1, 2, 3) / 2.0f);
    EXPECT_EQ(Vector2f(4, 6), Vector2f(1, 2) + Vector2f(3, 4));
    EXPECT_EQ(Vector2f(3, 3), Vector2f(3));
    EXPECT_EQ(Vector2f(-2, 4), Vector2f(-1, 2) * 2.0f);
    EXPECT_EQ(Vector2i(4, -1), Vector2i(1, 2) + Vector2i(3, -3));
    EXPECT_EQ(Vector3i(-1, -2, -3), -Vector3i(1, 2, 3));
}

TEST(MathVectorTest, LengthDistanceAndNormalize) {
    EXPECT_FLOAT_EQ(5.0f, Vector2f(3, 4).length());
    EXPECT_FLOAT_EQ(3.0f, Vector3f(1, 2, 2).length());
    EXPECT_FLOAT_EQ(5.0f, Vector2f::distance({1, 1}, {4, 5}));
    EXPECT_FLOAT_EQ(3.0f, Vector3f::distance({1, 1, 1}, {2, 3, 3}));

    expectNearVector({0.6f, 0.8f, 0.0f}, Vector3f(3, 4, 0).normalize());
    EXPECT_EQ(Vector3f(), Vector3f().normalize());
    EXPECT_EQ(Vector2f(), Vector2f().normalized());
    const Vector2f unit = Vector2f(-3, 4).normalized();
    EXPECT_FLOAT_EQ(-0.6f, unit.x);
    EXPECT_FLOAT_EQ(0.8f, unit.y);

    EXPECT_TRUE(Vector3f().isZero());
    // 1e-30 squared underflows to 0 in float, so a test by squared length would wrongly report
    // zero here.
    EXPECT_FALSE(Vector3f(0, 0, 1e-30f).isZero());
    EXPECT_EQ(Vector2f(1.5f, 2), Vector2f(-1.5f, 2).abs());
}

TEST(MathVectorTest, DotCrossAndReflect) {
    EXPECT_FLOAT_EQ(32.0f, Vector3f::dot({1, 2, 3}, {4, 5, 6}));
    EXPECT_FLOAT_EQ(11.0f, Vector2f::dot({1, 2}, {3, 4}));
    EXPECT_EQ(Vector3f(0, 0, 1), Vector3f::cross({1, 0, 0}, {0, 1, 0}));
    EXPECT_EQ(Vector3f(-3, 6, -3), Vector3f::cross({1, 2, 3}, {4, 5, 6}));
    EXPECT_EQ(Vector3f(1, 1, 0), Vector3f::reflect({1, -1, 0}, {0, 1, 0}));
}

TEST(MathVectorTest, LerpHitsTheEndsExactly) {
    const Vector3f from(0.1f, -7.3f, 1e7f);
    const Vector3f to(3.3f, 1e-3f, -2.5f);
    EXPECT_EQ(from, Vector3f::lerp(from, to, 0.0f));
    // The plain form from + (to - from) × t misses this end: in z, -2.5 - 1e7 rounds to -10000002,
    // and adding 1e7 back leaves -2 instead of -2.5.
    EXPECT_EQ(to, Vector3f::lerp(from, to, 1.0f));
    expectNearVector({1, 2, 3}, Vector3f::lerp({0, 0, 0}, {4, 8, 12}, 0.25f));

    const Vector2f a(0.1f, 0.7f);
    const Vector2f b(-1e6f, 0.3f);
    EXPECT_EQ(a, Vector2f::lerp(a, b, 0.0f));
    EXPECT_EQ(b, Vector2f::lerp(a, b, 1.0f));
    EXPECT_EQ(Vector2f(5, -5), Vector2f::lerp({0, 0}, {10, -10}, 0.5f));
}

TEST(MathVectorTest, ScalarLerpClampAndPower) {
    // The factor comes first here, unlike in the vector versions, and is held to 0..1: 1.5 gives
    // the upper end 7, not 9.
    EXPECT_EQ(7.0f, lerp(1.5f, 3.0f, 7.0f));
    EXPECT_EQ(7.0f, lerp(1.0f, 3.0f, 7.0f));
    EXPECT_EQ(3.0f, lerp(-0.5f, 3.0f, 7.0f));
    EXPECT_EQ(4.0f, lerp(0.25f, 3.0f, 7.0f));

    EXPECT_EQ(2.0f, clamp(5.0f, -1.0f, 2.0f));
    EXPECT_EQ(-1.0f, clamp(-5.0f, -1.0f, 2.0f));
    EXPECT_EQ(0.5f, clamp(0.5f, -1.0f, 2.0f));
    EXPECT_EQ(1.0f, clamp01(1.5f));
    EXPECT_EQ(0.0f, clamp01(-0.5f));

    struct Case {
        float x;
        int n;
        float expected;
    };
    // Negative exponents give the reciprocal: 2 to the -2 is 1 / 4. INT_MIN cannot be negated
    // within int, so its two cases need the magnitude in another type; 2 to that power underflows
    // to 0.
    const Case cases[] = {
        {2, 10, 1024}, {2, 0, 1},       {-2, 3, -8},     {2, -2, 0.25f},
        {0.5f, -3, 8}, {1, INT_MIN, 1}, {2, INT_MIN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.expected, power(c.x, c.n)) << c.x << "^" << c.n;
    }
}

TEST(MathVectorTest, ColorBytesAndLerp) {
    EXPECT_EQ(0xff000000u, Color().value());
    const Color c(0x11223344u);
    // Byte 0 is the lowest of the packed value, and the four-argument constructor takes the bytes
    // in that same order, lowest first.
    EXPECT_EQ(0x44, c.bytes[0]);
    EXPECT_EQ(0x33, c.bytes[1]);
    EXPECT_EQ(0x22, c.bytes[2]);
    EXPECT_EQ(0x11, c.bytes[3]);
    EXPECT_EQ(0x11223344u, Color(0x44, 0x33, 0x22, 0x11).value());

    const Color clear(0x00ffffffu);
    const Color white(0xffffffffu);
    EXPECT_EQ(0x7fffffffu, Color::lerp(clear, white, 0.5f).value());  // 127.5 truncated
    EXPECT_EQ(0x7fffffffu, Color::lerp(white, clear, 0.5f).value());  // 255 - 127.5 truncated
    EXPECT_EQ(clear, Color::lerp(clear, white, 0.0f));
    EXPECT_EQ(white, Color::lerp(clear, white, 1.0f));
    // A quarter of the way, byte by byte from the top: 254 × 0.25 = 63.5 is cut to 63 (0x3f), 20
    // falls to 15 (0x0f) and 40 to 30 (0x1e).
    EXPECT_EQ(0x3f0f1e00u, Color::lerp(Color(0x00142800u), Color(0xfe000000u), 0.25f).value());
    // Outside 0..1 the bytes stay within their range instead of wrapping.
    EXPECT_EQ(0xffffffffu, Color::lerp(clear, white, 2.0f).value());
    EXPECT_EQ(0x00ffffffu, Color::lerp(clear, white, -1.0f).value());
}

TEST(MathVectorTest, RectContainsItsEdges) {
    const Rect r(10, 20, 110, 70);
    EXPECT_TRUE(r.contains({10, 20}));
    EXPECT_TRUE(r.contains({110, 70}));
    EXPECT_TRUE(r.contains({50, 50}));
    EXPECT_FALSE(r.contains({9.99f, 50}));
    // The last two constructor arguments are the right and bottom edges, not a size: with a height
    // of 70 the box would reach y = 90 and hold this point.
    EXPECT_FALSE(r.contains({50, 70.01f}));
    // The right edge lies left of the left edge, so no point fits; swapping the edges into order
    // would let (5, 5) in.
    EXPECT_FALSE(Rect(10, 20, 0, 0).contains({5, 5}));
}

}  // namespace
}  // namespace tesk
