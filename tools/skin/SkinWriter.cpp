/*
 * Serialises a parsed skin into one byte string: a short header, the default font, the controls
 * with their elements and states, then the atlases as PNG. Lists are preceded by their count and
 * texts by their length, so the order of the calls is the file format. Each state's pixel
 * rectangle is converted to fractions of its atlas, which is why the atlas must be found first. On
 * failure bytes keeps a partial file, and the caller must not use it.
 */
#include "SkinWriter.h"

#include <cstring>

#include "AtlasPainter.h"
#include "core/LittleEndian.h"

namespace skin {

namespace {

// Appends to the caller's string through a reference, so clearing or assigning that string takes
// effect here too.
struct Out {
    std::string& bytes;
    void u8(uint8_t v) { bytes.push_back(char(v)); }
    void u32(uint32_t v) { tesk::le::appendU32(bytes, v); }
    void f32(float v) { tesk::le::appendF32(bytes, v); }
    void name(const std::string& n) {
        u32(uint32_t(n.size()));
        bytes += n;
    }
    void font(const FontSpec& f) {
        name(f.file);
        // The size takes a single byte, so only 0 to 255 can be stored.
        u8(uint8_t(f.size));
        u32(f.colour);
        f32(f.shadowOffset);
        u32(f.shadowColour);
        f32(f.outlineWidth);
        u32(f.outlineColour);
    }
};

}  // namespace

bool SkinWriter::write(const SkinSource& source, std::string& bytes, std::string& error) {
    Out out{bytes};
    // The assignment also drops anything the caller's string held before.
    bytes = "mos";
    out.u8(0);
    out.u8(3);
    out.font(source.defaultFont);
    out.u32(uint32_t(source.controls.size()));
    for (const ControlSpec& control : source.controls) {
        out.name(control.name);
        out.u32(control.kind);
        out.u32(uint32_t(control.elements.size()));
        for (const ElementSpec& element : control.elements) {
            out.name(element.name);
            out.u32(uint32_t(element.states.size()));
            for (const StateSpec& s : element.states) {
                const AtlasSpec* atlas = nullptr;
                for (const AtlasSpec& a : source.atlases) {
                    atlas = a.name == s.atlas ? &a : atlas;
                }
                if (atlas == nullptr) {
                    error = "state of '" + element.name + "' names unknown atlas '" + s.atlas + "'";
                    return false;
                }
                out.u32(s.index);
                out.name(s.atlas);
                // The flag tells a reader whether a font block follows.
                out.u8(s.font ? 1 : 0);
                if (s.font) {
                    out.font(*s.font);
                }
                // Borders are in the order left, top, right, bottom. With x 10, w 30, left 4 and
                // right 6 the columns are 10, 14, 34 and 40; in an atlas 64 wide the first becomes
                // 10 / 64 = 0.15625.
                const float columns[4] = {float(s.x), float(s.x + s.borders[0]), float(s.x + s.w - s.borders[2]),
                                          float(s.x + s.w)};
                const float rows[4] = {float(s.y), float(s.y + s.borders[1]), float(s.y + s.h - s.borders[3]),
                                       float(s.y + s.h)};
                // Walks the grid row by row: k = 6 is column 2 of row 1.
                for (int k = 0; k < 16; ++k) {
                    out.f32(columns[k % 4] / float(atlas->width));
                    out.f32(rows[k / 4] / float(atlas->height));
                }
                for (int b : s.borders) {
                    out.u32(uint32_t(b));
                }
            }
        }
    }
    out.u32(uint32_t(source.atlases.size()));
    for (const AtlasSpec& atlas : source.atlases) {
        const std::string png = AtlasPainter::encodePng(AtlasPainter::paint(atlas), atlas.width, atlas.height);
        // An empty string is how encodePng reports failure.
        if (png.empty()) {
            error = "cannot encode atlas '" + atlas.name + "'";
            return false;
        }
        out.name(atlas.name);
        out.u32(20);
        out.u32(uint32_t(png.size()));
        bytes += png;
    }
    return true;
}

}  // namespace skin
