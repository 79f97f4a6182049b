/*
 * Draws a bar whose value is the point's left edge as a fraction of the bar's width, and lets the
 * pointer drag that point. OnPointerDown starts the drag and OnPointerMove only notes a movement;
 * Draw then calls follow, which computes the value and may report it to the parent window. The
 * scale and the point are laid out from the value afterwards, in the same draw.
 */
#include "gui/TrackBar.h"

#include <algorithm>
#include <bit>

#include "core/DeviceManager.h"
#include "gui/Container.h"
#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinControl.h"

namespace tesk::GUI {

TrackBar::TrackBar(const char* name, ParentControl* parent)
    : SkinnedControl(kKindTrackBar, name, parent, false),
      body_(kKindTrackBar, this),
      scale_(kKindTrackBar, this),
      point_(kKindTrackBar, this) {}

TrackBar::~TrackBar() = default;

float TrackBar::eventValue(int32_t argument) {
    return std::bit_cast<float>(argument);
}

// With a point width of 0.14 on a bar 200 pixels wide, the value stays between 0.005 and 0.86.
void TrackBar::set_value(float value) {
    const Rect r = GetAbsoluteRect();
    const float width = r.right - r.left;
    // A bar without width has no pixel to keep free.
    const float lowest = width > 0.0f ? 1.0f / width : 0.0f;
    if (value > 1.0f - pointWidth_) {
        value_ = 1.0f - pointWidth_;
    } else if (value < lowest) {
        value_ = lowest;
    } else {
        value_ = value;
    }
}

// A drag can take the value to 0.867, where adding 0.14 passes 1, hence the clamp.
float TrackBar::get_pointRight() const {
    return std::clamp(value_ + pointWidth_, 0.0f, 1.0f);
}

void TrackBar::OnPointerDown(int32_t, int32_t, int32_t) {
    dragging_ = true;
}

void TrackBar::OnPointerUp(int32_t, int32_t, int32_t) {
    dragging_ = false;
}

void TrackBar::OnPointerMove(int32_t, int32_t, int32_t) {
    moved_ = true;
}

void TrackBar::follow() {
    DeviceManager* device = DeviceManager::getInstance();
    point_->set_state(kStatePressed);
    if (device->getLeftButtonState() == 1) {
        dragging_ = false;
    }
    const Rect r = GetAbsoluteRect();
    const float width = r.right - r.left;
    if (width <= 0.0f) {
        return;
    }
    const Rect p = point_->GetAbsoluteRect();
    // Puts the point's centre under the pointer: on a 200-pixel bar with a 28-pixel point of width
    // 0.14, a pointer 100 pixels in gives 0.07 + 72 / 200 = 0.43, and the centre lies at 0.43 +
    // 0.07 = 0.5.
    const float value =
        point_->get_width() / 2.0f + (float(device->getPointerX()) - r.left - (p.right - p.left)) / width;
    value_ = std::clamp(value, 0.0f, 1.0f - 0.95f * pointWidth_);
    // The flag limits the events to one per draw, however many moves came in between. The float's
    // bits are sent because a conversion to an integer would lose the fraction.
    if (parent_ != nullptr && parent_->isWindow() && moved_) {
        parent_->sendEvent(this, kEventTrackValue, std::bit_cast<int32_t>(value_), 0, 0);
        moved_ = false;
    }
}

void TrackBar::Draw() {
    if (dragging_) {
        follow();
    } else {
        point_->set_state(hovered_ ? kStateHover : kStateNormal);
    }
    body_.Draw();
    scale_->set_width(value_ + pointWidth_ / 2.0f);
    scale_.Draw();
    // A square point on a bar measured in pixels.
    const float height = height_ != 0.0f ? width_ / height_ * pointWidth_ : pointWidth_;
    point_->set_width(pointWidth_);
    point_->set_height(height);
    point_->set_x(value_);
    // A bar of 200 by 40 gives the point a height of 0.7, 28 pixels like its width, and a y of
    // 0.15.
    point_->set_y((1.0f - height) / 2.0f);
    point_.Draw();
}

void TrackBar::SetSkin(SkinContainer* skin, const char* skinName) {
    SkinControl* control = SkinContainer::findForWidget(skin, kKindTrackBar, skinName, "GUI::CheckBox::SetSkin()");
    if (control == nullptr) {
        return;
    }
    body_->SetElementsSkin(control->GetElement("trackbar-body"));
    scale_->SetElementsSkin(control->GetElement("trackbar-scale"));
    point_->SetElementsSkin(control->GetElement("trackbar-point"));
}

void TrackBar::getRect(Rect& out) {
    // Every positioning that gives the control an area gives it to its pieces too.
    out = GetAbsoluteRect();
}

}  // namespace tesk::GUI
