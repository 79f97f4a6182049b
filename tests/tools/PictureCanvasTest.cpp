/*
 * Draws on small canvases and reads single pixels back to check shapes, outlines, text and the
 * greyscale conversion. Colours are packed as alpha, red, green, blue from the top byte down, and
 * unpainted pixels have alpha 0.
 */
#include <gtest/gtest.h>

#include "Canvas.h"

namespace quorlund::pictures {
namespace {

uint32_t alphaOf(uint32_t argb) { return argb >> 24; }

TEST(PictureCanvas, ShapesCoverTheirAreaWithSoftEdges) {
    Canvas canvas(32, 32);
    canvas.ellipse(16, 16, 9.5f, 9.5f, 0xffff0000);
    EXPECT_EQ(canvas.pixel(16, 16), 0xffff0000u);
    EXPECT_EQ(alphaOf(canvas.pixel(1, 1)), 0u);
    // The rim pixel straddling the circle is partly covered.
    const uint32_t rim = alphaOf(canvas.pixel(25, 16));
    // The circle ends at x 16 + 9.5 = 25.5, halfway through pixel 25.
    EXPECT_GT(rim, 0u);
    EXPECT_LT(rim, 255u);

    canvas.polygon({{0, 0}, {8, 0}, {0, 8}}, 0xff00ff00);
    EXPECT_EQ(canvas.pixel(1, 1), 0xff00ff00u);
    EXPECT_EQ(alphaOf(canvas.pixel(7, 7)), 0u);
}

TEST(PictureCanvas, OutlineGoesUnderAndAroundThePaint) {
    Canvas canvas(20, 20);
    canvas.rect(6, 6, 14, 14, 0xffffffff);
    canvas.outline(2, 0xff000000);
    EXPECT_EQ(canvas.pixel(10, 10), 0xffffffffu);
    // The rectangle starts at x 6, so an outline of 2 reaches back to x 4: pixel 5 is inside it
    // and pixel 2 beyond.
    EXPECT_EQ(canvas.pixel(5, 10), 0xff000000u);
    EXPECT_EQ(alphaOf(canvas.pixel(2, 10)), 0u);
}

TEST(PictureCanvas, TextLeavesInkAndAdvances) {
    Canvas canvas(120, 40);
    const float advance = canvas.text("Hello", 4, 30, 24, 0xff000000);
    EXPECT_GT(advance, 40.0f);
    EXPECT_FLOAT_EQ(advance, Canvas::textWidth("Hello", 24));
    int inked = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            // Counts pixels more than half opaque, leaving out the faint edges.
            inked += alphaOf(canvas.pixel(x, y)) > 128 ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 100);
}

TEST(PictureCanvas, GreyscaleKeepsAlphaAndDropsHue) {
    Canvas canvas(4, 4);
    canvas.rect(0, 0, 2, 4, 0xffff0000);
    canvas.greyscale();
    const uint32_t p = canvas.pixel(0, 0);
    EXPECT_EQ(alphaOf(p), 255u);
    // Equal channels mean no hue; the brightness itself is left open.
    EXPECT_EQ((p >> 16) & 0xff, (p >> 8) & 0xff);
    EXPECT_EQ((p >> 8) & 0xff, p & 0xff);
    EXPECT_EQ(alphaOf(canvas.pixel(3, 0)), 0u);
}

}  // namespace
}  // namespace quorlund::pictures
