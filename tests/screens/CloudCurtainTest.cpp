// The clouds between the hub and the level map, drawn by the screen manager on a recording device
// with the shipped clouds model: opaque while they close, fading in the last second of their
// opening, blended, and never closing or opening in one frame when a frame comes slow.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/DeviceManager.h"
#include "core/Timer.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "gui/LayoutFixture.h"
#include "model/ProfileManager.h"
#include "resource/ContentManager.h"
#include "resource/MOModel.h"
#include "resource/ModelLoader.h"
#include "screens/CloudCurtain.h"
#include "screens/ISceneFactory.h"
#include "screens/IScreenDevice.h"
#include "screens/ScreenCodes.h"
#include "screens/UserMenuManager.h"
#include "support/TempDir.h"

namespace vek {
namespace {

using tesk::gfx::RecordingDevice;

struct StillScene : IScreenScene {
    void load() override {}
    void frame() override {}
};

struct MapFactory : ISceneFactory {
    std::unique_ptr<IScreenScene> createMap(IMainMenu&) override { return std::make_unique<StillScene>(); }
};

struct QuietDevice : IScreenDevice {
    void presentFrame() override {}
    double cpuTest() override { return 1; }
    double ramTest() override { return 1; }
    double gpuTest(const std::function<void()>&) override { return 1; }
    bool shaderSupport() const override { return false; }
};

// One frame of the screen manager as seen on the device: its state after the frame and the
// clouds' draws (the only ones: the scenes are still and the GUI holds no menu).
struct Frame {
    int32_t state;
    std::vector<float> alphas;
    bool blended = true;
};

class CloudCurtainTest : public tesk::test::RecordingGuiTest {
protected:
    void SetUp() override {
        RecordingGuiTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        tesk::DeviceManager* dm = tesk::DeviceManager::getInstance();
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        tesk::TextureLoader::registerWith(*content, dm->getRenderer(), [] { return -1; });
        tesk::ModelLoader::registerAll(*content, dm->getRenderer());
        content->PushGroup("clouds-test");
        tesk::Timer::getInstance()->setTickSource([this] { return ticks_; });
        tesk::Timer::getInstance()->start(tesk::Timer::kRealClock);
        tesk::Timer::getInstance()->update();
        profile_.initialize(folder_.path());
        screens = std::make_unique<UserMenuManager>(dm, std::make_unique<MapFactory>(), &profile_,
                                                    std::make_unique<QuietDevice>());
        screens->loadClouds();
        ASSERT_NE(screens->getClouds().getModel(), nullptr) << "the shipped clouds model";
    }
    void TearDown() override {
        screens.reset();
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        content->PopGroup();
        tesk::TextureLoader::registerWith(*content, nullptr, [] { return -1; });
        for (tesk::ContentType type : {tesk::ContentType::Model, tesk::ContentType::Animation, tesk::ContentType::Material}) {
            content->registerLoader(type, nullptr);
        }
        tesk::Timer::getInstance()->reset();
        RecordingGuiTest::TearDown();
    }

    Frame frame(uint32_t ms) {
        ticks_ += ms;
        tesk::Timer::getInstance()->update();
        device->clearRecords();
        screens->update();
        Frame out{screens->getScreenState(), {}, true};
        for (const RecordingDevice::DrawRecord& draw : device->getDraws()) {
            out.alphas.push_back(draw.material.emissive.a);
            out.blended = out.blended && draw.renderStates[tesk::gfx::RS::AlphaBlendEnable] == 1;
        }
        return out;
    }
    // Frames of ms each until the clouds have opened over the map (at most limit frames).
    std::vector<Frame> toTheMap(uint32_t ms, int limit = 400) {
        screens->postCommand(kCommandCloudsToMap);
        std::vector<Frame> frames;
        do {
            frames.push_back(frame(ms));
        } while (frames.back().state != kStateGameScene && static_cast<int>(frames.size()) < limit);
        return frames;
    }

    std::unique_ptr<UserMenuManager> screens;

private:
    tesk::test::TempDir folder_{"clouds"};
    ProfileManager profile_;
    uint32_t ticks_ = 1000;
};

TEST_F(CloudCurtainTest, TheCloudsCloseOpaqueAndFadeInTheLastSecondOfTheirOpening) {
    const std::vector<Frame> frames = toTheMap(33);
    ASSERT_EQ(frames.back().state, kStateGameScene);
    float last = 1.0f;
    int closing = 0;
    int opening = 0;
    for (const Frame& f : frames) {
        ASSERT_FALSE(f.alphas.empty()) << "the clouds are drawn in every frame of the way";
        EXPECT_TRUE(f.blended);
        for (float alpha : f.alphas) {
            if (f.state == kStateCloudsClosing) {
                EXPECT_FLOAT_EQ(alpha, 1.0f);
            } else {
                // Opaque for the first half second of the opening, then ever fainter.
                EXPECT_LE(alpha, last);
                last = alpha;
            }
        }
        ++(f.state == kStateCloudsClosing ? closing : opening);
    }
    // A second each way; the map takes over as the clouds have gone from the window, half faded.
    EXPECT_NEAR(closing, 31, 2);
    EXPECT_NEAR(opening, 31, 2);
    EXPECT_NEAR(last, 0.5f, 0.05f);
}

TEST_F(CloudCurtainTest, ASlowFrameMovesTheCloudsOneStepOnly) {
    // The map loads in the frame that starts the clouds; the next frame comes seconds later.
    screens->postCommand(kCommandCloudsToMap);
    ASSERT_EQ(frame(33).state, kStateCloudsClosing);
    ASSERT_EQ(frame(4000).state, kStateCloudsClosing) << "the clouds are not closed at once";
    int frames = 2;
    while (frame(4000).state == kStateCloudsClosing && frames < 100) {
        ++frames;
    }
    EXPECT_GE(frames, 30) << "a second of closing is thirty steps however slow the frames";
    const std::vector<Frame> opening = [this] {
        std::vector<Frame> out;
        do {
            out.push_back(frame(4000));
        } while (out.back().state != kStateGameScene && out.size() < 100);
        return out;
    }();
    EXPECT_GE(opening.size(), 30u);
}

TEST(CloudCurtainColour, OpaqueUntilTheLastSecondThenFading) {
    const struct {
        float secondsLeft;
        uint32_t colour;
    } cases[] = {{1.5f, 0xffffffffu}, {1.0f, 0xffffffffu}, {0.5f, 0x7fffffffu}, {0.1f, 0x19ffffffu},
                 {0.0f, 0x00ffffffu}, {25.0f, 0xffffffffu}};
    for (const auto& c : cases) {
        EXPECT_EQ(CloudCurtain::openingColour(c.secondsLeft), c.colour) << c.secondsLeft;
    }
    EXPECT_FLOAT_EQ(CloudCurtain::step(0.02f), 0.02f);
    EXPECT_FLOAT_EQ(CloudCurtain::step(4.0f), CloudCurtain::kLongestStepSeconds);
    EXPECT_FLOAT_EQ(CloudCurtain::step(-1.0f), 0.0f);
}

}  // namespace
}  // namespace vek
