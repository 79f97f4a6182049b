#pragma once
// The game window driven as a player would, with its pictures saved for a person to look at.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/ByteFile.h"
#include "common/PngEncoder.h"
#include "platform/XWindowDriver.h"

namespace quorlund::test {

// Where pixel (x, y) starts in RGBA rows that are width pixels wide.
inline size_t pixelOffset(int width, int x, int y) {
    return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
}

// The strong red of the tutorial's arrows (and of the palette's red roofs).
inline bool isStrongRed(int r, int g, int b) { return r > 180 && g < 80 && b < 80; }

// The pixels of one kind within a part of a picture: how many, and where their middle lies as
// fractions of the picture's width and height.
struct Patch {
    int pixels = 0;
    float x = 0.0f;
    float y = 0.0f;
};

// Finds the pixels of RGBA rows (width w, height h) inside columns [left, right) and rows
// [top, bottom), clipped to the picture, for which is(r, g, b) holds.
template <typename Is>
Patch patchOf(const std::vector<uint8_t>& pixels, int w, int h, int left, int top, int right, int bottom, Is is) {
    Patch patch;
    if (pixels.size() < pixelOffset(w, 0, h)) {
        return patch;
    }
    long sumX = 0;
    long sumY = 0;
    for (int py = std::max(0, top); py < std::min(h, bottom); ++py) {
        for (int px = std::max(0, left); px < std::min(w, right); ++px) {
            const size_t at = pixelOffset(w, px, py);
            if (is(pixels[at], pixels[at + 1], pixels[at + 2])) {
                ++patch.pixels;
                sumX += px;
                sumY += py;
            }
        }
    }
    if (patch.pixels > 0) {
        patch.x = static_cast<float>(sumX) / static_cast<float>(patch.pixels) / static_cast<float>(w);
        patch.y = static_cast<float>(sumY) / static_cast<float>(patch.pixels) / static_cast<float>(h);
    }
    return patch;
}

class PictureDriver : public platform::XWindowDriver {
public:
    using XWindowDriver::XWindowDriver;

    // A click at a point (fractions of the window) after the pointer has rested there until
    // the window has shown three new pictures, at most limitMs: the game picks what lies under
    // the pointer as it draws a frame and a click takes what its last frame picked, so on a
    // machine that draws slowly a click sent at once would hit what lay under the pointer before
    // it moved. The first new picture may be a frame begun before the move, and a read may
    // catch a picture half put, hence three.
    void clickAfterRest(float fx, float fy, int limitMs = 8000) {
        hover(fx, fy);
        std::vector<uint8_t> last = rgba();
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        for (int pictures = 0; pictures < 3 && std::chrono::steady_clock::now() < end;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            std::vector<uint8_t> now = rgba();
            if (now != last) {
                ++pictures;
                last = std::move(now);
            }
        }
        click(fx, fy);
    }

    bool savePng(const std::string& path) const {
        const std::vector<uint8_t> pixels = rgba();
        return !pixels.empty() && quorlund::writers::ByteFile::write(
                                      path, quorlund::writers::PngEncoder::encodeRgba(width(), height(), pixels));
    }
};

// Whether the window shows the level's goals pop-up, as it opens every level: its cream panel at
// both sides and its green "OK" (hues, so that a darkened window still shows them).
inline bool showsGoalsPopup(const PictureDriver& driver) {
    const std::vector<uint8_t> pixels = driver.rgba();
    if (pixels.empty()) {
        return false;
    }
    const auto at = [&](float fx, float fy) {
        return pixelOffset(driver.width(), static_cast<int>(fx * static_cast<float>(driver.width())),
                           static_cast<int>(fy * static_cast<float>(driver.height())));
    };
    const auto cream = [&](size_t i) {
        const int r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
        return r > 180 && r >= g && g >= b && r - g <= 30 && r - b >= 20 && r - b <= 90;
    };
    const auto green = [&](size_t i) {
        const int r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
        return g > r + 25 && g > b + 40;
    };
    return cream(at(0.25f, 0.6f)) && cream(at(0.75f, 0.6f)) && green(at(0.5f, 0.79f));
}

}  // namespace quorlund::test
