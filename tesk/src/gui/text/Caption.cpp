/*
 * Holds a control's text, resolves the "$key" parts in it to localised strings, and draws and
 * aligns it. set_textFormatV resolves the keys of the format, fills in the arguments and hands the
 * result to set_text, which resolves keys that came in with them; set_verbatim bypasses all of
 * this. Draw stores the rectangle that Align later works from.
 */
#include "gui/text/Caption.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Utf.h"
#include "gui/font/Font.h"
#include "resource/LocaleManager.h"

namespace tesk::GUI {

namespace {

// Decides where a key stops. In "$a(b)," plain text gives the key "a(b)", as the comma ends it,
// while a format gives "a", as the parenthesis does.
bool endsKey(char16_t c, bool inFormat) {
    switch (c) {
        case u' ':
        case u'\n':
        case u'\r':
        case u'\t':
        case u'!':
        case u'.':
            return true;
        case u',':
            return !inFormat;
        case u'(':
        case u')':
            return inFormat;
        default:
            return false;
    }
}

WString localised(WStringView key) {
    return utf8ToWideString(LocaleManager::getInstance()->getString(toNarrowString(key)));
}

// The search resumes behind the inserted text, so a replacement that contains the pattern cannot
// loop.
void replaceAllOf(WString& text, WStringView pattern, WStringView replacement) {
    for (size_t at = text.find(pattern); at != WString::npos; at = text.find(pattern, at + replacement.size())) {
        text.replace(at, pattern.size(), replacement);
    }
}

}  // namespace

// Null removes the text altogether, while an empty string is kept as a text. A count below 1 takes
// everything.
void Caption::set_text(const char16_t* text, int count) {
    if (text == nullptr) {
        text_.reset();
        return;
    }
    WStringView source(text);
    // A count beyond the text takes the whole text.
    WString w(count < 1 ? source : source.substr(0, std::min(source.size(), size_t(count))));
    size_t from = 0;
    int substitutions = 0;
    for (size_t at = w.find(u'$', from); at != WString::npos; at = w.find(u'$', from)) {
        if (at > 0 && w[at - 1] == u'\\') {
            from = at + 1;
            continue;
        }
        // Without this limit a localised text that contains its own key would expand forever.
        if (++substitutions > kMaxSubstitutions) {
            Log::warning("Caption::set_text() Localised keys keep expanding in '%s'; stopped\n", WString(source));
            break;
        }
        size_t end = at + 1;
        while (end < w.size() && !endsKey(w[end], false)) {
            ++end;
        }
        const WString value = localised(WStringView(w).substr(at + 1, end - at - 1));
        // In "Hi $name!" at is 3 and end is 8: "$name" is replaced and the "!" stays.
        w.replace(at, end - at, value);
        // Keys inside the substituted text are resolved too.
        from = 0;
    }
    // Done after the keys, so that a backslash and "n" written in a localised text become a line
    // break too.
    replaceAllOf(w, u"\\n", u"\n");
    replaceAllOf(w, u"\\%", u"%%");
    text_ = std::move(w);
}

void Caption::set_verbatim(const char16_t* text) {
    if (text == nullptr) {
        text_.reset();
        return;
    }
    text_ = WString(text);
}

// Keys are resolved before formatting, so a localised text may itself contain the conversions that
// args fill.
void Caption::set_textFormatV(const char16_t* format, std::span<const FormatArg> args) {
    if (format == nullptr || *format == 0) {
        set_text(u"");
        return;
    }
    const WStringView source(format);
    WString w;
    size_t copied = 0;
    for (size_t at = source.find(u'$'); at != WStringView::npos; at = source.find(u'$', at + 1)) {
        if (at > 0 && source[at - 1] == u'\\') {
            // copied is left alone, so the escaped "$" goes out with the next stretch of plain
            // text.
            continue;
        }
        size_t end = at + 1;
        while (end < source.size() && !endsKey(source[end], true)) {
            ++end;
        }
        w.append(source.substr(copied, at - copied));
        w.append(localised(source.substr(at + 1, end - at - 1)));
        copied = end;
        // The loop searches from at + 1, which is the character that ended the key.
        at = end - 1;
    }
    w.append(source.substr(copied));
    replaceAllOf(w, u"\\%", u"%%");
    // The checked formatter refuses conversions without a matching argument, so a stray "%"
    // in a localised text prints as it stands.
    WString formatted;
    formatArgs(formatted, w, args);
    if (formatted.size() > kFormatLimit - 1) {
        formatted.resize(kFormatLimit - 1);
    }
    set_text(formatted.c_str());
}

void Caption::set_rect(const Rect& rect) {
    if (!(rect == rect_)) {
        rect_ = rect;
    }
}

void Caption::Draw(const Font* font, const Rect& rect) {
    // A count of 0 draws nothing and also leaves the stored rectangle as it was.
    if (count_ == 0) {
        return;
    }
    set_rect(rect);
    if (font != nullptr && text_) {
        font->DrawTextInRect(rect, *text_, alignment_, count_, 1);
    }
}

void Caption::Draw3D(const Font* font, const Vector3f& p0, const Vector3f& p1, const Vector3f& p2) const {
    if (font != nullptr && text_) {
        font->Draw3D(p0, p1, p2, *text_);
    }
}

// Works out aligned_ from the last rectangle, the padding and the text's size. A null font leaves
// it unchanged, and an alignment outside 0 to 2 keeps the previous left or top edge.
void Caption::Align(const Font* font) {
    if (font == nullptr) {
        return;
    }
    const Rect& r = rect_;
    const Rect& m = padding_;
    // Passed as an argument to "%s", so that percent signs in the text are not taken for
    // conversions.
    const float tw = text_ ? font->GetTextWidth(u"%s", *text_) : 0.0f;
    const float lh = font->get_lineHeight();
    switch (alignment_) {
        case 0:
            aligned_.left = r.left + m.left;
            break;
        case 1:
            aligned_.left = (r.left + r.right) / 2.0f - tw / 2.0f;
            break;
        case 2:
            aligned_.left = r.right - (tw + m.right);
            break;
        default:
            break;
    }
    // Text too wide for the rectangle starts at its left edge. Between 100 and 300, centred text
    // 60 wide starts at 170; at 260 wide it would start at 70, so it gets 100 plus the left
    // padding.
    if ((alignment_ == 1 || alignment_ == 2) && aligned_.left < r.left) {
        aligned_.left = r.left + m.left;
    }
    aligned_.right = r.right - m.right;
    switch (verticalAlignment_) {
        case 0:
            aligned_.top = r.top + m.top;
            break;
        case 1:
            aligned_.top = (r.top + r.bottom) / 2.0f - lh / 2.0f;
            break;
        case 2:
            aligned_.top = r.bottom - (lh + m.bottom);
            break;
        default:
            break;
    }
    if ((verticalAlignment_ == 1 || verticalAlignment_ == 2) && aligned_.top < r.top) {
        aligned_.top = r.top + m.top;
    }
    aligned_.bottom = r.bottom - m.bottom;
}

}  // namespace tesk::GUI
