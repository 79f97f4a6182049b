/*
 * Pins the layout and conventions of the 4×4 and 3×3 float matrices to numbers worked out by hand.
 * Elements are stored row by row and points are row vectors, so a translation sits in elements 12
 * to 14 and the left factor of a product acts first. kA, kB and kAB serve the storage and product
 * tests, while affine() supplies an invertible input for the inverse tests. Results that pass
 * through rounding go to expectMatrixNear; memcmp is used where the elements have to be identical.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "core/Matrix3f.h"
#include "core/Matrix4f.h"
#include "core/Vector3f.h"

namespace tesk {
namespace {

constexpr float kMatrixPi = std::numbers::pi_v<float>;

// The tolerance is absolute, so it has to suit the size of the entries being compared. A failed
// EXPECT_NEAR does not stop the loop.
void expectMatrixNear(const Matrix4f& expected, const Matrix4f& actual, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(expected.m[i], actual.m[i], tolerance) << "element " << i;
    }
}

void expectMatrixNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance) << "x";
    EXPECT_NEAR(expected.y, actual.y, tolerance) << "y";
    EXPECT_NEAR(expected.z, actual.z, tolerance) << "z";
}

const Matrix4f kA(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
const Matrix4f kB(2, 0, 1, 0, 0, 1, 0, 3, 1, 0, 0, 1, 0, 2, 1, 0);
// kA × kB, worked by hand.
const Matrix4f kAB(5, 10, 5, 9, 17, 22, 13, 25, 29, 34, 21, 41, 41, 46, 29, 57);

// A general affine matrix: turned, scaled unevenly, moved.
Matrix4f affine() {
    // The determinant is 2 × 0.5 × 3 = 3, since rotations contribute 1, so an inverse exists.
    Matrix4f m = Matrix4f::rotationX(0.3f) * Matrix4f::rotationZ(-1.1f) * Matrix4f::scaling(2, 0.5f, 3);
    m.setTranslation({10, -20, 5});
    return m;
}

TEST(MathMatrixTest, IdentityCopyAssignTranspose) {
    Matrix4f m = kA;
    m.setIdentity();
    EXPECT_EQ(0, std::memcmp(Matrix4f().m, m.m, sizeof(m.m)));
    EXPECT_EQ(1.0f, Matrix4f::identity().m[15]);
    EXPECT_EQ(0.0f, Matrix4f::identity().m[14]);

    m.copy(kA);
    EXPECT_EQ(0, std::memcmp(kA.m, m.m, sizeof(m.m)));
    m.assign(kB.m);
    EXPECT_EQ(0, std::memcmp(kB.m, m.m, sizeof(m.m)));

    m = kA;
    m.transpose();
    EXPECT_TRUE(Matrix4f(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16) == m);
}

TEST(MathMatrixTest, EqualityTolerance) {
    Matrix4f m;
    // These two values bracket the limit per element: a difference of 1e-7 still counts as equal
    // and 2e-7 does not.
    m.m[3] = 1.0e-7f;
    EXPECT_TRUE(m == Matrix4f());
    m.m[3] = 2.0e-7f;
    EXPECT_FALSE(m == Matrix4f());
    EXPECT_TRUE(m != Matrix4f());
}

TEST(MathMatrixTest, ProductOrderAndAliasing) {
    EXPECT_TRUE(kAB == kA * kB);
    EXPECT_FALSE(kAB == kB * kA);

    Matrix4f a = kA;
    // The output is also the left operand, so writing results straight into it would spoil the row
    // still being read: with 5 and 10 already stored in row 0, element 2 would come out as 5 × 1 +
    // 4 × 1 = 9 instead of 5.
    Matrix4f::multiply(a, kB, a);
    EXPECT_TRUE(kAB == a);
    Matrix4f b = kB;
    Matrix4f::multiply(kA, b, b);
    EXPECT_TRUE(kAB == b);

    // a × b applies a first to a row vector.
    const Matrix4f turn = Matrix4f::rotationZ(kMatrixPi / 2);
    Matrix4f move;
    move.setTranslation({5, 0, 0});
    // Turning first takes (1, 0, 0) to (0, 1, 0), then the move adds 5 to x. The next line moves
    // first, to (6, 0, 0), and the turn carries that to (0, 6, 0).
    expectMatrixNear({5, 1, 0}, Vector3f::transform({1, 0, 0}, turn * move));
    expectMatrixNear({0, 6, 0}, Vector3f::transform({1, 0, 0}, move * turn));
}

TEST(MathMatrixTest, TransformAndTranslation) {
    Matrix4f m = Matrix4f::scaling(2, 2, 2);
    m.setTranslation({10, 20, 30});
    EXPECT_EQ(Vector3f(10, 20, 30), m.getTranslation());
    EXPECT_EQ(Vector3f(12, 24, 36), Vector3f::transform({1, 2, 3}, m));
    EXPECT_EQ(Vector3f(12, 24, 36), Vector3f::transformCoord({1, 2, 3}, m));
    // transform ignores w; transformCoord divides by it, and gives zero when it is 0.
    m.m[15] = 2;
    EXPECT_EQ(Vector3f(12, 24, 36), Vector3f::transform({1, 2, 3}, m));
    EXPECT_EQ(Vector3f(6, 12, 18), Vector3f::transformCoord({1, 2, 3}, m));
    m.m[15] = 0;
    EXPECT_EQ(Vector3f(), Vector3f::transformCoord({1, 2, 3}, m));
}

TEST(MathMatrixTest, AxisRotations) {
    const Matrix4f z = Matrix4f::rotationZ(0.5f);
    EXPECT_FLOAT_EQ(std::cos(0.5f), z.m[0]);
    EXPECT_FLOAT_EQ(std::sin(0.5f), z.m[1]);
    EXPECT_FLOAT_EQ(-std::sin(0.5f), z.m[4]);
    EXPECT_FLOAT_EQ(std::cos(0.5f), z.m[5]);
    EXPECT_EQ(1.0f, z.m[10]);
    const Matrix4f x = Matrix4f::rotationX(0.5f);
    EXPECT_FLOAT_EQ(std::sin(0.5f), x.m[6]);
    EXPECT_FLOAT_EQ(-std::sin(0.5f), x.m[9]);
    const Matrix4f y = Matrix4f::rotationY(0.5f);
    // About y the minus sign sits above the diagonal, the reverse of x and z, because a positive
    // turn about y carries z to x.
    EXPECT_FLOAT_EQ(-std::sin(0.5f), y.m[2]);
    EXPECT_FLOAT_EQ(std::sin(0.5f), y.m[8]);

    // Quarter turns, counter-clockwise looking down each axis.
    expectMatrixNear({0, 1, 0}, Vector3f::transform({1, 0, 0}, Matrix4f::rotationZ(kMatrixPi / 2)));
    expectMatrixNear({0, 0, 1}, Vector3f::transform({0, 1, 0}, Matrix4f::rotationX(kMatrixPi / 2)));
    expectMatrixNear({1, 0, 0}, Vector3f::transform({0, 0, 1}, Matrix4f::rotationY(kMatrixPi / 2)));
    EXPECT_EQ(Vector3f(2, -3, 8), Vector3f::transform({1, 1, 2}, Matrix4f::scaling(2, -3, 4)));
}

TEST(MathMatrixTest, PerspectiveMapsNearAndFarToDepthRange) {
    // A field of view of π/2 gives a y scale of 1 / tan(π/4) = 1, and the aspect ratio of 2 halves
    // it for x. Depth uses 101 / (1 - 101) = -1.01 for both the scale and the offset, as near is
    // 1.
    const Matrix4f p = Matrix4f::perspectiveFov(kMatrixPi / 2, 2.0f, 1.0f, 101.0f);
    expectMatrixNear(Matrix4f(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.01f, -1, 0, 0, -1.01f, 0), p);
    // Right-handed: the camera looks down negative z.
    expectMatrixNear({0, 0, 0}, Vector3f::transformCoord({0, 0, -1}, p));
    expectMatrixNear({0, 0, 1}, Vector3f::transformCoord({0, 0, -101}, p));
    expectMatrixNear({1, 1, 1}, Vector3f::transformCoord({202, 101, -101}, p));
}

TEST(MathMatrixTest, Orthographic) {
    const Matrix4f o = Matrix4f::ortho(800, 600, 0, 100);
    // The scales are 2 / 800, 2 / 600 and 1 / (0 - 100). The default tolerance would hide an error
    // of 0.3 percent in 1 / 300, hence the tighter one.
    expectMatrixNear(Matrix4f(0.0025f, 0, 0, 0, 0, 1.0f / 300, 0, 0, 0, 0, -0.01f, 0, 0, 0, 0, 1), o, 1e-7f);

    // A screen-style box: y grows downward; looking down negative z, z = 1 is the near plane (depth 0).
    const Matrix4f s = Matrix4f::orthoOffCenter(0, 800, 600, 0, -1, 1);
    expectMatrixNear(Matrix4f(0.0025f, 0, 0, 0, 0, -1.0f / 300, 0, 0, 0, 0, -0.5f, 0, -1, 1, 0.5f, 1), s, 1e-7f);
    expectMatrixNear({-1, 1, 0.5f}, Vector3f::transform({0, 0, 0}, s));
    expectMatrixNear({1, -1, 0}, Vector3f::transform({800, 600, 1}, s));
}

TEST(MathMatrixTest, LookAtRightAndLeftHanded) {
    const Matrix4f rh = Matrix4f::lookAtRH({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
    expectMatrixNear(Matrix4f(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1), rh);
    expectMatrixNear({0, 0, -10}, Vector3f::transform({0, 0, 0}, rh));

    const Matrix4f lh = Matrix4f::lookAtLH({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
    // The left-handed view axis runs from eye to target, (0, 0, -1). With y still up, the x axis
    // has to flip too.
    expectMatrixNear(Matrix4f(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 10, 1), lh);
    expectMatrixNear({0, 0, 10}, Vector3f::transform({0, 0, 0}, lh));

    // An oblique camera: the eye goes to the origin and the target straight ahead.
    const Vector3f eye(3, -4, 12), target(1, 2, -1);
    const Matrix4f view = Matrix4f::lookAtRH(eye, target, {0, 0, 1});
    expectMatrixNear({0, 0, 0}, Vector3f::transform(eye, view));
    expectMatrixNear({0, 0, -Vector3f::distance(eye, target)}, Vector3f::transform(target, view), 1e-4f);
}

TEST(MathMatrixTest, InverseTimesMatrixIsIdentity) {
    const Matrix4f cases[] = {
        affine(), Matrix4f::perspectiveFov(0.8f, 1.5f, 0.1f, 500.0f),  // element 15 is 0: needs pivoting
        Matrix4f::lookAtRH({3, -4, 12}, {1, 2, -1}, {0, 0, 1}),
        Matrix4f(0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0),  // zero on the diagonal
    };
    for (const Matrix4f& m : cases) {
        Matrix4f inverse;
        ASSERT_TRUE(Matrix4f::inverse(m, inverse));
        expectMatrixNear(Matrix4f(), m * inverse);
        expectMatrixNear(Matrix4f(), inverse * m);
    }
    // out may be the input.
    Matrix4f m = affine();
    ASSERT_TRUE(Matrix4f::inverse(m, m));
    // The call overwrote m with its inverse, so affine() rebuilds the original for the product.
    expectMatrixNear(Matrix4f(), affine() * m);
}

TEST(MathMatrixTest, SingularMatrixHasNoInverse) {
    const Matrix4f cases[] = {
        Matrix4f::scaling(1, 0, 1),
        Matrix4f(1, 2, 3, 4, 1, 2, 3, 4, 0, 0, 1, 0, 0, 0, 0, 1),  // two equal rows
        Matrix4f(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
    };
    for (const Matrix4f& m : cases) {
        // Starting from kA rather than the identity makes a partial write visible to memcmp.
        Matrix4f out = kA;
        EXPECT_FALSE(Matrix4f::inverse(m, out));
        EXPECT_EQ(0, std::memcmp(kA.m, out.m, sizeof(out.m))) << "out is left as it was";
    }
}

TEST(MathMatrixTest, Matrix3fProductAndWriteIntoMatrix4f) {
    const Matrix3f a(1, 2, 3, 4, 5, 6, 7, 8, 9);
    const Matrix3f b(0, 1, 0, -1, 0, 0, 0, 0, 2);
    // Row i of a × b: (-a[i][1], a[i][0], 2 a[i][2]).
    const Matrix3f ab = Matrix3f::multiply(a, b);
    const float expected[9] = {-2, 1, 6, -5, 4, 12, -8, 7, 18};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(expected[i], ab.m[i]) << "element " << i;
        EXPECT_EQ(expected[i], (a * b).m[i]) << "element " << i;
    }
    EXPECT_EQ(1.0f, Matrix3f().m[4]);
    EXPECT_EQ(0.0f, Matrix3f().m[3]);

    Matrix4f m = kA;
    a.toMatrix4f(m);
    // Only the upper-left 3×3 block is replaced: the 4, 8 and 12 of the last column and the whole
    // bottom row are still those of kA.
    EXPECT_TRUE(Matrix4f(1, 2, 3, 4, 4, 5, 6, 8, 7, 8, 9, 12, 13, 14, 15, 16) == m);
}

}  // namespace
}  // namespace tesk
