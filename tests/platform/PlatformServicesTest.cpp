/*
 * Checks three small system services: bitmap files, the priority and processor affinity of the
 * calling thread, and the clock. The thread test changes the very thread that runs the tests, so
 * it restores priority and affinity before it ends. What it expects of the priority depends on
 * whether the system lets this user raise it, which it learns from the log.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/Bitmap.h"
#include "platform/SystemClock.h"
#include "platform/ThreadControl.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace platform {
namespace {

TEST(BitmapTest, TheLoadingPictureLoadsFromItsBackslashName) {
    tesk::test::CapturedLog log;
    Bitmap picture;
    ASSERT_TRUE(picture.load("store\\loading_picture.bmp"));
    EXPECT_EQ(1366, picture.width());
    EXPECT_EQ(768, picture.height());
    // A failed load does not keep the earlier picture: the object that held 1366 by 768 pixels is
    // empty afterwards. The log shows the path with its backslash turned into a slash.
    EXPECT_FALSE(picture.load("store\\no_such_picture.bmp"));
    EXPECT_TRUE(picture.empty());
    EXPECT_NE(std::string::npos,
              log.entries().find("Bitmap::load() Can't open file 'store/no_such_picture.bmp': No such file"));
}

TEST(BitmapTest, WrittenPictureReadsBackWithoutAlpha) {
    tesk::test::CapturedLog log;
    tesk::test::TempDir dir("bitmap");
    Bitmap picture;
    picture.create(5, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Red follows x and green follows y, so mirrored rows or swapped channels would not
            // compare equal. The largest values, 160 and 180, still fit into a byte.
            picture.setPixel(
                x, y,
                0x80000000u | static_cast<uint32_t>(x * 40) << 16 | static_cast<uint32_t>(y * 90) << 8 | 7u);
        }
    }
    ASSERT_TRUE(picture.save(dir / "p.bmp"));
    Bitmap read;
    ASSERT_TRUE(read.load(dir / "p.bmp"));
    ASSERT_EQ(5, read.width());
    ASSERT_EQ(3, read.height());
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Alpha is not kept and reads back as opaque: the pixel at 4,2 is written as 80A0B407
            // and returns as FFA0B407.
            EXPECT_EQ(picture.pixel(x, y) | 0xFF000000u, read.pixel(x, y)) << x << "," << y;
        }
    }
    EXPECT_FALSE(Bitmap().save(dir / "empty.bmp"));
}

TEST(ThreadControlTest, PriorityAndAffinityChangeAndComeBack) {
    tesk::test::CapturedLog log;
    // Linux keeps the nice value per thread, so it is asked for by thread id and not by process
    // id.
    const auto nice = [] { return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); };
    EXPECT_EQ(ThreadControl::kPriorityNormal, ThreadControl::priority());
    EXPECT_TRUE(ThreadControl::setPriority(ThreadControl::kPriorityTimeCritical));
    EXPECT_EQ(ThreadControl::kPriorityTimeCritical, ThreadControl::priority());
    // Time critical stays in the ordinary scheduler, raised as far as this user may.
    EXPECT_EQ(SCHED_OTHER, sched_getscheduler(0)) << "a real-time thread starves the rest of the machine";
    const bool refused = log.count("refused by the system") > 0;
    // When the system refuses, the requested priority is still the one reported, but the nice
    // value stays at 0.
    EXPECT_EQ(refused ? 0 : ThreadControl::kNiceTimeCritical, nice());
    EXPECT_EQ(0u, log.count("class=\"warning\"")) << "an ordinary user's refusal is no fault";
    EXPECT_TRUE(ThreadControl::setPriority(ThreadControl::kPriorityNormal));
    EXPECT_EQ(ThreadControl::kPriorityNormal, ThreadControl::priority());
    EXPECT_EQ(SCHED_OTHER, sched_getscheduler(0));
    EXPECT_EQ(0, nice());

    // The mask has one bit per processor, so 1 means the first one alone. The call returns the
    // mask that was in force before, and 0 for failure, as with the empty mask below.
    const uint64_t previous = ThreadControl::setAffinity(1);
    ASSERT_NE(0u, previous);
    EXPECT_EQ(1u, ThreadControl::setAffinity(previous));
    EXPECT_EQ(0u, ThreadControl::setAffinity(0));
}

TEST(SystemClockTest, CountersMoveForward) {
    const int64_t before = SystemClock::performanceCounter();
    const uint32_t tick = SystemClock::tickCount();
    SystemClock::sleep(2);
    // Turns 2 ms into counter units through the frequency, so the check holds for any resolution.
    EXPECT_GE(SystemClock::performanceCounter() - before, 2 * SystemClock::performanceFrequency() / 1000);
    EXPECT_GE(SystemClock::tickCount() - tick, 1u);
}

TEST(SystemClockTest, TickCountIsTheCounterInWholeMilliseconds) {
    // Both read the same clock: the ticks lie between the counter's readings around them.
    for (int i = 0; i < 100; ++i) {
        const int64_t before = SystemClock::performanceCounter();
        const uint32_t tick = SystemClock::tickCount();
        const int64_t after = SystemClock::performanceCounter();
        // The counter runs in nanoseconds, so a million of them make one tick; the cast cuts the
        // result to 32 bits, just as the tick count is.
        const uint32_t low = static_cast<uint32_t>(before / 1000000);
        const uint32_t high = static_cast<uint32_t>(after / 1000000);
        // One unsigned comparison checks both ends and survives a wrap. With low 10 and high 12 a
        // tick of 11 gives 1, within 2, while a tick of 9 wraps to 4294967295 and fails.
        ASSERT_LE(tick - low, high - low) << "tick " << tick << " outside " << low << ".." << high;
    }
}

}  // namespace
}  // namespace platform
