#pragma once
// A text style over a glyph set: colour, size, outline and shadow, scaled with the window's
// height. Does not own its glyph set (the content cache does). Every operation does nothing
// (or answers 0) without glyphs.
#include <cstdint>
#include <string>

#include "core/Rect.h"
#include "core/Strings.h"
#include "core/Vector3f.h"
#include "core/WString.h"

namespace tesk::GUI {

class Glyphs;

class Font {
public:
    // Formatted text is cut to this many characters.
    static constexpr size_t kFormatLimit = 2048;

    Font(Glyphs* glyphs, const std::string& name);
    Font(const Font& other) = default;
    Font& operator=(const Font& other) = default;
    virtual ~Font() = default;

    void set_size(int pixels);
    int get_size() const { return size_; }
    // size / the glyph set's pixel size, read at every use: the content cache rebuilds a shared
    // set larger in place when a later font asks for a larger size of the same file.
    float get_scale() const;
    float get_drawScale() const;
    float get_lineHeight() const;

    template <class... Args>
    float GetTextWidth(const char16_t* format, const Args&... args) const {
        return format == nullptr ? 0.0f : measure(cut(wstrprintf(format, args...)));
    }
    void Draw(float x, float y, WStringView text) const;
    void DrawClipped(float x, float y, WStringView text, const Rect& clip) const;
    template <class... Args>
    void Print(float x, float y, const char16_t* format, const Args&... args) const {
        if (format != nullptr && *format != 0) {
            printLine(x, y, cut(wstrprintf(format, args...)));
        }
    }
    Rect GetTextRect(const Rect& rect, WStringView text, int alignment, int count) const;
    Rect GetCharRect(const Rect& rect, WStringView text, int index) const;
    void DrawTextInRect(const Rect& rect, WStringView text, int alignment, int count, int verticalAlignment) const;
    void Draw3D(const Vector3f& p0, const Vector3f& p1, const Vector3f& p2, WStringView text) const;

    Glyphs* get_glyphs() const { return glyphs_; }
    const std::string& get_name() const { return name_; }
    uint32_t get_colour() const { return colour_; }
    void set_colour(uint32_t argb) { colour_ = argb; }
    uint32_t get_outlineColour() const { return outlineColour_; }
    void set_outlineColour(uint32_t argb) { outlineColour_ = argb; }
    float get_outlineWidth() const { return outlineWidth_; }
    void set_outlineWidth(float width) { outlineWidth_ = width; }
    uint32_t get_shadowColour() const { return shadowColour_; }
    void set_shadowColour(uint32_t argb) { shadowColour_ = argb; }
    float get_shadowOffset() const { return shadowOffset_; }
    void set_shadowOffset(float offset) { shadowOffset_ = offset; }

private:
    static WString cut(WString text) {
        if (text.size() > kFormatLimit) {
            text.resize(kFormatLimit);
        }
        return text;
    }
    float measure(WStringView text) const;
    void printLine(float x, float y, WStringView text) const;

    Glyphs* glyphs_;
    std::string name_;
    uint32_t colour_ = 0xFFFFFFFFu;
    int size_ = 16;
    uint32_t outlineColour_ = 0xFF000000u;
    float outlineWidth_ = 0.0f;
    uint32_t shadowColour_ = 0xFF000000u;
    float shadowOffset_ = 0.0f;
};

}  // namespace tesk::GUI
