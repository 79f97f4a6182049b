/*
 * Supplies the pictures for the transport trip, from clouds and drifting leaves to a rolling stone
 * and a snowflake, along with the tutorial's spotlight mask. Clouds and leaves share a painter
 * that varies by one argument; the rest are drawn in fixed pixels that belong to the size in their
 * recipe.
 */
#include "TripPictures.h"

#include <cmath>

namespace quorlund::pictures {

namespace {

constexpr uint32_t kOutline = 0xFF3A2A1Eu;

// A soft white cloud of overlapping puffs.
void cloud(Canvas& c, float shift) {
    const float w = static_cast<float>(c.width());
    const float h = static_cast<float>(c.height());
    c.ellipse(w * 0.30f, h * 0.60f, w * 0.22f, h * 0.26f, 0xFFFFFFFFu);
    // The shift moves the middle puff alone, which is enough to tell two clouds apart: -0.08 of
    // 128 px sets it about 10 px to the left.
    c.ellipse(w * (0.52f + shift), h * 0.45f, w * 0.26f, h * 0.34f, 0xFFFFFFFFu);
    c.ellipse(w * 0.72f, h * 0.62f, w * 0.20f, h * 0.24f, 0xFFFFFFFFu);
    c.rect(w * 0.18f, h * 0.62f, w * 0.86f, h * 0.84f, 0xFFFFFFFFu);
    c.outline(2.0f, 0xFF8EA7C0u);
}

// A leaf with its middle vein.
void leaf(Canvas& c, uint32_t colour) {
    const float w = static_cast<float>(c.width());
    const float h = static_cast<float>(c.height());
    c.polygon({{w * 0.5f, h * 0.06f}, {w * 0.86f, h * 0.42f}, {w * 0.5f, h * 0.94f}, {w * 0.14f, h * 0.42f}}, colour);
    c.outline(2.0f, kOutline);
    // The vein follows the outline call so that it stays a thin stroke of its own.
    c.line({w * 0.5f, h * 0.15f}, {w * 0.5f, h * 0.9f}, 1.5f, kOutline);
}

}  // namespace

std::vector<PictureRecipe> tripPictures() {
    return {
        {"store/textures/ui/transport/column.png", 32, 128,
         [](Canvas& c) {
             c.gradient(6, 0, 26, 128, 0xFFF3E4B8u, 0xFFC99A57u);
             c.outline(2.0f, kOutline);
         }},
        {"store/textures/ui/transport/cloud_1.png", 128, 64, [](Canvas& c) { cloud(c, 0.0f); }},
        {"store/textures/ui/transport/cloud_2.png", 128, 64, [](Canvas& c) { cloud(c, -0.08f); }},
        // The tutorial's spotlight: the game darkens the window around this square in the
        // colour it draws the square with, so everything outside the lit circle is opaque black
        // to the square's very edge; the circle's rim fades softly and wears a golden ring.
        {"store/textures/ui/select.png", 128, 128,
         [](Canvas& c) {
             // Returns a test for points farther than radius from the centre; the radius is
             // copied, so the test outlives this call.
             auto beyond = [](float radius) {
                 return [radius](float x, float y) { return std::hypot(x - 64.0f, y - 64.0f) > radius; };
             };
             c.shape(0, 0, 128, 128, beyond(58.0f), 0xFF000000u);
             // The fade is built from 14 faint layers, with radii 44 to 57. A point 50.5 px out
             // lies beyond seven of them (44 to 50), one nearer than 44 beyond none, so darkness
             // grows outward in steps.
             for (float radius = 44.0f; radius < 58.0f; radius += 1.0f) {
                 c.shape(0, 0, 128, 128, beyond(radius), 0x2E000000u);
             }
             // The ring lies between 41 and 44, right inside the start of the fade.
             c.shape(0, 0, 128, 128, [](float x, float y) {
                 const float d = std::hypot(x - 64.0f, y - 64.0f);
                 return d > 41.0f && d < 44.0f;
             }, 0xFFFFD54Au);
         }},
        {"store/textures/ui_effect/transport_leaf_1.png", 32, 32, [](Canvas& c) { leaf(c, 0xFFE08A2Au); }},
        {"store/textures/ui_effect/transport_leaf_2.png", 32, 32, [](Canvas& c) { leaf(c, 0xFF6DB03Cu); }},
        {"store/textures/ui_effect/transport_rolling_stone.png", 32, 32,
         [](Canvas& c) {
             c.ellipse(16, 16, 13, 12, 0xFF9A948Au);
             c.ellipse(12, 12, 4, 3, 0xFFB9B2A4u);
             c.outline(2.0f, kOutline);
         }},
        {"store/textures/ui_effect/transport_snow.png", 32, 32,
         [](Canvas& c) {
             // Three strokes through the centre, 60 degrees apart (1.0472 radians), give the six
             // arms of the flake.
             for (int i = 0; i < 3; ++i) {
                 const float a = static_cast<float>(i) * 1.0472f;
                 c.line({16 - 12 * std::cos(a), 16 - 12 * std::sin(a)}, {16 + 12 * std::cos(a), 16 + 12 * std::sin(a)},
                        3.0f, 0xFFFFFFFFu);
             }
             c.outline(1.5f, 0xFF6F8FB0u);
         }},
    };
}

}  // namespace quorlund::pictures
