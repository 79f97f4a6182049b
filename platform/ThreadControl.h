#pragma once
// Scheduling of the calling thread: a priority on the desktop platform's scale and the set of
// processors it may run on. Best effort: where the system refuses (real-time scheduling needs
// privileges) the thread keeps running as it was, and the refusal is logged once.
#include <cstdint>

namespace platform {

class ThreadControl {
public:
    static constexpr int kPriorityNormal = 0;
    static constexpr int kPriorityHighest = 2;
    static constexpr int kPriorityTimeCritical = 15;

    // The priority last set on this thread (normal until set).
    static int priority();
    // Always true: a refused change is logged and the thread keeps its scheduling.
    static bool setPriority(int priority);
    // Binds the calling thread to the processors in mask (bit n = processor n) and returns the
    // mask it had; 0 when the change failed or the mask names no processor.
    static uint64_t setAffinity(uint64_t mask);
};

}  // namespace platform
