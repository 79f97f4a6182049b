#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/Matrix3f.h"
#include "core/Matrix4f.h"
#include "core/Quaternionf.h"

namespace tesk {
namespace {

constexpr float kQuaternionPi = std::numbers::pi_v<float>;
const float kHalfRoot2 = std::sqrt(0.5f);

void expectNear(const Quaternionf& expected, const Quaternionf& actual, float tolerance = 1e-6f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance) << "x";
    EXPECT_NEAR(expected.y, actual.y, tolerance) << "y";
    EXPECT_NEAR(expected.z, actual.z, tolerance) << "z";
    EXPECT_NEAR(expected.w, actual.w, tolerance) << "w";
}

void expectSame(const Quaternionf& expected, const Quaternionf& actual) {
    EXPECT_EQ(expected.x, actual.x);
    EXPECT_EQ(expected.y, actual.y);
    EXPECT_EQ(expected.z, actual.z);
    EXPECT_EQ(expected.w, actual.w);
}

Quaternionf aboutAxis(const Vector3f& axis, float angle) {
    const Vector3f n = axis.normalized();
    const float s = std::sin(angle / 2);
    return {n.x * s, n.y * s, n.z * s, std::cos(angle / 2)};
}

TEST(MathQuaternionTest, DefaultIdentityAndComparisons) {
    expectSame({0, 0, 0, 1}, Quaternionf());
    EXPECT_TRUE(Quaternionf().isIdentity());
    EXPECT_FALSE(Quaternionf(0, 0, 0, 1.0000001f).isIdentity());
    EXPECT_TRUE(Quaternionf(0, 0, 0, 1.0000001f) == Quaternionf());
    EXPECT_TRUE(Quaternionf(0.0009f, -0.0009f, 0, 1) == Quaternionf());
    EXPECT_FALSE(Quaternionf(0.0011f, 0, 0, 1) == Quaternionf());
    EXPECT_TRUE(Quaternionf(0, 0, 0, 0.998f) != Quaternionf());
}

TEST(MathQuaternionTest, LengthNormalizeConjugateComputeW) {
    EXPECT_FLOAT_EQ(2.0f, Quaternionf(1, 1, 1, 1).length());
    expectNear({0.5f, 0.5f, 0.5f, 0.5f}, Quaternionf(1, 1, 1, 1).normalize());
    expectSame({0, 0, 0, 1}, Quaternionf(0, 0, 0, 0).normalize());
    expectSame({0, 0, 0, 1}, Quaternionf(0, 0, 0, 0).normalized());
    expectSame({-1, 2, -3, 4}, Quaternionf(1, -2, 3, 4).conjugate());

    EXPECT_FLOAT_EQ(-0.8f, Quaternionf(0.6f, 0, 0, 5).computeW().w);
    EXPECT_EQ(0.0f, Quaternionf(1, 1, 0, 5).computeW().w);
}

TEST(MathQuaternionTest, FromEulerTurnsYThenZThenX) {
    const float a = 0.7f;
    expectNear({0, std::sin(a / 2), 0, std::cos(a / 2)}, Quaternionf::fromEuler(a, 0, 0));
    expectNear({0, 0, std::sin(a / 2), std::cos(a / 2)}, Quaternionf::fromEuler(0, a, 0));
    expectNear({std::sin(a / 2), 0, 0, std::cos(a / 2)}, Quaternionf::fromEuler(0, 0, a));
    // All three at π/2: the mixed terms cancel in x and z.
    expectNear({0, kHalfRoot2, 0, kHalfRoot2}, Quaternionf::fromEuler(kQuaternionPi / 2, kQuaternionPi / 2, kQuaternionPi / 2));
}

TEST(MathQuaternionTest, MultiplyIsHamiltonSecondTimesFirst) {
    const Quaternionf aboutX(kHalfRoot2, 0, 0, kHalfRoot2);
    const Quaternionf aboutY(0, kHalfRoot2, 0, kHalfRoot2);
    // Hamilton aboutY × aboutX, worked by hand.
    expectNear({0.5f, 0.5f, -0.5f, 0.5f}, Quaternionf::multiply(aboutX, aboutY));
    expectNear({0.5f, 0.5f, 0.5f, 0.5f}, Quaternionf::multiply(aboutY, aboutX));
    expectNear(aboutX, Quaternionf::multiply(aboutX, Quaternionf()));
    expectNear(aboutX, Quaternionf::multiply(Quaternionf(), aboutX));
    // A rotation followed by its inverse is none.
    expectNear(Quaternionf(), Quaternionf::multiply(aboutX, Quaternionf(aboutX).conjugate()));
}

TEST(MathQuaternionTest, SlerpEndsShortArcAndMiddle) {
    const Quaternionf from = aboutAxis({1, 2, 3}, 0.4f);
    const Quaternionf to = aboutAxis({-1, 0, 2}, 2.1f);
    expectSame(from, Quaternionf::slerp(from, to, 0.0f));
    expectSame(from, Quaternionf::slerp(from, to, -0.5f));
    expectSame(to, Quaternionf::slerp(from, to, 1.0f));
    expectSame(to, Quaternionf::slerp(from, to, 2.0f));

    // q and -q are the same rotation: the short way gives q all along.
    const Quaternionf negated(-from.x, -from.y, -from.z, -from.w);
    expectNear(from, Quaternionf::slerp(from, negated, 0.5f));

    // Halfway from none to 90 degrees about z is 45 degrees about z.
    expectNear(aboutAxis({0, 0, 1}, kQuaternionPi / 4),
               Quaternionf::slerp(Quaternionf(), aboutAxis({0, 0, 1}, kQuaternionPi / 2), 0.5f));
    // One third of the way along the arc, against the closed form.
    const Quaternionf third = Quaternionf::slerp(Quaternionf(), aboutAxis({0, 1, 0}, 1.5f), 1.0f / 3.0f);
    expectNear(aboutAxis({0, 1, 0}, 0.5f), third);

    // Nearly equal ends blend linearly (no division by a vanishing sine).
    const Quaternionf near1(0, 0, 0.001f, 0.9999995f);
    const Quaternionf mid = Quaternionf::slerp(Quaternionf(), near1, 0.5f);
    EXPECT_FLOAT_EQ(0.0005f, mid.z);
    EXPECT_FALSE(std::isnan(mid.w));
}

TEST(MathQuaternionTest, NlerpIsNormalisedBlend) {
    const Quaternionf q = Quaternionf::nlerp(Quaternionf(), Quaternionf(0, 0, 1, 0), 0.5f);
    expectNear({0, 0, kHalfRoot2, kHalfRoot2}, q);
}

TEST(MathQuaternionTest, AxisAngle) {
    Vector3f axis(9, 9, 9);
    float angle = 9.0f;
    Quaternionf().toAxisAngle(axis, angle);
    EXPECT_EQ(Vector3f(), axis);
    EXPECT_EQ(0.0f, angle);

    Quaternionf(0, 0, kHalfRoot2, kHalfRoot2).toAxisAngle(axis, angle);
    EXPECT_NEAR(0.0f, axis.x, 1e-6f);
    EXPECT_NEAR(1.0f, axis.z, 1e-6f);
    EXPECT_FLOAT_EQ(kQuaternionPi / 2, angle);

    // With w negative the same rotation comes out as the negative angle about the negated axis.
    Quaternionf(0, 0, -kHalfRoot2, -kHalfRoot2).toAxisAngle(axis, angle);
    EXPECT_NEAR(-1.0f, axis.z, 1e-6f);
    EXPECT_FLOAT_EQ(-kQuaternionPi / 2, angle);
}

TEST(MathQuaternionTest, ToMatrixRowsAndScaling) {
    // 90 degrees about z, worked by hand: rows (0, -1, 0), (1, 0, 0), (0, 0, 1); the transpose of
    // rotationZ (π/2).
    Matrix4f m = Matrix4f::scaling(5, 5, 5);
    m.m[3] = 7;
    m.setTranslation({1, 2, 3});
    m.m[15] = 9;
    Quaternionf(0, 0, kHalfRoot2, kHalfRoot2).toMatrix(m);
    const float expected[16] = {0, -1, 0, 7, 1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 9};
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(expected[i], m.m[i], 1e-6f) << "element " << i;
    }

    // The rows are scaled by 2 / squared length: a longer quaternion gives the same rotation.
    Matrix3f r;
    Quaternionf(0, 0, 3, 3).toMatrix(r);
    EXPECT_NEAR(-1.0f, r.m[1], 1e-6f);
    EXPECT_NEAR(1.0f, r.m[3], 1e-6f);
    EXPECT_NEAR(1.0f, r.m[8], 1e-6f);
    // A zero quaternion writes the identity rows.
    Quaternionf(0, 0, 0, 0).toMatrix(r);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(i % 4 == 0 ? 1.0f : 0.0f, r.m[i]) << "element " << i;
    }
}

TEST(MathQuaternionTest, ProductMatchesMatrixProduct) {
    const Quaternionf first = aboutAxis({1, 0.5f, 0}, 0.8f);
    const Quaternionf second = aboutAxis({0, 1, 2}, -1.3f);
    Matrix4f combined, a, b;
    Quaternionf::multiply(first, second).toMatrix(combined);
    first.toMatrix(a);
    second.toMatrix(b);
    // The rows of toMatrix turn row vectors by the inverse rotation, so the order flips here.
    const Matrix4f product = b * a;
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(product.m[i], combined.m[i], 1e-6f) << "element " << i;
    }
}

TEST(MathQuaternionTest, FromMatrixInvertsToMatrixOnEveryBranch) {
    // Small angles take the trace branch; 150 degrees about x, y and z take the three
    // largest-diagonal branches.
    const Quaternionf cases[] = {
        aboutAxis({1, 2, 3}, 0.3f),   aboutAxis({1, 0, 0}, 2.618f), aboutAxis({0, 1, 0}, 2.618f),
        aboutAxis({0, 0, 1}, 2.618f), aboutAxis({2, -1, 1}, 3.0f),  Quaternionf(),
    };
    for (const Quaternionf& q : cases) {
        Matrix4f m;
        q.toMatrix(m);
        expectNear(q, Quaternionf::fromMatrix(m), 1e-5f);
    }
    // Off the trace branch the largest diagonal's component comes out positive: here the same
    // rotation with every sign flipped.
    const Quaternionf q = aboutAxis({-2, 1, 1}, 3.0f);
    Matrix4f m;
    q.toMatrix(m);
    expectNear({-q.x, -q.y, -q.z, -q.w}, Quaternionf::fromMatrix(m), 1e-5f);
}

TEST(MathQuaternionTest, FromRotationTranslation) {
    const Matrix4f m = Matrix4f::fromRotationTranslation({0, 0, kHalfRoot2, kHalfRoot2}, {4, 5, 6});
    const Matrix4f expected(0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1);
    EXPECT_TRUE(expected == m);
    // The quaternion is taken as unit: f = 2 whatever its length.
    EXPECT_FLOAT_EQ(-7.0f, Matrix4f::fromRotationTranslation({0, 0, 2, 0}, {}).m[0]);
}

}  // namespace
}  // namespace tesk
