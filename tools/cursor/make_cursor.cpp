// Draws the pointer cursor "cursor.cur" (48 by 48, an arrow with its point as hot spot), the
// mole hammer's cursors "hammer_1.cur" and "hammer_2.cur", and the picture
// "loading_picture.bmp" shown before the first frame, into the given folder.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "HammerCursors.h"
#include "platform/Bitmap.h"
#include "platform/CursorFile.h"
#include "platform/CursorImage.h"

namespace {

// Leaves room for the arrow, which reaches (29, 45), and its shadow 2 pixels further on.
constexpr int kCursorSize = 48;

struct Point {
    double x;
    double y;
};

// The arrow's outline, its point at the top left.
constexpr Point kArrow[] = {{1, 1}, {1, 37}, {10, 29}, {17, 45}, {24, 42}, {17, 27}, {29, 27}};

// Even-odd test: counts the outline's edges to the right of the point, and an odd count means
// inside. For (2.5, 10.5) the left edge at x = 1 is not counted, but the slanted edge from (29,
// 27) to (1, 1) is crossed at x = 11.2, so the point is inside.
bool insideArrow(double x, double y) {
    bool inside = false;
    const int count = static_cast<int>(std::size(kArrow));
    // j trails i by one and starts at the last point, so the closing edge is tested too.
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const Point& a = kArrow[i];
        const Point& b = kArrow[j];
        // An edge counts only when its ends lie on different sides of y. This skips level edges,
        // which would divide by zero, and counts a shared corner once.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

// Tests pixel centres, half a pixel off the outline's whole-number corners. The hot spot (1, 1) is
// the arrow's point, so it has to move with kArrow's first entry.
platform::CursorImage drawCursor() {
    platform::CursorImage image(kCursorSize, kCursorSize, 1, 1);
    for (int y = 0; y < kCursorSize; ++y) {
        for (int x = 0; x < kCursorSize; ++x) {
            const double cx = x + 0.5;
            const double cy = y + 0.5;
            if (!insideArrow(cx, cy)) {
                // A soft shadow down and to the right.
                if (insideArrow(cx - 2, cy - 2)) {
                    image.setPixel(x, y, 0x50000000u);
                }
                continue;
            }
            // A pixel belongs to the rim when a point 1.5 pixels away, straight or diagonally,
            // falls outside the arrow. The search stops at the first such point.
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy) {
                for (int dx = -1; dx <= 1 && !edge; ++dx) {
                    edge = !insideArrow(cx + dx * 1.5, cy + dy * 1.5);
                }
            }
            // White fill with a warm tint toward the tail, black rim.
            const auto warm = static_cast<uint32_t>(255 - y * 40 / kCursorSize);
            image.setPixel(x, y, edge ? 0xFF101010u : (0xFF000000u | 0xFF0000u | 0xFF00u | warm));
        }
    }
    return image;
}

// Blends a into b channel by channel, always opaque. The clamp lets callers pass a plain ratio
// that runs past 1. Halfway between channel values 95 and 255 is 175.
uint32_t mix(uint32_t a, uint32_t b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto channel = [&](int shift) {
        const double ca = (a >> shift) & 0xFF;
        const double cb = (b >> shift) & 0xFF;
        return static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// A farm at dawn: sky, sun, rolling green hills and a red barn.
platform::Bitmap drawLoadingPicture() {
    constexpr int kWidth = 1366;
    constexpr int kHeight = 768;
    platform::Bitmap picture;
    picture.create(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double fx = static_cast<double>(x) / kWidth;
            const double fy = static_cast<double>(y) / kHeight;
            // The sky reaches its horizon colour at 60% of the height and keeps it below that.
            uint32_t colour = mix(0xFF5FA8E8u, 0xFFFFE3B0u, fy / 0.6);
            // Scaling the vertical part by height / width measures both parts in picture widths,
            // which keeps the sun round: 0.05 is about 68 pixels.
            const double sunDistance = std::hypot(fx - 0.78, (fy - 0.25) * kHeight / kWidth);
            if (sunDistance < 0.05) {
                colour = 0xFFFFF2A0u;
            } else if (sunDistance < 0.09) {
                // The halo fades from the sun's colour into the sky already computed; at distance
                // 0.07 it is half of each.
                colour = mix(0xFFFFF2A0u, colour, (sunDistance - 0.05) / 0.04);
            }
            // Crest heights as fractions of the picture, growing downward. The near hill is
            // painted after the far one and covers it.
            const double far = 0.58 + 0.05 * std::sin(fx * 7.0 + 1.0);
            const double near = 0.68 + 0.06 * std::sin(fx * 4.0 + 2.5);
            if (fy > far) {
                colour = mix(0xFF6DBE45u, 0xFF4C9A2Au, (fy - far) * 4.0);
            }
            if (fy > near) {
                colour = mix(0xFF58A83Au, 0xFF2F6E1Cu, (fy - near) * 2.5);
                // Furrows.
                if (static_cast<int>((fx + fy * 0.7) * 90.0) % 6 == 0) {
                    colour = mix(colour, 0xFF24531Au, 0.5);
                }
            }
            // The barn: a red block with a dark roof.
            const double barnLeft = 0.18;
            const double barnRight = 0.34;
            const double barnTop = 0.50;
            const double barnBottom = 0.70;
            const double roofPeak = 0.40;
            // Comes after the hills so that the barn stands in front of them.
            if (fx >= barnLeft && fx <= barnRight && fy >= barnTop && fy <= barnBottom) {
                const bool door = fx > 0.24 && fx < 0.28 && fy > 0.60;
                colour = door ? 0xFF5A2A12u : 0xFFB8322Au;
            }
            const double middle = (barnLeft + barnRight) / 2.0;
            const double halfWidth = (barnRight - barnLeft) / 2.0 + 0.015;
            // The roof's edge drops in a straight line from the peak to the wall's top: halfway
            // out, 0.0475 from the middle, it is at 0.45. The half width of 0.095 includes eaves
            // of 0.015 beyond each wall.
            const double roofAt = roofPeak + (barnTop - roofPeak) * std::abs(fx - middle) / halfWidth;
            if (std::abs(fx - middle) <= halfWidth && fy >= roofAt && fy < barnTop) {
                colour = 0xFF4A3A34u;
            }
            picture.setPixel(x, y, colour);
        }
    }
    return picture;
}

}  // namespace

// Exits with 2 for wrong usage and 1 at the first file that can not be saved; files saved before
// that stay in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_cursor <store folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (!platform::CursorFile::save(folder + "/cursor.cur", drawCursor())) {
        std::fprintf(stderr, "make_cursor: can not write %s/cursor.cur\n", folder.c_str());
        return 1;
    }
    for (const auto& [file, striking] : {std::pair{"hammer_1.cur", false}, std::pair{"hammer_2.cur", true}}) {
        if (!platform::CursorFile::save(folder + "/" + file, drawHammer(striking))) {
            std::fprintf(stderr, "make_cursor: can not write %s/%s\n", folder.c_str(), file);
            return 1;
        }
    }
    if (!drawLoadingPicture().save(folder + "/loading_picture.bmp")) {
        std::fprintf(stderr, "make_cursor: can not write %s/loading_picture.bmp\n", folder.c_str());
        return 1;
    }
    return 0;
}
