#include "HammerCursors.h"

#include <cmath>

namespace {

constexpr int kSize = 48;

// Whether (x, y) lies in the rectangle of half sizes (hw, hh) centred at (cx, cy), turned by a.
bool inBox(double x, double y, double cx, double cy, double hw, double hh, double a) {
    const double dx = x - cx;
    const double dy = y - cy;
    const double u = dx * std::cos(a) + dy * std::sin(a);
    const double v = -dx * std::sin(a) + dy * std::cos(a);
    return std::fabs(u) <= hw && std::fabs(v) <= hh;
}

}  // namespace

platform::CursorImage drawHammer(bool striking) {
    // Raised: tilted back; striking: the head level with the hot spot.
    const double a = striking ? -0.15 : 0.55;
    const double headX = 14.0;
    const double headY = 14.0;
    platform::CursorImage image(kSize, kSize, 6, 22);
    const double hx = std::cos(a);
    const double hy = std::sin(a);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            // The handle runs from the head down to the lower right.
            const double handleCx = headX + 14.0 * hx + 9.0;
            const double handleCy = headY + 14.0 * hy + 9.0;
            const bool handle = inBox(px, py, handleCx, handleCy, 17, 2.6, 0.785 + a * 0.5);
            const bool head = inBox(px, py, headX, headY, 11, 7, a);
            const bool band = inBox(px, py, headX - 7 * hx, headY - 7 * hy, 2, 7.5, a);
            const bool rimHead = inBox(px, py, headX, headY, 12.5, 8.5, a) && !head;
            const bool rimHandle = inBox(px, py, handleCx, handleCy, 18.5, 4.0, 0.785 + a * 0.5) && !handle;
            if (band) {
                image.setPixel(x, y, 0xFFD9A23Au);
            } else if (head) {
                image.setPixel(x, y, 0xFF9A6336u);
            } else if (handle) {
                image.setPixel(x, y, 0xFFE8C48Au);
            } else if (rimHead || rimHandle) {
                image.setPixel(x, y, 0xFF2A1A10u);
            }
        }
    }
    return image;
}
