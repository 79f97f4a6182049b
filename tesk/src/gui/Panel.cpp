/*
 * Draws a background area through a renderer-specific widget created with the panel. SetSkin finds
 * the panel's skin control and hands its "panel-body" element to the SkinnedControl base.
 */
#include "gui/Panel.h"

#include "gui/DirectXWidget.h"
#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinControl.h"

namespace tesk::GUI {

Panel::Panel(const char* name, ParentControl* parent)
    : SkinnedControl(kKindPanel, name, parent, false), widget_(createDirectXWidget(this)) {}

// Defined here, where Widget's full type is included; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
Panel::~Panel() = default;

void Panel::Draw() {
    // Without the Direct3D renderer there is no widget.
    if (visible_ && widget_ != nullptr) {
        widget_->Draw();
    }
}

void Panel::SetSkin(SkinContainer* skin, const char* skinName) {
    SkinControl* control = SkinContainer::findForWidget(skin, kKindPanel, skinName, "GUI::Panel::SetSkin()");
    if (control == nullptr) {
        return;
    }
    SetElementsSkin(control->GetElement("panel-body"));
}

}  // namespace tesk::GUI
