// The screen manager from its logos through the start-up load, on a fake clock and a fake
// device that presents nested frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/DeviceManager.h"
#include "core/Timer.h"
#include "model/ProfileManager.h"
#include "screens/IScreenDevice.h"
#include "screens/LogoFile.h"
#include "screens/PreloadList.h"
#include "screens/UserMenuManager.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace vek {
namespace {

constexpr const char* kShipped = "store/textures/ui/uilogo/logo_tesk.png";

// Keeps every progress value the start-up reports.
class RecordingScreens : public UserMenuManager {
public:
    using UserMenuManager::UserMenuManager;
    void setLoadingProgress(int32_t percent) override {
        percents.push_back(percent);
        UserMenuManager::setLoadingProgress(percent);
    }
    std::vector<int32_t> percents;
};

// Fixed scores of 10 stand in for measurements, and the counters show which steps ran. Presenting
// a frame re-enters the same manager, fades first and then the update, without moving the fake
// clock.
struct CountingDevice : IScreenDevice {
    void presentFrame() override {
        if (screens != nullptr) {
            screens->updateFades();
            screens->update();
        }
    }
    double cpuTest() override {
        ++cpuTests;
        return 10;
    }
    double ramTest() override { return 10; }
    // Notes the percent after the first progress call and after the last, so a test can see how
    // far the bar moved in between. screens must be set by then, because shownPercent() reads
    // through it.
    double gpuTest(const std::function<void()>& progress) override {
        for (int i = 0; i < gpuFrames; ++i) {
            progress();
            if (i == 0 && screens != nullptr) {
                firstGpuPercent = shownPercent();
            }
        }
        lastGpuPercent = shownPercent();
        return 10;
    }
    int gpuTestFrames() const override { return gpuFrames; }
    // The percent the loading bar was last given.
    int32_t shownPercent() const { return screens->percents.empty() ? -1 : screens->percents.back(); }
    bool shaderSupport() const override { return true; }
    void raiseForTests() override { ++raised; }
    void restoreAfterTests() override { ++restored; }
    RecordingScreens* screens = nullptr;
    int gpuFrames = 3;
    int32_t firstGpuPercent = -1;
    int32_t lastGpuPercent = -1;
    int cpuTests = 0;
    int raised = 0;
    int restored = 0;
};

class StartupSequenceTest : public testing::Test {
protected:
    StartupSequenceTest() {
        tesk::Timer::getInstance()->setTickSource([this] { return ticks; });
        tesk::Timer::getInstance()->start(tesk::Timer::kRealClock);
        profile.initialize(folder.path());
    }
    // The timer is a singleton that outlives the fixture, and its tick source captures this, so
    // the reset sits in the destructor body, where ticks still exists.
    ~StartupSequenceTest() override { tesk::Timer::getInstance()->reset(); }

    // The manager takes the device over, and counting stays behind as a plain pointer that does
    // not own it. On a repeated call the new manager is built before the assignment destroys the
    // old one, and the device counters start again from zero.
    void make() {
        auto device = std::make_unique<CountingDevice>();
        counting = device.get();
        screens = std::make_unique<RecordingScreens>(&this->device, nullptr, &profile, std::move(device));
        counting->screens = screens.get();
    }
    // One frame of the given length.
    void frame(uint32_t ms = 33) {
        // The tick count moves first, then the timer takes it over, then the screens run; in
        // another order they would work with the previous frame's time.
        ticks += ms;
        tesk::Timer::getInstance()->update();
        screens->updateFades();
        screens->update();
    }

    tesk::test::CapturedLog log;
    tesk::test::TempDir folder{"startup"};
    tesk::DeviceManager device;
    ProfileManager profile;
    CountingDevice* counting = nullptr;
    // Declared after device and profile, so it is destroyed before the objects it was given
    // pointers to.
    std::unique_ptr<RecordingScreens> screens;
    uint32_t ticks = 1000;
};

TEST_F(StartupSequenceTest, LogosFadeInHoldAndPassAfterTheGreyRamp) {
    make();
    struct Case {
        const char* name;
        std::vector<LogoEntry> logos;
        // Half a second takes 16 frames, since 15 make 495 ms and 16 make 528 ms. A 0.5 s fade
        // with a 0.5 s hold therefore needs 32, and the hold alone 16. An entry without a picture
        // passes in about one frame, whatever its times say.
        int framesToPassFirst;  // frames after the ramp until the index moves on (33 ms each)
    };
    const std::vector<Case> cases = {
        {"fade and hold", {{kShipped, 0.5f, 0.5f, 0}}, 32},
        {"no fade shows at once", {{kShipped, 0.5f, 0.0f, 0}}, 16},
        {"negative fade shows at once", {{kShipped, 0.5f, -1.0f, 0}}, 16},
        {"missing picture is no logo", {{"store/textures/ui/uilogo/none.png", 5.0f, 1.0f, 0}}, 1},
        {"empty path is no logo", {{"", 5.0f, 1.0f, 0}}, 1},
    };
    for (const Case& c : cases) {
        make();
        std::vector<LogoEntry> logos = c.logos;
        logos.push_back({kShipped, 10.0f, 1.0f, 0});
        screens->setLogos(logos);
        // 26 frames make 858 ms, enough for the ramp to reach 255. The index is still 0
        // afterwards, even for an entry without a picture, so logos start to pass after the ramp.
        for (int i = 0; i < 26; ++i) {
            frame();
        }
        EXPECT_EQ(255, screens->getStartupFade()) << c.name;
        EXPECT_EQ(0u, screens->getLogoIndex()) << c.name;
        int frames = 0;
        // The cap ends the loop if the index never moves. 200 frames make 6.6 s, longer than a 5 s
        // hold and a 1 s fade together.
        while (screens->getLogoIndex() == 0 && frames < 200) {
            frame();
            ++frames;
        }
        EXPECT_NEAR(c.framesToPassFirst, frames, 1) << c.name;
        EXPECT_EQ(kStateLogos, screens->getScreenState()) << c.name;
    }
}

// No frame runs before the press, so the ramp is still at its start. The one parsed line leaves a
// list of two, so index 1 still names an entry.
TEST_F(StartupSequenceTest, APressSkipsALogoEvenDuringTheGreyRamp) {
    make();
    screens->setLogos(LogoFile::parse("a=9;1;" + std::string(kShipped)));
    screens->onPointerDown(1, 1, 1);
    EXPECT_EQ(1u, screens->getLogoIndex());
    EXPECT_EQ(2u, screens->getLogos().size());
}

TEST_F(StartupSequenceTest, ProgressNeverGoesBackAndTheHardwareTestRunsEveryFifthLaunch) {
    ASSERT_TRUE(profile.createProfile(u"Lee"));
    struct Case {
        uint32_t launches;
        bool tested;
    };
    for (const Case& c : {Case{0, true}, Case{3, false}, Case{5, true}}) {
        // Saving and loading in turn raises the launch count. The cases share one profile, so
        // their launch numbers must ascend; the check after the loop catches an overshoot.
        while (profile.getLaunchCount() < c.launches) {
            ASSERT_TRUE(profile.save());
            ASSERT_TRUE(profile.load());
        }
        ASSERT_EQ(c.launches, profile.getLaunchCount());
        make();
        screens->loadAll();
        EXPECT_EQ(c.tested ? 1 : 0, counting->cpuTests) << c.launches;
        EXPECT_EQ(counting->raised, counting->restored);
        ASSERT_FALSE(screens->percents.empty());
        for (size_t i = 1; i < screens->percents.size(); ++i) {
            EXPECT_LE(screens->percents[i - 1], screens->percents[i]) << "step " << i << " at launch " << c.launches;
        }
        EXPECT_EQ(100, screens->percents.back());
        EXPECT_EQ(kCommandStartupFadeOut, screens->getPendingCommand());
    }
}

// A first start spends most of its load in the hardware test, above all in its GPU test frames:
// the bar moves with them through a good part of its length, step by step, and the preloads
// after the test fill the rest.
TEST_F(StartupSequenceTest, TheBarMovesThroughTheHardwareTest) {
    ASSERT_TRUE(profile.createProfile(u"Lee"));
    make();
    // Between the first and the last GPU frame the bar must climb at least 30 percent. With the
    // default 3 frames that is two steps of about 15, over the limit of 5; 60 frames leave room
    // for small ones.
    counting->gpuFrames = 60;
    screens->loadAll();
    ASSERT_EQ(1, counting->cpuTests);
    EXPECT_LE(counting->firstGpuPercent, 10);
    EXPECT_GE(counting->lastGpuPercent, 40);
    int32_t largestStep = 0;
    for (size_t i = 1; i < screens->percents.size(); ++i) {
        largestStep = std::max(largestStep, screens->percents[i] - screens->percents[i - 1]);
    }
    EXPECT_LE(largestStep, 5) << "the bar jumps";
    EXPECT_EQ(100, screens->percents.back());
}

TEST_F(StartupSequenceTest, ThePreloadsSkipWhatIsNotShippedYet) {
    // Later content (the hub, the map, the levels) fills this list; it only ever shrinks.
    const std::vector<std::string> missing = PreloadList::missing();
    size_t requests = 0;
    for (const auto* steps : {&PreloadList::modelSteps(), &PreloadList::resourceSteps()}) {
        for (const PreloadList::Step& step : *steps) {
            requests += step.requests.size();
        }
    }
    EXPECT_LE(missing.size(), requests);
    EXPECT_TRUE(PreloadList::isShipped("store/models/logo"));
    EXPECT_TRUE(PreloadList::isShipped("store/models/animation/map_clouds_start"));
    // This name is a prefix of the shipped one above, so the lookup must not accept a partial
    // match.
    EXPECT_FALSE(PreloadList::isShipped("store/models/animation/map_clouds"));
    for (const std::string& name : missing) {
        std::printf("not shipped yet: %s\n", name.c_str());
    }
}

}  // namespace
}  // namespace vek
