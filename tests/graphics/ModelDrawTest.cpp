// The generated chicken drawn through the renderer under llvmpipe: it lands where the camera
// projects it, in the palette's colours, skinned on the main processor.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "GlRendererFixture.h"
#include "graphics/Camera.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/OffscreenWindow.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOMesh.h"
#include "resource/MOModel.h"
#include "resource/ModelLoader.h"
#include "support/CapturedLog.h"

namespace tesk::test {
namespace {

// The same size goes to the fixture and to the camera. The projected coordinates can be used as
// pixel positions in the picture only while the two agree.
constexpr int kDrawWidth = 128;
constexpr int kDrawHeight = 96;
constexpr uint32_t kDrawClear = 0xff203040u;
// The clear colour without its top alpha byte, in the form that pixel() returns, so the two
// constants must change together.
constexpr Rgb kClearRgb = {0x20, 0x30, 0x40};

class ModelDrawTest : public GlRendererFixture {
protected:
    ModelDrawTest() : GlRendererFixture(kDrawWidth, kDrawHeight, true) {}
};

TEST_F(ModelDrawTest, ChickenAppearsWhereTheCameraSaysAndNowhereElse) {
    MOModel* chicken = manager.LoadModel("store/models/chicken.mob");
    ASSERT_NE(chicken, nullptr);
    ASSERT_TRUE(chicken->getFirstMesh()->hasBuffers());
    ASSERT_TRUE(chicken->AddAnimation(manager.LoadAnimation("store/models/animation/chicken_walk.mobsa")));
    chicken->play("walk");
    chicken->setLoop(true);
    // The walk is moved on by a tenth before drawing, so the picture shows an animated pose and
    // not the one the mesh was loaded in.
    chicken->update(0.1f);

    Camera camera(kDrawWidth, kDrawHeight);
    camera.setPosition(Vector3f(0, -90, 45));
    camera.setTarget(Vector3f(0, 0, 14));
    camera.setUp(Vector3f(0, 0, 1));
    renderer->setUpDirection(0, 0, 1);
    renderer->setCamera(&camera);
    renderer->setClearColour(kDrawClear);
    host->onDraw = [&] { chicken->draw(); };
    ASSERT_EQ(renderer->renderFrame(), gfx::Err::Ok);

    // The projected box of the model.
    const MOMesh* mesh = chicken->getFirstMesh();
    // The limits start inverted, far beyond the picture, so that the first projected corner
    // replaces all four.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    const Matrix4f identity;
    // The three bits of the counter choose between minimum and maximum on x, y and z. Corner 5,
    // binary 101, is maximum x, minimum y and maximum z. All eight are needed because perspective
    // can make a different corner the outermost on each side.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3f point(corner & 1 ? mesh->boxMax.x : mesh->boxMin.x, corner & 2 ? mesh->boxMax.y : mesh->boxMin.y,
                             corner & 4 ? mesh->boxMax.z : mesh->boxMin.z);
        Vector3f screen;
        renderer->project(point, screen, &identity, nullptr, nullptr);
        left = std::min(left, screen.x);
        right = std::max(right, screen.x);
        top = std::min(top, screen.y);
        bottom = std::max(bottom, screen.y);
    }
    // These two checks keep the test meaningful. A box of almost no width would say little about
    // the model, and one as wide as the picture would leave hardly any background to examine at
    // its sides.
    ASSERT_GT(right - left, 10.0f);
    ASSERT_LT(right - left, static_cast<float>(kDrawWidth));
    Vector3f centre;
    // This is the point the camera is aimed at, and it lies inside the body, so the pixel there
    // has to show the model and not the background.
    renderer->project(Vector3f(0, 0, 14), centre, &identity, nullptr, nullptr);
    const Rgb body = pixel(static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_NE(body, kClearRgb) << "the body covers its centre";
    // The palette's feather white (0xF4F1EA), give or take filtering.
    EXPECT_NEAR(body[0], 0xF4, 8);
    EXPECT_NEAR(body[1], 0xF1, 8);
    EXPECT_NEAR(body[2], 0xEA, 8);
    // Nothing lands a few pixels outside the projected box.
    const int margin = 3;
    // Every second pixel in both directions is read, 64 * 48 = 3072 at most, which keeps the
    // number of reads down. The margin of 3 pixels leaves room for rounding at the edges of the
    // projected box.
    for (int y = 0; y < kDrawHeight; y += 2) {
        for (int x = 0; x < kDrawWidth; x += 2) {
            const bool outside = x < left - margin || x > right + margin || y < top - margin || y > bottom + margin;
            if (outside) {
                ASSERT_EQ(pixel(x, y), kClearRgb) << x << "," << y;
            }
        }
    }
    const std::string entries = log.entries();
    EXPECT_EQ(entries.find("class=\"error\""), std::string::npos) << entries;
}

}  // namespace
}  // namespace tesk::test
