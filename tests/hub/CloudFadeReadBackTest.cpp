// A cloud drawn for real (Mesa llvmpipe) over a red sky: far away it is white, within 2550 units
// of the camera the red shows through in step with its depth, and nearer than 200 units the
// alpha test drops it; the soft sprite texture fades with it; and it looks the same whatever the
// model drawn before it left on the device.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "graphics/Camera.h"
#include "graphics/Texture.h"
#include "graphics/VertexBatch.h"
#include "hub/HubGlFixture.h"
#include "resource/MOMaterial.h"
#include "screens/Cloud.h"
#include "screens/CloudLayer.h"

namespace vek::test {
namespace {

constexpr int kSize = 64;

class CloudFadeReadBackTest : public HubGlTest {
protected:
    CloudFadeReadBackTest() : HubGlTest(kSize, kSize) {}

    // The picture of a lone cloud part whose camera stands `depth` in front of it, drawn after
    // `before` (what an earlier draw of the frame left on the device).
    std::vector<uint8_t> pictureAt(float depth, tesk::Texture* texture, const std::function<void()>& before) {
        CloudLayer layer;
        auto cloud = std::make_unique<Cloud>(texture, std::unique_ptr<tesk::VertexBatch>(renderer->createVertexBatch()));
        CloudPart part;
        part.radius = 200.0f;
        cloud->setShape({part});
        cloud->setAngles(0.0f, 0.0f);  // straight up: the part sits at (0, 0, 500)
        layer.add(std::move(cloud));
        tesk::Camera camera(kSize, kSize);
        camera.setPosition({0.0f, 0.0f, Cloud::kOrbitRadius + depth});
        camera.setTarget({0.0f, 0.0f, 0.0f});
        camera.setFar(10000.0f);
        renderer->setUpDirection(0.0f, 1.0f, 0.0f);
        renderer->setClearColour(0xffff0000u);
        host->onDraw = [&] {
            renderer->setCamera(&camera);
            renderer->applyCamera();
            if (before) {
                before();
            }
            // As the hub draws its clouds: both windings.
            renderer->setRenderState(tesk::DirectX9SceneManager::State::kCullClockwise, 0);
            layer.draw(*renderer, 0.0f);
            renderer->setRenderState(tesk::DirectX9SceneManager::State::kCullClockwise, 1);
            renderer->flush();
            renderer->setCamera(nullptr);
        };
        EXPECT_EQ(renderer->renderFrame(), tesk::gfx::Err::Ok);
        host->onDraw = nullptr;
        renderer->setUpDirection(0.0f, 0.0f, 1.0f);
        return readBack();
    }
    // The centre pixel of a lone untextured cloud part whose camera stands `depth` in front of it.
    std::array<int, 3> centreAt(float depth, tesk::Texture* texture = nullptr) {
        const std::vector<uint8_t> rgb = pictureAt(depth, texture, nullptr);
        const uint8_t* p = &rgb[(static_cast<size_t>(kSize / 2) * kSize + kSize / 2) * 3];
        return {p[0], p[1], p[2]};
    }
};

TEST_F(CloudFadeReadBackTest, ACloudFadesAsItComesNearTheCamera) {
    const struct {
        float depth;
        int greenBlue;  // white over red: green and blue carry the cloud's alpha
    } cases[] = {
        {3000.0f, 255},  // beyond 2550: opaque
        {2000.0f, 200},
        {1280.0f, 128},
        {500.0f, 50},
        {100.0f, 0},  // alpha 10 is under the alpha test's 20: not drawn
    };
    for (const auto& c : cases) {
        const std::array<int, 3> pixel = centreAt(c.depth);
        EXPECT_EQ(pixel[0], 255) << c.depth;
        EXPECT_NEAR(pixel[1], c.greenBlue, 3) << c.depth;
        EXPECT_NEAR(pixel[2], c.greenBlue, 3) << c.depth;
    }
}

TEST_F(CloudFadeReadBackTest, TheSoftSpriteFadesWithItsCloud) {
    tesk::Texture* soft = tesk::ContentManager::getInstance()->LoadTexture2D("store/textures/atmosphere.png", true);
    ASSERT_NE(soft, nullptr);
    const std::array<int, 3> far = centreAt(3000.0f, soft);
    const std::array<int, 3> near = centreAt(1280.0f, soft);
    ASSERT_GT(far[1], 60) << "the sprite shows";
    EXPECT_NEAR(static_cast<float>(near[1]) / static_cast<float>(far[1]), 128.0f / 255.0f, 0.05f);
}

// The hub draws its clouds after its planet, its animals and its walker, each bound with the
// palette's material; whatever such a draw leaves on stage 0 or in the fog, the clouds look as
// they do on their own.
TEST_F(CloudFadeReadBackTest, LooksTheSameWhateverTheDrawBeforeItLeftOnTheStage) {
    ASSERT_FALSE(renderer->shaderSupport()) << "drawn as on a device that runs no shader programs";
    tesk::Texture* soft = tesk::ContentManager::getInstance()->LoadTexture2D("store/textures/atmosphere.png", true);
    ASSERT_NE(soft, nullptr);
    using State = tesk::DirectX9SceneManager::State;
    const std::vector<uint8_t> alone = pictureAt(3000.0f, soft, nullptr);
    const struct {
        const char* what;
        std::function<void()> before;
    } cases[] = {
        // Without shader programs a glow of 1 or more adds the texture factor on the stage.
        {"a glowing model's material",
         [&] {
             tesk::MOMaterial glowing;
             glowing.highlight = 1.5f;
             glowing.bind(*renderer);
             glowing.unbind(*renderer);
         }},
        {"texturing off", [&] { renderer->setRenderState(State::kTexturing, 0); }},
        {"the stage off", [&] { renderer->setRenderState(State::kStage0Texturing, 0); }},
        // The planet, drawn before the clouds, leaves its fog on with the fog's cyan.
        {"the planet's fog",
         [&] {
             renderer->setRenderState(State::kFog, 1);
             renderer->setFog(0.0f, 1.0f, 0xff00b4f0u);
         }},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> picture = pictureAt(3000.0f, soft, c.before);
        ASSERT_EQ(picture.size(), alone.size());
        int worst = 0;
        for (size_t i = 0; i < picture.size(); ++i) {
            worst = std::max(worst, std::abs(int(picture[i]) - int(alone[i])));
        }
        EXPECT_LE(worst, 2) << c.what;
    }
}

}  // namespace
}  // namespace vek::test
