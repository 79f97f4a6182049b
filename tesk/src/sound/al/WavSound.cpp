/*
 * Decodes a whole WAV into one OpenAL buffer and plays it from one source, with an optional fade
 * over the last part of its length. Playing methods only set the fade state and start the source;
 * update() then derives the fade from the playing position. The new value reaches OpenAL at the
 * next applyGain(), which the manager triggers right after update().
 */
#include "sound/al/WavSound.h"

#include <AL/al.h>

#include <algorithm>
#include <climits>

#include "core/Log.h"
#include "core/ScopedLock.h"
#include "sound/SoundManager.h"
#include "sound/WavDecoder.h"

namespace tesk {

// source_ is set only once buffer and source both exist, and isLoaded() relies on that. A failure
// in between leaves buffer_ for the destructor to free.
WavSound::WavSound(const std::string& name, const uint8_t* data, size_t size, CriticalSection& lock)
    : SourcedSound(lock) {
    category_ = SoundManager::kCategoryEffect;
    WavDecoder::Pcm pcm;
    std::string error;
    if (!WavDecoder::decode(data, size, pcm, error)) {
        Log::error("WavSound::WavSound() Can't decode '%s': %s\n", name, error);
        return;
    }
    if (pcm.missingBytes > 0) {
        Log::warning("WavSound::WavSound() '%s' is cut short: %u of its sample bytes are missing; the rest plays\n",
                     name, pcm.missingBytes);
    }
    // alBufferData() takes the size as an int, so a larger one would not survive the cast.
    if (pcm.samples.size() > static_cast<size_t>(INT_MAX)) {
        Log::error("WavSound::WavSound() Can't decode '%s': too long\n", name);
        return;
    }
    const ALenum format = pcm.channels == 2
                              ? (pcm.bitsPerSample == 16 ? AL_FORMAT_STEREO16 : AL_FORMAT_STEREO8)
                              : (pcm.bitsPerSample == 16 ? AL_FORMAT_MONO16 : AL_FORMAT_MONO8);
    // Clears any earlier error, so that the check below speaks for alGenBuffers() alone.
    alGetError();
    alGenBuffers(1, &buffer_);
    if (alGetError() != AL_NO_ERROR) {
        buffer_ = 0;
        Log::error("WavSound::WavSound() No sound buffer left for '%s'\n", name);
        return;
    }
    alBufferData(buffer_, format, pcm.samples.data(), static_cast<ALsizei>(pcm.samples.size()),
                 pcm.frequency);
    if (alGetError() != AL_NO_ERROR) {
        Log::error("WavSound::WavSound() Can't use the samples of '%s'\n", name);
        return;
    }
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        Log::error("WavSound::WavSound() No sound source left for '%s'\n", name);
        return;
    }
    source_ = source;
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_));
    alSourcef(source_, AL_PITCH, 1.0f);
    alSourcef(source_, AL_GAIN, volume_);
    alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(source_, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alSourcei(source_, AL_LOOPING, AL_FALSE);
}

WavSound::~WavSound() {
    ScopedLock lock(lock_);
    if (source_ != 0) {
        // The source goes first: OpenAL refuses to delete a buffer still attached to one.
        alSourceStop(source_);
        alDeleteSources(1, &source_);
    }
    if (buffer_ != 0) {
        alDeleteBuffers(1, &buffer_);
    }
}

// The caller holds the sound lock. The fade is reset before the gain is applied, so an effect that
// had faded to silence starts again at full volume.
void WavSound::startPlaying(bool loop) {
    if (source_ == 0) {
        return;
    }
    fade_ = 1.0f;
    fadeOut_ = false;
    applyGain();
    // A plain play keeps the looping that an earlier looped play set.
    if (loop) {
        alSourcei(source_, AL_LOOPING, AL_TRUE);
    }
    alSourcePlay(source_);
}

void WavSound::update() {
    ScopedLock lock(lock_);
    if (!fadeOut_) {
        return;
    }
    const int state = sourceState();
    // A paused effect keeps its fade where it was.
    if (state == AL_PAUSED) {
        return;
    }
    if (state != AL_PLAYING) {
        // Played out: the fade has reached its end.
        fadeOut_ = false;
        fade_ = 0.0f;
        return;
    }
    const float lengthMs = static_cast<float>(getLength());
    const float fadeMs = lengthMs * kFadeOutShare;
    // An effect of length 0 would otherwise divide by zero.
    if (fadeMs <= 0.0f) {
        return;
    }
    ALfloat offsetSeconds = 0.0f;
    alGetSourcef(source_, AL_SEC_OFFSET, &offsetSeconds);
    // For a 2000 ms effect the fade covers the last 700 ms: at 1.0 s the quotient is above 1 and
    // is clamped to 1, at 1.65 s it is 350 / 700 = 0.5, at the end 0.
    fade_ = std::clamp((lengthMs - offsetSeconds * 1000.0f) / fadeMs, 0.0f, 1.0f);
}

void WavSound::play() {
    ScopedLock lock(lock_);
    startPlaying(false);
}

void WavSound::playLooped() {
    ScopedLock lock(lock_);
    startPlaying(true);
}

void WavSound::playFadeOut() {
    ScopedLock lock(lock_);
    startPlaying(false);
    // Must come after startPlaying(), which clears the flag.
    fadeOut_ = true;
    fade_ = 1.0f;
}

void WavSound::resume() {
    ScopedLock lock(lock_);
    if (sourceState() == AL_PAUSED) {
        // Playing a paused source carries on where it stopped; looping stays as it was.
        fade_ = 1.0f;
        // Resuming drops a fade-out under way: the rest plays at full volume.
        fadeOut_ = false;
        applyGain();
        alSourcePlay(source_);
    }
}

void WavSound::stop() {
    ScopedLock lock(lock_);
    // A paused effect stays paused: pauseAll() followed by a stop must not lose the resume.
    if (sourceState() == AL_PLAYING) {
        alSourceStop(source_);
    }
}

// Worked out from what OpenAL reports about the buffer; 0 when there is none or its format is
// unusable.
int WavSound::getLength() const {
    ScopedLock lock(lock_);
    if (buffer_ == 0) {
        return 0;
    }
    ALint size = 0, channels = 0, bits = 0, frequency = 0;
    alGetBufferi(buffer_, AL_SIZE, &size);
    alGetBufferi(buffer_, AL_CHANNELS, &channels);
    alGetBufferi(buffer_, AL_BITS, &bits);
    alGetBufferi(buffer_, AL_FREQUENCY, &frequency);
    if (channels <= 0 || bits <= 0 || frequency <= 0) {
        return 0;
    }
    // 88200 bytes of 16-bit stereo are 88200 * 8 / 32 = 22050 frames, which at 44100 Hz last 500
    // ms. The 64-bit arithmetic matters because size * 8 overflows an int from 256 MB on.
    const int64_t frames = static_cast<int64_t>(size) * 8 / (static_cast<int64_t>(channels) * bits);
    return static_cast<int>(frames * 1000 / frequency);
}

float WavSound::getFade() const {
    ScopedLock lock(lock_);
    return fade_;
}

}  // namespace tesk
