#pragma once
// Reads the PCM samples of a RIFF WAVE image held in memory: 8-bit unsigned or 16-bit signed,
// mono or stereo, every read bounded by the image. A data chunk cut short keeps the whole
// frames that are there (files written by streaming tools often carry a wrong length); how much
// of a real length is missing is told, so that a file cut short can be reported.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tesk {

class WavDecoder {
public:
    struct Pcm {
        int channels = 0;
        int bitsPerSample = 0;
        int frequency = 0;
        std::vector<uint8_t> samples;  // interleaved, as in the file
        // Sample bytes that the data chunk declares beyond the end of the image; 0 also when the
        // declared length is a streaming tool's placeholder for "unknown".
        size_t missingBytes = 0;
    };

    // False with a short reason in error when the bytes hold no sound this reader can play.
    static bool decode(const uint8_t* data, size_t size, Pcm& out, std::string& error);
};

}  // namespace tesk
