#pragma once
// Writes 16-bit PCM RIFF WAV files (mono or stereo, interleaved float samples clamped to -1..1).
#include <string>
#include <vector>

namespace soundtool {

class WavWriter {
public:
    static bool write(const std::string& path, const std::vector<float>& samples, int channels, int rate);
};

}  // namespace soundtool
