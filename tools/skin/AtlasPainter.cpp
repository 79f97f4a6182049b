/*
 * Turns an atlas's list of shapes into pixels and then into PNG bytes. Each shape is drawn pixel
 * by pixel: a signed distance to its rounded outline gives the edge coverage and the rim, and
 * distances to line segments or a circle give the mark on top. All drawing ends in one blend step,
 * so shapes later in the list cover earlier ones. The pixels keep straight (not premultiplied)
 * alpha, which is also how they are handed to libpng.
 */
#include "AtlasPainter.h"

#include <png.h>

#include <algorithm>
#include <cmath>

namespace skin {

namespace {

// Colour channels run from 0 to 255 but alpha from 0 to 1; unpack sets this up and blend relies on
// it.
struct Rgba {
    float r, g, b, a;
};

// Alpha is the top byte: 0x80FF0000 becomes r 255, g 0, b 0 and a 128/255, about 0.5.
Rgba unpack(uint32_t argb) {
    return {float((argb >> 16) & 0xFF), float((argb >> 8) & 0xFF), float(argb & 0xFF), float(argb >> 24) / 255.0f};
}

// Moves alpha along with the colour, so a caller that wants to keep its alpha must put it back. t
// is not clamped here.
Rgba mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Signed distance from a point to a rounded rectangle (negative inside).
float roundedDistance(float px, float py, float w, float h, float radius) {
    // Folds the point into one quadrant and measures from the centre of that corner's arc. For a
    // 100 x 100 shape with radius 10, the middle gives qx = qy = -40 and a distance of -50, while
    // the corner point (0, 0) gives qx = qy = 10 and 14.1 - 10 = 4.1, just outside the arc.
    const float qx = std::fabs(px - w / 2.0f) - (w / 2.0f - radius);
    const float qy = std::fabs(py - h / 2.0f) - (h / 2.0f - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Projects the point onto the line and clamps to the two ends, which rounds the stroke's tips. The
// ends must differ, as their squared distance is the divisor.
float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Draws c over the pixel, with coverage scaling its alpha. The colour sum is divided by the
// resulting alpha because the stored colour is not premultiplied. White at alpha 0.5 over opaque
// black gives 127.5, rounded to 128, and alpha stays 255. When both are fully transparent it
// returns early and avoids dividing by zero.
void blend(uint8_t* pixel, const Rgba& c, float coverage) {
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    const float under = pixel[3] / 255.0f;
    const float out = a + under * (1.0f - a);
    if (out <= 0.0f) {
        return;
    }
    const float src[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
        pixel[i] = uint8_t(std::lround((src[i] * a + pixel[i] * under * (1.0f - a)) / out));
    }
    pixel[3] = uint8_t(std::lround(out * 255.0f));
}

}  // namespace

std::vector<uint8_t> AtlasPainter::paint(const AtlasSpec& atlas) {
    std::vector<uint8_t> rgba(size_t(atlas.width) * size_t(atlas.height) * 4, 0);
    const Rgba white{255, 255, 255, 1};
    for (const Paint& p : atlas.paints) {
        const Rgba fill = unpack(p.fill);
        const Rgba edge = unpack(p.edge);
        // A radius above half the shorter side is cut down: a 40 x 20 shape asking for 99 gets 10
        // and becomes a pill.
        const float radius = std::min<float>(float(p.radius), std::min(p.w, p.h) / 2.0f);
        for (int y = 0; y < p.h; ++y) {
            for (int x = 0; x < p.w; ++x) {
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                const float d = roundedDistance(px, py, float(p.w), float(p.h), radius);
                // Anti-aliasing over one pixel: full coverage from half a pixel inside the
                // outline, half on it, none from half a pixel outside.
                const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (coverage <= 0.0f) {
                    continue;
                }
                // Light from above: the top third is lifted towards white; a 2-pixel rim.
                // A flat swatch has no light, so that it tiles without seams.
                const float light = p.mark == "flat" ? 0.0f : std::max(0.0f, 0.35f - py / float(p.h)) * 0.6f;
                // The light is at most 0.35 * 0.6 = 0.21 at the top edge and fades to nothing at
                // 35% of the height. White is opaque, so the mix would also raise the alpha; the
                // next line restores the fill's own.
                Rgba c = mix(fill, white, light);
                c.a = fill.a;
                // The rim is pure edge colour down to 1.5 pixels inside the outline and fades into
                // the fill by 2.5 pixels.
                const float rim = std::clamp(d + 2.5f, 0.0f, 1.0f);
                c = mix(c, edge, rim);
                // There is no bounds test here; the index relies on SkinSource::parse refusing
                // shapes that reach outside their atlas.
                uint8_t* pixel = &rgba[(size_t(p.y + y) * size_t(atlas.width) + size_t(p.x + x)) * 4];
                blend(pixel, c, coverage);
                if (p.mark == "check") {
                    // The mark is laid out in a centred square of the shorter side, so it keeps
                    // its proportions in wide shapes. In a 100 x 40 shape the square is 40 wide
                    // and starts at x 30.
                    const float s = float(std::min(p.w, p.h));
                    const float cx = float(p.w) / 2.0f - s / 2.0f, cy = float(p.h) / 2.0f - s / 2.0f;
                    const float d1 = segmentDistance(px, py, cx + 0.25f * s, cy + 0.52f * s, cx + 0.43f * s,
                                                     cy + 0.70f * s);
                    const float d2 = segmentDistance(px, py, cx + 0.43f * s, cy + 0.70f * s, cx + 0.76f * s,
                                                     cy + 0.30f * s);
                    const float width = std::max(1.5f, s * 0.07f);
                    // The smaller distance joins both strokes into one, so their shared corner
                    // isn't blended twice. Width is the reach to either side of the line, with the
                    // last pixel faded.
                    blend(pixel, edge, std::clamp(width - std::min(d1, d2), 0.0f, 1.0f));
                } else if (p.mark == "tick") {
                    // A small check in the bottom right corner, below a caption raised in the middle.
                    const float s = float(std::min(p.w, p.h));
                    const float t = 0.3f * s;
                    const float ox = float(p.w) - t - 0.06f * s, oy = float(p.h) - t - 0.06f * s;
                    const float d1 = segmentDistance(px, py, ox + 0.15f * t, oy + 0.55f * t, ox + 0.42f * t,
                                                     oy + 0.82f * t);
                    const float d2 = segmentDistance(px, py, ox + 0.42f * t, oy + 0.82f * t, ox + 0.88f * t,
                                                     oy + 0.2f * t);
                    const float width = std::max(1.2f, s * 0.045f);
                    blend(pixel, edge, std::clamp(width - std::min(d1, d2), 0.0f, 1.0f));
                } else if (p.mark == "cross") {
                    const float s = float(std::min(p.w, p.h));
                    const float cx = float(p.w) / 2.0f, cy = float(p.h) / 2.0f, k = s * 0.2f;
                    const float d1 = segmentDistance(px, py, cx - k, cy - k, cx + k, cy + k);
                    const float d2 = segmentDistance(px, py, cx - k, cy + k, cx + k, cy - k);
                    const float width = std::max(1.5f, s * 0.07f);
                    // Unlike the other marks, the cross is white whatever the edge colour is.
                    blend(pixel, white, std::clamp(width - std::min(d1, d2), 0.0f, 1.0f));
                } else if (p.mark == "knob") {
                    const float r = std::min(p.w, p.h) * 0.22f;
                    const float dk = std::hypot(px - p.w / 2.0f, py - p.h / 2.0f) - r;
                    blend(pixel, edge, std::clamp(0.5f - dk, 0.0f, 1.0f));
                }
            }
        }
    }
    return rgba;
}

// Calls libpng twice: without a buffer it only reports the size needed, then it writes into a
// string of that size. The row stride of 0 means rows follow each other without padding.
std::string AtlasPainter::encodePng(const std::vector<uint8_t>& rgba, int width, int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
        return {};
    }
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) {
        return {};
    }
    out.resize(size);
    return out;
}

}  // namespace skin
