/*
 * Draws the hammer by testing each pixel's centre against a few turned rectangles. One angle sets
 * the pose: the handle's direction gives the head's angle and the handle's centre, and both poses
 * pivot on the same hot spot.
 */
#include "HammerCursors.h"

#include <cmath>

namespace {

constexpr int kSize = 48;

// Whether (x, y) lies in the rectangle of half sizes (hw, hh) centred at (cx, cy), turned by a.
bool inBox(double x, double y, double cx, double cy, double hw, double hh, double a) {
    const double dx = x - cx;
    const double dy = y - cy;
    // Turns the offset back by a, into the box's own axes, so that the test becomes a plain
    // comparison with the half sizes.
    const double u = dx * std::cos(a) + dy * std::sin(a);
    const double v = -dx * std::sin(a) + dy * std::cos(a);
    return std::fabs(u) <= hw && std::fabs(v) <= hh;
}

}  // namespace

platform::CursorImage drawHammer(bool striking) {
    // The handle leaves the head's middle toward the lower right; striking swings it forward.
    const double handleAngle = striking ? 0.55 : 1.15;
    // A quarter turn (pi / 2) less, which sets the head's long side across the handle.
    const double headAngle = handleAngle - 1.5708;
    const double headX = 14.0;
    const double headY = 14.0;
    const double dx = std::cos(handleAngle);
    const double dy = std::sin(handleAngle);
    // With a half length of 15, a centre 20 out makes the handle run from 5 to 35 pixels from the
    // head's middle.
    const double handleCx = headX + dx * 20.0;
    const double handleCy = headY + dy * 20.0;
    platform::CursorImage image(kSize, kSize, static_cast<int>(headX), static_cast<int>(headY));
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            const bool head = inBox(px, py, headX, headY, 11, 6.5, headAngle);
            const bool band = inBox(px, py, headX - 7.5 * std::cos(headAngle), headY - 7.5 * std::sin(headAngle), 1.8,
                                    7.0, headAngle);
            const bool handle = inBox(px, py, handleCx, handleCy, 15, 2.6, handleAngle);
            // The head and handle boxes again, grown by about 1.5 pixels a side.
            const bool rim = inBox(px, py, headX, headY, 12.5, 8.0, headAngle) ||
                             inBox(px, py, handleCx, handleCy, 16.5, 4.0, handleAngle);
            // The order is the layering: the band lies on the head, the head hides the handle's
            // end, and the rim comes last because its boxes also cover the other parts.
            if (band) {
                image.setPixel(x, y, 0xFFD9A23Au);
            } else if (head) {
                image.setPixel(x, y, 0xFF9A6336u);
            } else if (handle) {
                image.setPixel(x, y, 0xFFE8C48Au);
            } else if (rim) {
                image.setPixel(x, y, 0xFF2A1A10u);
            }
        }
    }
    return image;
}
