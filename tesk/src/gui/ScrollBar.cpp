/*
 * Turns a content size, a view size and a position into the slider's place and a pixel offset. The
 * steps and the drag change the position through moveTo, which clamps it and places the slider;
 * reset writes the values directly. The pointer handlers only set a flag: the drag itself is
 * worked out in Draw, so it advances only while the bar is being drawn.
 */
#include "gui/ScrollBar.h"

#include <algorithm>

#include "core/DeviceManager.h"
#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinControl.h"

namespace tesk::GUI {

ScrollBar::ScrollBar(ParentControl* parent)
    : SkinnedControl(kKindScrollBar, nullptr, parent, false),
      body_(kKindTrackBar, this),
      slider_(kKindTrackBar, this) {}

ScrollBar::~ScrollBar() = default;

void ScrollBar::set_contentSize(float pixels) {
    content_ = std::max(pixels, 0.0f);
}

void ScrollBar::set_viewSize(float pixels) {
    view_ = std::max(pixels, 0.0f);
}

float ScrollBar::viewFraction() const {
    return content_ > 0.0f ? std::clamp(view_ / content_, 0.0f, 1.0f) : 1.0f;
}

// The slider travels over what its own height leaves free: content 400 and view 100 give a
// fraction of 0.25, so position 0.5 puts the slider at 0.375 and getOffset answers 150.
void ScrollBar::moveTo(float position) {
    position_ = std::clamp(position, 0.0f, 1.0f);
    slider_->set_y((1.0f - viewFraction()) * position_);
}

void ScrollBar::ScrollUp() {
    moveTo(position_ - kStep);
}

void ScrollBar::ScrollDown() {
    moveTo(position_ + kStep);
}

float ScrollBar::getOffset() const {
    return position_ == 0.0f ? 0.0f : (content_ - view_) * position_;
}

void ScrollBar::reset() {
    slider_->set_y(0.0f);
    slider_->set_height(1.0f);
    position_ = content_ = view_ = 0.0f;
}

void ScrollBar::OnPointerDown(int32_t, int32_t, int32_t) {
    dragging_ = true;
}

void ScrollBar::OnPointerUp(int32_t, int32_t, int32_t) {
    dragging_ = false;
}

void ScrollBar::Draw() {
    if (content_ == 0.0f && view_ == 0.0f) {
        return;
    }
    const float f = viewFraction();
    if (dragging_) {
        DeviceManager* device = DeviceManager::getInstance();
        // Ends the drag even when no OnPointerUp arrives; the position still follows the pointer
        // once more in this call.
        if (device->getLeftButtonState() == 1) {
            dragging_ = false;
        }
        const Rect r = GetAbsoluteRect();
        const float y = float(device->getPointerY());
        // The pointer may stray a little above or below the bar and still drag.
        if (f < 1.0f && y > r.top - 50.0f && y < r.bottom + 50.0f && r.bottom > r.top) {
            // On a bar from 100 to 300 a pointer at 150 gives 0.25; one at 320 gives 1.1, which
            // moveTo cuts to 1.
            moveTo((y - r.top) / (r.bottom - r.top));
        }
    }
    slider_->set_height(f);
    if (f < 1.0f) {
        slider_.Draw();
    }
}

void ScrollBar::SetSkin(SkinContainer* skin, const char* skinName) {
    SkinControl* control = SkinContainer::findForWidget(skin, kKindScrollBar, skinName, "GUI::ScrollBar::SetSkin()");
    if (control == nullptr) {
        return;
    }
    body_->SetElementsSkin(control->GetElement("scroll-body"));
    slider_->SetElementsSkin(control->GetElement("scroll-slider"));
}

}  // namespace tesk::GUI
