#pragma once
// The text of a label, button or text field: a UTF-16 string whose "$key" words are replaced
// by the current language's texts, with a rectangle, alignment and a character count, drawn
// with a font. Owns its text; the font is the caller's.
#include <cstdint>
#include <optional>
#include <span>

#include "core/Format.h"
#include "core/Rect.h"
#include "core/Vector2f.h"
#include "core/Vector3f.h"
#include "core/WString.h"

namespace tesk::GUI {

class Font;

class Caption {
public:
    // Substitutions of one set_text; a text whose keys keep producing keys stops here.
    static constexpr int kMaxSubstitutions = 64;
    static constexpr size_t kFormatLimit = 2048;

    // Null clears the text; count < 1 takes the whole text, else its first count characters.
    void set_text(const char16_t* text, int count = 0);
    // The text exactly as given: no keys, escapes or formats are read in it (a player's name).
    void set_verbatim(const char16_t* text);
    void set_textFormatV(const char16_t* format, std::span<const FormatArg> args);
    template <class... Args>
    void set_textFormat(const char16_t* format, const Args&... args) {
        const FormatArg packed[] = {FormatArg(args)..., FormatArg(0)};
        set_textFormatV(format, std::span<const FormatArg>(packed, sizeof...(Args)));
    }
    void set_rect(const Rect& rect);
    void Draw(const Font* font, const Rect& rect);
    void Draw3D(const Font* font, const Vector3f& p0, const Vector3f& p1, const Vector3f& p2) const;
    void Align(const Font* font);
    void set_padding(float left, float top, float right, float bottom) { padding_ = Rect(left, top, right, bottom); }
    void set_verticalAlignment(int32_t value) { verticalAlignment_ = value; }
    void set_alignment(int32_t value) { alignment_ = value; }
    void set_alignLeft() { alignment_ = 0; }
    void set_count(int32_t count) { count_ = count; }
    static Vector2f centre(const Rect& rect) {
        return Vector2f((rect.left + rect.right) / 2.0f, (rect.top + rect.bottom) / 2.0f);
    }

    // Null when no text is set.
    const char16_t* get_text() const { return text_ ? text_->c_str() : nullptr; }
    const Rect& get_rect() const { return rect_; }
    const Rect& get_alignedRect() const { return aligned_; }
    int32_t get_alignment() const { return alignment_; }
    int32_t get_verticalAlignment() const { return verticalAlignment_; }
    int32_t get_count() const { return count_; }

private:
    Rect aligned_;
    std::optional<WString> text_;
    Rect rect_;
    int32_t verticalAlignment_ = 1;
    int32_t alignment_ = 1;
    Rect padding_;
    int32_t count_ = -1;
};

}  // namespace tesk::GUI
