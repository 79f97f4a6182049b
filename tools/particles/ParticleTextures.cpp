#include "ParticleTextures.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kSize = 64;
constexpr float kPi = 3.14159265f;

bool writePng(const std::string& path, const std::vector<unsigned char>& rgba) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "quorlund_particles: cannot write %s\n", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::fprintf(stderr, "quorlund_particles: libpng failed on %s\n", path.c_str());
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, kSize, kSize, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kSize; ++y) {
        png_write_row(png, rgba.data() + static_cast<size_t>(y) * kSize * 4);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

// Pixels of one colour whose alpha is shape(dx, dy) with dx, dy in [-1, 1] from the centre.
bool draw(const std::string& path, const std::function<float(float, float)>& shape, unsigned char grey = 255) {
    std::vector<unsigned char> rgba(static_cast<size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / (kSize / 2.0f) - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / (kSize / 2.0f) - 1.0f;
            const float a = std::clamp(shape(dx, dy), 0.0f, 1.0f);
            unsigned char* p = &rgba[(static_cast<size_t>(y) * kSize + x) * 4];
            p[0] = p[1] = p[2] = grey;
            p[3] = static_cast<unsigned char>(std::lround(a * 255.0f));
        }
    }
    return writePng(path, rgba);
}

}  // namespace

bool ParticleTextures::writeAll(const std::string& folder) {
    const auto soft = [](float dx, float dy) {
        const float r = std::sqrt(dx * dx + dy * dy);
        return std::pow(std::max(0.0f, 1.0f - r), 2.0f);
    };
    // A bright core with four thin rays.
    const auto spark = [](float dx, float dy) {
        const float r = std::sqrt(dx * dx + dy * dy);
        const float core = std::max(0.0f, 1.0f - r * 3.0f);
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
        const float sector = std::fmod(angle + 2.0f * kPi, kPi / 3.0f) - kPi / 6.0f;
        const float across = std::fabs(std::sin(sector)) * r;
        const float arm = std::max(0.0f, 1.0f - across * 14.0f);
        const float branch = (std::fabs(r - 0.55f) < 0.2f && std::fabs(across - (r - 0.55f) * 0.8f) < 0.06f) ? 1.0f : 0.0f;
        return std::max(arm, branch) * (1.0f - r * 0.5f) + std::max(0.0f, 1.0f - r * 6.0f);
    };
    return draw(folder + "/soft.png", soft) && draw(folder + "/spark.png", spark) &&
           draw(folder + "/snowflake.png", snowflake);
}

bool ParticleTextures::writeGroundTextures(const std::string& folder) {
    // Dark, opaque in the middle, fading to nothing at half the picture's width.
    const auto shadow = [](float dx, float dy) {
        const float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
        return r >= 1.0f ? 0.0f : 0.7f * (1.0f - r * r);
    };
    // A ring with rays between two circles; the rays make a turn visible.
    const auto aura = [](int rays, float inner, float outer) {
        return [=](float dx, float dy) {
            const float r = std::sqrt(dx * dx + dy * dy);
            const float ring = std::max(0.0f, 1.0f - std::fabs(r - outer) * 14.0f);
            const float angle = std::atan2(dy, dx);
            const float ray = std::pow(std::max(0.0f, std::cos(angle * static_cast<float>(rays))), 8.0f);
            const float band = r > inner && r < outer ? ray * (r - inner) / (outer - inner) : 0.0f;
            const float glow = r < outer ? 0.25f * (1.0f - std::fabs(r - outer) / outer) : 0.0f;
            return ring + band + glow;
        };
    };
    return draw(folder + "/shadow.png", shadow, 0) && draw(folder + "/aura_buildings.png", aura(12, 0.45f, 0.88f)) &&
           draw(folder + "/aura_item.png", aura(8, 0.35f, 0.85f));
}
