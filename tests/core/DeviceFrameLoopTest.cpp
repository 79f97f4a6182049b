#include <gtest/gtest.h>

#include <vector>

#include "core/DeviceManager.h"
#include "core/DeviceMessage.h"
#include "core/DeviceMessageListener.h"
#include "core/FrameRateMeter.h"
#include "core/Timer.h"
#include "support/CapturedLog.h"

namespace tesk {
namespace {

// Does with the clocks what the screen manager does with them: Locked and Deactivated stop the
// world and level clocks, Unlocked and Activated start them again.
class ClockKeeper : public DeviceMessageListener {
public:
    explicit ClockKeeper(DeviceManager* device) : DeviceMessageListener(device) {}
    void onDeviceMessage(int32_t code) override {
        codes.push_back(code);
        Timer* timer = Timer::getInstance();
        if (code == kDeviceMessageLocked || code == kDeviceMessageDeactivated) {
            timer->stop(Timer::kWorldClock);
            timer->stop(Timer::kLevelClock);
        } else {
            timer->start(Timer::kWorldClock);
            timer->start(Timer::kLevelClock);
        }
    }
    std::vector<int32_t> codes;
};

// A device manager without a window: fake clock, foreground, session lock and sleep.
class DeviceFrameLoopTest : public testing::Test {
protected:
    void SetUp() override {
        timer->setTickSource([this] { return ticks; });
        for (int clock = 0; clock < Timer::kClockCount; ++clock) {
            timer->start(clock);
        }
        device.setForegroundTest([this] { return foreground; });
        device.setSessionLockTest([this] { return locked; });
        device.setSleep([this](uint32_t ms) {
            sleeps.push_back(ms);
            ticks += ms;
        });
    }
    void TearDown() override { timer->reset(); }

    // One frame that takes 16 ms of work.
    void frame() {
        ticks += 16;
        device.frame();
    }

    test::CapturedLog log;
    Timer* timer = Timer::getInstance();
    uint32_t ticks = 1000;
    bool foreground = true;
    bool locked = false;
    std::vector<uint32_t> sleeps;
    DeviceManager device;
    ClockKeeper keeper{&device};
};

TEST_F(DeviceFrameLoopTest, DeactivationStopsTheGameClocksAndRestartsThemWithoutTheGap) {
    frame();
    EXPECT_EQ(16u, timer->clock(Timer::kWorldClock).total);
    EXPECT_TRUE(keeper.codes.empty());

    foreground = false;
    for (int i = 0; i < 5; ++i) {
        frame();
    }
    EXPECT_EQ((std::vector<int32_t>{kDeviceMessageDeactivated}), keeper.codes);
    EXPECT_EQ(16u, timer->clock(Timer::kWorldClock).total);
    EXPECT_EQ(16u, timer->clock(Timer::kLevelClock).total);
    // Real time keeps running for the interface.
    EXPECT_EQ(96u, timer->clock(Timer::kRealClock).total);

    foreground = true;
    frame();
    EXPECT_EQ((std::vector<int32_t>{kDeviceMessageDeactivated, kDeviceMessageActivated}), keeper.codes);
    frame();
    EXPECT_EQ(32u, timer->clock(Timer::kWorldClock).total);
}

TEST_F(DeviceFrameLoopTest, FromTheEleventhBackgroundFrameEveryFrameSleeps) {
    foreground = false;
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    EXPECT_TRUE(sleeps.empty());
    EXPECT_EQ(10u, device.getIdleFrames());
    frame();
    frame();
    EXPECT_EQ((std::vector<uint32_t>{100, 100}), sleeps);

    // Focus back: the count restarts in that same frame.
    foreground = true;
    frame();
    EXPECT_EQ(0u, device.getIdleFrames());
    EXPECT_EQ(2u, sleeps.size());
}

TEST_F(DeviceFrameLoopTest, SessionLockIsToldOnceWhicheverCheckFindsItFirst) {
    locked = true;
    frame();
    frame();
    // The session notification arrives after polling found the lock: no second Locked.
    platform::Message change;
    change.code = platform::MessageCode::SessionChange;
    change.param1 = DeviceManager::kSessionLock;
    device.windowProc(change);
    EXPECT_EQ((std::vector<int32_t>{kDeviceMessageLocked}), keeper.codes);
    EXPECT_TRUE(device.isSessionLockedFlag());
    // A locked session throttles like the background.
    for (int i = 0; i < 9; ++i) {
        frame();
    }
    EXPECT_EQ(1u, sleeps.size());

    locked = false;
    change.param1 = DeviceManager::kSessionUnlock;
    device.windowProc(change);
    frame();
    EXPECT_EQ((std::vector<int32_t>{kDeviceMessageLocked, kDeviceMessageUnlocked}), keeper.codes);
    EXPECT_EQ(0u, device.getIdleFrames());
}

TEST_F(DeviceFrameLoopTest, FrameRateIsMeasuredOverTwoHundredMilliseconds) {
    EXPECT_FLOAT_EQ(60.0f, device.getFps());
    for (int i = 0; i < 11; ++i) {
        frame();
    }
    // 176 ms: not measured yet.
    EXPECT_FLOAT_EQ(60.0f, device.getFps());
    frame();
    frame();
    // 13 frames counted when 208 ms had passed.
    EXPECT_NEAR(12 * 1000.0f / 208.0f, device.getFps(), 1e-3f);
    EXPECT_NEAR(208.0f / 12000.0f, device.getFrameTime(), 1e-5f);
}

TEST_F(DeviceFrameLoopTest, AFrameReadsTheTickCountOnceForTheFrameRateAndTheClocks) {
    // Every reading moves time on, as a slow machine would between two readings.
    int reads = 0;
    timer->setTickSource([&] {
        ++reads;
        ticks += 16;
        return ticks;
    });
    timer->start(Timer::kWorldClock);
    reads = 0;
    for (int i = 0; i < 13; ++i) {
        device.frame();
    }
    EXPECT_EQ(13, reads);
    // The clock and the frame rate saw the same 13 moments 16 ms apart: the twelfth, at 208 ms
    // after the clock's start, measured the 11 frames before it.
    EXPECT_EQ(13u * 16u, timer->clock(Timer::kWorldClock).total);
    EXPECT_NEAR(11 * 1000.0f / 208.0f, device.getFps(), 1e-3f);
}

TEST(FrameRateMeterTest, FiguresOfEachMeasurement) {
    FrameRateMeter meter;
    for (uint32_t t = 0; t < 200; t += 8) {
        meter.update(t, true);
    }
    EXPECT_FLOAT_EQ(60.0f, meter.fps());
    meter.update(250, true);
    EXPECT_FLOAT_EQ(100.0f, meter.fps());
    EXPECT_FLOAT_EQ(1.0f, meter.windows());
    EXPECT_FLOAT_EQ(100.0f, meter.minimum());
    EXPECT_FLOAT_EQ(100.0f, meter.maximum());
    EXPECT_FLOAT_EQ(50.0f, meter.average());
    // One frame in 500 ms: 2 per second; the average is the mean with the previous one.
    meter.update(750, true);
    EXPECT_FLOAT_EQ(2.0f, meter.fps());
    EXPECT_FLOAT_EQ(2.0f, meter.windows());
    EXPECT_FLOAT_EQ(2.0f, meter.minimum());
    EXPECT_FLOAT_EQ(26.0f, meter.average());
    EXPECT_FLOAT_EQ(0.5f, meter.frameTime());
    // Before drawing starts the extremes stay untouched.
    // No frame counted in a window: the frame time is capped at one second.
    FrameRateMeter early;
    early.update(300, false);
    EXPECT_FLOAT_EQ(0.0f, early.fps());
    EXPECT_FLOAT_EQ(1.0f, early.frameTime());
    EXPECT_FLOAT_EQ(1000.0f, early.minimum());
    EXPECT_FLOAT_EQ(0.0f, early.maximum());
}

}  // namespace
}  // namespace tesk
