#pragma once
// Music: an Ogg Vorbis stream decoded into two 64 KB OpenAL buffers that the sound thread
// refills while the source plays them in turn. The sound keeps its own copy of the file's
// bytes. Made and owned by OpenALSoundManager; every operation takes the manager's sound lock,
// which the sound thread holds while it refills.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sound/al/SourcedSound.h"

struct OggVorbis_File;

namespace tesk {

class CriticalSection;

class OggSound : public SourcedSound {
public:
    // Bytes of decoded samples per stream buffer.
    static constexpr size_t kStreamBufferBytes = 65536;

    // Opens the stream; on failure logs one line and stays silent (see isLoaded()).
    // Precondition: an OpenAL context is current.
    OggSound(const std::string& name, const uint8_t* data, size_t size, CriticalSection& lock);
    ~OggSound() override;

    // Whether the stream opened and the OpenAL objects could be had.
    bool isLoaded() const { return loaded_; }

    void update() override;
    void play() override;
    void playLooped() override;
    void resume() override;
    void stop() override;
    // The whole track's length in milliseconds.
    int getLength() const override;

    int getChannels() const { return channels_; }
    int getFrequency() const { return frequency_; }
    // Decoded samples handed to OpenAL since the sound was made; for the stream's checks.
    uint64_t getDecodedBytes() const;
    // The sample frame the next refill decodes from (0 when rewound).
    int64_t getStreamFrame() const;
    // How often the source ran dry before the sound thread refilled it.
    int getUnderruns() const;

private:
    struct MemoryStream {
        std::vector<uint8_t> bytes;
        size_t position = 0;
    };
    struct StreamCloser {
        void operator()(OggVorbis_File* file) const;
    };

    static size_t readStream(void* out, size_t size, size_t count, void* source);
    static int seekStream(void* source, int64_t offset, int whence);
    static long tellStream(void* source);

    bool loadOgg(const std::string& name);
    // loop: turn looping on; false keeps the looping as it is. Nothing while the source plays.
    void startStream(bool loop);
    size_t fillDecodeArea();
    bool fillAndQueue(unsigned int buffer);
    // Takes the buffers the source has finished off its queue and refills them, unless the stream
    // has ended.
    void refillPlayedBuffers();
    void rewind();
    void resetQueue();

    MemoryStream memory_;
    std::unique_ptr<OggVorbis_File, StreamCloser> stream_;
    std::vector<char> decodeArea_;
    unsigned int buffers_[2] = {0, 0};
    int format_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    int64_t totalFrames_ = 0;
    bool loaded_ = false;
    bool looping_ = false;
    // Between play and the stream's end or a stop; the sound thread refills only then.
    bool streaming_ = false;
    // The stream gave its last samples; the source drains what is queued.
    bool endOfStream_ = false;
    uint64_t decodedBytes_ = 0;
    int underruns_ = 0;
    // Guards a looping stream that yields nothing from rewinding for ever.
    size_t bytesSinceRewind_ = 0;
};

}  // namespace tesk
