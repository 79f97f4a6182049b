/*
 * Feeds device messages to a screen manager that has no GUI root and checks what they do to the
 * shared timer's clocks. The fixture owns the tick count; a test moves it, lets the timer update,
 * and compares clock totals. The manager registers with the device on construction and leaves on
 * destruction, so each test builds it after the fixture's device and lets it go first.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/DeviceManager.h"
#include "core/DeviceMessage.h"
#include "core/Timer.h"
#include "gui/MenuHandler.h"
#include "gui/MenuManager.h"
#include "screens/UserMenuManager.h"
#include "support/CapturedLog.h"

namespace vek {
namespace {

class UserMenuManagerTest : public testing::Test {
protected:
    // The timer reads ticks through this pointer, so the destructor resets the timer before the
    // member goes away.
    UserMenuManagerTest() {
        uint32_t* now = &ticks;
        tesk::Timer::getInstance()->setTickSource([now] { return *now; });
    }
    ~UserMenuManagerTest() override { tesk::Timer::getInstance()->reset(); }

    void advance(uint32_t ms) {
        ticks += ms;
        tesk::Timer::getInstance()->update();
    }

    tesk::test::CapturedLog log;
    tesk::DeviceManager device;
    uint32_t ticks = 1000;
};

TEST_F(UserMenuManagerTest, DeactivationAndLockStopWorldAndLevelClocksButNeverRealTime) {
    tesk::Timer* timer = tesk::Timer::getInstance();
    UserMenuManager screens(&device);
    EXPECT_EQ(1u, device.getDeviceMessageListenerCount());
    for (int clock = 0; clock < tesk::Timer::kClockCount; ++clock) {
        timer->start(clock);
    }
    struct Step {
        int32_t code;
        bool running;
    };
    const Step steps[] = {{tesk::kDeviceMessageDeactivated, false},
                          {tesk::kDeviceMessageActivated, true},
                          {tesk::kDeviceMessageLocked, false},
                          {tesk::kDeviceMessageUnlocked, true}};
    for (const Step& step : steps) {
        // Both totals are taken before the message, so each step checks its own 100 ms: the real
        // clock gains them in every step, the world clock only after activation or unlocking.
        const uint32_t world = timer->clock(tesk::Timer::kWorldClock).total;
        const uint32_t real = timer->clock(tesk::Timer::kRealClock).total;
        screens.onDeviceMessage(step.code);
        advance(100);
        EXPECT_EQ(step.running, timer->clock(tesk::Timer::kWorldClock).running) << step.code;
        EXPECT_EQ(step.running, timer->clock(tesk::Timer::kLevelClock).running) << step.code;
        EXPECT_EQ(world + (step.running ? 100u : 0u), timer->clock(tesk::Timer::kWorldClock).total) << step.code;
        EXPECT_EQ(real + 100u, timer->clock(tesk::Timer::kRealClock).total) << step.code;
    }
}

TEST_F(UserMenuManagerTest, RestartedClocksDoNotGainTheTimeTheGameWasAway) {
    tesk::Timer* timer = tesk::Timer::getInstance();
    UserMenuManager screens(&device);
    timer->start(tesk::Timer::kWorldClock);
    screens.onDeviceMessage(tesk::kDeviceMessageDeactivated);
    // The time away passes without a timer update, so the restart itself has to discard it. The
    // total must be 20, not 5020.
    ticks += 5000;
    screens.onDeviceMessage(tesk::kDeviceMessageActivated);
    advance(20);
    EXPECT_EQ(20u, timer->clock(tesk::Timer::kWorldClock).total);
}

TEST_F(UserMenuManagerTest, LeavesTheDeviceListWhenDestroyedAndWorksWithoutGuiRoot) {
    {
        UserMenuManager screens(&device);
        screens.updateFades();
        screens.update();
        screens.onResize(640, 480);
        screens.onKey(tesk::KeyRecord{});
    }
    EXPECT_EQ(0u, device.getDeviceMessageListenerCount());
}

}  // namespace
}  // namespace vek
