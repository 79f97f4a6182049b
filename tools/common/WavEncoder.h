#pragma once
// 16-bit PCM RIFF WAV images in memory (interleaved samples, any channel count and rate), for
// the sound tool and the sound tests. Stateless.
#include <cstdint>
#include <string>
#include <vector>

namespace quorlund::writers {

class WavEncoder {
public:
    static std::string encodePcm16(const std::vector<int16_t>& samples, int channels, int rate);
    // Float samples clamped to -1..1 and scaled to 16 bits.
    static std::string encodeFloat(const std::vector<float>& samples, int channels, int rate);
};

}  // namespace quorlund::writers
