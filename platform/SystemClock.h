#pragma once
// The machine's time: a millisecond tick count, a high-resolution counter and sleeping.
// All monotonic; only differences mean anything. Any thread.
#include <time.h>

#include <cstdint>

namespace platform {

class SystemClock {
public:
    // Milliseconds, wrapping at 2^32.
    static uint32_t tickCount() {
        // Read every frame: 32-bit sums wrap exactly as the 64-bit count would, without its division.
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<uint32_t>(now.tv_sec) * 1000u + static_cast<uint32_t>(now.tv_nsec) / 1000000u;
    }
    // Counter ticks; performanceFrequency() of them make a second.
    static int64_t performanceCounter();
    static int64_t performanceFrequency();
    // Sleeps at least milliseconds; 0 gives the processor to another thread once.
    static void sleep(uint32_t milliseconds);
};

}  // namespace platform
