// Each glyph's cell in the atlas holds exactly that glyph's own ink over the width its quad
// shows, whatever its neighbours' bearings and overhangs are.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GuiFixture.h"
#include "gui/font/Glyphs.h"
#include "resource/ResourceData.h"

namespace tesk::test {
namespace {

using GUI::Glyphs;

// Owns the library and the one face opened from it. The face is closed before its library, and it
// stays null when no font could be opened.
struct FreeType {
    FreeType() { FT_Init_FreeType(&library); }
    ~FreeType() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        FT_Done_FreeType(library);
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

// Glyphs whose own ink inside their cell was changed in the atlas, as "U+XXXX" names.
std::vector<std::string> damagedGlyphs(const std::string& fontPath, int size) {
    // FreeType reads a memory face from the caller's buffer without copying it, so these bytes
    // must outlive the face. Being declared before ft, they are destroyed after it.
    const std::string bytes = readFile(fontPath);
    ResourceData resource("font.ttf", bytes, ResourceKind::Ttf);
    Glyphs glyphs(size, resource);
    FreeType ft;
    FT_New_Memory_Face(ft.library, reinterpret_cast<const FT_Byte*>(bytes.data()), FT_Long(bytes.size()), 0,
                       &ft.face);
    FT_Set_Pixel_Sizes(ft.face, 0, FT_UInt(size));
    // Renders one character into the face's only glyph slot. Each call overwrites the bitmap of
    // the last, so the result must be used before the next call.
    auto render = [&](char16_t code) {
        return FT_Load_Glyph(ft.face, FT_Get_Char_Index(ft.face, code), FT_LOAD_DEFAULT) == 0 &&
               FT_Render_Glyph(ft.face->glyph, FT_RENDER_MODE_NORMAL) == 0;
    };
    // The highest ink of the whole set fixes the baseline. A glyph's first row is ascent minus its
    // own top: with an ascent of 50, a glyph whose top is 36 starts at row 14 and the tallest at
    // row 0.
    int ascent = 0;
    for (char16_t code : Glyphs::characterSet()) {
        if (render(code)) {
            ascent = std::max(ascent, int(ft.face->glyph->bitmap_top));
        }
    }
    const int width = 256;
    const int height = glyphs.getAtlasHeight();
    const int cell = glyphs.getCellHeight();
    const std::vector<uint8_t>& atlas = glyphs.getPixels();
    std::vector<std::string> damaged;
    for (char16_t code : Glyphs::characterSet()) {
        const Glyphs::Glyph* g = glyphs.GetGlyph(code);
        // Characters with no glyph or no rendering have nothing to compare and are not reported.
        if (g == nullptr || !render(code)) {
            continue;
        }
        // Adding 0.5 before the cut rounds to the nearest texel; otherwise a coordinate a hair
        // below a whole number would land one column too far left.
        const int x0 = int(g->u0 * width + 0.5f);
        const int y0 = int(g->vTop * height + 0.5f);
        const int advance = int(g->advance);
        const FT_Bitmap& bitmap = ft.face->glyph->bitmap;
        // Starts all zero, so blank pixels are compared as well and ink that strayed in from a
        // neighbour shows up as a difference.
        std::vector<uint8_t> own(size_t(advance) * cell, 0);
        for (int row = 0; row < int(bitmap.rows); ++row) {
            for (int column = 0; column < int(bitmap.width); ++column) {
                const int x = ft.face->glyph->bitmap_left + column;
                const int y = row + ascent - ft.face->glyph->bitmap_top;
                // Ink that hangs over the cell is left out: with a left bearing of -2 the first
                // two columns fall at x = -2 and -1.
                if (x >= 0 && x < advance && y >= 0 && y < cell) {
                    // Rows are stepped by the pitch, which may be larger than the bitmap's width.
                    own[size_t(y) * advance + x] = bitmap.buffer[row * bitmap.pitch + column];
                }
            }
        }
        bool same = true;
        for (int y = 0; y < cell && same; ++y) {
            for (int x = 0; x < advance && same; ++x) {
                same = atlas[size_t(y0 + y) * width + size_t(x0 + x)] == own[size_t(y) * advance + x];
            }
        }
        if (!same) {
            // The code has 16 bits, so a name is "U+" and four hex digits, well within the buffer.
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", unsigned(code));
            damaged.push_back(name);
        }
    }
    return damaged;
}

TEST(GlyphAtlasNeighboursTest, NoGlyphLosesOrGainsInkFromItsNeighbours) {
    struct Case {
        const char* font;
        int size;
    };
    // Large sizes give the widest bearings; the italic face overhangs on both sides.
    const Case cases[] = {{"DejaVuSans.ttf", 64},
                          {"DejaVuSans.ttf", 96},
                          {"DejaVuSerif-Italic.ttf", 64},
                          {"DejaVuSans-Oblique.ttf", 48}};
    for (const Case& c : cases) {
        const std::string path = std::string("/usr/share/fonts/truetype/dejavu/") + c.font;
        if (readFile(path).empty()) {
            continue;  // the italic faces come with the fuller DejaVu package
        }
        // All damaged glyphs of a font are gathered first, so one failure names the full list.
        const std::vector<std::string> damaged = damagedGlyphs(path, c.size);
        std::string list;
        for (const std::string& name : damaged) {
            list += name + " ";
        }
        EXPECT_TRUE(damaged.empty()) << c.font << " " << c.size << ": " << list;
    }
}

}  // namespace
}  // namespace tesk::test
