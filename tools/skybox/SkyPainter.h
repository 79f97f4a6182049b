#pragma once
// The skies of the farm locations: a colour for every direction (z up) from a gradient between
// horizon and zenith, a sun glow, soft clouds and a line of distant hills, painted into the six
// faces of a cube map.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "DdsCubeWriter.h"

namespace skytool {

struct Sky {
    std::string file;  // below the build folder
    uint32_t horizon = 0;
    uint32_t zenith = 0;
    uint32_t hills = 0;
    uint32_t clouds = 0;
    float cloudCover = 0.5f;  // 0 clear .. 1 overcast
    float sunAzimuth = 0.8f;  // radians
    float sunElevation = 0.5f;
};

class SkyPainter {
public:
    static constexpr uint32_t kSide = 128;

    // The colour (0xFFRRGGBB) seen in the direction (x, y, z), z up.
    static uint32_t colourAt(const Sky& sky, float x, float y, float z);
    // The six faces in the DDS order, each kSide * kSide pixels.
    static std::array<std::vector<uint32_t>, DdsCubeWriter::kFaces> faces(const Sky& sky);
    // The skies of the four locations.
    static std::vector<Sky> locationSkies();
};

}  // namespace skytool
