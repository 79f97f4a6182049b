/*
 * Checks the scene's frame loop, zoom, pointer drift, sky and ground picking against a recording
 * device, and then three free geometry helpers. Each scene test starts from a freshly loaded scene
 * with fixed zoom presets and an empty call record, changes its status, input or frame length, and
 * steps it with frame(), or with updateCamera() alone where only the camera matters. Results are
 * read from the scene's getters, the counters in TestScene and the recorded device calls. The
 * geometry tests need no fixture and use numbers that can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "graphics/Camera.h"
#include "graphics/RecordingRendererFixture.h"
#include "graphics/Texture.h"
#include "graphics/VertexBatch.h"
#include "model/FakeClock.h"
#include "TestScene.h"

namespace vek {
namespace {

using tesk::Vector3f;
using tesk::gfx::RecordingDevice;

class SceneGameTest : public tesk::test::RecordingRendererFixture {
protected:
    void SetUp() override {
        RecordingRendererFixture::SetUp();
        scene = std::make_unique<test::TestScene>(renderer.get());
        scene->setSceneKind(-1);  // no farm location: the camera is not recorded in the profile
        scene->load();
        // The first eye and target are the far end, blend 1, and the second pair the near end,
        // blend 0. Blend 0.25 gives the eye y -1392.76 + 0.25 * 160.198 = -1352.71 and z 732.993,
        // the very eye the tests pass to setCamera(), so changing a preset means changing those
        // numbers too.
        scene->setZoomPresets({0, -1232.562f, 1312.735f}, {0, -164.366f, -79.662f}, {0, -1392.76f, 539.746f},
                              {0, 108.404f, -111.495f});
        // Drops whatever the load sent to the device, so that tests can count calls from zero.
        device->clearRecords();
    }
    // The scene keeps a plain pointer to the fixture's renderer, so it goes while the renderer
    // still exists.
    void TearDown() override { scene.reset(); }

    size_t draws() const { return device->callsOf(RecordingDevice::Op::DrawPrimitiveUP).size(); }

    test::FakeClock clock;
    std::unique_ptr<test::TestScene> scene;
};

// A loaded scene still waiting to open is updated but not rendered, picked or late-updated, and
// its camera timer stands still. Setting the play status is enough to turn the rest of the frame
// on.
TEST_F(SceneGameTest, NothingIsDrawnWhileToOpen) {
    scene->frame();
    EXPECT_EQ(scene->updates, 1);
    EXPECT_EQ(scene->renders, 0);
    EXPECT_EQ(scene->picks, 0);
    EXPECT_EQ(scene->lateUpdates, 0);
    EXPECT_TRUE(device->getCalls().empty());
    EXPECT_EQ(scene->getDriftTimer(), 0.0f);

    scene->setStatus(GAME_STATUS_PLAY);
    scene->frame();
    EXPECT_EQ(scene->renders, 1);
    EXPECT_EQ(scene->picks, 1);
    EXPECT_EQ(scene->lateUpdates, 1);
    EXPECT_FALSE(device->callsOf(RecordingDevice::Op::Clear).empty());
}

// The renderer draws loading frames while a scene loads again, and other drawers lend it their
// own camera for a while: it must never be left on a camera or lights that are gone, and a scene
// that goes takes back only its own.
TEST_F(SceneGameTest, TheRendererNeverKeepsACameraThatIsGone) {
    scene->setStatus(GAME_STATUS_PLAY);
    scene->frame();
    ASSERT_EQ(renderer->getCamera(), scene->getCamera());
    ASSERT_EQ(renderer->getLights(), scene->getLights());

    // The load clears the renderer's camera and lights at once; the new ones are handed over only
    // by the next frame. applyCamera() in between must therefore cope with having no camera.
    scene->load();
    EXPECT_EQ(renderer->getCamera(), nullptr) << "the camera replaced by the load";
    EXPECT_EQ(renderer->getLights(), nullptr);
    renderer->applyCamera();
    scene->frame();
    EXPECT_EQ(renderer->getCamera(), scene->getCamera());
    EXPECT_EQ(renderer->getLights(), scene->getLights());

    tesk::Camera other(640, 480);
    renderer->setCamera(&other);
    // The renderer holds another camera but still this scene's lights, so the destructor has to
    // decide for each separately: the camera stays, the lights are cleared.
    scene.reset();
    EXPECT_EQ(renderer->getCamera(), &other) << "another drawer's camera stays";
    EXPECT_EQ(renderer->getLights(), nullptr);
    // The other camera is a local of this test and ends with it, before the fixture's renderer
    // does.
    renderer->setCamera(nullptr);
}

TEST_F(SceneGameTest, F1OnReleaseTogglesTheFog) {
    scene->setStatus(GAME_STATUS_PLAY);
    // The handlers read the key code from the upper 16 bits of the first argument, hence the
    // shift.
    const uint32_t f1 = static_cast<uint32_t>(SceneGame::kKeyF1) << 16;
    scene->onKeyDown(f1, 0, 0);
    EXPECT_TRUE(scene->isFogOn());
    scene->onKeyUp(f1, 0, 0);
    EXPECT_FALSE(scene->isFogOn());
    // The release only flips the flag; the device's fog state follows when the next frame is
    // drawn.
    scene->frame();
    EXPECT_EQ(renderer->getRenderState(SceneGame::kStateFog), 0u);
    scene->onKeyUp(f1, 0, 0);
    scene->frame();
    EXPECT_EQ(renderer->getRenderState(SceneGame::kStateFog), 1u);
    // Another key's release must leave the fog as it is.
    scene->onKeyUp(113u << 16, 0, 0);
    EXPECT_TRUE(scene->isFogOn());
}

TEST_F(SceneGameTest, WheelStepsMoveTwoLevelsAndStopAtTheEnds) {
    // Three steps down reach 0 and the further two stay there; on the way up the third step
    // reaches 1 and the fourth stays. Each step, even one stopped at an end, sets the mode to its
    // direction, 0 for down and 1 for up.
    const float down[] = {0.75f, 0.25f, 0.0f, 0.0f, 0.0f};
    for (float expected : down) {
        scene->onPointerUp(0, 0, SceneGame::kWheelDown);
        EXPECT_FLOAT_EQ(scene->getZoomBlendTarget(), expected);
        EXPECT_EQ(scene->getZoomMode(), 0);
    }
    EXPECT_EQ(scene->getZoomLevel(), 0);
    const float up[] = {0.25f, 0.75f, 1.0f, 1.0f};
    for (float expected : up) {
        scene->onPointerUp(0, 0, SceneGame::kWheelUp);
        EXPECT_FLOAT_EQ(scene->getZoomBlendTarget(), expected);
        EXPECT_EQ(scene->getZoomMode(), 1);
        EXPECT_EQ(scene->getZoomProgress(), 0.0f);
    }
    EXPECT_EQ(scene->getZoomLevel(), 4);
    // A pointer code that is not one of the two wheel codes leaves the zoom alone.
    scene->onPointerUp(0, 0, 1);
    EXPECT_EQ(scene->getZoomLevel(), 4);
}

TEST_F(SceneGameTest, CameraLockHoldsTheCameraAndOnlyTheDriftTimerRuns) {
    scene->setCamera(0, -1352.71f, 732.993f, 25, 15, -103, 45);
    // Leaves a zoom move pending, so the unchanged eye and target below show that the lock holds
    // back a camera that had somewhere to go.
    scene->onPointerUp(0, 0, SceneGame::kWheelDown);
    scene->setCameraLock(true);
    const Vector3f eye = scene->getCamera()->getPosition();
    const Vector3f target = scene->getCamera()->getTarget();
    for (int i = 0; i < 10; ++i) {
        scene->updateCamera();
    }
    EXPECT_EQ(scene->getCamera()->getPosition(), eye);
    EXPECT_EQ(scene->getCamera()->getTarget(), target);
    // Ten steps of the default 1/60 s add up to about 0.1667 s; the tolerance takes up the
    // rounding of the repeated sums.
    EXPECT_NEAR(scene->getDriftTimer(), 10.0f / 60.0f, 1e-5f);
}

TEST_F(SceneGameTest, SetCameraGoesToLevelTwoAndHome) {
    // The arguments are the eye, the target and the field of view. The target also becomes the
    // home point from which the drift is limited.
    scene->setCamera(1, 2, 3, 25, 15, -103, 45);
    EXPECT_EQ(scene->getZoomLevel(), 2);
    EXPECT_FLOAT_EQ(scene->getZoomBlend(), 0.25f);
    EXPECT_FLOAT_EQ(scene->getZoomBlendTarget(), 0.25f);
    EXPECT_FLOAT_EQ(scene->getZoomProgress(), 1.0f);
    EXPECT_EQ(scene->getHomePoint(), Vector3f(25, 15, -103));
    EXPECT_EQ(scene->getCamera()->getFov(), 45.0f);
}

TEST_F(SceneGameTest, DriftStaysWithin25AndWaitsThreeSeconds) {
    scene->setCamera(0, -1352.71f, 732.993f, 25, 15, -103, 45);
    // Current and target blend are equal, so no zoom movement mixes with the drift.
    scene->setZoomState(0.25f, 1, 0.25f);
    // Half-second frames make the six steps of the first loop exactly the three seconds of
    // waiting.
    scene->seconds = 0.5f;
    scene->setPointerGround({2000.0f, -1500.0f, 0.0f});
    // The first step turns the drift direction and restarts the timer; nothing moves for 3 s.
    for (int i = 0; i < 6; ++i) {
        scene->updateCamera();
        EXPECT_EQ(scene->getDriftOffset(), Vector3f()) << i;
    }
    for (int i = 0; i < 200; ++i) {
        scene->updateCamera();
        EXPECT_LE(std::fabs(scene->getDriftOffset().x), SceneGame::kDriftLimit);
        EXPECT_LE(std::fabs(scene->getDriftOffset().y), SceneGame::kDriftLimit);
    }
    // After 100 more seconds both axes rest on the limit, each with the sign of the pointer's
    // side: x positive, y negative.
    EXPECT_FLOAT_EQ(scene->getDriftOffset().x, SceneGame::kDriftLimit);
    EXPECT_FLOAT_EQ(scene->getDriftOffset().y, -SceneGame::kDriftLimit);
    EXPECT_EQ(scene->getDriftOffset().z, 0.0f);
}

TEST_F(SceneGameTest, ATargetBeyondHomeStopsTheDriftTowardThatSide) {
    // At blend 0.25 the target lies at y 40.2, more than 25 beyond the home y 15.
    scene->setCamera(0, -1352.71f, 732.993f, 25, 15, -103, 45);
    scene->setZoomState(0.25f, 1, 0.25f);
    scene->seconds = 0.5f;
    // Only the sign of y differs from the drift test above. The blocked y also holds x at 0,
    // although x alone would have had room to move.
    scene->setPointerGround({2000.0f, 1500.0f, 0.0f});
    for (int i = 0; i < 100; ++i) {
        scene->updateCamera();
    }
    EXPECT_EQ(scene->getDriftOffset(), Vector3f());
}

TEST_F(SceneGameTest, APointerNearTheTargetMovesNothing) {
    scene->setCamera(0, -1352.71f, 732.993f, 25, 15, -103, 45);
    scene->setZoomState(0.0f, 0, 0.0f);
    scene->seconds = 0.5f;
    // The near preset's target is (0, 108.404, -111.495); 99.9 units away in 3-D.
    scene->setPointerGround({0.0f, 108.404f, -11.6f});
    for (int i = 0; i < 40; ++i) {
        scene->updateCamera();
    }
    EXPECT_EQ(scene->getDriftOffset(), Vector3f());
}

TEST_F(SceneGameTest, SkyWallsFollowTheSceneKind) {
    struct CubeStub : tesk::Texture {
        CubeStub() : Texture(false) {}
    } sky;
    scene->setSky(&sky);
    scene->setStatus(GAME_STATUS_PLAY);
    scene->frame();
    EXPECT_EQ(draws(), 3u);
    device->clearRecords();
    // Kind 20 draws one primitive more than the fixture's kind -1. It comes first in the frame,
    // two triangles with nine floats to a vertex.
    scene->setSceneKind(20);
    scene->frame();
    EXPECT_EQ(draws(), 4u);
    const auto& wall = device->getDraws().front();
    EXPECT_EQ(wall.primitiveCount, 2u);
    EXPECT_EQ(wall.stride, 9 * sizeof(float));
}

TEST_F(SceneGameTest, PointerCutsTheGroundPlane) {
    scene->setCamera(0, -1352.71f, 732.993f, 25, 15, -103, 45);
    scene->setZoomState(0.25f, 1, 0.25f);
    scene->setStatus(GAME_STATUS_PLAY);
    scene->onPointerMove(400, 300);
    scene->frame();
    const Vector3f ground = scene->getPointerGround();
    EXPECT_EQ(ground.z, 0.0f);
    // Cells are 100 units wide and the grid starts at (-600, -410). A cut at (25, 15) gives column
    // 625 / 100 = 6 and row 425 / 100 = 4, as the cast drops the fraction.
    EXPECT_EQ(scene->getPointerColumn(), static_cast<int32_t>((600.0f + ground.x) / 100.0f));
    EXPECT_EQ(scene->getPointerRow(), static_cast<int32_t>((410.0f + ground.y) / 100.0f));
    // The window centre looks at the camera target's direction: the cut lies near the target's line.
    EXPECT_NEAR(ground.x, scene->getCamera()->getTarget().x, 60.0f);
}

// The arguments are direction, start, centre and radius. From outside the near side counts, 10 - 2
// = 8; from the centre the way out, 2; a sphere behind gives a negative distance. A miss gives
// exactly 0, so callers must take only positive results as hits.
TEST(RaySphere, HitsFromOutsideInsideAndBehind) {
    const Vector3f forward(0, 0, 1);
    EXPECT_FLOAT_EQ(raySphereDistance(forward, {0, 0, 0}, {0, 0, 10}, 2), 8.0f);
    EXPECT_FLOAT_EQ(raySphereDistance(forward, {0, 0, 10}, {0, 0, 10}, 2), 2.0f);
    EXPECT_LT(raySphereDistance(forward, {0, 0, 20}, {0, 0, 10}, 2), 0.0f);
    EXPECT_EQ(raySphereDistance(forward, {5, 0, 0}, {0, 0, 10}, 2), 0.0f);
}

TEST(TransformPoint, DividesByWAndGivesZeroForZeroW) {
    tesk::Matrix4f m;
    m[12] = 5.0f;
    m[15] = 2.0f;
    // A fresh matrix is the identity, so x becomes (1 + 5) / 2 = 3, y 2 / 2 = 1 and z 3 / 2 = 1.5.
    EXPECT_EQ(transformPoint({1, 2, 3}, m), Vector3f(3.0f, 1.0f, 1.5f));
    m[15] = 0.0f;
    EXPECT_EQ(transformPoint({0, 0, 0}, m), Vector3f());
}

TEST(BillboardQuad, AppendsTwoTrianglesAlongTheMatrixColumnsAndGrowsBy134) {
    struct Batch : tesk::VertexBatch {
        void draw() override {}
        // The vertex array is released with std::free, so addBillboardQuad() has to allocate it
        // with the C allocation functions and not with new[].
        ~Batch() override { std::free(vertices); }
    } batch;
    const tesk::Matrix4f identity;
    // The size is half the edge: around (10, 20) a size of 2 gives x from 8 to 12 and y from 18 to
    // 22, and with identity axes z stays 30.
    addBillboardQuad({10, 20, 30}, batch, identity, 2.0f);
    ASSERT_EQ(batch.count, 6u);
    EXPECT_EQ(batch.capacity, 134u);
    // Corners and texture coordinates in vertex order: bottom left, top left, top right twice,
    // bottom right, bottom left.
    const float expected[6][4] = {{8, 18, 0, 1}, {8, 22, 0, 0}, {12, 22, 1, 0},
                                  {12, 22, 1, 0}, {12, 18, 1, 1}, {8, 18, 0, 1}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(batch.vertices[i].x, expected[i][0]);
        EXPECT_FLOAT_EQ(batch.vertices[i].y, expected[i][1]);
        EXPECT_FLOAT_EQ(batch.vertices[i].z, 30.0f);
        EXPECT_FLOAT_EQ(batch.vertices[i].u, expected[i][2]);
        EXPECT_FLOAT_EQ(batch.vertices[i].v, expected[i][3]);
    }
    // The array grows by 134 whenever six or fewer places are left: before the 23rd quad.
    for (int quad = 1; quad < 22; ++quad) {
        addBillboardQuad({0, 0, 0}, batch, identity, 1.0f);
    }
    EXPECT_EQ(batch.count, 132u);
    EXPECT_EQ(batch.capacity, 134u);
    addBillboardQuad({0, 0, 0}, batch, identity, 1.0f);
    EXPECT_EQ(batch.count, 138u);
    EXPECT_EQ(batch.capacity, 268u);
}

}  // namespace
}  // namespace vek
