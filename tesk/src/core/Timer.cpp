/*
 * Sets up the program's shared set of clocks and marks the ticks they are measured from.
 */
#include "core/Timer.h"

namespace tesk {

Timer* Timer::getInstance() {
    // Never deleted here, so it stays valid for destructors that run at exit.
    static Timer* instance = new Timer();
    return instance;
}

Timer::Timer() {
    reset();
}

void Timer::reset() {
    source_ = nullptr;
    startTick_ = systemTicks();
    referenceTick_ = startTick_;
    for (Clock& c : clocks_) {
        c = Clock();
    }
}

// Settings made on the clocks before this call are lost.
void Timer::setTickSource(TickSource source) {
    source_ = std::move(source);
    startTick_ = systemTicks();
    referenceTick_ = startTick_;
    for (Clock& c : clocks_) {
        c = Clock();
    }
}

void Timer::update() {
    // One reading for all clocks: time between readings would otherwise be lost.
    update(now());
}

void Timer::start(int clock) {
    clocks_[clock].running = true;
    clocks_[clock].lastTick = now();
}

void Timer::stop(int clock) {
    clocks_[clock].running = false;
}

void Timer::resync(int clock) {
    clocks_[clock].lastTick = now();
}

float Timer::secondPhase() {
    const uint32_t ticks = systemTicks();
    // The phase climbs from 0 to 1 and falls back to 0 at 1001 ticks. After a long gap it is 0 as
    // well, because the reference jumps to the present tick.
    if (ticks - referenceTick_ > 1000) {
        referenceTick_ = ticks;
    }
    return static_cast<float>(ticks - referenceTick_) / 1000.0f;
}

}  // namespace tesk
