#pragma once
// The play scene's on-screen pointer effect that the tutorial asks for: the window darkens,
// a clear square shrinks from five window widths onto the window's centre, slides to the point
// it shows, pulses there, and fades out when stopped. This class only animates the figures
// (state, alpha, centre, side); the scene draws them. Times are real-clock milliseconds, so
// the effect runs while the game clock stands. Main thread only.
#include <cstdint>

#include "core/Vector3f.h"

namespace vek {

class ScreenEffect {
public:
    enum State : int32_t {
        kOff = 0,
        kStarting = 1,
        kShrinking = 2,
        kSliding = 3,
        kArrived = 4,
        kPulsing = 5,
        kStopping = 6,
        kFading = 7,
        kFaded = 8,
    };

    // A square of side scale around the window point (x, y); each leg takes durationMs.
    void start(float x, float y, float scale, int32_t durationMs);
    // A running effect fades out over 1000 ms; an effect that is off stays off.
    void stop();
    // One frame at the real-clock time now in a window of that size.
    void step(uint32_t now, float windowWidth, float windowHeight);

    int32_t getState() const { return state_; }
    int32_t getDuration() const { return duration_; }
    float getAlpha() const { return alpha_; }
    // The square's current centre and side.
    const tesk::Vector3f& getPoint() const { return point_; }
    float getScale() const { return scale_; }
    // The point and side it was started with.
    const tesk::Vector3f& getTarget() const { return target_; }
    float getTargetScale() const { return targetScale_; }

private:
    int32_t state_ = kOff;
    uint32_t startTime_ = 0;
    int32_t duration_ = 0;
    tesk::Vector3f point_;
    tesk::Vector3f target_;
    float startScale_ = 0.0f;
    float scale_ = 0.0f;
    float targetScale_ = 0.0f;
    float alpha_ = 0.0f;
    float phase_ = 0.0f;
};

}  // namespace vek
