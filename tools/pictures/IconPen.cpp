/*
 * Translates drawing in a square of 100 by 100 units into canvas pixels, so that one painter
 * serves pictures of different sizes. A pen keeps the square's corner and its pixels per unit;
 * positions are scaled and shifted, while widths and radii are only scaled. The pen refers to its
 * canvas, which must outlive it.
 */
#include "IconPen.h"

#include <algorithm>

#include "Palette.h"

namespace quorlund::pictures {

uint32_t ink::palette(int cell) { return 0xFF000000u | quorlund::models::Palette::rgbOf(cell); }

IconPen itemIconPen(Canvas& canvas) {
    // On a 128 pixel canvas this leaves 26 pixels at the left and top and a square of 76.
    constexpr float kInset = 26.0f / 128.0f;
    const float side = float(std::min(canvas.width(), canvas.height()));
    return IconPen(canvas, side * kInset, side * kInset, side * (1.0f - 2.0f * kInset));
}

IconPen::IconPen(Canvas& canvas, float left, float top, float size)
    : canvas_(canvas), x0_(left), y0_(top), k_((size > 0 ? size : float(std::min(canvas.width(), canvas.height()))) / 100.0f) {}

void IconPen::ellipse(float cx, float cy, float rx, float ry, uint32_t argb) {
    canvas_.ellipse(x0_ + cx * k_, y0_ + cy * k_, rx * k_, ry * k_, argb);
}

void IconPen::rect(float l, float t, float r, float b, uint32_t argb) {
    canvas_.rect(x0_ + l * k_, y0_ + t * k_, x0_ + r * k_, y0_ + b * k_, argb);
}

void IconPen::rounded(float l, float t, float r, float b, float radius, uint32_t argb) {
    canvas_.roundedRect(x0_ + l * k_, y0_ + t * k_, x0_ + r * k_, y0_ + b * k_, radius * k_, argb);
}

void IconPen::polygon(std::vector<Point> points, uint32_t argb) {
    // The points came in by value, so the caller's list keeps its units.
    for (Point& p : points) {
        p.x = x0_ + p.x * k_;
        p.y = y0_ + p.y * k_;
    }
    canvas_.polygon(points, argb);
}

void IconPen::line(float x0, float y0, float x1, float y1, float width, uint32_t argb) {
    canvas_.line({x0_ + x0 * k_, y0_ + y0 * k_}, {x0_ + x1 * k_, y0_ + y1 * k_}, width * k_, argb);
}

void IconPen::text(const std::string& utf8, float cx, float baseline, float size, uint32_t argb, bool bold,
                   float maxWidth) {
    float px = size * k_;
    float w = Canvas::textWidth(utf8, px, bold);
    // Too wide a text is shrunk in proportion and measured again, because the centring below needs
    // the width at the final size.
    if (maxWidth > 0 && w > maxWidth * k_) {
        px *= maxWidth * k_ / w;
        w = Canvas::textWidth(utf8, px, bold);
    }
    canvas_.text(utf8, x0_ + cx * k_ - w / 2.0f, y0_ + baseline * k_, px, argb, bold);
}

// Never thinner than one pixel, however small the pen.
void IconPen::outline(float width) { canvas_.outline(std::max(1.0f, width * k_), ink::kOutline); }

void paintCell(Canvas& atlas, int left, int top, int size, const std::function<void(IconPen&)>& paint) {
    Canvas cell(size, size);
    IconPen pen(cell);
    paint(pen);
    pen.outline();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const uint32_t argb = cell.pixel(x, y);
            // Empty pixels are skipped, so the atlas keeps what it had there.
            if ((argb >> 24) != 0) {
                atlas.rect(float(left + x), float(top + y), float(left + x + 1), float(top + y + 1), argb);
            }
        }
    }
}

}  // namespace quorlund::pictures
