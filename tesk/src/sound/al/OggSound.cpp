#include "sound/al/OggSound.h"

#include <AL/al.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Format.h"
#include "core/Log.h"
#include "core/ScopedLock.h"
#include "sound/SoundManager.h"

namespace tesk {

namespace {

constexpr size_t kPageHeaderBytes = 27;
constexpr uint8_t kEndOfStreamFlag = 0x04;

// What shows that the file was cut short, or "" when its pages run whole to the end of the
// stream: a last page that is not all there, or a last page without the end-of-stream mark.
// Vorbis decodes a cut file as far as it goes and says nothing of it.
std::string cutShort(const std::vector<uint8_t>& bytes) {
    size_t at = 0;
    bool ended = false;
    while (at < bytes.size()) {
        if (bytes.size() - at < kPageHeaderBytes || std::memcmp(bytes.data() + at, "OggS", 4) != 0) {
            return format("its last page at byte %u is not all there", at);
        }
        const size_t segments = bytes[at + 26];
        if (bytes.size() - at - kPageHeaderBytes < segments) {
            return format("its last page at byte %u is not all there", at);
        }
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) {
            body += bytes[at + kPageHeaderBytes + i];
        }
        const size_t page = kPageHeaderBytes + segments + body;
        if (bytes.size() - at < page) {
            return format("its last page at byte %u is not all there", at);
        }
        ended = (bytes[at + 5] & kEndOfStreamFlag) != 0;
        at += page;
    }
    return ended ? std::string() : "it ends without the end-of-stream mark";
}

}  // namespace

void OggSound::StreamCloser::operator()(OggVorbis_File* file) const {
    ov_clear(file);
    delete file;
}

size_t OggSound::readStream(void* out, size_t size, size_t count, void* source) {
    auto* memory = static_cast<MemoryStream*>(source);
    if (size == 0) {
        return 0;
    }
    const size_t available = memory->bytes.size() - memory->position;
    const size_t items = std::min(count, available / size);
    if (items == 0) {
        return 0;
    }
    std::memcpy(out, memory->bytes.data() + memory->position, items * size);
    memory->position += items * size;
    return items;
}

int OggSound::seekStream(void* source, int64_t offset, int whence) {
    auto* memory = static_cast<MemoryStream*>(source);
    const int64_t size = static_cast<int64_t>(memory->bytes.size());
    int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<int64_t>(memory->position);
    } else if (whence == SEEK_END) {
        base = size;
    } else if (whence != SEEK_SET) {
        return -1;
    }
    if (offset < -base || offset > size - base) {
        return -1;
    }
    memory->position = static_cast<size_t>(base + offset);
    return 0;
}

long OggSound::tellStream(void* source) {
    return static_cast<long>(static_cast<MemoryStream*>(source)->position);
}

OggSound::OggSound(const std::string& name, const uint8_t* data, size_t size, CriticalSection& lock)
    : SourcedSound(lock) {
    category_ = SoundManager::kCategoryMusic;
    if (data != nullptr) {
        memory_.bytes.assign(data, data + size);
    }
    if (!loadOgg(name)) {
        Log::error("OggSound::loadOgg() Loading file '%s' failed\n", name);
        return;
    }
    if (const std::string cut = cutShort(memory_.bytes); !cut.empty()) {
        Log::warning("OggSound::OggSound() '%s' is cut short: %s; what is there plays\n", name, cut);
    }
    alGetError();
    alGenBuffers(2, buffers_);
    if (alGetError() != AL_NO_ERROR) {
        buffers_[0] = buffers_[1] = 0;
        Log::error("OggSound::OggSound() No sound buffer left for '%s'\n", name);
        return;
    }
    alGenSources(1, &source_);
    if (alGetError() != AL_NO_ERROR) {
        source_ = 0;
        Log::error("OggSound::OggSound() No sound source left for '%s'\n", name);
        return;
    }
    alSourcef(source_, AL_PITCH, 1.0f);
    alSourcef(source_, AL_GAIN, volume_);
    alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(source_, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    // The stream loops by rewinding, never the source.
    alSourcei(source_, AL_LOOPING, AL_FALSE);
    decodeArea_.resize(kStreamBufferBytes);
    loaded_ = true;
}

OggSound::~OggSound() {
    ScopedLock lock(lock_);
    if (source_ != 0) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
    }
    if (buffers_[0] != 0) {
        alDeleteBuffers(2, buffers_);
    }
}

bool OggSound::loadOgg(const std::string& name) {
    const ov_callbacks callbacks = {&OggSound::readStream, &OggSound::seekStream, nullptr,
                                    &OggSound::tellStream};
    auto* file = new OggVorbis_File();
    if (ov_open_callbacks(&memory_, file, nullptr, 0, callbacks) != 0) {
        // A failed open has cleared the structure already.
        delete file;
        return false;
    }
    stream_.reset(file);
    const vorbis_info* info = ov_info(file, -1);
    if (info == nullptr || info->channels <= 0 || info->rate <= 0) {
        stream_.reset();
        return false;
    }
    channels_ = info->channels;
    frequency_ = static_cast<int>(info->rate);
    format_ = channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    totalFrames_ = std::max<int64_t>(0, ov_pcm_total(file, -1));
    return true;
}

size_t OggSound::fillDecodeArea() {
    size_t filled = 0;
    while (filled < kStreamBufferBytes) {
        int section = 0;
        const long got = ov_read(stream_.get(), decodeArea_.data() + filled,
                                 static_cast<int>(kStreamBufferBytes - filled), 0, 2, 1, &section);
        if (got > 0) {
            filled += static_cast<size_t>(got);
            bytesSinceRewind_ += static_cast<size_t>(got);
            continue;
        }
        // The end, or a stream that cannot be read on: a loop starts again, unless the last
        // pass from the start gave nothing either.
        if (looping_ && bytesSinceRewind_ > 0) {
            rewind();
            continue;
        }
        endOfStream_ = true;
        break;
    }
    return filled;
}

bool OggSound::fillAndQueue(unsigned int buffer) {
    const size_t bytes = fillDecodeArea();
    if (bytes == 0) {
        return false;
    }
    alBufferData(buffer, format_, decodeArea_.data(), static_cast<ALsizei>(bytes), frequency_);
    alSourceQueueBuffers(source_, 1, &buffer);
    decodedBytes_ += bytes;
    return true;
}

void OggSound::rewind() {
    ov_raw_seek(stream_.get(), 0);
    bytesSinceRewind_ = 0;
}

void OggSound::resetQueue() {
    alSourceStop(source_);
    // Detaching the buffers from a stopped source empties its queue.
    alSourcei(source_, AL_BUFFER, 0);
    rewind();
    streaming_ = false;
    endOfStream_ = false;
}

void OggSound::startStream(bool loop) {
    ScopedLock lock(lock_);
    if (!loaded_) {
        return;
    }
    // A plain play keeps the looping that an earlier looped play set.
    if (loop) {
        looping_ = true;
    }
    const int state = sourceState();
    if (state == AL_PLAYING) {
        return;
    }
    if (state == AL_PAUSED) {
        alSourcePlay(source_);
        return;
    }
    resetQueue();
    if (!fillAndQueue(buffers_[0])) {
        return;
    }
    if (!endOfStream_) {
        fillAndQueue(buffers_[1]);
    }
    applyGain();
    alSourcePlay(source_);
    streaming_ = true;
}

void OggSound::refillPlayedBuffers() {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        if (!endOfStream_) {
            fillAndQueue(buffer);
        }
    }
}

void OggSound::update() {
    ScopedLock lock(lock_);
    if (!streaming_) {
        return;
    }
    refillPlayedBuffers();
    if (sourceState() != AL_STOPPED) {
        return;
    }
    // The source may have finished a buffer after they were counted: a stopped source plays its
    // whole queue again, and a track that reached its end would seem to have run dry.
    refillPlayedBuffers();
    ALint queued = 0;
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    if (queued > 0) {
        // The source ran dry before the refill: carry on with what was just queued.
        ++underruns_;
        alSourcePlay(source_);
        return;
    }
    // The track has played out: ready to play again from its start.
    streaming_ = false;
    endOfStream_ = false;
    rewind();
}

void OggSound::play() {
    startStream(false);
}

void OggSound::playLooped() {
    startStream(true);
}

void OggSound::resume() {
    ScopedLock lock(lock_);
    if (sourceState() == AL_PAUSED) {
        alSourcePlay(source_);
    }
}

void OggSound::stop() {
    ScopedLock lock(lock_);
    if (loaded_) {
        resetQueue();
    }
}

int OggSound::getLength() const {
    ScopedLock lock(lock_);
    if (frequency_ <= 0) {
        return 0;
    }
    return static_cast<int>(totalFrames_ * 1000 / frequency_);
}

uint64_t OggSound::getDecodedBytes() const {
    ScopedLock lock(lock_);
    return decodedBytes_;
}

int64_t OggSound::getStreamFrame() const {
    ScopedLock lock(lock_);
    return stream_ ? ov_pcm_tell(stream_.get()) : 0;
}

int OggSound::getUnderruns() const {
    ScopedLock lock(lock_);
    return underruns_;
}

}  // namespace tesk
