/*
 * Reads the monotonic clock as a count of nanoseconds, which makes the counter's frequency a
 * constant billion, and sleeps through interruptions by signals.
 */
#include "platform/SystemClock.h"

#include <sched.h>
#include <time.h>

#include <cerrno>

namespace platform {
namespace {

int64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

int64_t SystemClock::performanceCounter() {
    return monotonicNanoseconds();
}

int64_t SystemClock::performanceFrequency() {
    return 1000000000;
}

void SystemClock::sleep(uint32_t milliseconds) {
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    // nanosleep wants less than a second in the nanosecond part: 1500 ms becomes 1 s and 500000000
    // ns.
    timespec wait{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000};
    // An interrupted nanosleep writes the time left back into wait, so the next round sleeps only
    // the rest.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

}  // namespace platform
