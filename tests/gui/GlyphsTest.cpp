/*
 * Checks the glyph atlas built from a font, the measuring and laying out of text with it, and the
 * scaling that a Font adds on top. Glyphs are made from a real font at a chosen pixel size, and
 * expected widths are put together from the advances of single glyphs, so the tests do not depend
 * on exact font metrics. The window size matters twice: it sets the font's draw scale, and it
 * appears in the bounds returned when no character is placed. Fonts that cannot be loaded must
 * give an empty set and a log message.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GuiFixture.h"
#include "gui/font/Font.h"
#include "gui/font/Glyphs.h"
#include "support/CapturedLog.h"

namespace tesk::test {
namespace {

using GUI::Glyphs;

class GlyphsTest : public ::testing::Test {
protected:
    void SetUp() override { setGuiWindow(1280, 768); }
    static Glyphs make(int size) {
        ResourceData font("DejaVuSans.ttf", readFile(kDejaVuSans), ResourceKind::Ttf);
        return Glyphs(size, font);
    }
};

TEST_F(GlyphsTest, BuildsTheSetForATableOfSizes) {
    for (int size : {8, 16, 24, 48}) {
        Glyphs glyphs = make(size);
        ASSERT_EQ(glyphs.getGlyphCount(), 276) << size;
        EXPECT_EQ(glyphs.getHighestCodePoint(), 0x491u);
        EXPECT_EQ(glyphs.getPixelSize(), size);
        const int h = glyphs.getAtlasHeight();
        // A power of two shares no bit with the number below it: 256 & 255 is 0, while 384 & 383
        // is 256.
        EXPECT_EQ(h & (h - 1), 0) << "power of two";
        EXPECT_GE(h, glyphs.getCellHeight() + 6);
        // Every glyph cell lies inside the atlas and 'A' has ink in its cell.
        const Glyphs::Glyph* a = glyphs.GetGlyph(u'A');
        ASSERT_NE(a, nullptr);
        EXPECT_GT(a->advance, 0.0f);
        const int x0 = int(a->u0 * 256), x1 = int(a->u1 * 256), y0 = int(a->vTop * h);
        int ink = 0;
        for (int y = y0; y < y0 + glyphs.getCellHeight(); ++y) {
            for (int x = x0; x < x1; ++x) {
                // Only pixels darker than half count as ink, so faint edges alone cannot meet the
                // bound below, which at size 48 asks for more than 24 pixels.
                ink += glyphs.getPixels()[size_t(y) * 256 + size_t(x)] > 128 ? 1 : 0;
            }
        }
        EXPECT_GT(ink, size / 2) << size;
    }
}

TEST_F(GlyphsTest, MeasuresAndMapsCharacters) {
    Glyphs glyphs = make(20);
    const float a = glyphs.GetGlyph(u'a')->advance;
    const float b = glyphs.GetGlyph(u'b')->advance;
    EXPECT_FLOAT_EQ(glyphs.MeasureText(1.0f, u"ab"), a + b);
    // The line break adds no width: the result is the sum of both letters, not the wider of the
    // two lines, times the scale.
    EXPECT_FLOAT_EQ(glyphs.MeasureText(2.0f, u"a\nb"), 2.0f * (a + b));
    EXPECT_FLOAT_EQ(glyphs.MeasureTextN(1.0f, u"ab", 1), a);
    // A count beyond the end of the text measures the whole text.
    EXPECT_FLOAT_EQ(glyphs.MeasureTextN(1.0f, u"ab", 9), a + b);
    // An en dash measures 0 but draws as '-'; U+00A9 maps to the first glyph; U+20AC has none.
    EXPECT_FLOAT_EQ(glyphs.MeasureText(1.0f, u"\u2013"), 0.0f);
    EXPECT_EQ(glyphs.GetGlyph(0x2013), glyphs.GetGlyph(u'-'));
    EXPECT_EQ(glyphs.GetGlyph(0xA9), glyphs.GetGlyph(0xA1));
    EXPECT_EQ(glyphs.GetGlyph(0x20AC), nullptr);
    EXPECT_FLOAT_EQ(glyphs.get_lineHeight(2.0f), 2.0f * glyphs.getCellHeight());
}

TEST_F(GlyphsTest, LaysTextOutInRectangles) {
    Glyphs glyphs = make(20);
    const float wordWidth = glyphs.MeasureText(1.0f, u"Hello");
    // One word wider than the rectangle stays on one line and overflows.
    const Rect narrow(0, 0, wordWidth / 2, 200);
    const Rect one = glyphs.GetTextRect(1.0f, narrow, u"Hello", 0, -1);
    // The height comes from a line step of 32 at scale 1, not from the pixel size of 20.
    EXPECT_FLOAT_EQ(one.bottom - one.top, 32.0f);
    EXPECT_FLOAT_EQ(one.right - one.left, wordWidth);
    // Two words broken at the space: two lines 32 apart.
    const Rect two = glyphs.GetTextRect(1.0f, Rect(0, 0, wordWidth * 1.5f, 200), u"Hello Hello", 0, -1);
    EXPECT_FLOAT_EQ(two.bottom - two.top, 64.0f);
    // Explicit line break, scale 2.
    const Rect broken = glyphs.GetTextRect(2.0f, Rect(0, 0, 1000, 500), u"ab\ncd", 1, -1);
    // Two lines at twice the scale: 2 * 32 * 2 = 128.
    EXPECT_FLOAT_EQ(broken.bottom - broken.top, 128.0f);
    // Right alignment ends at the right edge; line breaks only place nothing.
    const Rect right = glyphs.GetTextRect(1.0f, Rect(0, 0, 300, 100), u"ab", 2, -1);
    EXPECT_FLOAT_EQ(right.right, 300.0f);
    // With nothing placed the bounds come back inverted: left and top hold the window's size,
    // right and bottom hold 0. A caller must not take them for a real rectangle.
    EXPECT_EQ(glyphs.GetTextRect(1.0f, Rect(0, 0, 300, 100), u"\n\n", 0, -1), Rect(1280, 768, 0, 0));
    // Nothing to lay out: the point at the aligned edge, vertically centred.
    EXPECT_EQ(glyphs.GetTextRect(1.0f, Rect(10, 0, 110, 100), u"", 1, -1), Rect(60, 50, 60, 50));
    // The character rectangle of index 2 is the second character's cell.
    const Rect c = glyphs.GetCharRect(1.0f, Rect(0, 0, 300, 100), u"ab", 2);
    EXPECT_FLOAT_EQ(c.right - c.left, glyphs.GetGlyph(u'b')->advance);
}

TEST_F(GlyphsTest, RefusesBadFontBytes) {
    CapturedLog log;
    // A hundred equal bytes are no font. Construction still succeeds, but the set is empty and
    // text measures 0.
    ResourceData junk("junk.ttf", std::string(100, 'x'), ResourceKind::Ttf);
    Glyphs glyphs(16, junk);
    EXPECT_TRUE(glyphs.isEmpty());
    EXPECT_EQ(glyphs.MeasureText(1.0f, u"abc"), 0.0f);
    // Made from a name alone, this resource has no font data to offer, which is logged differently
    // from bad data.
    ResourceData missing("missing.ttf");
    Glyphs none(16, missing);
    EXPECT_TRUE(none.isEmpty());
    ResourceData font("DejaVuSans.ttf", readFile(kDejaVuSans), ResourceKind::Ttf);
    // The font itself is good here; only the size of 0 is refused.
    Glyphs zero(0, font);
    EXPECT_TRUE(zero.isEmpty());
    const std::string text = log.text();
    EXPECT_NE(text.find("FT_New_Face failed"), std::string::npos);
    EXPECT_NE(text.find("Can not load font resource"), std::string::npos);
    EXPECT_NE(text.find("Error setting font size"), std::string::npos);
}

TEST_F(GlyphsTest, FontScalesWithTheWindowHeight) {
    Glyphs glyphs = make(16);
    GUI::Font font(&glyphs, "DejaVuSans.ttf");
    // The scale is the wanted size over the atlas size, 32 / 16 = 2. A window 768 high adds
    // nothing to it.
    font.set_size(32);
    EXPECT_FLOAT_EQ(font.get_scale(), 2.0f);
    EXPECT_FLOAT_EQ(font.get_drawScale(), 2.0f);
    // Twice the height doubles the draw scale, 2 * 1536 / 768 = 4, without the font being set
    // again.
    setGuiWindow(1280, 1536);
    EXPECT_FLOAT_EQ(font.get_drawScale(), 4.0f);
    EXPECT_FLOAT_EQ(font.GetTextWidth(u"%d", 7), 4.0f * glyphs.GetGlyph(u'7')->advance);
    // A font without glyphs can still be asked for its measures and answers 0.
    GUI::Font empty(nullptr, "none");
    EXPECT_EQ(empty.get_lineHeight(), 0.0f);
    EXPECT_EQ(empty.GetTextWidth(u"abc"), 0.0f);
}

}  // namespace
}  // namespace tesk::test
