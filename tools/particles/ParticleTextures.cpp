/*
 * Computes small pictures pixel by pixel from formulas and writes them as PNG files. Two samplers
 * share the work: draw() takes a function for the alpha over one grey, paint() takes one for the
 * full colour, and both finish in writePng(). The sweets and ribbons get their dark border from
 * outlined(), which reads a signed measure of how far inside the shape a pixel lies.
 * writeFireworks() carries on after a failed file, while the other two public methods stop at the
 * first.
 */
#include "ParticleTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/ByteFile.h"
#include "common/PngEncoder.h"

namespace {

constexpr int kSize = 64;
constexpr float kPi = 3.14159265f;

bool writePng(const std::string& path, const std::vector<unsigned char>& rgba) {
    const std::string png = quorlund::writers::PngEncoder::encodeRgba(kSize, kSize, rgba);
    // An empty string from the encoder counts as a failure, so that no empty file is written in
    // its place.
    if (png.empty() || !quorlund::writers::ByteFile::write(path, png)) {
        std::fprintf(stderr, "quorlund_particles: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Pixels of one colour whose alpha is shape(dx, dy) with dx, dy in [-1, 1] from the centre.
bool draw(const std::string& path, const std::function<float(float, float)>& shape, unsigned char grey = 255) {
    std::vector<unsigned char> rgba(static_cast<size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Samples the middle of the pixel: x = 0 gives 0.5 / 32 - 1 = -0.984 and x = 63 gives
            // +0.984, so the picture is symmetric about its centre.
            const float dx = (static_cast<float>(x) + 0.5f) / (kSize / 2.0f) - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / (kSize / 2.0f) - 1.0f;
            // Shapes may overshoot: the spark's core and rays add up to more than 1 near the
            // middle.
            const float a = std::clamp(shape(dx, dy), 0.0f, 1.0f);
            unsigned char* p = &rgba[(static_cast<size_t>(y) * kSize + x) * 4];
            // The colour is set even where alpha is 0, so that smoothing between neighbouring
            // pixels brings no foreign tint into the soft edge.
            p[0] = p[1] = p[2] = grey;
            p[3] = static_cast<unsigned char>(std::lround(a * 255.0f));
        }
    }
    return writePng(path, rgba);
}

struct Rgba {
    float r, g, b, a;
};

// Straight-alpha pixels from colour(dx, dy) with dx, dy in [-1, 1] from the centre.
bool paint(const std::string& path, const std::function<Rgba(float, float)>& colour) {
    std::vector<unsigned char> rgba(static_cast<size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / (kSize / 2.0f) - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / (kSize / 2.0f) - 1.0f;
            const Rgba c = colour(dx, dy);
            unsigned char* p = &rgba[(static_cast<size_t>(y) * kSize + x) * 4];
            const float channels[4] = {c.r, c.g, c.b, c.a};
            for (int i = 0; i < 4; ++i) {
                // The clamp comes before the cast, since a value above 255 would wrap round in an
                // unsigned char and leave dark or clear specks in the brightest places.
                p[i] = static_cast<unsigned char>(std::lround(std::clamp(channels[i], 0.0f, 1.0f) * 255.0f));
            }
        }
    }
    return writePng(path, rgba);
}

// Splits 0xRRGGBB into channels from 0 to 1: 0xFF9A2E becomes about 1.0, 0.60 and 0.18.
Rgba rgb(unsigned hex, float alpha) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, alpha};
}

// A dark edge around a shape of coverage a: the house style's outline.
Rgba outlined(Rgba fill, float inside, float edge) {
    if (inside > 0.0f) {
        // The fill darkens towards the border, down to 30 % of its brightness right at it. With
        // edge 0.06 and inside 0.03, ink is 0.5 and 65 % of the fill remains.
        const float ink = edge > 0.0f ? std::clamp(1.0f - inside / edge, 0.0f, 1.0f) : 0.0f;
        return {fill.r * (1.0f - ink * 0.7f), fill.g * (1.0f - ink * 0.7f), fill.b * (1.0f - ink * 0.7f), 1.0f};
    }
    // Outside the shape the dark ink fades from full alpha at the border to nothing at a distance
    // of edge.
    return {0.1f, 0.08f, 0.08f, std::clamp(1.0f + inside / edge, 0.0f, 1.0f)};
}

}  // namespace

bool ParticleTextures::writeFireworks(const std::string& folder) {
    bool ok = true;
    const struct {
        const char* name;
        unsigned colour;
    } glows[] = {{"blue", 0x4F8BFF}, {"green", 0x5BE36A}, {"orange", 0xFF9A2E}, {"violet", 0xB46BFF}};
    for (const auto& glow : glows) {
        const unsigned colour = glow.colour;
        ok &= paint(folder + "/firework_" + glow.name + "_diffuse.png", [colour](float dx, float dy) {
            const float r = std::sqrt(dx * dx + dy * dy);
            const float angle = std::atan2(dy, dx);
            // cos(angle * 4) peaks along the two axes, which gives four rays, and the eighth power
            // makes them narrow. The negative half is cut off first, as an even power would turn
            // it into four more rays on the diagonals.
            const float rays = std::pow(std::max(0.0f, std::cos(angle * 4.0f)), 8.0f) * std::max(0.0f, 1.0f - r);
            // In the corners r exceeds 1, and a negative base with the exponent 1.5 would give
            // NaN, hence the max.
            const float glowAlpha = std::pow(std::max(0.0f, 1.0f - r), 1.5f) + rays * 0.6f;
            // A white-hot middle fading into the colour.
            const float white = std::max(0.0f, 1.0f - r * 3.0f);
            Rgba c = rgb(colour, glowAlpha);
            // Moves each channel towards 1 by the share white. At r = 0.1 that share is 0.7, so
            // blue's red channel rises from 0.31 to 0.79; from r = 1/3 outwards the colour is
            // unchanged.
            c.r += (1.0f - c.r) * white;
            c.g += (1.0f - c.g) * white;
            c.b += (1.0f - c.b) * white;
            return c;
        });
    }
    const unsigned sweets[4][2] = {{0xF0369A, 0xFFFFFF}, {0x42D4E6, 0xFFF3A0}, {0xFFC61A, 0xD63A2F}, {0x9BD46A, 0xF4F1EA}};
    for (int index = 0; index < 4; ++index) {
        const Rgba a = rgb(sweets[index][0], 1.0f), b = rgb(sweets[index][1], 1.0f);
        ok &= paint(folder + "/candy_" + std::to_string(index + 1) + ".png", [a, b](float dx, float dy) {
            // A round sweet with stripes and two twisted wrapper ends.
            const float body = 0.5f - std::sqrt(dx * dx * 1.2f + dy * dy * 1.6f);
            // The wrapper ends fan out with the distance from the middle: their half height grows
            // from about 0.13 at |dx| = 0.45 to 0.42 at 0.9. The last two terms cut them off
            // beyond 0.92 and within 0.45.
            const float ends = 0.18f - std::max(0.0f, std::fabs(dy) * 1.4f - (std::fabs(dx) - 0.45f) * 0.9f) -
                               std::max(0.0f, std::fabs(dx) - 0.92f) - std::max(0.0f, 0.45f - std::fabs(dx));
            const float inside = std::max(body, ends);
            // Within the body dx * 6 + dy * 4 stays above -3.2, so adding 8 keeps fmod's argument
            // positive and the stripes evenly wide.
            const bool stripe = std::fmod(dx * 6.0f + dy * 4.0f + 8.0f, 2.0f) < 1.0f;
            return outlined(stripe && body > 0.0f ? b : a, inside, 0.06f);
        });
    }
    const unsigned papers[4] = {0xD63A2F, 0xF5C932, 0x42D4E6, 0x5DAA3C};
    for (int index = 0; index < 4; ++index) {
        const Rgba paper = rgb(papers[index], 1.0f);
        // Shifts the wave from picture to picture, so that the four ribbons curl differently.
        const float phase = static_cast<float>(index) * 1.3f;
        ok &= paint(folder + "/serpentine_" + std::to_string(index + 1) + ".png", [paper, phase](float dx, float dy) {
            // A curled paper ribbon winding down the picture.
            const float centre = 0.45f * std::sin(dy * 5.0f + phase);
            const float inside = 0.16f - std::fabs(dx - centre) - std::max(0.0f, std::fabs(dy) - 0.92f);
            // The ribbon's turning edge is a little darker, like paper seen on its side.
            const float shade = 0.8f + 0.2f * std::cos(dy * 5.0f + phase);
            return outlined({paper.r * shade, paper.g * shade, paper.b * shade, 1.0f}, inside, 0.05f);
        });
    }
    return ok;
}

bool ParticleTextures::writeAll(const std::string& folder) {
    const auto soft = [](float dx, float dy) {
        const float r = std::sqrt(dx * dx + dy * dy);
        return std::pow(std::max(0.0f, 1.0f - r), 2.0f);
    };
    // A bright core with four thin rays.
    const auto spark = [](float dx, float dy) {
        const float r = std::sqrt(dx * dx + dy * dy);
        const float core = std::max(0.0f, 1.0f - r * 3.0f);
        // Only pixels within 1/12 of an axis get a ray, and it fades to nothing at r = 1.
        const float rays = std::max(0.0f, 1.0f - std::min(std::fabs(dx), std::fabs(dy)) * 12.0f) * (1.0f - r);
        return core + rays;
    };
    // Six arms with small side branches, fading at the tips.
    const auto snowflake = [](float dx, float dy) {
        const float r = std::sqrt(dx * dx + dy * dy);
        if (r > 0.95f) {
            return 0.0f;
        }
        const float angle = std::atan2(dy, dx);
        // Folds the circle into six equal sectors, so one arm's formula serves for all. Adding a
        // full turn keeps fmod's argument positive; 90 degrees, for example, folds to 0, the
        // middle of an arm.
        const float sector = std::fmod(angle + 2.0f * kPi, kPi / 3.0f) - kPi / 6.0f;
        const float across = std::fabs(std::sin(sector)) * r;
        const float arm = std::max(0.0f, 1.0f - across * 14.0f);
        // Side branches leave the arm near r = 0.55 and drift outwards: at r = 0.7 they lie about
        // 0.12 from its middle. As across has no sign, they appear on both sides.
        const float branch = (std::fabs(r - 0.55f) < 0.2f && std::fabs(across - (r - 0.55f) * 0.8f) < 0.06f) ? 1.0f : 0.0f;
        return std::max(arm, branch) * (1.0f - r * 0.5f) + std::max(0.0f, 1.0f - r * 6.0f);
    };
    return draw(folder + "/soft.png", soft) && draw(folder + "/spark.png", spark) &&
           draw(folder + "/snowflake.png", snowflake);
}

bool ParticleTextures::writeGroundTextures(const std::string& folder) {
    // Half dark in the middle, fading softly to nothing at half the picture's width: a wide
    // shadow (the hub's animals wear one three times their size) reads as light falling on the
    // grass, not as a hole in it.
    const auto shadow = [](float dx, float dy) {
        const float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
        const float fade = 1.0f - r * r;
        // The test for r is needed because the squared fade would grow again outside the disc.
        return r >= 1.0f ? 0.0f : 0.55f * fade * fade;
    };
    // A ring with rays between two circles; the rays make a turn visible.
    const auto aura = [](int rays, float inner, float outer) {
        return [=](float dx, float dy) {
            const float r = std::sqrt(dx * dx + dy * dy);
            const float ring = std::max(0.0f, 1.0f - std::fabs(r - outer) * 14.0f);
            const float angle = std::atan2(dy, dx);
            // The cosine peaks once per ray around the circle, so rays must be a whole number for
            // the pattern to close.
            const float ray = std::pow(std::max(0.0f, std::cos(angle * static_cast<float>(rays))), 8.0f);
            // Rays start at nothing on the inner circle and are full at the outer one: with 0.45
            // and 0.88, r = 0.665 gives half strength.
            const float band = r > inner && r < outer ? ray * (r - inner) / (outer - inner) : 0.0f;
            const float glow = r < outer ? 0.25f * (1.0f - std::fabs(r - outer) / outer) : 0.0f;
            return ring + band + glow;
        };
    };
    // Grey 0 makes the shadow black; the auras keep the default white.
    return draw(folder + "/shadow.png", shadow, 0) && draw(folder + "/aura_buildings.png", aura(12, 0.45f, 0.88f)) &&
           draw(folder + "/aura_item.png", aura(8, 0.35f, 0.85f));
}
