/*
 * Checks a shared timer whose clocks start, stop and scale separately, then a stopwatch that runs
 * on it and the time-of-day helpers. Fixture tests replace the tick source with a counter they
 * own, so time passes only when a test adds to it, and the clocks take it in at the next update().
 * One plain test sleeps on the system tick count instead. The timer is a single shared instance,
 * so tests that use it finish with reset().
 */
#include "core/Timer.h"

#include <gtest/gtest.h>

#include "core/Stopwatch.h"
#include "core/TimeFormat.h"
#include "platform/SystemClock.h"

namespace tesk {
namespace {

// Drives the clock from a tick count the test sets.
class TimerTest : public testing::Test {
protected:
    void SetUp() override {
        timer->setTickSource([this] { return ticks; });
    }
    // The tick source captures this fixture, so it has to be dropped before the fixture is
    // destroyed.
    void TearDown() override { timer->reset(); }
    void advance(uint32_t ms) {
        ticks += ms;
        timer->update();
    }

    uint32_t ticks = 5000;
    Timer* timer = Timer::getInstance();
};

TEST_F(TimerTest, ClocksFollowSpeedAndStartStopped) {
    timer->start(0);
    timer->start(1);
    timer->clock(0).speed = 0.5f;
    advance(100);
    EXPECT_EQ(50u, timer->clock(0).total);
    EXPECT_EQ(50u, timer->clock(0).delta);
    EXPECT_EQ(100u, timer->clock(1).total);
    EXPECT_EQ(0u, timer->clock(2).total);
    EXPECT_EQ(0u, timer->clock(2).delta);
}

TEST_F(TimerTest, StoppedTimeIsNeverGained) {
    timer->start(2);
    advance(40);
    timer->stop(2);
    advance(5000);
    EXPECT_EQ(0u, timer->clock(2).delta);
    timer->start(2);
    advance(10);
    EXPECT_EQ(50u, timer->clock(2).total);
}

TEST(TimerSystemTicks, RealTimeRunsOnTheSystemTickCount) {
    Timer* timer = Timer::getInstance();
    timer->reset();
    const uint32_t before = timer->now();
    EXPECT_LT(before, 50u);
    timer->start(Timer::kRealClock);
    platform::SystemClock::sleep(20);
    timer->update();
    EXPECT_GE(timer->clock(Timer::kRealClock).delta, 20u);
    EXPECT_EQ(timer->clock(Timer::kRealClock).delta, timer->clock(Timer::kRealClock).total);
    EXPECT_EQ(0u, timer->clock(Timer::kWorldClock).delta);
    timer->reset();
}

TEST_F(TimerTest, SameMillisecondGivesZeroDeltaAndResyncForgets) {
    timer->start(0);
    advance(30);
    advance(0);
    EXPECT_EQ(0u, timer->clock(0).delta);
    ticks += 70;
    // The 70 ticks are discarded while the clock keeps running and keeps its total: 30 + 0 + 5 =
    // 35, not 105.
    timer->resync(0);
    advance(5);
    EXPECT_EQ(35u, timer->clock(0).total);
    EXPECT_TRUE(timer->clock(0).running);
}

TEST_F(TimerTest, TickCounterWrapsAround) {
    // Setting the source again takes the new count as the base. Adding 0x20 wraps the count to
    // 0x10, and unsigned subtraction still gives 0x20.
    ticks = 0xFFFFFFF0u;
    timer->setTickSource([this] { return ticks; });
    timer->start(1);
    advance(0x20);
    EXPECT_EQ(0x20u, timer->clock(1).total);
    EXPECT_EQ(0x20u, timer->now());
}

TEST_F(TimerTest, SecondPhaseJumpsAfterASecond) {
    ticks += 250;
    EXPECT_FLOAT_EQ(0.25f, timer->secondPhase());
    // 1250 ms have passed, yet 0 is expected and not 0.25: the call that finds a full second gone
    // restarts the phase at that moment.
    ticks += 1000;
    EXPECT_FLOAT_EQ(0.0f, timer->secondPhase());
    ticks += 500;
    EXPECT_FLOAT_EQ(0.5f, timer->secondPhase());
}

TEST_F(TimerTest, StopwatchStepsOnWorldClock) {
    timer->start(0);
    advance(100);
    Stopwatch watch(1.0f / 30.0f);
    advance(500);
    EXPECT_FLOAT_EQ(0.5f, watch.elapsed());
    // Reading uses up the elapsed time, so a second read without an update gives zero.
    EXPECT_FLOAT_EQ(0.0f, watch.elapsed());
    watch.setSpeed(2.0f);
    advance(250);
    EXPECT_FLOAT_EQ(0.5f, watch.elapsed());
}

TEST(TimeFormat, DecomposesAndCapsAtOneDay) {
    struct Case {
        uint32_t ms;
        uint32_t h, m, s;
    };
    // 90061000 ms is 25:01:01 and is capped to 23:59:59, while the milliseconds field keeps the
    // uncapped input.
    const Case cases[] = {{3723000, 1, 2, 3}, {90061000, 23, 59, 59}, {0, 0, 0, 0}, {59999, 0, 0, 59}};
    for (const Case& c : cases) {
        TimeRecord r;
        decomposeMilliseconds(c.ms, r);
        EXPECT_EQ(c.ms, r.milliseconds);
        EXPECT_EQ(c.h, r.hours) << c.ms;
        EXPECT_EQ(c.m, r.minutes) << c.ms;
        EXPECT_EQ(c.s, r.seconds) << c.ms;
    }
}

TEST(TimeFormat, FormatsTimeOfDay) {
    TimeRecord r;
    decomposeMilliseconds(3723000, r);
    WString out;
    formatTime(r, out, "%H:%M:%S");
    EXPECT_EQ(u"01:02:03", out);
    formatTime(r, out, "%M:%S");
    EXPECT_EQ(u"02:03", out);
}

}  // namespace
}  // namespace tesk
