/*
 * Keeps an editable string with its caret and draws it in three layers: the skinned body, the
 * caption text and a blinking caret quad. Key presses change text_ and caret_ at once, while
 * caption_ normally receives the string only in the next Draw, so get_text can lag behind
 * get_typed. caret_ is kept equal to the length of text_, and the erase, insert and measuring code
 * relies on that. Focus starts the blink and blur ends it; the blink advances only while the field
 * is being drawn.
 */
#include "gui/Edit.h"

#include <locale.h>
#include <clocale>
#include <cstring>
#include <cwctype>

#include "core/Timer.h"
#include "core/Utf.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/win32/directx9/DirectXGeometryChunk.h"
#include "gui/DirectXWidget.h"
#include "gui/MaterialColour.h"
#include "gui/Screen.h"
#include "gui/font/Font.h"
#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinControl.h"
#include "gui/skin/SkinState.h"
#include "platform/gfx/Types.h"
#include "resource/ContentManager.h"

namespace tesk::GUI {

namespace {

struct Vertex {
    float x, y, z, u, v;
};

// Real clock rather than game time; the 32-bit result wraps, which drawCaret's unsigned
// subtraction allows for.
uint32_t realTimeMs() {
    return Timer::getInstance()->clock(Timer::kRealClock).total;
}

// Letters of every script count, whatever locale the player's system runs in.
locale_t letterLocale() {
    // Created once on first use and kept for the life of the program. newlocale returns null on a
    // system without this locale, and that null is remembered too, so isTypable needs its
    // fallback.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    return locale;
}

}  // namespace

Edit::Edit(const char* name, ParentControl* parent)
    : SkinnedControl(kKindEdit, name, parent, false), widget_(createDirectXWidget(this)) {
    listener_ = this;
    caretTexture_ = ContentManager::getInstance()->LoadTexture2D("store/textures/ui/text_cursor", true);
}

// Defined here because the header only forward-declares Widget, and unique_ptr needs the complete
// type to delete it.
Edit::~Edit() = default;

// Judges one UTF-16 unit at a time, so a character that needs a surrogate pair cannot be typed.
// Spaces and punctuation are refused as well.
bool Edit::isTypable(char16_t character) {
    const auto c = wint_t(character);
    const locale_t locale = letterLocale();
    if (locale == locale_t(nullptr)) {
        return std::iswdigit(c) != 0 || std::iswalpha(c) != 0;
    }
    return iswdigit_l(c, locale) != 0 || iswalpha_l(c, locale) != 0;
}

void Edit::set_text(const WString& text) {
    suggestion_ = false;
    text_ = text;
    // The caption does the localising and the result is copied back, so that the caret and later
    // edits work on the resolved text and not on the key.
    if (!text_.empty() && text_.front() == u'$') {
        caption_.set_text(text_.c_str());
        const char16_t* resolved = caption_.get_text();
        text_ = resolved != nullptr ? WString(resolved) : WString();
    }
    caret_ = int32_t(text_.size());
}

// The flag must be raised after set_text, which clears it.
void Edit::suggest(const WString& text) {
    set_text(text);
    suggestion_ = true;
}

WString Edit::get_text() const {
    const char16_t* text = caption_.get_text();
    return text != nullptr ? WString(text) : WString();
}

void Edit::SetProperty(const char* name, const char* value) {
    if (name != nullptr && value != nullptr && std::strcmp(name, "text") == 0) {
        set_text(utf8ToWideString(value));
    }
}

void Edit::SetSkin(SkinContainer* skin, const char* skinName) {
    SkinControl* control = SkinContainer::findForWidget(skin, kKindEdit, skinName, "GUI::Button::SetSkin()");
    if (control == nullptr) {
        return;
    }
    SetElementsSkin(control->GetElement("edit-body"));
}

void Edit::restartBlink() {
    caretShown_ = true;
    blinking_ = true;
    lastBlink_ = realTimeMs();
}

// The code sits in the upper half of key: 0x00080000 gives 8, backspace. Whether the key edits is
// settled before a suggestion is touched, so delete or an untypable key leaves the suggestion
// standing.
void Edit::OnKeyDown(int32_t, int32_t key, int32_t, char16_t character) {
    const int32_t code = int32_t((uint32_t(key) >> 16) & 0xFFFFu);
    const bool edits = code == kKeyBackspace || (code != kKeyDelete && character != 0 && isTypable(character));
    if (suggestion_ && edits) {
        suggestion_ = false;
        text_.clear();
        caret_ = 0;
        restartBlink();
        // Backspace has done its work by emptying the suggestion. A letter goes on to the
        // insertion below, so "B" typed over the suggestion "Anna" leaves "B" with the caret at 1.
        if (code == kKeyBackspace) {
            return;
        }
    }
    if (code == kKeyBackspace) {
        if (!text_.empty()) {
            // The index is valid because a text that is not empty has caret_ equal to its length,
            // hence at least 1.
            text_.erase(size_t(caret_ - 1), 1);
            --caret_;
            restartBlink();
        }
        return;
    }
    if (code == kKeyDelete || character == 0 || !isTypable(character)) {
        return;
    }
    // The limit holds for typing only; set_text may store a longer text, which then takes no more
    // letters until it is shortened below the limit.
    if (caret_ < maxLength_) {
        text_.insert(size_t(caret_), 1, character);
        ++caret_;
    }
    restartBlink();
}

void Edit::OnFocus(int32_t reserved) {
    restartBlink();
    SkinnedControl::OnFocus(reserved);
}

void Edit::OnBlur(int32_t reserved) {
    caretShown_ = false;
    blinking_ = false;
    SkinnedControl::OnBlur(reserved);
}

Rect Edit::get_textRect() { return get_innerRect(); }

Rect Edit::get_caretRect() {
    const Font* font = current_ != nullptr ? current_->font : nullptr;
    if (font == nullptr) {
        return Rect();
    }
    const Rect area = get_textRect();
    if (text_.empty()) {
        // With no glyphs to measure, the caret is 32 pixels wide and one line high, centred across
        // the text area but on the middle of the whole control. A line height of 24 around y = 100
        // gives 88 to 112.
        const Rect whole = GetAbsoluteRect();
        const float x = (area.left + area.right) / 2.0f;
        const float y = (whole.top + whole.bottom) / 2.0f;
        const float h = font->get_lineHeight();
        return Rect(x - 16.0f, y - h / 2.0f, x + 16.0f, y + h / 2.0f);
    }
    const int alignment = caption_.get_alignment();
    // Measures the first caret_ characters as laid out in the area; the right edge of that box is
    // where the caret stands. The quad is a square with the text's height as its side, centred on
    // that edge.
    const Rect m = caret_ > 0 ? font->GetTextRect(area, text_, alignment, caret_)
                              : font->GetTextRect(area, text_, alignment, 1);
    const float x = caret_ > 0 ? m.right : m.left;
    const float h = m.bottom - m.top;
    return Rect(x - h / 2.0f, m.top, x + h / 2.0f, m.bottom);
}

void Edit::Draw() {
    if (!visible_) {
        return;
    }
    if (widget_ != nullptr) {
        widget_->Draw();
    }
    caption_.set_text(text_.c_str());
    const Font* font = current_ != nullptr ? current_->font : nullptr;
    if (font != nullptr) {
        caption_.Draw(font, get_textRect());
    }
    drawCaret();
}

void Edit::drawCaret() {
    // Unsigned subtraction survives the clock's wrap: 0x100 - 0xFFFFFF00 is 512, which is over the
    // 500 limit. A long pause between draws causes one flip, not several.
    if (blinking_ && realTimeMs() - lastBlink_ > kBlinkMs) {
        caretShown_ = !caretShown_;
        lastBlink_ = realTimeMs();
    }
    Renderer* renderer = Screen::renderer();
    if (!caretShown_ || renderer == nullptr || current_ == nullptr || current_->font == nullptr) {
        return;
    }
    // The caret gets a batch of its own between two flushes, after the body and caption have been
    // queued.
    renderer->flush();
    DirectXGeometryChunk* chunk = renderer->addChunk();
    if (chunk == nullptr) {
        return;
    }
    const Rect q = get_caretRect();
    const Vertex vertices[4] = {{q.left, q.bottom, 0.0f, 0.0f, 1.0f},
                                {q.left, q.top, 0.0f, 0.0f, 0.0f},
                                {q.right, q.top, 0.0f, 1.0f, 0.0f},
                                {q.right, q.bottom, 0.0f, 1.0f, 1.0f}};
    // Two triangles over the corners listed above: bottom-right, bottom-left, top-right, then
    // top-right, bottom-left, top-left.
    static const uint16_t kIndices[6] = {3, 0, 2, 2, 0, 1};
    chunk->setVertexData(vertices, 0x102, sizeof(Vertex), 4, true);
    chunk->setIndexData(kIndices, false, 6, true);
    ScreenLook look;
    look.colour = toMaterialColour(0xFFFFFFFFu);
    look.texturing = caretTexture_ != nullptr;
    if (caretTexture_ != nullptr) {
        look.texture = caretTexture_->getHandle();
        look.address = gfx::Address::Clamp;
    }
    chunk->getDefaultMaterial().setScreenLook(look);
    chunk->draw(2);
    renderer->flush();
}

}  // namespace tesk::GUI
