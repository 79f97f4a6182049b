// The GPU timing test under llvmpipe, shortened to a few frames: it draws the walking chicken on
// its 6 by 6 grid through a temporary camera, reports every frame, and leaves the renderer's
// camera, view settings and matrix stack as it found them. Beside it, the processor and memory
// timings of the same hardware test.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "GlRendererFixture.h"
#include "graphics/Camera.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/OffscreenWindow.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOModel.h"
#include "resource/ModelLoader.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace tesk::test {
namespace {

constexpr int kTimingWidth = 192;
constexpr int kTimingHeight = 144;
constexpr Rgb kBlack = {0, 0, 0};

class GpuTimingTest : public GlRendererFixture {
protected:
    GpuTimingTest() : GlRendererFixture(kTimingWidth, kTimingHeight, true) {}
};

TEST_F(GpuTimingTest, DrawsTheGridEveryFrameAndRestoresTheRenderer) {
    Camera sceneCamera(kTimingWidth, kTimingHeight);
    sceneCamera.setPosition(Vector3f(5, -500, 80));
    renderer->setCamera(&sceneCamera);
    renderer->setUpDirection(0, 0, 1);
    renderer->setClearColour(0xff102030u);
    renderer->pushMatrix();
    const size_t depth = renderer->getMatrixStack().size();

    int calls = 0;
    bool tempCamera = true;
    int chickensSeen = 0;
    Rgb corner{};
    const int kRuns = 2;
    const int kFrames = 3;
    const auto progress = [&] {
        ++calls;
        const Camera* camera = renderer->getCamera();
        tempCamera = tempCamera && camera != &sceneCamera && camera->getPosition().x == 0.0f &&
                     camera->getPosition().y == 100.0f && camera->getPosition().z == 300.0f &&
                     camera->getNear() == 1.0f && camera->getFar() == 7071.0f;
        if (calls != kRuns * kFrames) {
            return;
        }
        // The last frame: every chicken's body shows at its grid place on black.
        const Matrix4f identity;
        for (const float x : {-144.0f, -96.0f, -48.0f, 0.0f, 48.0f, 96.0f}) {
            for (const float y : {-144.0f, -96.0f, -48.0f, 0.0f, 48.0f, 96.0f}) {
                Vector3f screen;
                renderer->project(Vector3f(x, y, 14), screen, &identity, nullptr, nullptr);
                if (pixel(static_cast<int>(screen.x), static_cast<int>(screen.y)) != kBlack) {
                    ++chickensSeen;
                }
            }
        }
        corner = pixel(0, 0);
    };

    const double ms = renderer->gpuTest(progress, {&manager, kRuns, kFrames});

    EXPECT_EQ(calls, kRuns * kFrames);
    EXPECT_TRUE(tempCamera) << "each frame is drawn through the test's own camera";
    EXPECT_EQ(chickensSeen, 36);
    EXPECT_EQ(corner, kBlack);
    EXPECT_GE(ms, 0.0);

    EXPECT_EQ(renderer->getCamera(), &sceneCamera);
    EXPECT_EQ(renderer->getMatrixStack().size(), depth);
    float up[3];
    renderer->getUpDirection(up[0], up[1], up[2]);
    EXPECT_EQ(up[2], 1.0f);
    EXPECT_EQ(renderer->getClearColour(), 0xff102030u);
    // The chicken walks: six frames of a millisecond each.
    MOModel* chicken = manager.LoadModel("store/models/chicken.mob");
    ASSERT_NE(chicken, nullptr);
    ASSERT_NE(chicken->getCurrentAnimation(), nullptr);
    EXPECT_EQ(std::string(chicken->getCurrentAnimation()->GetName()), "walk");
    EXPECT_TRUE(chicken->isLooping());
    EXPECT_NEAR(chicken->getTime(), 0.006f, 1e-5f);
    EXPECT_EQ(log.entries().find("class=\"error\""), std::string::npos) << log.entries();
}

// The first run loads and keeps the chicken; any run after it must leave the device as it was.
TEST_F(GpuTimingTest, ASecondRunLeavesNoObjectsBehind) {
    const auto present = [this] { renderer->renderFrame(); };
    renderer->gpuTest(present, {&manager, 1, 3});
    const gfx::Device::ObjectCounts first = renderer->getDevice()->countObjects();

    renderer->gpuTest(present, {&manager, 2, 3});

    const gfx::Device::ObjectCounts second = renderer->getDevice()->countObjects();
    EXPECT_EQ(second.deviceObjects, first.deviceObjects);
    EXPECT_EQ(second.glObjects, first.glObjects);
    EXPECT_EQ(second.glPrograms, first.glPrograms);
    EXPECT_GT(first.glObjects, 0u) << "the chicken's buffers and texture are OpenGL objects";
    EXPECT_NE(log.entries().find("Renderer::logDeviceObjects() After the hardware test: "), std::string::npos)
        << log.entries();
}

TEST_F(GpuTimingTest, WithoutTheModelItLogsAndDrawsNothing) {
    TempDir empty("gpu-empty");
    ContentManager elsewhere{ContentManager::Settings{empty.path(), nullptr, false}};
    ModelLoader::registerAll(elsewhere, renderer.get());
    Camera sceneCamera(kTimingWidth, kTimingHeight);
    renderer->setCamera(&sceneCamera);
    int calls = 0;

    EXPECT_EQ(renderer->gpuTest([&] { ++calls; }, {&elsewhere, 1, 2}), 0.0);

    EXPECT_EQ(calls, 0);
    EXPECT_EQ(renderer->getCamera(), &sceneCamera);
    EXPECT_NE(log.entries().find("DirectX9SceneManager::gpuTest() The test model could not be loaded"),
              std::string::npos)
        << log.entries();
}

// The sums of random numbers in the processor timing overflow an int after two calls; the
// sanitizer build ends the process on such an overflow, as it did at the game's first start.
TEST_F(GpuTimingTest, TheProcessorAndMemoryTimingsMeasureTheirWork) {
    std::srand(1);
    EXPECT_GT(renderer->cpuTest(), 0.0);
    EXPECT_GT(renderer->ramTest(), 0.0);
}

}  // namespace
}  // namespace tesk::test
