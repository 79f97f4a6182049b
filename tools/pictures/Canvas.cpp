/*
 * Paints shapes, text and other pictures into a buffer of float pixels and reads the result back
 * as bytes. The geometric shapes pass a box and an inside test to shape, which turns sample hits
 * into coverage for blend; gradient gets there through rect, row by row. Text renders its glyphs
 * with FreeType and feeds their grey values to the same blend. The remaining painting calls work
 * on the buffer directly. Order matters: each call works on what earlier ones left, and outline
 * surrounds only what is painted by then.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace quorlund::pictures {

namespace {

// Samples per pixel along each axis, so an edge pixel's coverage moves in steps of 1/16.
constexpr int kSamples = 4;

// The shift picks the part of 0xAARRGGBB: 24 alpha, 16 red, 8 green, 0 blue. The result runs from
// 0 to 1.
float channel(uint32_t argb, int shift) {
    return static_cast<float>((argb >> shift) & 0xff) / 255.0f;
}

const char* fontFile(bool bold) {
    return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// Decodes one code point and moves on; invalid bytes read as '?'.
uint32_t nextCodePoint(const std::string& text, size_t& i) {
    // char may be signed, so bytes from 0x80 up must become unsigned before they are compared or
    // shifted.
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t first = byte(i++);
    if (first < 0x80) {
        return first;
    }
    // How many bytes follow the first one; -1 marks a stray continuation byte, 0x80 to 0xBF.
    const int extra = first >= 0xf0 ? 3 : first >= 0xe0 ? 2 : first >= 0xc0 ? 1 : -1;
    // Only the first byte has been consumed here, so the bytes after it are decoded afresh. The
    // sign is tested first, before extra is added to i.
    if (extra < 0 || i + extra > text.size()) {
        return '?';
    }
    // Keeps the payload bits of the first byte, then adds six per following byte. For E2 82 AC,
    // extra is 2 and the mask 0x0F: 2 becomes 0x82, then 0x20AC.
    uint32_t code = first & (0x3f >> extra);
    for (int k = 0; k < extra; ++k) {
        code = (code << 6) | (byte(i++) & 0x3f);
    }
    return code;
}

// Lays the text out glyph by glyph, handing each rendered bitmap to draw (which may be empty).
float layout(const std::string& utf8, float size, bool bold,
             const std::function<void(const FT_Bitmap&, float left, float top)>& draw) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return 0;
    }
    float pen = 0;
    // FreeType gets a whole pixel size, so 12.6 is drawn and measured as 13.
    if (FT_New_Face(library, fontFile(bold), 0, &face) == 0 &&
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::lround(size))) == 0) {
        for (size_t i = 0; i < utf8.size();) {
            const uint32_t code = nextCodePoint(utf8, i);
            // A glyph that fails to load is skipped without advancing the pen. The loop still
            // ends, because nextCodePoint has already moved i.
            if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
                continue;
            }
            const FT_GlyphSlot glyph = face->glyph;
            if (draw) {
                // The glyph slot is reused by the next load, so draw has to consume the bitmap
                // during the call.
                draw(glyph->bitmap, pen + static_cast<float>(glyph->bitmap_left),
                     static_cast<float>(glyph->bitmap_top));
            }
            // The advance is in 64ths of a pixel: 640 moves the pen by 10.
            pen += static_cast<float>(glyph->advance.x) / 64.0f;
        }
    } else {
        std::fprintf(stderr, "pictures: can't open the font %s\n", fontFile(bold));
    }
    // The face belongs to the library and so is released before it; it is still null when the font
    // couldn't be opened.
    if (face) {
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return pen;
}

}  // namespace

// All zeros means fully transparent. The cast comes first so that the product is computed in
// size_t, not int.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4, 0.0f) {}

// Lays a colour over one pixel, its alpha scaled by coverage; points off the canvas are ignored.
// Half-covering opaque white with opaque red gives a = 0.5 and outA = 1, so red stays 1 and green
// and blue fall to 0.5.
void Canvas::blend(int x, int y, float coverage, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) {
        return;
    }
    float* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    const float a = channel(argb, 24) * std::min(coverage, 1.0f);
    const float outA = a + p[3] * (1 - a);
    // Both layers are transparent, and the division below would be by zero.
    if (outA <= 0) {
        return;
    }
    const float src[3] = {channel(argb, 16), channel(argb, 8), channel(argb, 0)};
    for (int c = 0; c < 3; ++c) {
        p[c] = (src[c] * a + p[c] * p[3] * (1 - a)) / outA;
    }
    // Stored last, because the loop above still needs the old alpha.
    p[3] = outA;
}

// Replaces the pixels, alpha included, instead of blending, so a transparent colour clears the
// canvas.
void Canvas::fill(uint32_t argb) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            float* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
            p[0] = channel(argb, 16);
            p[1] = channel(argb, 8);
            p[2] = channel(argb, 0);
            p[3] = channel(argb, 24);
        }
    }
}

void Canvas::shape(float left, float top, float right, float bottom,
                   const std::function<bool(float, float)>& inside, uint32_t argb) {
    // The box is widened to whole pixels and then cut to the canvas: 2.3 to 5.1 visits columns 2
    // to 5. A box wholly outside leaves the loops empty.
    const int x0 = std::max(0, static_cast<int>(std::floor(left)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(right)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(bottom)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4 x 4 grid, at 0.125, 0.375, 0.625 and 0.875
                    // of the pixel. Four hits of 16 give a coverage of 0.25.
                    hits += inside(x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples) ? 1 : 0;
                }
            }
            blend(x, y, static_cast<float>(hits) / (kSamples * kSamples), argb);
        }
    }
}

// Right and bottom are exclusive, so two rectangles sharing an edge never both claim a sample on
// it.
void Canvas::rect(float left, float top, float right, float bottom, uint32_t argb) {
    shape(
        left, top, right, bottom,
        [=](float x, float y) { return x >= left && x < right && y >= top && y < bottom; }, argb);
}

void Canvas::roundedRect(float left, float top, float right, float bottom, float radius, uint32_t argb) {
    // A radius beyond half the shorter side would make the corners overlap; a 10 x 4 box asked for
    // 5 gets 2.
    radius = std::min({radius, (right - left) / 2, (bottom - top) / 2});
    shape(
        left, top, right, bottom,
        [=](float x, float y) {
            // dx and dy are the distances past the corner centres, and zero between them, so the
            // circle test only bites in the four corners.
            const float dx = std::max({left + radius - x, 0.0f, x - (right - radius)});
            const float dy = std::max({top + radius - y, 0.0f, y - (bottom - radius)});
            return x >= left && x < right && y >= top && y < bottom && dx * dx + dy * dy <= radius * radius;
        },
        argb);
}

void Canvas::ellipse(float cx, float cy, float rx, float ry, uint32_t argb) {
    if (rx <= 0 || ry <= 0) {
        return;
    }
    shape(
        cx - rx, cy - ry, cx + rx, cy + ry,
        [=](float x, float y) {
            const float u = (x - cx) / rx;
            const float v = (y - cy) / ry;
            return u * u + v * v <= 1.0f;
        },
        argb);
}

void Canvas::polygon(const std::vector<Point>& points, uint32_t argb) {
    if (points.size() < 3) {
        return;
    }
    float left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
    for (const Point& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Even-odd rule.
    shape(
        left, top, right + 1, bottom + 1,
        [&points](float x, float y) {
            bool in = false;
            // j trails i and starts at the last point, so the closing edge is tested without
            // repeating the first point.
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const Point& a = points[i];
                const Point& b = points[j];
                // The first test is false for a horizontal edge, which keeps the division from
                // meeting a zero height. Each edge crossed to the right of the sample flips the
                // answer.
                if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
                    in = !in;
                }
            }
            return in;
        },
        argb);
}

void Canvas::line(Point from, Point to, float width, uint32_t argb) {
    const float half = width / 2;
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    // Zero when both ends coincide; t then stays 0 and the line becomes a dot.
    const float length2 = dx * dx + dy * dy;
    shape(
        std::min(from.x, to.x) - half, std::min(from.y, to.y) - half, std::max(from.x, to.x) + half,
        std::max(from.y, to.y) + half,
        [=](float x, float y) {
            // Distance to the segment, round caps.
            float t = length2 > 0 ? ((x - from.x) * dx + (y - from.y) * dy) / length2 : 0;
            // Holding t within the segment makes samples past an end measure to that end point,
            // which gives the round caps.
            t = std::clamp(t, 0.0f, 1.0f);
            const float px = from.x + t * dx - x;
            const float py = from.y + t * dy - y;
            return px * px + py * py <= half * half;
        },
        argb);
}

void Canvas::gradient(float left, float top, float right, float bottom, uint32_t topArgb,
                      uint32_t bottomArgb) {
    const int y0 = std::max(0, static_cast<int>(top));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(bottom)));
    for (int y = y0; y < y1; ++y) {
        // Measured at the middle of the row: a box from 0 to 4 gives 0.125, 0.375, 0.625 and
        // 0.875, so neither end colour appears pure.
        const float t = bottom > top ? (y + 0.5f - top) / (bottom - top) : 0;
        uint32_t argb = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const float v = channel(topArgb, shift) * (1 - t) + channel(bottomArgb, shift) * t;
            argb |= static_cast<uint32_t>(std::lround(v * 255)) << shift;
        }
        rect(left, static_cast<float>(y), right, static_cast<float>(y + 1), argb);
    }
}

float Canvas::text(const std::string& utf8, float x, float baseline, float size, uint32_t argb, bool bold) {
    return layout(utf8, size, bold, [&](const FT_Bitmap& bitmap, float left, float top) {
        const int ox = static_cast<int>(std::lround(x + left));
        // FreeType counts bitmap_top upwards from the baseline while y grows downwards, hence the
        // subtraction. Each glyph snaps to whole pixels, but the pen keeps its fraction, so
        // rounding doesn't add up along the text.
        const int oy = static_cast<int>(std::lround(baseline - top));
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned col = 0; col < bitmap.width; ++col) {
                // Rows are pitch bytes apart, which can be more than the width.
                const uint8_t value = bitmap.buffer[row * bitmap.pitch + col];
                blend(ox + static_cast<int>(col), oy + static_cast<int>(row), value / 255.0f, argb);
            }
        }
    });
}

// Runs the same layout with no draw function, so the measured width equals what text returns.
float Canvas::textWidth(const std::string& utf8, float size, bool bold) {
    return layout(utf8, size, bold, {});
}

void Canvas::outline(float width, uint32_t argb) {
    // Coverage of the band: the painted alpha spread by a disc of the given radius.
    const int r = static_cast<int>(std::ceil(width));
    std::vector<float> band(static_cast<size_t>(width_) * height_, 0.0f);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            float best = 0;
            // Stops early once the pixel is fully covered, as no neighbour can raise it further.
            for (int dy = -r; dy <= r && best < 1; ++dy) {
                for (int dx = -r; dx <= r; ++dx) {
                    const int sx = x + dx;
                    const int sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) {
                        continue;
                    }
                    const float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // Softens the rim over one pixel: for a width of 3, reach is 1 up to a
                    // distance of 2.5, 0.5 at 3 and 0 from 3.5.
                    const float reach = std::clamp(width + 0.5f - distance, 0.0f, 1.0f);
                    // Takes the strongest neighbour, not the sum, so the band never exceeds the
                    // alpha it grew from.
                    best = std::max(best, pixels_[(static_cast<size_t>(sy) * width_ + sx) * 4 + 3] * reach);
                }
            }
            band[static_cast<size_t>(y) * width_ + x] = best;
        }
    }
    // The band goes under: the old pixel is blended over it.
    std::vector<float> painted = pixels_;
    // The band overwrites each pixel first, so the old colours must come from the copy.
    for (size_t i = 0; i < band.size(); ++i) {
        float* p = &pixels_[i * 4];
        p[0] = channel(argb, 16);
        p[1] = channel(argb, 8);
        p[2] = channel(argb, 0);
        p[3] = channel(argb, 24) * band[i];
        const float* over = &painted[i * 4];
        const float a = over[3];
        const float outA = a + p[3] * (1 - a);
        if (outA > 0) {
            for (int c = 0; c < 3; ++c) {
                p[c] = (over[c] * a + p[c] * p[3] * (1 - a)) / outA;
            }
        }
        p[3] = outA;
    }
}

void Canvas::paste(const Canvas& picture, int left, int top) {
    for (int y = 0; y < picture.height_; ++y) {
        for (int x = 0; x < picture.width_; ++x) {
            if (left + x < 0 || top + y < 0 || left + x >= width_ || top + y >= height_) {
                continue;
            }
            const float* from = &picture.pixels_[(static_cast<size_t>(y) * picture.width_ + x) * 4];
            float* to = &pixels_[(static_cast<size_t>(top + y) * width_ + left + x) * 4];
            // Copies alpha too, so transparent pixels of the picture erase what was here; stamp
            // leaves those alone.
            std::copy(from, from + 4, to);
        }
    }
}

void Canvas::stamp(const Canvas& picture, int left, int top) {
    for (int y = 0; y < picture.height_; ++y) {
        for (int x = 0; x < picture.width_; ++x) {
            const float* from = &picture.pixels_[(static_cast<size_t>(y) * picture.width_ + x) * 4];
            // Skipping transparent source pixels also keeps outA above zero for the division
            // below.
            if (from[3] <= 0 || left + x < 0 || top + y < 0 || left + x >= width_ || top + y >= height_) {
                continue;
            }
            float* to = &pixels_[(static_cast<size_t>(top + y) * width_ + left + x) * 4];
            const float outA = from[3] + to[3] * (1 - from[3]);
            for (int c = 0; c < 3; ++c) {
                to[c] = (from[c] * from[3] + to[c] * to[3] * (1 - from[3])) / outA;
            }
            to[3] = outA;
        }
    }
}

void Canvas::greyscale() {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        const float grey = 0.3f * pixels_[i] + 0.59f * pixels_[i + 1] + 0.11f * pixels_[i + 2];
        // Squeezes the grey into 0.35 to 0.85, so black turns mid-dark and white loses its glare.
        // Alpha is untouched.
        pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 0.35f + 0.5f * grey;
    }
}

std::vector<uint8_t> Canvas::rgba() const {
    std::vector<uint8_t> bytes(pixels_.size());
    for (size_t i = 0; i < pixels_.size(); ++i) {
        // Rounds instead of cutting off, after clamping to the range a byte can hold.
        bytes[i] = static_cast<uint8_t>(std::lround(std::clamp(pixels_[i], 0.0f, 1.0f) * 255));
    }
    return bytes;
}

uint32_t Canvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        // Outside the canvas reads the same as transparent black.
        return 0;
    }
    const float* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    const auto byte = [](float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    // The buffer holds r, g, b, a, so alpha moves to the top to match the colours passed in.
    return byte(p[3]) << 24 | byte(p[0]) << 16 | byte(p[1]) << 8 | byte(p[2]);
}

}  // namespace quorlund::pictures
