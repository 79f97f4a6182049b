/*
 * Turns the world clock's running total into per-object steps: each elapsed() call measures from
 * the mark the previous one left, then moves it.
 */
#include "core/Stopwatch.h"

#include "core/Timer.h"

namespace tesk {
namespace {

float worldSeconds() {
    return static_cast<float>(Timer::getInstance()->clock(Timer::kWorldClock).total) / 1000.0f;
}

}  // namespace

Stopwatch::Stopwatch(float step) : step_(step), lastTime_(worldSeconds()) {}

float Stopwatch::elapsed() {
    const float now = worldSeconds();
    const float seconds = speed_ * (now - lastTime_);
    lastTime_ = now;
    return seconds;
}

}  // namespace tesk
