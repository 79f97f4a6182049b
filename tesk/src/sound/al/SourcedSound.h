#pragma once
// What WAV effects and Ogg streams share: one OpenAL source, the sound's own volume, pausing,
// and the manager's sound lock that every operation takes. The derived sound owns how the
// source is fed; this base only sets, reads, plays and pauses it.
#include "sound/Sound.h"

namespace tesk {

class CriticalSection;

class SourcedSound : public Sound {
public:
    explicit SourcedSound(CriticalSection& lock) : lock_(lock) {}

    void pause() override;
    void setVolume(float volume) override;
    float getVolume() const override;
    void setPosition(float x, float y, float z) override;
    void setVelocity(float x, float y, float z) override;
    bool queryPlaying() const override;

    // The gain OpenAL plays the source at now (category volume x volume x fade, within its maximum).
    float getGain() const;

protected:
    // Extra factor on the gain; WAV effects fade out with it.
    virtual float fadeFactor() const { return 1.0f; }
    // Precondition for both: the sound lock is held.
    int sourceState() const;
    void applyGain();

    CriticalSection& lock_;
    unsigned int source_ = 0;
    float volume_ = 1.0f;
};

}  // namespace tesk
