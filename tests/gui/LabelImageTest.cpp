/*
 * Checks how pictures, labels and buttons work out what they draw and where. For pictures this
 * means the texture coordinates under quarter turns, regions and the "fit" property, together with
 * the rectangle drawn; for labels and buttons it is the area of the text or glyph and the handling
 * of layout properties. Pictures use textures that have a size but no pixels, as only proportions
 * matter. Parents are windows with known rectangles, so each expected number can be worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "LayoutFixture.h"
#include "graphics/Texture.h"
#include "gui/Button.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/Window.h"

namespace tesk::test {
namespace {

using namespace tesk::GUI;

// A texture of a given pixel size that the device never sees.
class SizedTexture : public Texture {
public:
    SizedTexture(int w, int h) : Texture(false) {
        // The size is written straight into the base class's members, as no image is loaded that
        // could supply it.
        width_ = w;
        height_ = h;
    }
};

TEST(ImageTest, QuarterTurnsSetTheCornerCoordinates) {
    struct Case {
        int turns;
        Vector2f bottomLeft, topLeft;
    };
    Image image("i", nullptr);
    // Each turn hands a corner's coordinates on to the next one: after one turn the top left shows
    // (0, 1), which the bottom left had before. Turns count modulo 4, so 7 gives the same as 3.
    for (const Case& c : {Case{0, {0, 1}, {0, 0}}, Case{1, {1, 1}, {0, 1}}, Case{2, {1, 0}, {1, 1}},
                          Case{3, {0, 0}, {1, 0}}, Case{7, {0, 0}, {1, 0}}}) {
        image.set_rotation(c.turns);
        EXPECT_EQ(image.get_corners()[0].x, c.bottomLeft.x) << c.turns;
        EXPECT_EQ(image.get_corners()[0].y, c.bottomLeft.y) << c.turns;
        EXPECT_EQ(image.get_corners()[1].x, c.topLeft.x) << c.turns;
        EXPECT_EQ(image.get_corners()[1].y, c.topLeft.y) << c.turns;
    }
}

TEST(ImageTest, RegionAndPlacement) {
    setGuiWindow(1280, 720);
    SizedTexture texture(256, 256);
    Window parent("p", nullptr);
    parent.set_limited(true);
    parent.set_positioning(kAbsolute);
    parent.set_rect(100, 50, 500, 350);  // 400 x 300
    Image image("i", &parent);
    image.set_rotation(1);
    // 64 of 256 texels are a quarter, so the bottom left corner gets v = 0.25 and the top right
    // corner u = 0.25 and v = 0.
    EXPECT_TRUE(image.set_textureRegion(&texture, 0, 0, 64, 64));
    const auto uv = image.get_textureCoords();
    EXPECT_FLOAT_EQ(uv[0].x, 0.0f);
    EXPECT_FLOAT_EQ(uv[0].y, 0.25f) << "the region wins over the rotation";
    EXPECT_FLOAT_EQ(uv[2].x, 0.25f);
    EXPECT_FLOAT_EQ(uv[2].y, 0.0f);
    // The sides are fractions of the parent, 400 by 300 at (100, 50): left is 100 + 0.5 * 400 =
    // 300 and right is 100 + 0.75 * 400 = 400, while 0 to 1 spans the full height.
    image.set_rect(0.5f, 0.0f, 0.75f, 1.0f);
    const Rect r = image.get_drawRect();
    EXPECT_FLOAT_EQ(r.left, 300.0f);
    EXPECT_FLOAT_EQ(r.right, 400.0f);
    EXPECT_FLOAT_EQ(r.top, 50.0f);
    EXPECT_FLOAT_EQ(r.bottom, 350.0f);
    EXPECT_TRUE(image.set_texture(&texture));
    EXPECT_FLOAT_EQ(image.get_textureCoords()[0].y, 1.0f) << "set_texture turns the region off";
    // A null picture is reported as false and also takes away the texture that was set.
    EXPECT_FALSE(image.set_image(nullptr));
    EXPECT_FALSE(image.has_texture());
}

// "fit" = "crop" shows the picture undistorted: it is cut to the quad's shape about its middle,
// whatever the quad, the picture, its region or its quarter turns; any other value stretches it.
TEST(ImageTest, FitCropCutsThePictureToTheQuadsShapeAboutItsMiddle) {
    setGuiWindow(1280, 720);
    const struct {
        const char* what;
        float quadWidth, quadHeight;
        int textureWidth, textureHeight;
        int turns;
        bool region;  // the left half of the picture
        const char* fit;
    } cases[] = {
        {"wide quad, square picture", 400, 100, 256, 256, 0, false, "crop"},
        {"tall quad, square picture", 100, 400, 256, 256, 0, false, "crop"},
        {"same shape", 200, 100, 512, 256, 0, false, "crop"},
        {"a quarter turn stands a wide picture up", 100, 100, 512, 256, 1, false, "crop"},
        {"a region", 300, 100, 256, 256, 0, true, "crop"},
        {"stretched", 400, 100, 256, 256, 0, false, "stretch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SizedTexture texture(c.textureWidth, c.textureHeight);
        Window parent("p", nullptr);
        parent.set_positioning(kAbsolute);
        parent.set_rect(0, 0, 1280, 720);
        Image image("i", &parent);
        image.set_positioning(kAbsolute);
        image.set_rect(10, 20, 10 + c.quadWidth, 20 + c.quadHeight);
        // After one turn the 512 by 256 picture stands 256 wide and 512 high, so the square quad
        // can show 256 by 256 texels of it.
        image.set_rotation(c.turns);
        if (c.region) {
            ASSERT_TRUE(image.set_textureRegion(&texture, 0, 0, float(c.textureWidth) / 2, float(c.textureHeight)));
        } else {
            ASSERT_TRUE(image.set_texture(&texture));
        }
        image.SetProperty("fit", c.fit);
        // These are the coordinates before the fit is applied; the drawn ones below include the
        // cut, so comparing both gives its size and place.
        const auto whole = image.get_textureCoords();
        auto drawn = image.get_drawCoords();
        if (c.region) {
            // A region is read half a texel inside its border: measure the crop without that.
            const Vector2f middle((drawn[0].x + drawn[2].x) * 0.5f, (drawn[0].y + drawn[2].y) * 0.5f);
            // Moves each corner outwards by half a texel, to the side of the middle it lies on.
            // This gives back the inset, which would otherwise upset the tight comparisons below.
            for (Vector2f& corner : drawn) {
                corner.x += (corner.x < middle.x ? -0.5f : 0.5f) / float(c.textureWidth);
                corner.y += (corner.y < middle.y ? -0.5f : 0.5f) / float(c.textureHeight);
            }
        }
        // Measures an edge in texels and not in coordinates, since a coordinate step is worth more
        // texels on the longer side. Both axes enter because a quarter turn makes the quad's
        // bottom edge run along the picture's height.
        const auto texels = [&](const Vector2f& from, const Vector2f& to) {
            return std::hypot((to.x - from.x) * float(c.textureWidth), (to.y - from.y) * float(c.textureHeight));
        };
        // Bottom-left, top-left, top-right, bottom-right: across runs 0 -> 3, up runs 0 -> 1.
        const float across = texels(drawn[0], drawn[3]);
        const float up = texels(drawn[0], drawn[1]);
        // Without the crop the picture fills the quad with its coordinates unchanged, so the
        // checks on shape do not apply.
        if (std::string(c.fit) != "crop") {
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(drawn[i].x, whole[i].x);
                EXPECT_EQ(drawn[i].y, whole[i].y);
            }
            continue;
        }
        // A 400 by 100 quad has the ratio 4, so a 256 by 256 picture is cut to 256 by 64 texels,
        // with v running from 0.375 to 0.625.
        EXPECT_NEAR(across / up, c.quadWidth / c.quadHeight, 1e-3f) << "undistorted";
        // Opposite corners add up to twice the middle, so equal sums mean that the cut left the
        // middle where it was.
        EXPECT_NEAR(drawn[0].x + drawn[2].x, whole[0].x + whole[2].x, 1e-5f) << "about the middle";
        EXPECT_NEAR(drawn[0].y + drawn[2].y, whole[0].y + whole[2].y, 1e-5f) << "about the middle";
        // As much of the picture as fits: one side whole, the other cut.
        const float wholeAcross = texels(whole[0], whole[3]);
        const float wholeUp = texels(whole[0], whole[1]);
        // The larger share must be 1, so one side is shown in full. For the wide quad the shares
        // are 256 / 256 = 1 across and 64 / 256 = 0.25 up.
        EXPECT_NEAR(std::max(across / wholeAcross, up / wholeUp), 1.0f, 1e-4f);
        EXPECT_LE(std::min(across / wholeAcross, up / wholeUp), 1.0f + 1e-4f);
    }
}

// "fit" = "whole" shows all of the picture undistorted: the quad shrinks to the picture's shape
// inside the control's rectangle, about its middle, and the texture is shown whole. The control's
// rectangle stays what the pointer meets.
TEST(ImageTest, FitWholeDrawsThePictureAtItsShapeInsideItsRectangle) {
    setGuiWindow(1280, 720);
    const struct {
        const char* what;
        float roomWidth, roomHeight;
        int textureWidth, textureHeight;
        int turns;
        bool region;  // the left half of the picture
        Rect drawn;   // the room is (10, 20) and its size
    } cases[] = {
        {"a wide picture in a square room", 400, 400, 512, 320, 0, false, Rect(10, 95, 410, 345)},
        {"a square picture in a wide room", 400, 100, 128, 128, 0, false, Rect(160, 20, 260, 120)},
        {"a square picture in a tall room", 100, 400, 128, 128, 0, false, Rect(10, 170, 110, 270)},
        {"the same shape", 200, 100, 512, 256, 0, false, Rect(10, 20, 210, 120)},
        {"a quarter turn stands a wide picture up", 200, 200, 512, 256, 1, false, Rect(60, 20, 160, 220)},
        {"a region, half of a square picture", 300, 300, 256, 256, 0, true, Rect(85, 20, 235, 320)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SizedTexture texture(c.textureWidth, c.textureHeight);
        Window parent("p", nullptr);
        parent.set_positioning(kAbsolute);
        parent.set_rect(0, 0, 1280, 720);
        Image image("i", &parent);
        image.set_positioning(kAbsolute);
        image.set_rect(10, 20, 10 + c.roomWidth, 20 + c.roomHeight);
        image.set_rotation(c.turns);
        if (c.region) {
            ASSERT_TRUE(image.set_textureRegion(&texture, 0, 0, float(c.textureWidth) / 2, float(c.textureHeight)));
        } else {
            ASSERT_TRUE(image.set_texture(&texture));
        }
        // The 512 by 320 picture in the 400 by 400 room is scaled by 400 / 512 to 400 by 250. The
        // 150 left over is split evenly, so top is 20 + 75 = 95 and bottom is 345.
        image.SetProperty("fit", "whole");
        EXPECT_EQ(image.get_fit(), Image::kFitWhole);
        // For the region only the cut-out part counts: 128 by 256 texels in 300 by 300 become 150
        // by 300, which leaves 75 on each side and runs from 85 to 235.
        const Rect r = image.get_drawRect();
        EXPECT_NEAR(r.left, c.drawn.left, 1e-3f);
        EXPECT_NEAR(r.top, c.drawn.top, 1e-3f);
        EXPECT_NEAR(r.right, c.drawn.right, 1e-3f);
        EXPECT_NEAR(r.bottom, c.drawn.bottom, 1e-3f);
        EXPECT_EQ(image.GetAbsoluteRect(), Rect(10, 20, 10 + c.roomWidth, 20 + c.roomHeight));
        // Regions are left out because their drawn coordinates are inset by half a texel and would
        // not match exactly.
        if (!c.region) {
            const auto whole = image.get_textureCoords();
            const auto drawn = image.get_drawCoords();
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(drawn[i].x, whole[i].x) << "the whole picture is shown";
                EXPECT_EQ(drawn[i].y, whole[i].y) << "the whole picture is shown";
            }
        }
    }
    // Any other word stretches the picture over the whole rectangle again.
    SizedTexture texture(512, 320);
    Image image("i", nullptr);
    // This picture has no parent, so it needs the absolute positioning to have a rectangle at all.
    image.set_positioning(kAbsolute);
    image.set_rect(0, 0, 400, 400);
    ASSERT_TRUE(image.set_texture(&texture));
    image.SetProperty("fit", "whole");
    // An unknown word does not keep the earlier setting but goes back to stretching, unlike the
    // label's "align" below.
    image.SetProperty("fit", "fill");
    EXPECT_EQ(image.get_fit(), Image::kFitStretch);
    EXPECT_EQ(image.get_drawRect(), Rect(0, 0, 400, 400));
}

TEST_F(LayoutTest, LabelAreaIsItsTextAndAlignKeepsUnknownWords) {
    Window parent("p", nullptr);
    Label label("l", &parent);
    label.SetSkin(skin, "default");
    label.set_rect(0.1f, 0.1f, 0.5f, 0.2f);
    Rect empty = label.GetAbsoluteRect();
    EXPECT_EQ(empty.right - empty.left, 0.0f) << "an empty label cannot be hit";
    // The text is a format: %d takes the 42, and the finished text is what the label keeps.
    label.set_text(u"Score %d", 42);
    EXPECT_EQ(WString(label.get_text()), u"Score 42");
    const Rect text = label.GetAbsoluteRect();
    EXPECT_GT(text.right - text.left, 0.0f);
    // The text must stay within the label, which is 640 - 128 = 512 wide.
    EXPECT_LE(text.right - text.left, 512.0f);
    // GetAbsoluteRect follows the text, while GetRect gives the full area set above: 0.1 and 0.5
    // of a width of 1280 are 128 and 640.
    const Rect whole = label.GetRect();
    EXPECT_FLOAT_EQ(whole.left, 128.0f);
    EXPECT_FLOAT_EQ(whole.right, 640.0f);
    label.SetProperty("align", "left");
    EXPECT_EQ(label.get_alignment(), 0);
    // An unknown word leaves the alignment as it was, here still 0 from "left".
    label.SetProperty("align", "middle");
    EXPECT_EQ(label.get_alignment(), 0);
    label.set_text(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(WString(label.get_text()), u"Score 42") << "a null format changes nothing";
    CapturedLog log;
    // A skin name that is not in the container is logged, with the name in the message, and the
    // call returns normally.
    label.SetSkin(skin, "missing");
    EXPECT_NE(log.entries().find("GUI::Label::SetSkin() Skin 'missing' not found in container"), std::string::npos);
}

TEST_F(LayoutTest, ButtonGlyphIsCentredAndScaledAndKeysAreCaseSensitive) {
    Window parent("p", nullptr);
    Button button("b", &parent);
    button.set_positioning(kAbsolute);
    button.set_rect(100, 100, 300, 150);  // 200 x 50
    button.SetProperty("glyphScale", "0.8");
    // Property names must match in case, so this lower-case one is ignored and the 0.8 stays.
    button.SetProperty("glyphscale", "0.1");
    EXPECT_FLOAT_EQ(button.get_glyphScale(), 0.8f);
    // The glyph is a square sized by the button's height, 0.8 * 50 = 40, and not by its width of
    // 200. Centring gives left 100 + (200 - 40) / 2 = 180 and top 100 + (50 - 40) / 2 = 105.
    const Rect g = button.get_glyphRect();
    EXPECT_FLOAT_EQ(g.right - g.left, 40.0f);
    EXPECT_FLOAT_EQ(g.bottom - g.top, 40.0f);
    EXPECT_FLOAT_EQ(g.left, 180.0f);
    EXPECT_FLOAT_EQ(g.top, 105.0f);
    // A null glyph is a valid way to have none and returns true, whereas a null picture given to
    // an Image returns false.
    EXPECT_TRUE(button.set_glyph(nullptr));
    EXPECT_EQ(button.get_glyph(), nullptr);
    button.SetProperty("caption", "Play");
    EXPECT_EQ(button.get_caption(), u"Play");
}

}  // namespace
}  // namespace tesk::test
