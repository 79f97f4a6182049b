#include "resource/MOAnimation.h"

namespace tesk {

void MOAnimation::setTiming(int frameCount, int frameRate) {
    frameCount_ = frameCount;
    frameRate_ = frameRate;
    // A rate of 0 leaves the times at 0: such an animation is never played.
    frameTime_ = frameRate > 0 ? 1.0f / static_cast<float>(frameRate) : 0.0f;
    totalTime_ = static_cast<float>(frameCount) * frameTime_;
}

}  // namespace tesk
