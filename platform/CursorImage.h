#pragma once
// The pixels of one cursor picture: 32-bit ARGB, rows top to bottom, with the hot spot (the
// pixel that points). A plain value; CursorFile reads and writes it.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class CursorImage {
public:
    CursorImage() = default;
    CursorImage(int width, int height, int hotspotX, int hotspotY);

    int width() const { return width_; }
    int height() const { return height_; }
    int hotspotX() const { return hotspotX_; }
    int hotspotY() const { return hotspotY_; }
    bool empty() const { return pixels_.empty(); }

    // (x, y) must lie inside the picture.
    uint32_t pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    void setPixel(int x, int y, uint32_t argb) { pixels_[static_cast<size_t>(y) * width_ + x] = argb; }
    const std::vector<uint32_t>& pixels() const { return pixels_; }

    // The picture at another size (nearest pixel), with the hot spot moved along.
    CursorImage scaled(int width, int height) const;

private:
    int width_ = 0;
    int height_ = 0;
    int hotspotX_ = 0;
    int hotspotY_ = 0;
    std::vector<uint32_t> pixels_;
};

}  // namespace platform
