/*
 * Rasterises a fixed character set from a font file into one 8-bit atlas with FreeType, then
 * measures, lays out and draws text from it. build() fills records_, one entry per character, and
 * table_, which turns a code unit into an index into records_; other methods index both directly,
 * but only after finding records_ non-empty and the unit no higher than highest_. Text in a
 * rectangle goes through layout(), which breaks it into lines and hands glyphs to a callback that
 * either collects quads or grows a bounding box. Collected quads go through submit(), which turns
 * them into vertices and queues them with queueQuads().
 */
#include "gui/font/Glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/Log.h"
#include "graphics/Renderer.h"
#include "graphics/win32/directx9/DirectX9Texture.h"
#include "graphics/win32/directx9/DirectXGeometryChunk.h"
#include "gui/MaterialColour.h"
#include "gui/Screen.h"
#include "platform/gfx/Types.h"
#include "resource/ResourceData.h"

namespace tesk::GUI {

namespace {

// Blank pixels kept at the left and top edges of the atlas and after each cell, so that
// neighbouring glyphs do not touch.
constexpr int kPadding = 3;
constexpr int32_t kAlpha8Format = 10;
constexpr uint32_t kVertexFormat = 0x102;
// One submission holds at most this many quads (16-bit indices).
constexpr size_t kMaxQuads = 4096;
// DrawTextInRect() stops its layout at this many glyphs, so its text fits in a single submission.
constexpr size_t kMaxRectQuads = 2730;

// The field order must match kVertexFormat, because the array is handed over raw with
// sizeof(Vertex) as its stride.
struct Vertex {
    float x, y, z, u, v;
};

// Queues glyph quads as one blended, unlit chunk in the text's colour over the atlas.
void queueQuads(Renderer& renderer, const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices,
                uint32_t colour, Texture* atlas) {
    if (vertices.empty()) {
        return;
    }
    // The renderer may have no chunk to give; the quads are then dropped without a message.
    DirectXGeometryChunk* chunk = renderer.addChunk();
    if (chunk == nullptr) {
        return;
    }
    chunk->setVertexData(vertices.data(), kVertexFormat, sizeof(Vertex), uint32_t(vertices.size()), true);
    chunk->setIndexData(indices.data(), false, uint32_t(indices.size()), true);
    ScreenLook look;
    look.colour = toMaterialColour(colour);
    // The atlas is null when build() had no renderer or the texture failed to load; the quads are
    // still queued, with a null handle.
    look.texture = atlas != nullptr ? atlas->getHandle() : nullptr;
    look.address = gfx::Address::Clamp;
    chunk->getDefaultMaterial().setScreenLook(look);
    chunk->draw(2);
}

// The order of the ranges is the glyph order: U+00A1 gets index 0, '!' index 181, 'A' index 213
// and the space comes last at 275. Reordering the ranges changes every index, and also which
// record code units outside the set fall back to, since that is index 0.
std::vector<char16_t> makeCharacterSet() {
    const std::pair<char16_t, char16_t> ranges[] = {
        {0x00A1, 0x00A8}, {0x00AD, 0x00AD}, {0x00B4, 0x00B5}, {0x00B7, 0x00B8}, {0x00BB, 0x00BB},
        {0x00BF, 0x00FF}, {0x0104, 0x0107}, {0x010C, 0x010D}, {0x0110, 0x0111}, {0x0118, 0x0119},
        {0x011E, 0x011F}, {0x0130, 0x0131}, {0x0141, 0x0144}, {0x015A, 0x015B}, {0x015E, 0x0161},
        {0x0179, 0x017E}, {0x0404, 0x0404}, {0x0406, 0x0407}, {0x0410, 0x044F}, {0x0454, 0x0454},
        {0x0456, 0x0457}, {0x0490, 0x0491}, {0x0021, 0x007E}, {0x0020, 0x0020}};
    std::vector<char16_t> set;
    for (const auto& [first, last] : ranges) {
        // The counter is a char16_t, so a range must end below 0xFFFF or the loop would wrap round
        // and never finish.
        for (char16_t c = first; c <= last; ++c) {
            set.push_back(c);
        }
    }
    return set;
}

// The characters after which layout() may end a line; a tab or a hyphen does not count.
bool isBreak(char16_t c) {
    return c == u' ' || c == u'\r' || c == u'\n';
}

}  // namespace

const std::vector<char16_t>& Glyphs::characterSet() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<char16_t> set = makeCharacterSet();
    return set;
}

Glyphs::Glyphs(int pixelSize, ResourceData& resource) {
    build(pixelSize, resource);
}

Glyphs::~Glyphs() = default;

// Glyph pointers obtained earlier from GetGlyph() dangle after this, because the old records are
// released. highest_ has to travel with table_, since it is the bound that guards every lookup in
// it. The source is left with empty records_, which makes its own lookups stop early.
Glyphs& Glyphs::operator=(Glyphs&& other) noexcept {
    records_ = std::move(other.records_);
    table_ = std::move(other.table_);
    highest_ = other.highest_;
    texture_ = std::move(other.texture_);
    pixels_ = std::move(other.pixels_);
    pixelSize_ = other.pixelSize_;
    cellHeight_ = other.cellHeight_;
    atlasHeight_ = other.atlasHeight_;
    cellHeightUv_ = other.cellHeightUv_;
    unreadable_ = other.unreadable_;
    return *this;
}

// Goes over the character set twice: the first pass finds the number of rows and the cell height,
// the second copies the ink. Results stay in locals until the end, so a failure leaves the set
// empty; only unreadable_ is set on the way out.
void Glyphs::build(int pixelSize, ResourceData& resource) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        // This says nothing about the font file, so unreadable_ stays false.
        Log::error("Glyphs::Glyphs() Can not initialize freetype library\n");
        return;
    }
    // Releases the face before the library on every return path. FreeType reads the font bytes in
    // place, so the resource has to keep its data until this guard has run.
    struct LibraryGuard {
        FT_Library library;
        FT_Face face = nullptr;
        ~LibraryGuard() {
            if (face != nullptr) {
                FT_Done_Face(face);
            }
            FT_Done_FreeType(library);
        }
    } guard{library};

    const std::string& file = resource.getName();
    const char* bytes = resource.isOpen() ? resource.data() : nullptr;
    if (bytes == nullptr || resource.getSize() <= 0) {
        unreadable_ = true;
        Log::error("Glyphs::Glyphs() '%s': Can not load font resource\n", file);
        return;
    }
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes), FT_Long(resource.getSize()), 0,
                           &guard.face) != 0) {
        // Keeps the guard from releasing a face that was never opened.
        guard.face = nullptr;
        unreadable_ = true;
        Log::error("Glyphs::Glyphs() '%s': FT_New_Face failed (there is probably a problem with font file)\n",
                   file);
        return;
    }
    FT_Face face = guard.face;
    // A font with only fixed bitmaps cannot be set to an arbitrary size, and one without
    // horizontal metrics gives no usable advances. No other size would help, hence unreadable_.
    if (!FT_IS_SCALABLE(face) || !FT_HAS_HORIZONTAL(face)) {
        unreadable_ = true;
        Log::error("Glyphs::Glyphs() '%s': Error setting font size\n", file);
        return;
    }
    // A size of 0 would leave every glyph empty and every font scale infinite.
    if (pixelSize <= 0 || FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) {
        // Here only the size was refused, so unreadable_ stays false and another size may still be
        // tried.
        Log::error("Glyphs::Glyphs() '%s': Error setting font size\n", file);
        return;
    }

    const std::vector<char16_t>& set = characterSet();
    // Leaves its result in face->glyph, which the next call overwrites, so the metrics and bitmap
    // must be used before that. A character the font lacks gets index 0, the font's own
    // missing-glyph shape, and is not treated as a failure.
    auto render = [&](char16_t code) -> bool {
        const FT_UInt index = code == 0 ? 0 : FT_Get_Char_Index(face, code);
        return FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0 &&
               FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
    };
    // Advances come in 1/64 pixel; the shift drops the fraction, so 1184 (18.5 pixels) becomes 18.
    auto advanceOf = [&]() { return int(face->glyph->advance.x >> 6); };

    int rows = 1;
    int freePixels = kAtlasWidth - kPadding;
    int ascent = 0;
    int descent = 0;
    uint32_t highest = 0;
    for (char16_t code : set) {
        highest = std::max<uint32_t>(highest, code);
        if (!render(code)) {
            continue;
        }
        const int cell = advanceOf() + kPadding;
        // The test must agree with the wrap in the second pass, or the row count would not fit
        // what is drawn. With an advance of 18 a cell takes 21 pixels, so 12 cells use 252 of the
        // 253 free pixels and the 13th starts a new row.
        if (cell > freePixels) {
            ++rows;
            freePixels = kAtlasWidth - kPadding;
        }
        freePixels -= cell;
        // bitmap_top is the ink's height above the baseline and the remaining rows lie below it:
        // 18 rows with a top of 14 give a descent of 4. Taking the maximum over the set gives one
        // cell height that holds every rendered glyph.
        ascent = std::max(ascent, int(face->glyph->bitmap_top));
        descent = std::max(descent, int(face->glyph->bitmap.rows) - int(face->glyph->bitmap_top));
    }
    const int cellHeight = ascent + descent;
    const int pitch = cellHeight + kPadding;
    int height = 16;
    // Finds the power of two that holds all rows and the top padding: a cell height of 20 gives a
    // pitch of 23, and 10 rows need 233 pixels, so the height becomes 256. Doubling stops at
    // 32768, and ink below that is skipped when copying.
    while (height < pitch * rows + kPadding && height < (1 << 15)) {
        height *= 2;
    }
    Log::info("Font textures size: %dx%d\n", kAtlasWidth, height);
    std::vector<uint8_t> pixels(size_t(kAtlasWidth) * size_t(height), 0);
    std::vector<Glyph> records(set.size());
    // One entry more than the highest code, so that highest_ itself is a valid index. Code units
    // between the ranges keep 0 and therefore share the first record.
    std::vector<int32_t> table(highest + 1, 0);

    int x = kPadding;
    int baseline = ascent + kPadding;
    for (size_t i = 0; i < set.size(); ++i) {
        const char16_t code = set[i];
        // Entered before rendering, so a character that fails to render still has its own record,
        // with zero advance and nothing to show.
        table[code] = int32_t(i);
        if (!render(code)) {
            continue;
        }
        const int advance = advanceOf();
        // The same wrap rule as in the first pass, since kAtlasWidth - x is what freePixels was
        // there.
        if (advance + kPadding > kAtlasWidth - x) {
            x = kPadding;
            baseline += pitch;
        }
        // Only the top v is stored, because all cells are equally high and cellHeightUv_ gives the
        // bottom. A glyph at x 24 with advance 18 gets u from 24/256 to 42/256, without the
        // padding.
        records[i] = Glyph{float(x) / kAtlasWidth, float(x + advance) / kAtlasWidth,
                           float(baseline - ascent) / float(height), float(advance)};
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        const int top = face->glyph->bitmap_top;
        const int left = face->glyph->bitmap_left;
        // The padding counts as part of this cell, so up to 3 pixels of overhang are kept; the
        // next cell begins right after it.
        const int cellEnd = std::min(x + advance + kPadding, kAtlasWidth);
        for (int row = 0; row < int(bitmap.rows); ++row) {
            // Rows are stepped by the bitmap's pitch, which may be larger than its width.
            const uint8_t* source = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
            // Puts the glyph's baseline on the row's baseline: a glyph whose top equals ascent
            // starts exactly at the top of its cell.
            const int atlasRow = row + baseline - top;
            if (atlasRow < 0 || atlasRow >= height) {
                continue;
            }
            for (int column = 0; column < int(bitmap.width); ++column) {
                const int atlasColumn = left + column + x;
                // Ink left of the pen or past the cell (bearings, italic overhangs) is not part
                // of the glyph's quad and would land in a neighbour's cell.
                if (atlasColumn < x || atlasColumn >= cellEnd) {
                    continue;
                }
                pixels[size_t(atlasRow) * kAtlasWidth + size_t(atlasColumn)] = source[column];
            }
        }
        x += advance + kPadding;
    }

    // Without a renderer, or when the texture cannot be loaded, the tables and pixels are still
    // stored, so measuring and layout work and only texture_ stays null.
    if (Renderer* renderer = Screen::renderer()) {
        auto texture = std::make_unique<DirectX9Texture>(*renderer, false);
        if (texture->LoadTexture2D(kAtlasWidth, height, kAlpha8Format, pixels.data())) {
            texture_ = std::move(texture);
        }
    }
    records_ = std::move(records);
    table_ = std::move(table);
    pixels_ = std::move(pixels);
    highest_ = highest;
    pixelSize_ = pixelSize;
    cellHeight_ = cellHeight;
    atlasHeight_ = height;
    cellHeightUv_ = float(cellHeight) / float(height);
}

// The en dash and the curly double quotes lie above the highest code of the set, so they are
// replaced by '-' and '"' before the range check would reject them.
const Glyphs::Glyph* Glyphs::GetGlyph(char16_t unit) const {
    if (unit == 0x2013) {
        unit = u'-';
    } else if (unit == 0x201C || unit == 0x201D) {
        unit = u'"';
    }
    if (records_.empty() || unit > highest_) {
        return nullptr;
    }
    // Needs no check of its own: table_ holds only zeros and positions in the set, and records_
    // has one entry per position.
    const int32_t index = table_[unit];
    return &records_[size_t(index)];
}

// Adds up advances without any line breaking; line feeds and units beyond the table add nothing.
// Three glyphs of advance 18 at scale 0.5 measure 27.
float Glyphs::MeasureTextN(float scale, WStringView text, int count) const {
    if (records_.empty()) {
        return 0.0f;
    }
    float width = 0.0f;
    // The sign is tested before the cast, because a negative count, meaning the whole text, would
    // otherwise become a huge size.
    const size_t n = count < 0 ? text.size() : std::min(text.size(), size_t(count));
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c == u'\n' || c > highest_) {
            continue;
        }
        width += records_[size_t(table_[c])].advance * scale;
    }
    return width;
}

float Glyphs::MeasureText(float scale, WStringView text) const {
    return MeasureTextN(scale, text, -1);
}

// No substitution happens here: the string is measured as it arrives, and null measures 0.
float Glyphs::MeasureTextF(float scale, const char16_t* formatted) const {
    if (formatted == nullptr) {
        return 0.0f;
    }
    return MeasureText(scale, WStringView(formatted));
}

// Decides by the corners alone: one corner inside the clip is enough.
bool Glyphs::isQuadVisible(const Rect& quad, const Rect& clip) {
    const Vector2f corners[] = {
        {quad.left, quad.top}, {quad.right, quad.top}, {quad.left, quad.bottom}, {quad.right, quad.bottom}};
    return std::any_of(std::begin(corners), std::end(corners),
                       [&](const Vector2f& p) { return clip.contains(p); });
}

// The glyph pointers in quads must point into the current records_, so they must not be kept
// across a rebuild of the set.
void Glyphs::submit(uint32_t colour, float scale, const Placed* quads, size_t count) const {
    Renderer* renderer = Screen::renderer();
    if (renderer == nullptr || count == 0) {
        return;
    }
    const float cell = float(cellHeight_) * scale;
    // Each batch starts with empty arrays and becomes a chunk of its own: 5000 quads go out as
    // 4096 and 904.
    for (size_t first = 0; first < count; first += kMaxQuads) {
        const size_t n = std::min(kMaxQuads, count - first);
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        vertices.reserve(n * 4);
        indices.reserve(n * 6);
        for (size_t q = 0; q < n; ++q) {
            const Placed& p = quads[first + q];
            const Glyph& g = *p.glyph;
            const float w = g.advance * scale;
            const float v1 = g.vTop + cellHeightUv_;
            // Counts from the start of the batch; the last quad of a full batch starts at 16380,
            // which fits 16 bits.
            const auto base = uint16_t(vertices.size());
            vertices.push_back({p.x, p.y, 0.0f, g.u0, g.vTop});
            vertices.push_back({p.x + w, p.y, 0.0f, g.u1, g.vTop});
            vertices.push_back({p.x, p.y + cell, 0.0f, g.u0, v1});
            vertices.push_back({p.x + w, p.y + cell, 0.0f, g.u1, v1});
            // Corners are stored top left, top right, bottom left, bottom right. The two triangles
            // share the diagonal 1-2 and wind the same way.
            const uint16_t local[] = {0, 1, 2, 3, 2, 1};
            for (uint16_t i : local) {
                indices.push_back(uint16_t(base + i));
            }
        }
        queueQuads(*renderer, vertices, indices, colour, texture_.get());
    }
}

// Draws everything on one line from the top left corner (x, y); a unit without a glyph takes no
// room.
void Glyphs::DrawLine(uint32_t colour, float x, float y, float scale, WStringView text) const {
    if (records_.empty()) {
        return;
    }
    std::vector<Placed> quads;
    quads.reserve(text.size());
    float pen = 0.0f;
    for (char16_t c : text) {
        const Glyph* g = GetGlyph(c);
        if (g == nullptr) {
            continue;
        }
        quads.push_back({x + pen, y, g});
        pen += g->advance * scale;
    }
    submit(colour, scale, quads.data(), quads.size());
}

void Glyphs::DrawLineClipped(uint32_t colour, float x, float y, float scale, WStringView text,
                             const Rect& clip) const {
    if (records_.empty()) {
        return;
    }
    std::vector<Placed> quads;
    float pen = 0.0f;
    const float cell = float(cellHeight_) * scale;
    for (char16_t c : text) {
        const Glyph* g = GetGlyph(c);
        if (g == nullptr) {
            continue;
        }
        const float w = g->advance * scale;
        // The first glyph with no corner inside the clip ends the line. Glyphs are kept or dropped
        // whole, never trimmed at the edge.
        if (!isQuadVisible(Rect(x + pen, y, x + pen + w, y + cell), clip)) {
            break;
        }
        quads.push_back({x + pen, y, g});
        pen += w;
    }
    submit(colour, scale, quads.data(), quads.size());
}

// Cuts the text into lines, aligns each in rect and calls place for every glyph; place returns
// false to end the layout. Callers must first make sure that records_ is not empty and that rect
// has a width, because the width is used as a divisor.
template <class Place>
void Glyphs::layout(float scale, const Rect& rect, WStringView text, int alignment, int count, bool centred,
                    Place&& place) const {
    const float w = rect.right - rect.left;
    const float h = rect.bottom - rect.top;
    // An estimate made before any line is cut, used only for vertical centring. Text 250 wide in a
    // rectangle 100 wide counts as 3 lines; with a cell height of 20 at scale 1 and a rectangle
    // 200 high, the first line starts 70 below the top.
    const float lines = std::ceil(MeasureText(scale, text) / w);
    float lineTop = centred ? rect.top + h / 2.0f - float(cellHeight_) * scale * lines / 2.0f : rect.top;
    size_t start = 0;
    int placed = 0;
    while (start < text.size()) {
        const WStringView rest = text.substr(start);
        const size_t lineFeed = rest.find(u'\n');
        // The line feed belongs to the line it ends, so even an empty line has length 1.
        size_t length = lineFeed == WStringView::npos ? rest.size() : lineFeed + 1;
        float width = MeasureTextN(scale, rest, int(length));
        // Each pass drops trailing breaks and then the last word, keeping the break before that
        // word. "one two three" shrinks from 13 characters to 8 ("one two ") and then to 4 ("one
        // "). The length falls every time, so the loop ends.
        while (width > w) {
            size_t cut = length;
            while (cut > 0 && isBreak(rest[cut - 1])) {
                --cut;
            }
            while (cut > 0 && !isBreak(rest[cut - 1])) {
                --cut;
            }
            if (cut == 0) {
                // An over-long word is never split: the rest of the text becomes the line.
                length = rest.size();
                width = MeasureText(scale, rest);
                break;
            }
            length = cut;
            width = MeasureTextN(scale, rest, int(length));
        }
        float x = rect.left;
        if (alignment == 1) {
            x = rect.left + w / 2.0f - width / 2.0f;
        } else if (alignment == 2) {
            x = rect.right - width;
        }
        float pen = 0.0f;
        for (size_t i = 0; i < length; ++i) {
            // placed counts every character of the text, including line feeds and units that draw
            // nothing, so count is a position in the text and not a number of visible glyphs. -1
            // means no limit.
            if (count != -1 && placed >= count) {
                return;
            }
            ++placed;
            const char16_t c = rest[i];
            if (c == u'\n' || c == u'\r' || c > highest_) {
                continue;
            }
            const Glyph& g = records_[size_t(table_[c])];
            if (!place(x + pen, lineTop, g)) {
                return;
            }
            pen += g.advance * scale;
        }
        lineTop += kLineStep * scale;
        // length is at least 1 here, so each round moves forward through the text.
        start += length;
    }
}

void Glyphs::DrawTextInRect(uint32_t colour, float scale, WStringView text, const Rect& rect, int alignment,
                            int count, int verticalAlignment) const {
    // The size checks also keep layout() from dividing by a zero width.
    if (records_.empty() || text.empty() || rect.right == rect.left || rect.bottom == rect.top) {
        return;
    }
    std::vector<Placed> quads;
    quads.reserve(std::min(text.size(), kMaxRectQuads));
    layout(scale, rect, text, alignment, count, verticalAlignment == 1,
           [&](float x, float y, const Glyph& g) {
               // Returning false ends the layout, so the text beyond the limit is cut off.
               if (quads.size() >= kMaxRectQuads) {
                   return false;
               }
               quads.push_back({x, y, &g});
               return true;
           });
    submit(colour, scale, quads.data(), quads.size());
}

// Measures with vertical centring on, so the result matches DrawTextInRect() with a
// verticalAlignment of 1. Without text or room it returns a zero-size rectangle at the aligned x
// and half the height.
Rect Glyphs::GetTextRect(float scale, const Rect& rect, WStringView text, int alignment, int count) const {
    const float w = rect.right - rect.left;
    const float h = rect.bottom - rect.top;
    if (records_.empty() || text.empty() || w == 0.0f || h == 0.0f) {
        const float x = alignment == 1 ? rect.left + w / 2.0f : alignment == 2 ? rect.right : rect.left;
        const float y = rect.top + h / 2.0f;
        return Rect(x, y, x, y);
    }
    // Starts inside out, so that the first glyph on the screen sets all four edges. If nothing is
    // placed, it is returned in this state.
    Rect out(Screen::width(), Screen::height(), 0.0f, 0.0f);
    layout(scale, rect, text, alignment, count, true, [&](float x, float y, const Glyph& g) {
        out.left = std::min(out.left, x);
        out.top = std::min(out.top, y);
        out.right = std::max(out.right, x + g.advance * scale);
        out.bottom = std::max(out.bottom, y + kLineStep * scale);
        return true;
    });
    return out;
}

Rect Glyphs::GetCharRect(float scale, const Rect& rect, WStringView text, int index) const {
    const float w = rect.right - rect.left;
    const float h = rect.bottom - rect.top;
    if (records_.empty() || text.empty() || w == 0.0f || h == 0.0f) {
        const float x = rect.left + w / 2.0f;
        const float y = rect.top + h / 2.0f;
        return Rect(x, y, x, y);
    }
    Rect out(Screen::width(), Screen::height(), 0.0f, 0.0f);
    // Passes index as the character limit and overwrites out at each glyph, so the last one placed
    // within the first index characters remains: 1 gives the first character, and 0 places nothing
    // and leaves the starting value. Lines are centred both ways, so it only fits text drawn like
    // that.
    layout(scale, rect, text, 1, index, true, [&](float x, float y, const Glyph& g) {
        out = Rect(x, y, x + g.advance * scale, y + kLineStep * scale);
        return true;
    });
    return out;
}

void Glyphs::DrawLine3D(uint32_t colour, const Vector3f& p0, const Vector3f& p1, const Vector3f& p2,
                        WStringView text) const {
    Renderer* renderer = Screen::renderer();
    if (records_.empty() || renderer == nullptr || text.empty()) {
        return;
    }
    // Text runs in the direction from p1 to p0, and cells extend in the direction from p0 to p2.
    // Both directions are normalised, so the points set the orientation and not the size: one font
    // pixel is one unit of the scene.
    Vector3f d = p0 - p1;
    d.normalize();
    Vector3f up = p0 - p2;
    up.normalize();
    Vector3f pen = p1;
    const float cell = float(cellHeight_);
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    for (char16_t c : text) {
        const Glyph* g = GetGlyph(c);
        // Everything goes into one chunk here, not into batches as in submit(), so glyphs past
        // 4096 are left out to stay within the 16-bit indices.
        if (g == nullptr || vertices.size() + 4 > kMaxQuads * 4) {
            continue;
        }
        pen = pen + d * g->advance;
        const Vector3f right = pen + d * g->advance;
        const Vector3f down = pen - up * cell;
        const Vector3f downRight = down + d * g->advance;
        const float v1 = g->vTop + cellHeightUv_;
        const auto base = uint16_t(vertices.size());
        vertices.push_back({pen.x, pen.y, pen.z, g->u0, g->vTop});
        vertices.push_back({right.x, right.y, right.z, g->u1, g->vTop});
        vertices.push_back({down.x, down.y, down.z, g->u0, v1});
        vertices.push_back({downRight.x, downRight.y, downRight.z, g->u1, v1});
        for (uint16_t i : {0, 1, 2, 3, 2, 1}) {
            indices.push_back(uint16_t(base + i));
        }
    }
    queueQuads(*renderer, vertices, indices, colour, texture_.get());
}

}  // namespace tesk::GUI
