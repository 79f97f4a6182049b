#include <gtest/gtest.h>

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
    EXPECT_TRUE(image.set_textureRegion(&texture, 0, 0, 64, 64));
    const auto uv = image.get_textureCoords();
    EXPECT_FLOAT_EQ(uv[0].x, 0.0f);
    EXPECT_FLOAT_EQ(uv[0].y, 0.25f) << "the region wins over the rotation";
    EXPECT_FLOAT_EQ(uv[2].x, 0.25f);
    EXPECT_FLOAT_EQ(uv[2].y, 0.0f);
    image.set_rect(0.5f, 0.0f, 0.75f, 1.0f);
    const Rect r = image.get_drawRect();
    EXPECT_FLOAT_EQ(r.left, 300.0f);
    EXPECT_FLOAT_EQ(r.right, 400.0f);
    EXPECT_FLOAT_EQ(r.top, 50.0f);
    EXPECT_FLOAT_EQ(r.bottom, 350.0f);
    EXPECT_TRUE(image.set_texture(&texture));
    EXPECT_FLOAT_EQ(image.get_textureCoords()[0].y, 1.0f) << "set_texture turns the region off";
    EXPECT_FALSE(image.set_image(nullptr));
    EXPECT_FALSE(image.has_texture());
}

TEST_F(LayoutTest, LabelAreaIsItsTextAndAlignKeepsUnknownWords) {
    Window parent("p", nullptr);
    Label label("l", &parent);
    label.SetSkin(skin, "default");
    label.set_rect(0.1f, 0.1f, 0.5f, 0.2f);
    Rect empty = label.GetAbsoluteRect();
    EXPECT_EQ(empty.right - empty.left, 0.0f) << "an empty label cannot be hit";
    label.set_text(u"Score %d", 42);
    EXPECT_EQ(WString(label.get_text()), u"Score 42");
    const Rect text = label.GetAbsoluteRect();
    EXPECT_GT(text.right - text.left, 0.0f);
    EXPECT_LE(text.right - text.left, 512.0f);
    const Rect whole = label.GetRect();
    EXPECT_FLOAT_EQ(whole.left, 128.0f);
    EXPECT_FLOAT_EQ(whole.right, 640.0f);
    label.SetProperty("align", "left");
    EXPECT_EQ(label.get_alignment(), 0);
    label.SetProperty("align", "middle");
    EXPECT_EQ(label.get_alignment(), 0);
    label.set_text(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(WString(label.get_text()), u"Score 42") << "a null format changes nothing";
    CapturedLog log;
    label.SetSkin(skin, "missing");
    EXPECT_NE(log.entries().find("GUI::Label::SetSkin() Skin 'missing' not found in container"), std::string::npos);
}

TEST_F(LayoutTest, ButtonGlyphIsCentredAndScaledAndKeysAreCaseSensitive) {
    Window parent("p", nullptr);
    Button button("b", &parent);
    button.set_positioning(kAbsolute);
    button.set_rect(100, 100, 300, 150);  // 200 x 50
    button.SetProperty("glyphScale", "0.8");
    button.SetProperty("glyphscale", "0.1");
    EXPECT_FLOAT_EQ(button.get_glyphScale(), 0.8f);
    const Rect g = button.get_glyphRect();
    EXPECT_FLOAT_EQ(g.right - g.left, 40.0f);
    EXPECT_FLOAT_EQ(g.bottom - g.top, 40.0f);
    EXPECT_FLOAT_EQ(g.left, 180.0f);
    EXPECT_FLOAT_EQ(g.top, 105.0f);
    EXPECT_TRUE(button.set_glyph(nullptr));
    EXPECT_EQ(button.get_glyph(), nullptr);
    button.SetProperty("caption", "Play");
    EXPECT_EQ(button.get_caption(), u"Play");
}

}  // namespace
}  // namespace tesk::test
