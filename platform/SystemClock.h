#pragma once
// The machine's time: a millisecond tick count, a high-resolution counter and sleeping.
// All monotonic; only differences mean anything. Any thread.
#include <cstdint>

namespace platform {

class SystemClock {
public:
    // Milliseconds, wrapping at 2^32.
    static uint32_t tickCount();
    // Counter ticks; performanceFrequency() of them make a second.
    static int64_t performanceCounter();
    static int64_t performanceFrequency();
    // Sleeps at least milliseconds; 0 gives the processor to another thread once.
    static void sleep(uint32_t milliseconds);
};

}  // namespace platform
