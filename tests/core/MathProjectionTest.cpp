#include <gtest/gtest.h>

#include "core/Matrix4f.h"
#include "core/Projection.h"

namespace tesk {
namespace {

void expectProjectedNear(const Vector3f& expected, const Vector3f& actual, float tolerance) {
    EXPECT_NEAR(expected.x, actual.x, tolerance) << "x";
    EXPECT_NEAR(expected.y, actual.y, tolerance) << "y";
    EXPECT_NEAR(expected.z, actual.z, tolerance) << "z";
}

// A camera over a ground plane, as the farm scenes set it up.
struct Scene {
    Viewport viewport{10, 20, 800, 600, 0, 1};
    Matrix4f world;
    Matrix4f view = Matrix4f::lookAtRH({0, -300, 400}, {0, 0, 0}, {0, 0, 1});
    Matrix4f projection = Matrix4f::perspectiveFov(1.0f, 800.0f / 600.0f, 1.0f, 2000.0f);
};

TEST(MathProjectionTest, IdentityTransformsMapClipSpaceOntoTheViewport) {
    const Matrix4f identity;
    Viewport viewport{0, 0, 800, 600, 0, 1};
    expectProjectedNear({400, 300, 0.5f}, projectPoint({0, 0, 0.5f}, viewport, identity, identity, identity), 1e-4f);
    expectProjectedNear({800, 0, 0}, projectPoint({1, 1, 0}, viewport, identity, identity, identity), 1e-4f);
    expectProjectedNear({0, 600, 1}, projectPoint({-1, -1, 1}, viewport, identity, identity, identity), 1e-4f);

    viewport = {10, 20, 800, 600, 0.2f, 0.6f};
    expectProjectedNear({410, 320, 0.4f}, projectPoint({0, 0, 0.5f}, viewport, identity, identity, identity), 1e-4f);
    expectProjectedNear({0, 0, 0.5f}, unprojectPoint({410, 320, 0.4f}, viewport, identity, identity, identity), 1e-5f);
}

TEST(MathProjectionTest, ProjectUnprojectRoundTrip) {
    Scene scene;
    scene.world.setTranslation({5, -7, 0});
    const Vector3f points[] = {{0, 0, 0}, {120, 80, 10}, {-200, 150, 0}, {50, -100, 60}};
    for (const Vector3f& p : points) {
        const Vector3f screen = projectPoint(p, scene.viewport, scene.world, scene.view, scene.projection);
        EXPECT_GT(screen.z, 0.0f);
        EXPECT_LT(screen.z, 1.0f);
        const Vector3f back =
            unprojectPoint(screen, scene.viewport, scene.world, scene.view, scene.projection);
        expectProjectedNear(p, back, 0.05f);
    }
}

TEST(MathProjectionTest, UnprojectedNearAndFarPointsGiveThePickRay) {
    const Scene scene;
    // The pixel at the viewport's centre looks straight along the camera's axis.
    const Vector3f nearPoint =
        unprojectPoint({410, 320, 0}, scene.viewport, scene.world, scene.view, scene.projection);
    const Vector3f farPoint =
        unprojectPoint({410, 320, 1}, scene.viewport, scene.world, scene.view, scene.projection);
    expectProjectedNear({0, -300 + 0.6f, 400 - 0.8f}, nearPoint, 1e-3f);  // 1 unit from the eye
    expectProjectedNear({0, -300 + 1200, 400 - 1600}, farPoint, 0.5f);    // 2000 units from the eye
    // Following the ray from the near point hits the target at (0, 0, 0).
    const Vector3f direction = (farPoint - nearPoint).normalized();
    const float along = -nearPoint.z / direction.z;
    expectProjectedNear({0, 0, 0}, nearPoint + direction * along, 1e-2f);
}

TEST(MathProjectionTest, DegenerateCases) {
    const Scene scene;
    // No inverse of world × view × projection: the origin.
    const Matrix4f flat = Matrix4f::scaling(1, 1, 0);
    EXPECT_EQ(Vector3f(),
              unprojectPoint({400, 300, 0.5f}, scene.viewport, flat, scene.view, scene.projection));
    // A point in the camera's own plane has w = 0: it lands on the viewport's centre.
    const Matrix4f identity;
    const Vector3f screen = projectPoint({100, 50, 0}, scene.viewport, identity, identity, scene.projection);
    expectProjectedNear({410, 320, 0}, screen, 1e-4f);
}

}  // namespace
}  // namespace tesk
