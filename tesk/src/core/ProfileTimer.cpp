/*
 * Times a stretch of code with the monotonic clock while asking for the thread to run on processor
 * 0. With nested starts, the binding changes only at the outermost level.
 */
#include "core/ProfileTimer.h"

#include <pthread.h>
#include <sched.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace tesk {

namespace {

int64_t counterNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

void ProfileTimer::start() {
    if (nesting_++ == 0) {
        cpu_set_t previous;
        CPU_ZERO(&previous);
        affinitySaved_ = pthread_getaffinity_np(pthread_self(), sizeof(previous), &previous) == 0;
        static_assert(sizeof(previous) <= sizeof(savedAffinity_));
        std::memcpy(savedAffinity_, &previous, sizeof(previous));
        cpu_set_t first;
        CPU_ZERO(&first);
        CPU_SET(0, &first);
        pthread_setaffinity_np(pthread_self(), sizeof(first), &first);
    }
    ticksPerMs_ = 1000000;
    // Read last, so the binding is not timed; stop reads the clock first for the same reason.
    startTicks_ = counterNs();
}

double ProfileTimer::stop() {
    stopTicks_ = counterNs();
    // Both readings are cut to whole milliseconds before subtracting: 1900000 to 2100000 ns gives
    // 2 - 1 = 1.
    elapsed_ = static_cast<double>(stopTicks_ / ticksPerMs_ - startTicks_ / ticksPerMs_);
    std::printf("%s:%f\n", name_.c_str(), elapsed_);
    if (nesting_ > 0 && --nesting_ == 0) {
        if (affinitySaved_) {
            cpu_set_t previous;
            std::memcpy(&previous, savedAffinity_, sizeof(previous));
            pthread_setaffinity_np(pthread_self(), sizeof(previous), &previous);
        }
    }
    return elapsed_;
}

}  // namespace tesk
