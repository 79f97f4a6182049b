#pragma once
// What a profile keeps about the player apart from progress: full screen, launches, feature
// states, the character, the tutorial and hint switches, the level map's confirmations, the
// stages reached, the saved camera, and the volumes and cursor while no engine services are
// wired. Rules that reach outside (services, locale) are the profile manager's.
#include <cstdint>

namespace vek {

class ProfileSettings {
public:
    static constexpr int kFeatureStateBytes = 28;
    static constexpr int kReservedBytes = 80;
    static constexpr int kLevelMapFlags = 5;
    static constexpr int kStageFlags = 4;
    static constexpr int kHints = 42;

    struct SavedCamera {
        float position[3] = {};
        float target[3] = {};
        float zoomBlend = 0.0f;
        float zoomBlendTarget = 0.0f;
        uint32_t zoomMode = 0;
        uint8_t stored = 0;
    };

    ProfileSettings();

    uint8_t fullScreen() const { return fullScreen_; }
    void setFullScreen(uint8_t fullScreen) { fullScreen_ = fullScreen; }
    uint32_t launchCount() const { return launchCount_; }
    void getFeatureStates(uint8_t out[kFeatureStateBytes]) const;
    void setFeatureStates(const uint8_t states[kFeatureStateBytes]);
    int character() const { return character_; }
    void setCharacter(int character) { character_ = character; }
    bool isFemaleCharacter() const { return character_ >= 3 && character_ <= 5; }

    // Switching the tutorial on or off starts its progress again.
    void setTutorialOff(uint8_t off);
    uint8_t tutorialOff() const { return tutorialOff_; }
    void setTutorialActive(bool active) { tutorialActive_ = active ? 1 : 0; }
    bool isTutorialActive() const { return tutorialActive_ != 0; }
    uint32_t tutorialProgress() const { return tutorialProgress_; }
    // The level map's confirmation n: sets its flag and counts it; the second one switches the
    // tutorial off.
    void completeTutorialStep(int n);
    bool isLevelMapFlagSet(int n) const { return n >= 0 && n < kLevelMapFlags && levelMapFlags_[n] != 0; }
    void setHintsOff(uint8_t off) { hintsOff_ = off; }
    bool areHintsOff() const { return hintsOff_ != 0; }
    // Every hint counts as shown while hints are off.
    bool isHintShown(int index) const;
    void setHintShown(int index);

    void saveCamera(const float target[3], const float position[3], float blend, uint32_t mode,
                    float blendTarget);
    const SavedCamera& camera() const { return camera_; }
    void forgetCamera() { camera_.stored = 0; }

    bool hasStage(int stage) const { return stage >= 0 && stage < kStageFlags && stageFlags_[stage] != 0; }
    void setStage(int stage) { stageFlags_[stage] = 1; }

    bool isProfileLoaded() const { return profileLoaded_ != 0; }
    void setProfileLoaded(bool loaded) { profileLoaded_ = loaded ? 1 : 0; }
    void clearReserved();

    float musicVolume() const { return musicVolume_; }
    float soundVolume() const { return soundVolume_; }
    void setVolumes(float music, float sound) {
        musicVolume_ = music;
        soundVolume_ = sound;
    }
    uint8_t systemCursor() const { return systemCursor_; }

    // A new player's progress: hints, map confirmations, tutorial progress and stages.
    void resetProgress();

private:
    friend class ProfilePayload;

    uint8_t fullScreen_ = 1;
    uint32_t launchCount_ = 0;
    uint8_t featureStates_[kFeatureStateBytes];
    uint8_t profileLoaded_ = 0;
    uint8_t reserved_[kReservedBytes] = {};
    uint8_t levelMapFlags_[kLevelMapFlags] = {};
    uint8_t tutorialActive_ = 0;
    uint32_t tutorialProgress_ = 0;
    uint8_t tutorialOff_ = 0;
    uint8_t hintsOff_ = 0;
    uint8_t stageFlags_[kStageFlags] = {};
    int32_t character_ = 2;
    uint8_t hintFlags_[kHints] = {};
    SavedCamera camera_;
    float musicVolume_ = 0.7f;
    float soundVolume_ = 1.0f;
    uint8_t systemCursor_ = 0;
};

}  // namespace vek
