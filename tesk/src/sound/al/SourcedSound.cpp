/*
 * Controls the one OpenAL source that a derived sound creates and feeds. Setters store the value
 * and pass it on if a source exists, so calls on a sound without one do no harm. The audible gain
 * is put together in applyGain() alone.
 */
#include "sound/al/SourcedSound.h"

#include <AL/al.h>

#include <algorithm>

#include "core/ScopedLock.h"

namespace tesk {

void SourcedSound::pause() {
    ScopedLock lock(lock_);
    // Only a playing source is paused, so a later resume() cannot start a sound that had already
    // stopped.
    if (sourceState() == AL_PLAYING) {
        alSourcePause(source_);
    }
}

void SourcedSound::setVolume(float volume) {
    ScopedLock lock(lock_);
    volume_ = volume;
    applyGain();
}

float SourcedSound::getVolume() const {
    ScopedLock lock(lock_);
    return volume_;
}

void SourcedSound::setPosition(float x, float y, float z) {
    ScopedLock lock(lock_);
    position_ = Vector3f(x, y, z);
    if (source_ != 0) {
        alSource3f(source_, AL_POSITION, x, y, z);
    }
}

void SourcedSound::setVelocity(float x, float y, float z) {
    ScopedLock lock(lock_);
    velocity_ = Vector3f(x, y, z);
    if (source_ != 0) {
        alSource3f(source_, AL_VELOCITY, x, y, z);
    }
}

bool SourcedSound::queryPlaying() const {
    ScopedLock lock(lock_);
    return sourceState() == AL_PLAYING;
}

float SourcedSound::getGain() const {
    ScopedLock lock(lock_);
    ALfloat gain = 0.0f, maxGain = 0.0f;
    if (source_ != 0) {
        alGetSourcef(source_, AL_GAIN, &gain);
        alGetSourcef(source_, AL_MAX_GAIN, &maxGain);
    }
    return std::min(gain, maxGain);
}

// Without a source this reports AL_INITIAL, so callers testing for playing or paused need no check
// of their own.
int SourcedSound::sourceState() const {
    ALint state = AL_INITIAL;
    if (source_ != 0) {
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
    }
    return state;
}

void SourcedSound::applyGain() {
    if (source_ == 0) {
        return;
    }
    // For example, 0.7 x 2.0 x 1.0 gives 1.4; the maximum is raised to 1.4 first, or OpenAL would
    // hold the sound at 1.
    const float gain = std::max(0.0f, categoryVolume_ * volume_ * fadeFactor());
    // OpenAL clamps the gain at the source's maximum, 1 by default: the game may ask for more.
    alSourcef(source_, AL_MAX_GAIN, std::max(1.0f, gain));
    alSourcef(source_, AL_GAIN, gain);
}

}  // namespace tesk
