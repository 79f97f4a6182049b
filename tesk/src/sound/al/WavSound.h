#pragma once
// A short sound effect: the WAV file's PCM samples (WavDecoder) in one OpenAL buffer played by one
// source. Made and owned by OpenALSoundManager; every operation takes the manager's sound lock,
// because the sound thread advances the fade and applies the volume while the game plays it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sound/al/SourcedSound.h"

namespace tesk {

class CriticalSection;

class WavSound : public SourcedSound {
public:
    // The share of the length over which playFadeOut() fades to silence, at the end.
    static constexpr float kFadeOutShare = 0.35f;

    // Decodes the bytes; on failure logs one line and stays silent (see isLoaded()).
    // Precondition: an OpenAL context is current.
    WavSound(const std::string& name, const uint8_t* data, size_t size, CriticalSection& lock);
    ~WavSound() override;

    // Whether the bytes decoded and a source could be had.
    bool isLoaded() const { return source_ != 0; }

    void update() override;
    void play() override;
    void playLooped() override;
    void playFadeOut() override;
    void resume() override;
    void stop() override;
    int getLength() const override;

    float getFade() const;

protected:
    float fadeFactor() const override { return fade_; }

private:
    // loop: turn looping on; false keeps the looping as it is.
    void startPlaying(bool loop);

    unsigned int buffer_ = 0;
    float fade_ = 1.0f;
    bool fadeOut_ = false;
};

}  // namespace tesk
