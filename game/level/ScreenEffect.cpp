/*
 * Walks a small state machine one step() per frame, and each state computes the side, centre or
 * alpha to draw. start() and stop() set just the goal and an entry state; the next step() stamps
 * startTime_, so a leg is timed from the first frame that sees it. duration_ is shared: start()
 * sets it and stop() overwrites it for the fade.
 */
#include "level/ScreenEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vek {

namespace {

constexpr float kAlpha = 0.5f;
constexpr float kStartWidths = 5.0f;
constexpr float kSlideMs = 1000.0f;
constexpr float kPulseStep = 0.015f;
constexpr float kPulseSize = 50.0f;
constexpr int32_t kFadeMs = 1000;
// A leg is done once its fraction is one within a float's last step.
constexpr float kDone = 0.99999988f;

// Unsigned subtraction keeps the elapsed time right when the millisecond clock wraps past zero. A
// zero or negative length counts as finished, which avoids dividing by zero.
float fraction(uint32_t now, uint32_t start, float length) {
    if (length <= 0.0f) {
        return 1.0f;
    }
    return std::clamp(static_cast<float>(now - start) / length, 0.0f, 1.0f);
}

}  // namespace

void ScreenEffect::start(float x, float y, float scale, int32_t durationMs) {
    target_ = point_ = tesk::Vector3f(x, y, 0.0f);
    targetScale_ = scale_ = scale;
    duration_ = durationMs;
    state_ = kStarting;
}

void ScreenEffect::stop() {
    if (state_ != kOff) {
        duration_ = kFadeMs;
        state_ = kStopping;
    }
}

void ScreenEffect::step(uint32_t now, float windowWidth, float windowHeight) {
    const tesk::Vector3f centre(windowWidth / 2.0f, windowHeight / 2.0f, 0.0f);
    const float t = fraction(now, startTime_, static_cast<float>(duration_));
    switch (state_) {
        case kStarting:
            alpha_ = kAlpha;
            startTime_ = now;
            startScale_ = scale_ = windowWidth * kStartWidths;
            point_ = centre;
            state_ = kShrinking;
            break;
        case kShrinking:
            scale_ = startScale_ + (targetScale_ - startScale_) * t;
            if (t >= kDone) {
                state_ = kSliding;
                startTime_ = now;
            }
            break;
        case kSliding:
            point_ = centre + (target_ - centre) * fraction(now, startTime_, kSlideMs);
            if (t >= kDone) {
                state_ = kArrived;
                point_ = target_;
            }
            break;
        case kArrived:
            point_ = target_;
            alpha_ = kAlpha;
            phase_ = 0.0f;
            state_ = kPulsing;
            break;
        case kPulsing: {
            phase_ += kPulseStep;
            // Sine times cosine is half the sine of the double angle, so the side swings 25 either
            // way around targetScale_. A full swing takes a phase of 1, about 67 steps, whatever
            // the frame time.
            const float turn = std::numbers::pi_v<float> * phase_;
            scale_ = targetScale_ + kPulseSize * std::sin(turn) * std::cos(turn);
            break;
        }
        case kStopping:
            alpha_ = kAlpha;
            startTime_ = now;
            state_ = kFading;
            break;
        case kFading:
            alpha_ = kAlpha - kAlpha * t;
            if (alpha_ <= 0.0f) {
                alpha_ = 0.0f;
                state_ = kFaded;
            }
            break;
        // Lasts one step, so a caller polling getState() can see the fade's end before kOff.
        case kFaded:
            state_ = kOff;
            alpha_ = 0.0f;
            break;
        default:
            break;
    }
}

}  // namespace vek
