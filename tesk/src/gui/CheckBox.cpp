/*
 * Layers a tick over a body, both composite pieces that ask this control, as their parent, for
 * rectangle and matrices. One skin entry supplies both looks, and a pointer release flips the flag
 * that the next draw reads.
 */
#include "gui/CheckBox.h"

#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinControl.h"

namespace tesk::GUI {

CheckBox::CheckBox(const char* name, ParentControl* parent)
    : SkinnedControl(kKindCheckBox, name, parent, false),
      body_(kKindCheckBox, this),
      select_(kKindCheckBox, this) {
    set_clickSound("store/sounds/sfx_menu_click");
    set_disabledSound("store/sounds/sfx_nothing");
}

CheckBox::~CheckBox() = default;

void CheckBox::Draw() {
    if (!visible_) {
        return;
    }
    body_.Draw();
    if (checked_) {
        select_.Draw();
    }
}

// Each call flips the flag whatever the coordinates, so two releases in a row restore it.
void CheckBox::OnPointerUp(int32_t, int32_t, int32_t) {
    checked_ = !checked_;
}

// When no skin control is found, both pieces keep the elements they had.
void CheckBox::SetSkin(SkinContainer* skin, const char* skinName) {
    SkinControl* control = SkinContainer::findForWidget(skin, kKindCheckBox, skinName, "GUI::CheckBox::SetSkin()");
    if (control == nullptr) {
        return;
    }
    body_->SetElementsSkin(control->GetElement("checkbox-body"));
    select_->SetElementsSkin(control->GetElement("checkbox-select"));
}

void CheckBox::getRect(Rect& out) {
    // Every positioning that gives the control an area gives it to its pieces too.
    out = GetAbsoluteRect();
}

}  // namespace tesk::GUI
