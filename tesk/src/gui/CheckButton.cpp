#include "gui/CheckButton.h"

#include <cstring>

#include "core/Log.h"
#include "core/Utf.h"
#include "gui/Widget.h"
#include "gui/layout/Scheme.h"
#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinControl.h"

namespace tesk::GUI {

CheckButton::CheckButton(const char* name, ParentControl* parent) : Button(kKindCheckButton, name, parent) {}

bool CheckButton::set_glyphTexture(Texture* texture) {
    glyph_ = texture;
    return texture != nullptr;
}

void CheckButton::set_state(int32_t state) {
    requestedState_ = state;
    SkinnedControl::set_state(checked_ ? kStateChecked : state);
}

void CheckButton::onKeyUp(int32_t, int32_t, char16_t) {
    checked_ = !checked_;
    if (checked_) {
        SkinnedControl::set_state(kStateChecked);
    }
}

void CheckButton::SetProperty(const char* name, const char* value) {
    if (std::strcmp(name, "caption") == 0) {
        const WString text = utf8ToWideString(value);
        caption_.set_text(text.c_str());
    } else if (std::strcmp(name, "glyph") == 0) {
        set_glyph(value);
    } else if (std::strcmp(name, "glyphscale") == 0) {
        glyphScale_ = Scheme::parseNumber(value);
    } else if (std::strcmp(name, "glyph-disabled") == 0) {
        set_disabledGlyph(value);
    }
}

void CheckButton::SetSkin(SkinContainer* skin, const char* skinName) {
    SkinControl* control = skin != nullptr ? skin->GetControl(kKindCheckButton, skinName) : nullptr;
    if (control == nullptr) {
        Log::error("GUI::Button::SetSkin() Skin '%s' not found in container\n", skinName);
        return;
    }
    SetElementsSkin(control->GetElement("button-body"));
}

void CheckButton::Draw() {
    SkinnedControl::set_state(checked_ ? kStateChecked : requestedState_);
    if (!visible_ || current_ == nullptr) {
        return;
    }
    if (widget_ != nullptr) {
        widget_->Draw();
    }
    if (positioning_ == kWorld) {
        return;
    }
    if (glyph_ != nullptr) {
        drawGlyph(enabled_ ? glyph_ : disabledGlyph_, false, false);
    }
    drawCaption(false);
}

}  // namespace tesk::GUI
