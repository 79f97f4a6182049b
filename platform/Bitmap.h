#pragma once
// A picture read from a ".bmp" file, kept as 32-bit ARGB rows top to bottom, that can be
// painted straight into a window (the loading picture shown before the first frame).
// Paths may use "\" as separator. A plain value; main thread only for painting.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Window;

class Bitmap {
public:
    // A black picture of that size (empty for sizes below 1).
    void create(int width, int height);
    // False, with the reason logged, when the file is missing or not a picture.
    bool load(const std::string& path);
    // Writes a 24-bit ".bmp" file (alpha is dropped); false, logged, when it cannot.
    bool save(const std::string& path) const;
    void clear();

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    // (x, y) must lie inside the picture.
    uint32_t pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    void setPixel(int x, int y, uint32_t argb) { pixels_[static_cast<size_t>(y) * width_ + x] = argb; }

    // Paints the picture at client position (x, y) in its own size and validates the window.
    // The window's drawing context must be current on this thread; without one nothing is
    // painted (the window keeps its black background).
    void paint(Window& window, int x, int y) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

}  // namespace platform
