/*
 * Turns the frames counted since the last measurement into a rate, with extremes and a running
 * average while drawing.
 */
#include "core/FrameRateMeter.h"

#include <algorithm>

namespace tesk {

void FrameRateMeter::measure(uint32_t now, bool drawing) {
    const uint32_t elapsed = now - lastTick_;
    windows_ = static_cast<float>(elapsed / kWindowMs);
    fps_ = static_cast<float>(frames_) * 1000.0f / static_cast<float>(elapsed);
    frames_ = 0;
    lastTick_ = now;
    if (drawing) {
        minimum_ = std::min(minimum_, fps_);
        maximum_ = std::max(maximum_, fps_);
        // The newest rate weighs half: 60 after an average of 40 gives 50.
        average_ = (fps_ + average_) / 2.0f;
    }
}

float FrameRateMeter::frameTime() const {
    if (fps_ <= 0.0f) {
        return 1.0f;
    }
    return std::clamp(1.0f / fps_, 0.0f, 1.0f);
}

}  // namespace tesk
