/*
 * Lays out and draws a caption in the font of the current skin state. Two rectangles must be kept
 * apart: the full control area, in which the text is aligned, and the smaller text box, which the
 * overridden GetAbsoluteRect reports.
 */
#include "gui/Label.h"

#include <cstring>

#include "core/Utf.h"
#include "gui/font/Font.h"
#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinControl.h"
#include "gui/skin/SkinState.h"

namespace tesk::GUI {

Label::Label(const char* name, ParentControl* parent) : SkinnedControl(kKindLabel, name, parent, false) {}

void Label::Draw() {
    const char16_t* text = get_text();
    if (!visible_ || current_ == nullptr || current_->font == nullptr || text == nullptr || *text == 0) {
        return;
    }
    Font* font = current_->font;
    const uint32_t colour = font->get_colour();
    // The font belongs to the skin, so the label's opacity is put into its colour for this one
    // draw only. Afterwards the same red, green and blue go back with full alpha.
    font->set_colour((colour & 0x00FFFFFFu) | (uint32_t(opacity_ * 255.0f) << 24));
    Caption::Draw(font, Control::GetAbsoluteRect());
    font->set_colour(colour | 0xFF000000u);
}

// The whole control area, whereas the pointer sees only the text.
Rect Label::GetRect() const { return const_cast<Label*>(this)->Control::GetAbsoluteRect(); }

Rect Label::GetAbsoluteRect() { return GetTextRect(); }

Rect Label::GetTextRect() {
    const char16_t* text = get_text();
    if (current_ == nullptr || current_->font == nullptr || text == nullptr || *text == 0) {
        return Rect(0.0f, 0.0f, 0.0f, 0.0f);
    }
    // The qualified call is essential: the virtual GetAbsoluteRect leads back here and would
    // recurse without end.
    return current_->font->GetTextRect(Control::GetAbsoluteRect(), text, get_alignment(), get_count());
}

void Label::SetProperty(const char* name, const char* value) {
    if (std::strcmp(name, "text") == 0) {
        // Goes through the formatting set_text, so a "%" in the value is read as part of a format.
        // The local keeps the converted characters alive during the call.
        const WString text = utf8ToWideString(value);
        set_text(text.c_str());
    } else if (std::strcmp(name, "align") == 0) {
        if (std::strcmp(value, "left") == 0) {
            set_alignment(0);
        } else if (std::strcmp(value, "center") == 0) {
            set_alignment(1);
        } else if (std::strcmp(value, "right") == 0) {
            set_alignment(2);
        }
    }
}

void Label::SetSkin(SkinContainer* skin, const char* skinName) {
    SkinControl* control = SkinContainer::findForWidget(skin, kKindLabel, skinName, "GUI::Label::SetSkin()");
    if (control == nullptr) {
        return;
    }
    SetElementsSkin(control->GetElement("label-body"));
}

}  // namespace tesk::GUI
