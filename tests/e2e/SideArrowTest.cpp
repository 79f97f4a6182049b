/*
 * Checks the sideways arrow finder against a window painted in memory, with no game running. Field
 * paints a plain background, red boxes and an arrow into an RGBA buffer, which goes to
 * findSideArrow with the window size. One test expects the tip and direction back, with or without
 * a box in the way; the other expects a refusal.
 */
#include "SideArrow.h"

#include <gtest/gtest.h>

#include <array>

namespace quorlund::test {
namespace {

constexpr int kW = 1024;
constexpr int kH = 768;

class Field {
public:
    Field() : pixels_(pixelOffset(kW, 0, kH), 0) {
        fill(0, 0, kW, kH, {120, 90, 60});
    }
    // The far edges x1 and y1 are left out, so 705 to 736 paints 31 columns.
    void fill(int x0, int y0, int x1, int y1, std::array<uint8_t, 3> rgb) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                set(x, y, rgb);
            }
        }
    }
    // A red arrow as the tutorial draws it: a shaft 18 px tall and a head 44 px tall that narrows
    // to its tip at tipX.
    void arrow(int tipX, int middleY, int direction) {
        for (int along = 0; along < 54; ++along) {
            // Whole-number division takes half from 0 at the tip to 20 at along 17, so the head's
            // columns grow from 1 to 41 px against 19 for the shaft. The finder's test then holds
            // at the head: 2 * 41 is at least 3 * 19.
            const int half = along < 18 ? 22 * along / 18 : 9;
            const int x = tipX - direction * along;
            for (int y = middleY - half; y <= middleY + half; ++y) {
                set(x, y, kRed);
            }
        }
    }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    static constexpr std::array<uint8_t, 3> kRed{220, 40, 30};

private:
    void set(int x, int y, std::array<uint8_t, 3> rgb) {
        const size_t at = pixelOffset(kW, x, y);
        pixels_[at] = rgb[0];
        pixels_[at + 1] = rgb[1];
        pixels_[at + 2] = rgb[2];
        pixels_[at + 3] = 255;
    }
    std::vector<uint8_t> pixels_;
};

TEST(SideArrow, FindsTheArrowsTipAndSideAmongTheFieldsOtherRedShapes) {
    struct Case {
        const char* what;
        int tipX;
        int direction;
        bool mixer;  // a red box higher on the field than the arrow, so met first
    };
    for (const Case& c : {Case{"pointing right", 501, 1, false}, Case{"pointing left", 450, -1, false},
                          Case{"right, below the mixer", 501, 1, true}, Case{"left, below the mixer", 450, -1, true}}) {
        Field field;
        // At 31 by 30 px the box is just wider than tall, so it gets as far as the head test and
        // fails there: 2 * 30 is less than 3 * 30. Its top row, 282, lies above the arrow's, 285.
        if (c.mixer) {
            field.fill(705, 282, 736, 312, Field::kRed);
        }
        field.arrow(c.tipX, 305, c.direction);
        SideArrow found;
        ASSERT_TRUE(findSideArrow(field.pixels(), kW, kH, found)) << c.what;
        EXPECT_EQ(c.direction, found.direction) << c.what;
        EXPECT_NEAR(static_cast<float>(c.tipX) / kW, found.x, 1.5f / kW) << c.what;
        EXPECT_NEAR(305.0f / kH, found.y, 1.5f / kH) << c.what;
    }
}

TEST(SideArrow, ARedBoxOrAnEmptyFieldIsNoArrow) {
    Field field;
    SideArrow found;
    EXPECT_FALSE(findSideArrow(field.pixels(), kW, kH, found));
    field.fill(705, 282, 736, 312, Field::kRed);
    field.fill(300, 400, 360, 420, Field::kRed);  // a flat bar: wider than tall, but headless
    EXPECT_FALSE(findSideArrow(field.pixels(), kW, kH, found));
    // An empty buffer is shorter than the window needs, so it is refused before a pixel is read.
    EXPECT_FALSE(findSideArrow({}, kW, kH, found));
}

}  // namespace
}  // namespace quorlund::test
