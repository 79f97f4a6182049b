#pragma once
// A picture being painted: straight RGBA in floats, shapes drawn with 4 x 4 supersampled edges
// so that outlines stay smooth at small sizes. Colours are 0xAARRGGBB like everywhere else.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quorlund::pictures {

struct Point {
    float x = 0;
    float y = 0;
};

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    void fill(uint32_t argb);
    // Any shape given by an inside test, limited to a box (pixels, right and bottom exclusive).
    void shape(float left, float top, float right, float bottom,
               const std::function<bool(float, float)>& inside, uint32_t argb);
    void rect(float left, float top, float right, float bottom, uint32_t argb);
    void roundedRect(float left, float top, float right, float bottom, float radius, uint32_t argb);
    void ellipse(float cx, float cy, float rx, float ry, uint32_t argb);
    void polygon(const std::vector<Point>& points, uint32_t argb);
    void line(Point from, Point to, float width, uint32_t argb);
    // A vertical gradient over the box, top colour to bottom colour.
    void gradient(float left, float top, float right, float bottom, uint32_t topArgb, uint32_t bottomArgb);
    // Text in DejaVu Sans (bold when asked), its baseline's left end at (x, y); the pixel size is
    // the font's em height. Returns the advance width.
    float text(const std::string& utf8, float x, float baseline, float size, uint32_t argb,
               bool bold = false);
    // The advance width the text would take.
    static float textWidth(const std::string& utf8, float size, bool bold = false);
    // A band of this colour around everything painted so far (drawn under it).
    void outline(float width, uint32_t argb);
    // Grey of the same lightness, for the disabled forms of icons.
    void greyscale();
    // Another picture's pixels in place of these, its top-left corner at (left, top).
    void paste(const Canvas& picture, int left, int top);
    // Another picture laid over these by its alpha, its top-left corner at (left, top).
    void stamp(const Canvas& picture, int left, int top);

    // Straight RGBA bytes, top row first.
    std::vector<uint8_t> rgba() const;
    // Reads a pixel back (tests, contact sheets).
    uint32_t pixel(int x, int y) const;

private:
    void blend(int x, int y, float coverage, uint32_t argb);

    int width_;
    int height_;
    std::vector<float> pixels_;  // r, g, b, a per pixel
};

}  // namespace quorlund::pictures
