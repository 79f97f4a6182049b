#pragma once
// The engine clock: three millisecond clocks advanced together once per frame from the system
// tick count. Clock 0 is world time (animations, entities, particles), clock 1 real time for
// interface animation (never paused), clock 2 level time. Each clock has a speed factor and
// can be stopped; a restarted clock never gains the time it was stopped.
// Main thread only. Tests replace the tick source.
#include <cstdint>
#include <functional>

#include "platform/SystemClock.h"

namespace tesk {

class Timer {
public:
    static constexpr int kWorldClock = 0;
    static constexpr int kRealClock = 1;
    static constexpr int kLevelClock = 2;
    static constexpr int kClockCount = 3;

    struct Clock {
        uint32_t total = 0;     // milliseconds gained while running
        uint32_t delta = 0;     // gained by the last update; 0 while stopped
        uint32_t lastTick = 0;  // the clock's "now" at its last update
        float speed = 1.0f;
        bool running = false;
    };

    // Milliseconds of a monotonic system clock; only differences matter.
    using TickSource = std::function<uint32_t()>;

    static Timer* getInstance();

    // Advances all three clocks; called once per frame by the frame loop.
    void update();
    // The same, to a reading of now() the caller already took (the frame loop shares its one
    // reading of the tick count with the frame-rate measurement).
    void update(uint32_t now) {
        advance(clocks_[kWorldClock], now);
        advance(clocks_[kRealClock], now);
        advance(clocks_[kLevelClock], now);
    }

    void start(int clock);
    void stop(int clock);
    // Forgets the time since the clock's last update, leaving its running flag.
    void resync(int clock);

    // Read and written directly by callers (totals, deltas, speeds). The index must be 0..2.
    Clock& clock(int index) { return clocks_[index]; }
    const Clock& clock(int index) const { return clocks_[index]; }

    // Milliseconds since the clock was created (or since the tick source was set).
    uint32_t now() const { return systemTicks() - startTick_; }
    // Seconds in [0, 1) since a reference that jumps to now once more than 1000 ms have passed.
    float secondPhase();

    // Replaces the system tick count and restarts the clock from it (for tests).
    void setTickSource(TickSource source);
    // Back to a fresh clock on the system tick count, all clocks stopped (for tests).
    void reset();

private:
    Timer();
    // One clock's step of update(): real time times its speed while running.
    static void advance(Clock& c, uint32_t now) {
        if (c.running) {
            const uint32_t elapsed = now - c.lastTick;
            c.delta = static_cast<uint32_t>(static_cast<double>(elapsed) * c.speed);
            c.total += c.delta;
        } else {
            c.delta = 0;
        }
        c.lastTick = now;
    }
    uint32_t systemTicks() const { return source_ ? source_() : platform::SystemClock::tickCount(); }

    TickSource source_;
    uint32_t startTick_ = 0;
    uint32_t referenceTick_ = 0;
    Clock clocks_[kClockCount];
};

}  // namespace tesk
