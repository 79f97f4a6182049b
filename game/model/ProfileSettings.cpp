/*
 * Holds a profile's switches, flags and saved camera, and keeps the rules that tie them together:
 * the tutorial ends by count, and hints read as shown while they are switched off.
 */
#include "model/ProfileSettings.h"

#include <cstring>

namespace vek {

ProfileSettings::ProfileSettings() {
    std::memset(featureStates_, 255, sizeof featureStates_);
}

void ProfileSettings::getFeatureStates(uint8_t out[kFeatureStateBytes]) const {
    std::memcpy(out, featureStates_, kFeatureStateBytes);
}

void ProfileSettings::setFeatureStates(const uint8_t states[kFeatureStateBytes]) {
    std::memcpy(featureStates_, states, kFeatureStateBytes);
}

// Storing the value it already has keeps the progress.
void ProfileSettings::setTutorialOff(uint8_t off) {
    if (off != tutorialOff_) {
        tutorialProgress_ = 0;
    }
    tutorialOff_ = off;
}

// An n outside 0 to 4 sets no flag but still counts, and the same n given twice counts twice:
// progress goes 0, 1, then back to 0 with the tutorial off.
void ProfileSettings::completeTutorialStep(int n) {
    if (n >= 0 && n < kLevelMapFlags) {
        levelMapFlags_[n] = 1;
    }
    ++tutorialProgress_;
    if (tutorialProgress_ > 1) {
        tutorialProgress_ = 0;
        tutorialOff_ = 1;
    }
}

bool ProfileSettings::isHintShown(int index) const {
    if (hintsOff_) {
        return true;
    }
    return index >= 0 && index < kHints && hintFlags_[index] != 0;
}

void ProfileSettings::setHintShown(int index) {
    if (index >= 0 && index < kHints) {
        hintFlags_[index] = 1;
    }
}

void ProfileSettings::saveCamera(const float target[3], const float position[3], float blend, uint32_t mode,
                                 float blendTarget) {
    // The parameters are plain pointers, so the sizes come from the members: each must point to
    // three floats.
    std::memcpy(camera_.target, target, sizeof camera_.target);
    std::memcpy(camera_.position, position, sizeof camera_.position);
    camera_.zoomBlend = blend;
    camera_.zoomMode = mode;
    camera_.zoomBlendTarget = blendTarget;
    camera_.stored = 1;
}

void ProfileSettings::clearReserved() {
    std::memset(reserved_, 0, sizeof reserved_);
}

void ProfileSettings::resetProgress() {
    std::memset(hintFlags_, 0, sizeof hintFlags_);
    std::memset(levelMapFlags_, 0, sizeof levelMapFlags_);
    tutorialProgress_ = 0;
    std::memset(stageFlags_, 0, sizeof stageFlags_);
}

}  // namespace vek
