/*
 * Encodes the samples to WAV bytes in memory, then returns the result of ByteFile writing them to
 * the path.
 */
#include "WavWriter.h"

#include "common/ByteFile.h"
#include "common/WavEncoder.h"

namespace soundtool {

bool WavWriter::write(const std::string& path, const std::vector<float>& samples, int channels, int rate) {
    return quorlund::writers::ByteFile::write(path, quorlund::writers::WavEncoder::encodeFloat(samples, channels, rate));
}

}  // namespace soundtool
