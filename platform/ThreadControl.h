#pragma once
// Scheduling of the calling thread: a priority on the desktop platform's scale and the set of
// processors it may run on. The desktop platform's priorities of an ordinary process, time
// critical included, stay below its real-time class, so they map onto the ordinary scheduler's
// nice values of the thread and never onto real-time scheduling, which would starve the rest
// of the machine. Best effort: where the system refuses (a negative nice needs privileges) the
// thread keeps running as it was, and the refusal is noted once (an ordinary user's lot, not a
// fault).
#include <cstdint>

namespace platform {

class ThreadControl {
public:
    static constexpr int kPriorityNormal = 0;
    static constexpr int kPriorityHighest = 2;
    static constexpr int kPriorityTimeCritical = 15;
    // The nice values the priorities map onto.
    static constexpr int kNiceHighest = -5;
    static constexpr int kNiceTimeCritical = -20;

    // The priority last set on this thread (normal until set).
    static int priority();
    // Always true: a refused change is logged and the thread keeps its scheduling.
    static bool setPriority(int priority);
    // Binds the calling thread to the processors in mask (bit n = processor n) and returns the
    // mask it had; 0 when the change failed or the mask names no processor.
    static uint64_t setAffinity(uint64_t mask);
};

}  // namespace platform
