// The clouds between the hub and the level map, drawn by the screen manager on a recording device
// with the shipped clouds model: opaque while they close, fading in the last second of their
// opening, blended, and never closing or opening in one frame when a frame comes slow.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/DeviceManager.h"
#include "core/Timer.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "gui/LayoutFixture.h"
#include "gui/MenuManager.h"
#include "model/ProfileManager.h"
#include "resource/ContentManager.h"
#include "resource/MOModel.h"
#include "resource/ResourceData.h"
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

// What a scene that draws nothing heard, kept by the test after the screen manager owns it.
struct SceneRecord {
    int frames = 0;
    int pointerEvents = 0;
    int resets = 0;
    int shows = 0;
    bool deleted = false;
    // The scene being left as this one is shown, and whether it was gone by then.
    std::shared_ptr<SceneRecord> leaving;
    bool leavingGoneWhenShown = false;
};

struct StillScene : IScreenScene {
    explicit StillScene(std::shared_ptr<SceneRecord> heard) : record(std::move(heard)) {}
    ~StillScene() override { record->deleted = true; }
    void load() override {}
    void frame() override { ++record->frames; }
    void onPointerUp(int32_t, int32_t, int32_t) override { ++record->pointerEvents; }
    void onPointerDown(int32_t, int32_t, int32_t) override { ++record->pointerEvents; }
    void reset() override { ++record->resets; }
    void onShow() override {
        ++record->shows;
        record->leavingGoneWhenShown = record->leaving && record->leaving->deleted;
    }
    std::shared_ptr<SceneRecord> record;
};

struct MapFactory : ISceneFactory {
    std::unique_ptr<IScreenScene> createMap(IMainMenu&) override { return std::make_unique<StillScene>(map); }
    std::unique_ptr<IScreenScene> createHub(IMainMenu&) override { return std::make_unique<StillScene>(hub); }
    // The hub's menu, which the clouds toward the hub switch to.
    void loadMenus(tesk::GUI::MenuManager& gui, IMainMenu&) override {
        tesk::ResourceData layout("planet.ui", std::string(R"(<ui version="0.1"><widget class="TESKWindow" name="planet_menu"/></ui>)"));
        gui.loadScheme(layout, nullptr, &gui);
    }
    std::shared_ptr<SceneRecord> map = std::make_shared<SceneRecord>();
    std::shared_ptr<SceneRecord> hub = std::make_shared<SceneRecord>();
};

struct QuietDevice : IScreenDevice {
    void presentFrame() override {}
    double cpuTest() override { return 1; }
    double ramTest() override { return 1; }
    double gpuTest(const std::function<void()>&) override { return 1; }
    int gpuTestFrames() const override { return 0; }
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
    // The hub and its menu come with the start-up load; the models it preloads are not needed
    // here, so they are left without a loader (the clouds model is kept in the cache).
    void loadTheHubAndTheClouds() {
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        for (tesk::ContentType type : {tesk::ContentType::Model, tesk::ContentType::Animation, tesk::ContentType::Material}) {
            content->registerLoader(type, nullptr);
        }
        tesk::TextureLoader::registerWith(*content, nullptr, [] { return -1; });
        screens->loadAll();
        tesk::DeviceManager* dm = tesk::DeviceManager::getInstance();
        tesk::TextureLoader::registerWith(*content, dm->getRenderer(), [] { return -1; });
        tesk::ModelLoader::registerAll(*content, dm->getRenderer());
        screens->loadClouds();
    }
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
        auto factory = std::make_unique<MapFactory>();
        scenes = factory.get();
        screens = std::make_unique<UserMenuManager>(dm, std::move(factory), &profile_, std::make_unique<QuietDevice>());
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
    MapFactory* scenes = nullptr;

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

// Command 4 from the level map: the map runs under the closing clouds, the hub under the opening
// ones, and then the hub takes over and the map is gone. While the clouds open over the hub, the
// map being left hears no pointer: a click there would act on a screen no longer shown.
TEST_F(CloudCurtainTest, TheCloudsFromTheMapBackToTheHubShowTheHubAndKeepClicksFromTheMap) {
    loadTheHubAndTheClouds();
    ASSERT_NE(screens->getHubScene(), nullptr);
    ASSERT_NE(screens->getClouds().getModel(), nullptr);
    ASSERT_EQ(toTheMap(33).back().state, kStateGameScene);
    const std::shared_ptr<SceneRecord> map = scenes->map;
    const std::shared_ptr<SceneRecord> hub = scenes->hub;
    *hub = SceneRecord{};
    hub->leaving = map;
    const int mapFramesBefore = map->frames;

    screens->postCommand(kCommandCloudsToHub);
    std::vector<int32_t> states;
    int mapFramesClosing = 0, hubFramesClosing = 0, mapFramesOpening = 0, hubFramesOpening = 0;
    int resetsWhenOpened = -1;
    do {
        const int mapFrames = map->frames;
        const int hubFrames = hub->frames;
        // What runs in a frame follows the state it starts in (the command turns the first to
        // the closing clouds).
        const int32_t during = states.empty() ? kStateCloudsClosing : states.back();
        const Frame f = frame(33);
        states.push_back(f.state);
        if (during == kStateCloudsClosing) {
            mapFramesClosing += map->frames - mapFrames;
            hubFramesClosing += hub->frames - hubFrames;
        } else if (during == kStateCloudsOpening) {
            mapFramesOpening += map->deleted ? 0 : map->frames - mapFrames;
            hubFramesOpening += hub->frames - hubFrames;
        }
        if (f.state == kStateCloudsOpening) {
            if (resetsWhenOpened < 0) {
                resetsWhenOpened = hub->resets;
            }
            // Clicks and presses while the clouds open over the hub.
            screens->onPointerDown(640, 360, 1);
            screens->onPointerUp(640, 360, 1);
        }
    } while (states.back() != kStateHub && states.size() < 400);

    ASSERT_EQ(states.back(), kStateHub);
    EXPECT_EQ(states.front(), kStateCloudsClosing);
    EXPECT_NE(std::find(states.begin(), states.end(), kStateCloudsOpening), states.end());
    EXPECT_TRUE(std::is_sorted(states.begin(), states.end() - 1)) << "closing, then opening, then the hub";
    EXPECT_GT(map->frames, mapFramesBefore);
    EXPECT_GT(mapFramesClosing, 0) << "the map shows under the closing clouds";
    EXPECT_EQ(hubFramesClosing, 0);
    EXPECT_EQ(mapFramesOpening, 0) << "the hub shows under the opening clouds";
    EXPECT_GT(hubFramesOpening, 0);
    EXPECT_EQ(resetsWhenOpened, 1) << "the hub is set back once, as the clouds turn";
    EXPECT_EQ(hub->shows, 1);
    // What the hub loads as it is shown (the player's character) must not fall into the content
    // of the scene being left, which goes with that scene.
    EXPECT_TRUE(hub->leavingGoneWhenShown) << "the hub is shown only after the scene left is gone";
    EXPECT_EQ(map->pointerEvents, 0) << "no click reaches the map being left";
    EXPECT_TRUE(map->deleted);
    EXPECT_EQ(screens->getGameScene(), nullptr);
    EXPECT_EQ(screens->gui().getActive(), screens->gui().getWindow("planet_menu"));
}

// Esc while the clouds open over the hub takes the player to the hub at once: the scene being
// left goes then too, before the hub is shown, and does not stay behind the hub.
TEST_F(CloudCurtainTest, EscWhileTheCloudsOpenOverTheHubLeavesTheSceneBehindFirst) {
    loadTheHubAndTheClouds();
    ASSERT_EQ(toTheMap(33).back().state, kStateGameScene);
    const std::shared_ptr<SceneRecord> map = scenes->map;
    const std::shared_ptr<SceneRecord> hub = scenes->hub;
    *hub = SceneRecord{};
    hub->leaving = map;

    screens->postCommand(kCommandCloudsToHub);
    int32_t state = kStateCloudsClosing;
    for (int i = 0; i < 400 && state != kStateCloudsOpening; ++i) {
        state = frame(33).state;
    }
    ASSERT_EQ(state, kStateCloudsOpening);
    screens->onKey(tesk::KeyRecord{1, 27, 0, 0});
    EXPECT_EQ(frame(33).state, kStateHub);
    EXPECT_EQ(hub->shows, 1);
    EXPECT_TRUE(hub->leavingGoneWhenShown) << "the hub is shown only after the scene left is gone";
    EXPECT_TRUE(map->deleted);
    EXPECT_EQ(screens->getGameScene(), nullptr);
}

}  // namespace
}  // namespace vek
