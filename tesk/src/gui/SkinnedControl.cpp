/*
 * Keeps a control's current skin record in step with its state and tracks who deletes the skin
 * element. SetElementsSkin installs an element and reruns set_state, which picks the record; Show
 * relies on that record and refuses to show a control without one. makePrivateElement swaps a
 * shared element for a copy that this control deletes.
 */
#include "gui/SkinnedControl.h"

#include "core/Log.h"
#include "gui/skin/SkinElement.h"

namespace tesk::GUI {

SkinnedControl::SkinnedControl(int32_t kind, const char* name, ParentControl* parent, bool ownedByWidget)
    : Control(kind, name, parent), ownedByWidget_(ownedByWidget) {
    blocksPointer_ = true;
}

SkinnedControl::~SkinnedControl() {
    if (privateElement_) {
        delete element_;
    }
}

void SkinnedControl::Show() {
    if (current_ == nullptr) {
        visible_ = false;
        Log::error("SkinnedControl::Show() Skin for control '%s' does not described. Switch to hidden\n",
                   get_name() != nullptr ? get_name() : "");
        return;
    }
    set_visible(true);
}

void SkinnedControl::set_state(int32_t state) {
    Control::set_state(state);
    if (element_ == nullptr) {
        return;
    }
    // A state the element does not describe leaves the previous record current, so the control
    // keeps its last look.
    SkinState* record = state_ >= 0 ? element_->GetState(state_) : nullptr;
    if (record != nullptr && record->described) {
        current_ = record;
    }
    // Only a control with an element of its own hides for want of a record: composite
    // controls without one must stay visible.
    if (current_ == nullptr) {
        visible_ = false;
    }
}

void SkinnedControl::SetElementsSkin(SkinElement* element) {
    if (element == nullptr) {
        Log::warning("SetElementsSkin state is NULL\n");
        return;
    }
    if (privateElement_ && element != element_) {
        delete element_;
        privateElement_ = false;
    }
    element_ = element;
    // The old record belongs to the old element, which may just have been deleted; without this
    // line set_state would keep it whenever the new element does not describe the state.
    current_ = nullptr;
    set_state(state_);
}

void SkinnedControl::deleteIfWidgetOwned() {
    if (ownedByWidget_) {
        delete this;
    }
}

void SkinnedControl::makePrivateElement() {
    if (element_ == nullptr || privateElement_) {
        return;
    }
    auto* copy = new SkinElement();
    copy->copy(*element_);
    // The current record moves to the same index of the copy.
    SkinState* current = nullptr;
    for (int i = 0; i < SkinElement::kStateCount; ++i) {
        if (element_->GetState(i) == current_) {
            current = copy->GetState(i);
        }
    }
    element_ = copy;
    privateElement_ = true;
    current_ = current;
}

}  // namespace tesk::GUI
