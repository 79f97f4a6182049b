/*
 * Allocates a cursor picture with every pixel transparent and resizes it by picking source pixels
 * without blending.
 */
#include "platform/CursorImage.h"

namespace platform {

CursorImage::CursorImage(int width, int height, int hotspotX, int hotspotY)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      hotspotX_(hotspotX),
      hotspotY_(hotspotY),
      pixels_(static_cast<size_t>(width_) * height_, 0u) {}

CursorImage CursorImage::scaled(int width, int height) const {
    if (width == width_ && height == height_) {
        return *this;
    }
    if (empty() || width <= 0 || height <= 0) {
        return CursorImage();
    }
    // The hot spot scales like the pixels, rounding down: 5 in a 16-wide picture becomes 10 at 32.
    CursorImage out(width, height, hotspotX_ * width / width_, hotspotY_ * height / height_);
    for (int y = 0; y < height; ++y) {
        // Rounding down keeps the source inside: from 48 to 32 rows, y = 31 reads row 46.
        const int sourceY = y * height_ / height;
        for (int x = 0; x < width; ++x) {
            out.setPixel(x, y, pixel(x * width_ / width, sourceY));
        }
    }
    return out;
}

}  // namespace platform
