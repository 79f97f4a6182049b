// Camera, projections, the world-matrix stack and the picking transforms of the renderer.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/Camera.h"
#include "graphics/MatrixStack.h"
#include "RecordingRendererFixture.h"

namespace tesk::test {
namespace {

using namespace gfx;

void expectNear(const Vector3f& a, const Vector3f& b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// Compares element by element with a small tolerance, since the expected values are worked out by
// hand in floating point. Both arrays must hold 16 floats; elements 12 to 14 are the translation.
void expectMatrix(const float* actual, const float* expected, const char* what) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " element " << i;
    }
}

class TransformTest : public RecordingRendererFixture {};

TEST_F(TransformTest, CameraViewAndProjectionMatchHandComputedMatrices) {
    Camera camera(800, 600);
    camera.setPosition(Vector3f(0.0f, 0.0f, 10.0f));
    renderer->setupCamera(&camera);
    Matrix4f view, projection;
    renderer->getMatrix(Renderer::kView, view);
    renderer->getMatrix(Renderer::kProjection, projection);
    // The camera stands at z = 10 and looks down the z axis without turning, so the view only
    // moves the world by -10 in z.
    const float expectedView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1};
    expectMatrix(view.data(), expectedView, "view");
    // The cotangent of half the 60 degree field of view, about 1.732. Dividing by the 4:3 aspect
    // gives about 1.299 for x. The depth terms map a near plane at 0.1 to 0 and a far plane at 500
    // to 1.
    const float y = 1.0f / std::tan(30.0f * 3.14159265f / 180.0f);
    const float expectedProjection[16] = {y / (800.0f / 600.0f), 0, 0, 0, 0, y, 0, 0, 0, 0,
                                          500.0f / (0.1f - 500.0f), -1, 0, 0, 0.1f * 500.0f / (0.1f - 500.0f), 0};
    expectMatrix(projection.data(), expectedProjection, "projection");

    // A camera looking along x: the renderer's own up vector (0, 1, 0) is used, not the camera's.
    camera.setUp(Vector3f(0.0f, 0.0f, 1.0f));
    camera.setPosition(Vector3f(5.0f, 0.0f, 0.0f));
    renderer->setupCamera(&camera);
    renderer->getMatrix(Renderer::kView, view);
    // With up (0, 1, 0) and the line of sight along x, the camera's right is (0, 0, -1), the first
    // column here. The camera's own up would give a different right vector.
    const float lookingAlongX[16] = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, -5, 1};
    expectMatrix(view.data(), lookingAlongX, "view along x");

    // A null camera is allowed and resets the projection to identity.
    renderer->setupCamera(nullptr);
    renderer->getMatrix(Renderer::kProjection, projection);
    EXPECT_EQ(projection, Matrix4f());
}

TEST_F(TransformTest, UnprojectUndoesProjectAndPickingRaysGoThroughTheCentre) {
    Camera camera(800, 600);
    camera.setPosition(Vector3f(30.0f, 40.0f, 50.0f));
    camera.setTarget(Vector3f(1.0f, 2.0f, -3.0f));
    renderer->setCamera(&camera);
    renderer->applyCamera();
    for (const Vector3f& p : {Vector3f(0, 0, 0), Vector3f(5, -3, 2), Vector3f(-10, 8, -20)}) {
        Vector3f screen, back;
        renderer->project(p, screen, nullptr, nullptr, nullptr);
        renderer->unproject(screen, back);
        expectNear(back, p, 1e-2f, "unproject(project(p))");
    }
    // The centre of the window unprojected at both depths lies on the line of sight.
    Vector3f nearPoint, farPoint;
    // Screen depth 0 is the near plane and 1 the far plane, so the two points span the picking
    // ray.
    renderer->unproject(Vector3f(400.0f, 300.0f, 0.0f), nearPoint);
    renderer->unproject(Vector3f(400.0f, 300.0f, 1.0f), farPoint);
    const Vector3f sight = (camera.getTarget() - camera.getPosition()).normalized();
    expectNear((farPoint - nearPoint).normalized(), sight, 1e-3f, "ray direction");
    expectNear((nearPoint - camera.getPosition()).normalized(), sight, 1e-3f, "ray start");
    EXPECT_NEAR(Vector3f::distance(nearPoint, camera.getPosition()), 0.1f, 0.01f) << "starts on the near plane";
}

TEST_F(TransformTest, PixelProjectionPutsPixelEdgesOnPixelBordersForEvenAndOddSizes) {
    for (const auto& size : {std::pair{800, 600}, std::pair{801, 601}, std::pair{7, 5}}) {
        // The host has to change size before the reset, as the renderer then takes the new size
        // for the projection that follows.
        host.setSize(size.first, size.second);
        renderer->resetDevice();
        renderer->setOrthoPixel(size.first, size.second, -1.0f, 1.0f);
        Vector3f corner, far;
        renderer->project(Vector3f(0, 0, 0), corner, nullptr, nullptr, nullptr);
        renderer->project(Vector3f(float(size.first), float(size.second), 0), far, nullptr, nullptr, nullptr);
        // Pixel centres sit on whole screen coordinates, so edges sit half a pixel before them.
        EXPECT_NEAR(corner.x, -0.5f, 1e-3f) << size.first << "x" << size.second;
        EXPECT_NEAR(corner.y, -0.5f, 1e-3f) << size.first << "x" << size.second;
        // For a 7 x 5 window the far corner lands at (6.5, 4.5), half a pixel past the last pixel
        // centre at (6, 4).
        EXPECT_NEAR(far.x, float(size.first) - 0.5f, 1e-3f) << size.first << "x" << size.second;
        EXPECT_NEAR(far.y, float(size.second) - 0.5f, 1e-3f) << size.first << "x" << size.second;
    }
}

TEST_F(TransformTest, CentredOrthoAndAmbient) {
    // Moves the world first, so that the identity check below shows that setOrtho really resets
    // it.
    renderer->translate(5, 5, 5);
    renderer->setOrtho(200, 100, 0.0f, 10.0f);
    EXPECT_EQ(rs(RS::Ambient), 0xff8c8c8cu);
    Matrix4f world;
    renderer->getMatrix(Renderer::kWorld, world);
    EXPECT_EQ(world, Matrix4f()) << "world reset to identity";
    Vector3f screen;
    // The point halfway across the 200 x 100 area lands in the middle of the 800 x 600 window.
    renderer->project(Vector3f(100.0f, 50.0f, 0.0f), screen, nullptr, nullptr, nullptr);
    EXPECT_NEAR(screen.x, 400.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 300.0f, 1e-3f);
}

TEST_F(TransformTest, WorldStackOperationsReachTheDevice) {
    renderer->loadIdentity();
    renderer->translate(1, 2, 3);
    Matrix4f a;
    renderer->getMatrix(Renderer::kWorld, a);
    renderer->loadIdentity();
    renderer->translateBy(1, 2, 3);
    Matrix4f b;
    renderer->getMatrix(Renderer::kWorld, b);
    EXPECT_EQ(a, b) << "translateBy is translate";
    EXPECT_FLOAT_EQ(b[13], 2.0f);

    renderer->pushMatrix();
    renderer->scale(2, 2, 2);
    renderer->rotate(90.0f, 0, 0, 1);
    Matrix4f pushed;
    renderer->getMatrix(Renderer::kWorld, pushed);
    EXPECT_NE(pushed, b);
    renderer->popMatrix();
    renderer->getMatrix(Renderer::kWorld, a);
    EXPECT_EQ(a, b) << "pop sends the previous top";

    Matrix4f t;
    t[12] = 10;
    renderer->multiplyMatrix(Renderer::kWorld, t);
    renderer->getMatrix(Renderer::kWorld, a);
    // The x translations add up: 10 from the given matrix and 1 from the top left by translateBy.
    EXPECT_FLOAT_EQ(a[12], 11.0f) << "given matrix times top";
    renderer->setMatrix(Renderer::kView, t);
    renderer->multiplyMatrix(Renderer::kView, t);
    renderer->getMatrix(Renderer::kView, a);
    // setMatrix replaces the view and multiplyMatrix then adds to it, which gives 10 + 10 = 20.
    EXPECT_FLOAT_EQ(a[12], 20.0f);

    // Types past either end of the range, 7 and -1, must be logged rather than used.
    renderer->setMatrix(7, t);
    renderer->multiplyMatrix(-1, t);
    EXPECT_NE(log.entries().find("DirectX9SceneManager::setMatrix() Unknown matrix type"), std::string::npos);
    EXPECT_NE(log.entries().find("DirectX9SceneManager::multiplyMatrix() Unknown matrix type"), std::string::npos);
}

TEST(MatrixStack, PushPopTranslateScaleRotate) {
    MatrixStack stack;
    // A fresh stack has nothing to pop and counts as empty, yet its top exists and can be changed
    // straight away.
    EXPECT_FALSE(stack.pop());
    EXPECT_TRUE(stack.empty());
    stack.translate(1, 0, 0);
    const Matrix4f before = stack.top();
    stack.push();
    stack.translate(5, 6, 7);
    EXPECT_TRUE(stack.pop());
    EXPECT_EQ(stack.top(), before);

    stack.loadIdentity();
    stack.rotate(0.0f, Vector3f(0, 0, 1));
    EXPECT_EQ(stack.top(), Matrix4f());
    // The axis has length 2, so the stack has to normalise it; otherwise x would not land exactly
    // on y.
    stack.rotate(float(M_PI / 2), Vector3f(0, 0, 2));
    const Vector3f x = Vector3f::transform(Vector3f(1, 0, 0), stack.top());
    expectNear(x, Vector3f(0, 1, 0), 1e-6f, "x onto y");

    // translate goes before the current transform, rotate after it.
    stack.loadIdentity();
    stack.rotate(float(M_PI / 2), Vector3f(0, 0, 1));
    // The origin is first moved to (1, 0, 0) and then turned onto (0, 1, 0). Translating after the
    // rotation would leave it at (1, 0, 0).
    stack.translate(1, 0, 0);
    expectNear(Vector3f::transform(Vector3f(0, 0, 0), stack.top()), Vector3f(0, 1, 0), 1e-6f, "T x R");
    stack.loadIdentity();
    stack.translate(1, 0, 0);
    // The earlier move to (1, 0, 0) is turned as well, because the rotation comes after it. Put
    // before it, the rotation would have no effect on the origin.
    stack.rotate(float(M_PI / 2), Vector3f(0, 0, 1));
    expectNear(Vector3f::transform(Vector3f(0, 0, 0), stack.top()), Vector3f(0, 1, 0), 1e-6f, "top x R");
    stack.loadIdentity();
    // Moving first gives (1 + 1) * 2 = 4, 2 * 3 = 6 and 2 * 4 = 8. Scaling first would give (3, 4,
    // 5).
    stack.scale(2, 3, 4);
    stack.translate(1, 1, 1);
    // T x S: the point is moved first, then scaled.
    expectNear(Vector3f::transform(Vector3f(1, 1, 1), stack.top()), Vector3f(4, 6, 8), 1e-6f, "T x S");
}

}  // namespace
}  // namespace tesk::test
