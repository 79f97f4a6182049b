/*
 * Writes a canonical WAV image: a 44-byte header with its sizes worked out beforehand, then the
 * samples in little-endian order. Float input is converted to 16 bits first and goes through the
 * same writer.
 */
#include "common/WavEncoder.h"

#include <algorithm>

#include "core/LittleEndian.h"

namespace quorlund::writers {

using tesk::le::appendU16;
using tesk::le::appendU32;

std::string WavEncoder::encodePcm16(const std::vector<int16_t>& samples, int channels, int rate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk, 8 for
    // the data chunk's header.
    appendU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    appendU32(out, 16);
    appendU16(out, 1);  // PCM
    appendU16(out, static_cast<uint16_t>(channels));
    appendU32(out, static_cast<uint32_t>(rate));
    // Bytes per second: 44100 Hz stereo gives 176400, and the next field, bytes per frame, is 4.
    appendU32(out, static_cast<uint32_t>(rate * channels * 2));
    appendU16(out, static_cast<uint16_t>(channels * 2));
    appendU16(out, 16);
    out += "data";
    appendU32(out, dataBytes);
    for (int16_t sample : samples) {
        tesk::le::appendI16(out, sample);
    }
    return out;
}

std::string WavEncoder::encodeFloat(const std::vector<float>& samples, int channels, int rate) {
    std::vector<int16_t> pcm;
    pcm.reserve(samples.size());
    for (float s : samples) {
        // The cast drops the fraction, so 0.5 becomes 16383; -1 becomes -32767.
        pcm.push_back(static_cast<int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    }
    return encodePcm16(pcm, channels, rate);
}

}  // namespace quorlund::writers
