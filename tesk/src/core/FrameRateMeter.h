#pragma once
// The frames-per-second figures of the frame loop, measured over windows of at least 200 ms:
// the current figure (60 until the first measurement), and once drawing runs the minimum,
// maximum and a running average (the mean of the new figure and the previous average).
#include <cstdint>

namespace tesk {

class FrameRateMeter {
public:
    static constexpr uint32_t kWindowMs = 200;

    // Once per frame, before the frame is counted. now: milliseconds of the engine clock.
    void update(uint32_t now, bool drawing) {
        if (now - lastTick_ >= kWindowMs) {
            measure(now, drawing);
        }
        ++frames_;
    }

    float fps() const { return fps_; }
    // 1 / fps, within [0, 1].
    float frameTime() const;
    float windows() const { return windows_; }
    float minimum() const { return minimum_; }
    float maximum() const { return maximum_; }
    float average() const { return average_; }

private:
    // Closes a window of at least kWindowMs ending at now.
    void measure(uint32_t now, bool drawing);

    uint32_t lastTick_ = 0;
    uint32_t frames_ = 0;
    float fps_ = 60.0f;
    float windows_ = 0.0f;
    float minimum_ = 1000.0f;
    float maximum_ = 0.0f;
    float average_ = 0.0f;
};

}  // namespace tesk
