#pragma once
// Drives the engine clock from a number the test sets; restores the system clock after.
#include <cstdint>

#include "core/Timer.h"

namespace vek::test {

class FakeClock {
public:
    FakeClock() {
        tesk::Timer* timer = tesk::Timer::getInstance();
        timer->setTickSource([this] { return now_; });
        for (int clock = 0; clock < tesk::Timer::kClockCount; ++clock) {
            timer->start(clock);
        }
    }
    ~FakeClock() { tesk::Timer::getInstance()->reset(); }

    // Moves the ticks on and updates the clocks, as one frame does.
    void advance(uint32_t ms) {
        now_ += ms;
        tesk::Timer::getInstance()->update();
    }
    void stopWorld() { tesk::Timer::getInstance()->stop(tesk::Timer::kWorldClock); }
    void startWorld() { tesk::Timer::getInstance()->start(tesk::Timer::kWorldClock); }
    uint32_t world() const { return tesk::Timer::getInstance()->clock(tesk::Timer::kWorldClock).total; }

private:
    uint32_t now_ = 1000;
};

}  // namespace vek::test
