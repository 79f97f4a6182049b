#pragma once
// Finds the tutorial's red arrow when it points sideways at something on the field, as at a
// mole, in RGBA window pixels. Other red shapes share the field (the mixer is a red box), so a
// shape counts only when it reads as an arrow: wider than tall, with a head at one end at least
// half again as tall as the shaft at the other.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "PictureDriver.h"

namespace quorlund::test {

struct SideArrow {
    float x = 0.0f;      // the tip, as a fraction of the width
    float y = 0.0f;      // the shaft's middle, as a fraction of the height
    int direction = 0;   // 1 pointing right, -1 pointing left
};

namespace sidearrow {

// The median of a run of column heights.
inline int median(std::vector<int> heights) {
    std::nth_element(heights.begin(), heights.begin() + static_cast<long>(heights.size() / 2), heights.end());
    return heights[heights.size() / 2];
}

}  // namespace sidearrow

// Looks within the middle of the window (where the field lies); false when no arrow shows.
inline bool findSideArrow(const std::vector<uint8_t>& pixels, int w, int h, SideArrow& found) {
    if (pixels.size() < pixelOffset(w, 0, h)) {
        return false;
    }
    const int left = static_cast<int>(0.18f * static_cast<float>(w));
    const int top = static_cast<int>(0.3f * static_cast<float>(h));
    const int right = static_cast<int>(0.82f * static_cast<float>(w));
    const int bottom = static_cast<int>(0.8f * static_cast<float>(h));
    const int columns = right - left;
    const int rows = bottom - top;
    // 1: red and not yet in a shape; 2: taken by a shape.
    std::vector<uint8_t> red(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
    for (int py = top; py < bottom; ++py) {
        for (int px = left; px < right; ++px) {
            const size_t at = pixelOffset(w, px, py);
            red[static_cast<size_t>((py - top) * columns + px - left)] =
                isStrongRed(pixels[at], pixels[at + 1], pixels[at + 2]) ? 1 : 0;
        }
    }
    for (size_t seed = 0; seed < red.size(); ++seed) {
        if (red[seed] != 1) {
            continue;
        }
        std::vector<size_t> shape{seed};
        red[seed] = 2;
        for (size_t next = 0; next < shape.size(); ++next) {
            const int sx = static_cast<int>(shape[next] % static_cast<size_t>(columns));
            const int sy = static_cast<int>(shape[next] / static_cast<size_t>(columns));
            const int around[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& step : around) {
                const int nx = sx + step[0];
                const int ny = sy + step[1];
                if (nx < 0 || nx >= columns || ny < 0 || ny >= rows) {
                    continue;
                }
                const size_t n = static_cast<size_t>(ny * columns + nx);
                if (red[n] == 1) {
                    red[n] = 2;
                    shape.push_back(n);
                }
            }
        }
        int minX = columns, maxX = 0, minY = rows, maxY = 0;
        for (const size_t at : shape) {
            const int sx = static_cast<int>(at % static_cast<size_t>(columns));
            const int sy = static_cast<int>(at / static_cast<size_t>(columns));
            minX = std::min(minX, sx);
            maxX = std::max(maxX, sx);
            minY = std::min(minY, sy);
            maxY = std::max(maxY, sy);
        }
        const int width = maxX - minX + 1;
        const int height = maxY - minY + 1;
        if (shape.size() < 200 || width <= height || width < 9) {
            continue;
        }
        std::vector<int> tall(static_cast<size_t>(width), 0);
        for (const size_t at : shape) {
            ++tall[static_cast<size_t>(static_cast<int>(at % static_cast<size_t>(columns)) - minX)];
        }
        const long third = width / 3;
        const std::vector<int> leftEnd(tall.begin(), tall.begin() + third);
        const std::vector<int> rightEnd(tall.end() - third, tall.end());
        const int leftHead = *std::max_element(leftEnd.begin(), leftEnd.end());
        const int rightHead = *std::max_element(rightEnd.begin(), rightEnd.end());
        const bool pointsRight = 2 * rightHead >= 3 * sidearrow::median(leftEnd);
        const bool pointsLeft = 2 * leftHead >= 3 * sidearrow::median(rightEnd);
        if (pointsRight == pointsLeft) {
            continue;
        }
        found.direction = pointsRight ? 1 : -1;
        found.x = static_cast<float>(left + (pointsRight ? maxX : minX)) / static_cast<float>(w);
        found.y = static_cast<float>(top + (minY + maxY) / 2) / static_cast<float>(h);
        return true;
    }
    return false;
}

}  // namespace quorlund::test
