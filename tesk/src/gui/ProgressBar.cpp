/*
 * Shows a fraction as a filled bar built from three stacked pieces that take the bar as their
 * parent, so a piece size of 1 means the whole bar. Setters pass shared state on to the pieces,
 * while set_value and set_percent go through placeScale, which sizes the fill and remembers it in
 * fill_. Setting the width or height makes the fill full again, so the value has to be set after
 * the size, and after the orientation and positioning that placeScale reads.
 */
#include "gui/ProgressBar.h"

#include <algorithm>

#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinControl.h"
#include "gui/skin/SkinState.h"

namespace tesk::GUI {

ProgressBar::ProgressBar(const char* name, ParentControl* parent)
    : SkinnedControl(kKindProgressBar, name, parent, false),
      body_(kKindProgressBar, this),
      scale_(kKindProgressBar, this),
      upBody_(kKindProgressBar, this) {
    scale_.set_mapping(Widget::kMappingFillBar);
}

ProgressBar::~ProgressBar() = default;

void ProgressBar::Draw() {
    if (!visible_) {
        return;
    }
    body_.Draw();
    scale_.Draw();
    upBody_.Draw();
}

// Hands the bar's own flag to the pieces, so visible_ must be updated before the call.
void ProgressBar::showParts() {
    for (const CompositePart* part : {&body_, &scale_, &upBody_}) {
        (*part)->set_visible(visible_);
    }
}

void ProgressBar::Show() {
    visible_ = true;
    showParts();
}

void ProgressBar::Hide() {
    visible_ = false;
    showParts();
}

// The pieces span the whole bar again and fill_ goes to 1 to match; percent_ keeps its old number
// until a value is set.
void ProgressBar::set_width(float width) {
    width_ = width;
    for (const CompositePart* part : {&body_, &scale_, &upBody_}) {
        (*part)->set_width(1.0f);
    }
    scale_->set_maxWidth(1.0f);
    fill_ = 1.0f;
}

void ProgressBar::set_height(float height) {
    height_ = height;
    for (const CompositePart* part : {&body_, &scale_, &upBody_}) {
        (*part)->set_height(1.0f);
    }
    scale_->set_maxHeight(1.0f);
    fill_ = 1.0f;
}

// A bar placed in the scene is moved every frame: its frame pieces go back to its corner, its
// fill keeps the offset its value gives it (a standing bar's fill rests on its bottom).
void ProgressBar::set_x(float x) {
    x_ = x;
    body_->set_x(0.0f);
    upBody_->set_x(0.0f);
    // A horizontal bar in the scene is anchored at the far end: with fill_ at 0.3 the fill starts
    // at 0.7. Elsewhere it starts at 0.
    scale_->set_x(orientation_ == 0 && positioning_ == kWorld ? 1.0f - fill_ : 0.0f);
}

void ProgressBar::set_y(float y) {
    y_ = y;
    body_->set_y(0.0f);
    upBody_->set_y(0.0f);
    scale_->set_y(orientation_ == 1 ? 1.0f - fill_ : 0.0f);
}

// Only kWorld is passed down; with other positionings the pieces keep their own and follow the bar
// through getRect.
void ProgressBar::set_positioning(int32_t positioning) {
    positioning_ = positioning;
    if (positioning == kWorld) {
        for (const CompositePart* part : {&body_, &scale_, &upBody_}) {
            (*part)->set_positioning(kWorld);
        }
    }
}

void ProgressBar::set_viewMatrix(const Matrix4f& m) {
    Control::set_viewMatrix(m);
    for (const CompositePart* part : {&body_, &scale_, &upBody_}) {
        (*part)->set_viewMatrix(m);
    }
}

void ProgressBar::set_orientation(int32_t orientation) {
    orientation_ = orientation;
    for (const CompositePart* part : {&body_, &scale_, &upBody_}) {
        (*part)->set_orientation(orientation);
    }
}

// Clamped once here, so the pieces receive the limited value: 1.4 reaches them as 1.
void ProgressBar::set_opacity(float opacity) {
    opacity_ = std::clamp(opacity, 0.0f, 1.0f);
    for (const CompositePart* part : {&body_, &scale_, &upBody_}) {
        (*part)->set_opacity(opacity_);
    }
}

// A vertical fill of 0.25 gets y 0.75 and height 0.25, so it ends at the bottom edge.
// verticalStart shortens only the height and has no effect on a horizontal bar.
void ProgressBar::placeScale(float fraction, float verticalStart) {
    fill_ = fraction;
    if (orientation_ == 0) {
        scale_->set_width(fraction);
        if (positioning_ == kWorld) {
            scale_->set_x(1.0f - fraction);
        }
    } else {
        scale_->set_y(1.0f - fraction);
        scale_->set_height(fraction - verticalStart);
    }
}

// The percent is cut, not rounded: 0.456 is stored as 45, while the fill itself keeps the exact
// fraction.
void ProgressBar::set_value(float fraction) {
    fraction = std::min(fraction, 1.0f);
    // Below zero the byte wraps (-0.2 gives 236); values beyond any int give 0 rather than undefined
    // behaviour.
    const float scaled = fraction * 100.0f;
    percent_ = scaled > -2.0e9f ? uint8_t(int32_t(scaled)) : 0;
    placeScale(fraction, 0.0f);
}

void ProgressBar::set_percent(int32_t percent) {
    percent_ = uint8_t(std::clamp(percent, 0, 100));
    const SkinState* body = body_->get_current();
    // On a vertical bar the body's first texture coordinate is taken off the fill height: at 60
    // percent with a coordinate of 0.1, y is 0.4 and the height 0.5. Without a current body state
    // nothing is taken off.
    placeScale(float(percent_) / 100.0f, body != nullptr ? body->uv[0][0] : 0.0f);
}

// When the lookup fails, the pieces keep the elements they had.
void ProgressBar::SetSkin(SkinContainer* skin, const char* skinName) {
    SkinControl* control = SkinContainer::findForWidget(skin, kKindProgressBar, skinName, "GUI::ProgressBar::SetSkin()");
    if (control == nullptr) {
        return;
    }
    body_->SetElementsSkin(control->GetElement("progressbar-body"));
    upBody_->SetElementsSkin(control->GetElement("progressbar-up-body"));
    scale_->SetElementsSkin(control->GetElement("progressbar-scale"));
}

void ProgressBar::getRect(Rect& out) {
    // Every positioning that gives the control an area gives it to its pieces too.
    out = GetAbsoluteRect();
}

}  // namespace tesk::GUI
