/*
 * Paints a sky onto the six faces of a cube map by computing a colour for the direction each pixel
 * looks along. The colour is built in layers: hills, or else a gradient from horizon to zenith,
 * then the sun's glow, then clouds. It depends only on the direction and the Sky's values, so
 * neighbouring faces meet without seams and each run gives the same picture. The z axis points up.
 */
#include "SkyPainter.h"

#include <algorithm>
#include <cmath>

namespace skytool {

namespace {

float channel(uint32_t rgb, int shift) {
    return static_cast<float>((rgb >> shift) & 0xFF) / 255.0f;
}

// Blends the colours only: alpha in a and b is ignored and the result is opaque, so skies can be
// given as plain 0xRRGGBB. Black and white at 0.5 give 0xFF808080.
uint32_t mix(uint32_t a, uint32_t b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const float v = channel(a, shift) + (channel(b, shift) - channel(a, shift)) * t;
        out |= static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)) << shift;
    }
    return out;
}

// Smooth value noise over the sky dome (fixed, so every build paints the same sky).
float hash(int x, int y) {
    // The arithmetic is unsigned so that overflow and negative coordinates wrap in a defined way.
    // The low 16 bits of the result become a value from 0 to 1.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float noise(float x, float y) {
    // floor, not a plain cast, keeps negative coordinates in the right cell: -0.3 belongs to cell
    // -1 with a fraction of 0.7.
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(ix);
    const float fy = y - static_cast<float>(iy);
    // This curve is flat at 0 and 1, so no creases show along the cell borders.
    const float sx = fx * fx * (3 - 2 * fx);
    const float sy = fy * fy * (3 - 2 * fy);
    const float a = hash(ix, iy) + (hash(ix + 1, iy) - hash(ix, iy)) * sx;
    const float b = hash(ix, iy + 1) + (hash(ix + 1, iy + 1) - hash(ix, iy + 1)) * sx;
    return a + (b - a) * sy;
}

}  // namespace

uint32_t SkyPainter::colourAt(const Sky& sky, float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    // A zero vector has no direction and would divide by zero below.
    if (length == 0.0f) {
        return sky.horizon | 0xFF000000u;
    }
    const float elevation = z / length;
    const float azimuth = std::atan2(y, x);
    // Distant hills: a wavy line a little above the horizon.
    const float ridge = 0.05f + 0.035f * std::sin(azimuth * 3.0f + 0.7f) + 0.02f * std::sin(azimuth * 7.0f);
    // The ridge uses whole multiples of the azimuth, so the line closes where atan2 jumps from pi
    // to -pi. Below the horizon the hills have their pure colour; towards the crest they take on
    // up to 35% of the horizon's, like haze.
    if (elevation < ridge) {
        return mix(sky.hills, sky.horizon, std::max(0.0f, elevation) / ridge * 0.35f);
    }
    uint32_t colour = mix(sky.horizon, sky.zenith, std::pow(elevation, 0.6f));
    // The sun's glow.
    const float sx = std::cos(sky.sunElevation) * std::cos(sky.sunAzimuth);
    const float sy = std::cos(sky.sunElevation) * std::sin(sky.sunAzimuth);
    const float sz = std::sin(sky.sunElevation);
    // The cosine of the angle to the sun; the division is needed because x, y and z are not
    // normalised. The power of 60 keeps the glow tight: at 10 degrees about 0.36 of it is left.
    const float toSun = (x * sx + y * sy + z * sz) / length;
    colour = mix(colour, 0xFFFFF6D8u, std::pow(std::max(0.0f, toSun), 60.0f) * 0.9f);
    // Clouds: noise on the dome projected from above, thinning toward the zenith.
    const float u = x / (length * (elevation + 0.25f)) * 2.2f;
    // The added 0.25 keeps the divisor clear of zero near the horizon, where the clouds would
    // otherwise stretch without limit.
    const float v = y / (length * (elevation + 0.25f)) * 2.2f;
    // The three weights add up to 1, so n stays between 0 and 1.
    const float n = noise(u, v) * 0.6f + noise(u * 2.3f + 7.0f, v * 2.3f) * 0.3f + noise(u * 5.0f, v * 5.0f) * 0.1f;
    // With a cloudCover of 0.7, noise up to 0.3 leaves clear sky, 0.4 gives a cover of 0.3 and
    // about 0.63 is full cloud.
    const float cover = std::clamp((n - (1.0f - sky.cloudCover)) * 3.0f, 0.0f, 1.0f);
    return mix(colour, sky.clouds, cover * (1.0f - elevation * 0.5f));
}

// The face index is the position in the file, so this order must match the one DdsCubeWriter
// expects.
std::array<std::vector<uint32_t>, DdsCubeWriter::kFaces> SkyPainter::faces(const Sky& sky) {
    std::array<std::vector<uint32_t>, DdsCubeWriter::kFaces> out;
    for (int face = 0; face < DdsCubeWriter::kFaces; ++face) {
        out[static_cast<size_t>(face)].resize(static_cast<size_t>(kSide) * kSide);
        for (uint32_t row = 0; row < kSide; ++row) {
            for (uint32_t column = 0; column < kSide; ++column) {
                // Samples pixel centres: with a side of 4 the columns fall at -0.75, -0.25, 0.25
                // and 0.75.
                const float s = (static_cast<float>(column) + 0.5f) / kSide * 2.0f - 1.0f;
                const float t = (static_cast<float>(row) + 0.5f) / kSide * 2.0f - 1.0f;
                // The direction each face pixel looks along, in the cube map's convention.
                float x = 0, y = 0, z = 0;
                // Rows run from the top, hence the negated t on the side faces. Since z is up for
                // colourAt, case 4 has the zenith at its centre and the last case looks down into
                // the hills.
                switch (face) {
                    case 0: x = 1; y = -t; z = -s; break;
                    case 1: x = -1; y = -t; z = s; break;
                    case 2: x = s; y = 1; z = t; break;
                    case 3: x = s; y = -1; z = -t; break;
                    case 4: x = s; y = -t; z = 1; break;
                    default: x = -s; y = -t; z = -1; break;
                }
                out[static_cast<size_t>(face)][row * kSide + column] = colourAt(sky, x, y, z);
            }
        }
    }
    return out;
}

// The values are matched to Sky's fields by position, so the order within a row matters.
std::vector<Sky> SkyPainter::locationSkies() {
    return {
        {"store/textures/skybox/skybox_city.dds", 0xDDE3EA, 0x7F98B5, 0x8C9AA8, 0xF2F4F7, 0.7f, 2.2f, 0.35f},
        {"store/textures/skybox/skybox_grand_farm.dds", 0xF3D9A6, 0x5C93CF, 0x8E8A4E, 0xFBF3E6, 0.45f, 0.9f, 0.45f},
        {"store/textures/skybox/skybox_player_farm.dds", 0xCDE9F7, 0x3F86D6, 0x5E9A48, 0xFFFFFF, 0.35f, 1.2f, 0.7f},
        {"store/textures/skybox/skybox_village.dds", 0xF6E2B0, 0x6B9ED2, 0xA08C55, 0xFFF8EA, 0.4f, 2.6f, 0.55f},
        // The planet hub: the planet floats in an open sky, so the ground is sky too.
        {"store/textures/skybox/skybox.dds", 0xCFEAF8, 0x2F6FC0, 0x8FC3EC, 0xFFFFFF, 0.3f, 1.0f, 0.4f},
    };
}

}  // namespace skytool
