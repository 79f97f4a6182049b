#pragma once
// Encodes interleaved float samples (-1..1) to an Ogg Vorbis file with libvorbisenc (VBR).
// The stream's serial number is fixed so that builds give the same bytes.
#include <string>
#include <vector>

namespace soundtool {

class OggWriter {
public:
    static bool write(const std::string& path, const std::vector<float>& samples, int channels, int rate,
                      float quality);
};

}  // namespace soundtool
