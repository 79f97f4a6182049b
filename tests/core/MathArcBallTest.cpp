/*
 * Checks how ArcBall turns mouse positions into rotations. mapToSphere() places a pixel on a unit
 * sphere; click() keeps the starting point, and drag() compares the pointer with it to give a
 * quaternion. The fixture's window size lets the expected values be worked out by hand.
 */
#include "core/ArcBall.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/Timer.h"
#include "support/CapturedLog.h"

namespace tesk {
namespace {

void expectNear(const Vector3f& expected, const Vector3f& actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-6f) << "x";
    EXPECT_NEAR(expected.y, actual.y, 1e-6f) << "y";
    EXPECT_NEAR(expected.z, actual.z, 1e-6f) << "z";
}

// A 65 x 65 window: its centre is (32, 32) and 32 pixels make one unit on the sphere.
class MathArcBallTest : public testing::Test {
protected:
    // The Timer is shared by the whole process, so clocks set by one test must not reach the next.
    void TearDown() override { Timer::getInstance()->reset(); }

    ArcBall ball{65, 65};
};

TEST_F(MathArcBallTest, MapsInsideOntoTheSphereAndOutsideOntoTheRim) {
    expectNear({0, 0, 1}, ball.mapToSphere({32, 32}));
    EXPECT_EQ(0.0f, ball.lastLengthSquared());
    // Pixel 48 is (48 - 32) / 32 = 0.5 to the right, and z follows from unit length: the root of 1
    // - 0.25 = 0.75.
    expectNear({0.5f, 0.0f, std::sqrt(0.75f)}, ball.mapToSphere({48, 32}));
    expectNear({0.0f, -0.5f, std::sqrt(0.75f)}, ball.mapToSphere({32, 48}));  // y grows downward on screen
    expectNear({1, 0, 0}, ball.mapToSphere({64, 32}));                        // exactly on the circle
    EXPECT_EQ(1.0f, ball.lastLengthSquared());
    // Pixel 96 lies 2 units out, so the squared length is 4 while the point is pulled back to the
    // rim with z = 0.
    expectNear({1, 0, 0}, ball.mapToSphere({96, 32}));
    EXPECT_EQ(4.0f, ball.lastLengthSquared());
    const float r = std::sqrt(0.5f);
    expectNear({-r, r, 0}, ball.mapToSphere({0, 0}));
}

TEST_F(MathArcBallTest, DragGivesTheRotationBetweenClickAndPointer) {
    ball.click({32, 32});
    const Quaternionf q = ball.drag({64, 32});
    // (0, 0, 1) × (1, 0, 0) = (0, 1, 0); their dot product is 0.
    EXPECT_NEAR(0.0f, q.x, 1e-6f);
    EXPECT_NEAR(1.0f, q.y, 1e-6f);
    EXPECT_NEAR(0.0f, q.z, 1e-6f);
    EXPECT_NEAR(0.0f, q.w, 1e-6f);
    EXPECT_FLOAT_EQ(1.0f, ball.dragDistance());

    // Measured from the click again, not from the previous drag. The axis part is the cross
    // product and w the dot product, so points 30 degrees apart give 0.5 and the root of 0.75.
    const Quaternionf half = ball.drag({48, 32});
    EXPECT_NEAR(0.5f, half.y, 1e-6f);
    EXPECT_NEAR(std::sqrt(0.75f), half.w, 1e-6f);
    EXPECT_FLOAT_EQ(0.5f, ball.dragDistance());

    // No movement: all zero.
    const Quaternionf none = ball.drag({32, 32});
    EXPECT_EQ(0.0f, none.x);
    EXPECT_EQ(0.0f, none.y);
    EXPECT_EQ(0.0f, none.z);
    EXPECT_EQ(0.0f, none.w);
}

TEST_F(MathArcBallTest, TimeSinceClickFollowsWorldClock) {
    Timer::Clock& world = Timer::getInstance()->clock(Timer::kWorldClock);
    world.total = 1000;
    ball.click({10, 10});
    world.total = 1250;
    EXPECT_EQ(250u, ball.timeSinceClick());
    // Real time and level time do not count.
    Timer::getInstance()->clock(Timer::kRealClock).total = 99999;
    EXPECT_EQ(250u, ball.timeSinceClick());
}

TEST_F(MathArcBallTest, TooSmallWindowGivesNoRotation) {
    test::CapturedLog log;
    // A width of 1 gives a half-width of (1 - 1) / 2 = 0, which can't serve as a divisor.
    ArcBall tiny(1, 600);
    EXPECT_NE(std::string::npos, log.entries().find("ArcBall::setBounds()")) << log.entries();
    tiny.click({0, 0});
    const Quaternionf q = tiny.drag({300, 200});
    EXPECT_FALSE(std::isnan(q.x) || std::isnan(q.w));
    EXPECT_EQ(0.0f, q.x);
    EXPECT_EQ(0.0f, q.w);
    EXPECT_EQ(0.0f, tiny.dragDistance());

    // Resizing to a real window brings the turning back.
    tiny.setBounds(65, 65);
    tiny.click({32, 32});
    EXPECT_NEAR(1.0f, tiny.drag({64, 32}).y, 1e-6f);
}

}  // namespace
}  // namespace tesk
