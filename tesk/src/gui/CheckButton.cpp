/*
 * Keeps the state asked for apart from the state shown, so a checked button can fall back to the
 * requested look once unchecked. Drawing settles the state first, then paints widget, glyph and
 * caption in that order.
 */
#include "gui/CheckButton.h"

#include "gui/Widget.h"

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

// Unchecking leaves the shown state alone; the next draw restores the requested one.
void CheckButton::onKeyUp(int32_t, int32_t, char16_t) {
    checked_ = !checked_;
    if (checked_) {
        SkinnedControl::set_state(kStateChecked);
    }
}

void CheckButton::Draw() {
    SkinnedControl::set_state(checked_ ? kStateChecked : requestedState_);
    if (!visible_ || current_ == nullptr) {
        return;
    }
    if (widget_ != nullptr) {
        widget_->Draw();
    }
    if (glyph_ != nullptr) {
        drawGlyph(enabled_ ? glyph_ : disabledGlyph_, false, false);
    }
    drawCaption(false);
}

}  // namespace tesk::GUI
