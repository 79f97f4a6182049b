/*
 * Turns a control's stored position and size into screen rectangles, tracks its pointer and focus
 * state, and advances anchoring and opacity effects. The input handlers update hovered_, pressed_
 * and focused_, choose the look through set_state, and then notify the callbacks or the listener.
 * GetAbsoluteRect is the base of the inner and impact rectangles and of anchored followers, and it
 * asks the parent for its rectangle when the control is placed in fractions. Anchored geometry and
 * running effects advance in Update, so both stand still when it is not called.
 */
#include "gui/Control.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Log.h"
#include "core/MurmurHash3.h"
#include "core/Timer.h"
#include "core/Vector3f.h"
#include "graphics/Renderer.h"
#include "gui/Container.h"
#include "gui/ControlListener.h"
#include "gui/ParentControl.h"
#include "gui/Screen.h"
#include "resource/ContentManager.h"
#include "sound/Sound.h"

namespace tesk::GUI {

// The parent pointer is stored, but nothing is registered with the parent here. set_name is
// virtual, yet during construction the call reaches Control's own version, so a derived override
// does not see the initial name.
Control::Control(int32_t kind, const char* name, ParentControl* parent)
    : parent_(parent), kind_(kind), maxHeight_(int32_t(Screen::width())), maxWidth_(int32_t(Screen::width())) {
    set_name(name);
}

Control::~Control() = default;

// Overwrites an existing matrix in place, so a pointer handed out earlier by a matrix getter stays
// valid and shows the new values.
void Control::setOwn(std::unique_ptr<Matrix4f>& own, const Matrix4f& m) {
    if (own == nullptr) {
        own = std::make_unique<Matrix4f>(m);
    } else {
        *own = m;
    }
}

// An id of 0 counts as unset, so the first non-zero id sticks and later calls fail with a warning.
// Passing 0 to an unset control returns true and leaves it open for a real id.
bool Control::set_id(int32_t id) {
    if (id_ != 0) {
        Log::warning("GUI::Control::set_id() Id already set and cannot be changed\n");
        return false;
    }
    id_ = id;
    return true;
}

// Copies the text. A null name gives hash 0 and makes get_name return null, while an empty string
// still counts as a name and is hashed. Code that compares hashes must use the same function with
// seed 0.
void Control::set_name(const char* name) {
    hasName_ = name != nullptr;
    name_ = hasName_ ? name : "";
    nameHash_ = hasName_ ? MurmurHash3_x86_32(std::string_view(name_), 0) : 0;
}

void Control::set_enabled(bool enabled) {
    enabled_ = enabled;
    // enabled_ has to be written first, because set_state forces the disabled look while it is
    // false. Enabling returns to the normal look even if the control is still hovered or focused.
    set_state(enabled ? kStateNormal : kStateDisabled);
}

// A limit below the minimum is refused and changes nothing; one equal to it is accepted. A control
// wider than the new limit is shrunk at once, but set_width itself does not check limits, so later
// widths may exceed it. The limit is stored without its fraction: 99.9 becomes 99.
void Control::set_maxWidth(float value) {
    if (float(minWidth_) > value) {
        Log::warning("GUI::Control::set_maxWidth() Maximal width must be greater than minimal width value\n");
        return;
    }
    if (value < get_width()) {
        set_width(value);
    }
    maxWidth_ = int32_t(value);
}

void Control::set_maxHeight(float value) {
    if (float(minHeight_) > value) {
        Log::warning("GUI::Control::set_maxHeight() Maximal height must be greater than minimal height value\n");
        return;
    }
    if (value < get_height()) {
        set_height(value);
    }
    maxHeight_ = int32_t(value);
}

// Mirrors set_maxWidth: a value above the maximum, zero or negative is refused, and a narrower
// control is widened at once. The comparison uses the raw width, so the limit must be in the same
// unit, which is a fraction of the parent under kPercents.
void Control::set_minWidth(float value) {
    if (value > float(maxWidth_) || value <= 0.0f) {
        Log::warning("GUI::Control::set_minWidth() Minimal width must be greater than null and less than maximal "
                     "width value\n");
        return;
    }
    if (value > get_width()) {
        set_width(value);
    }
    minWidth_ = int32_t(value);
}

void Control::set_minHeight(float value) {
    if (value > float(maxHeight_) || value <= 0.0f) {
        Log::warning("GUI::Control::set_minHeight() Minimal height must be greater than null and less than maximal "
                     "height value\n");
        return;
    }
    if (value > get_height()) {
        set_height(value);
    }
    minHeight_ = int32_t(value);
}

// The nearest matrix wins: the control's own, then whatever the parent answers, then null at a
// root without one. Nothing is cached, so a change on the parent is seen at the next call.
const Matrix4f* Control::get_viewMatrix() const {
    return view_ ? view_.get() : parent_ != nullptr ? parent_->getViewMatrix() : nullptr;
}

const Matrix4f* Control::get_worldMatrix() const {
    return world_ ? world_.get() : parent_ != nullptr ? parent_->getWorldMatrix() : nullptr;
}

const Matrix4f* Control::get_projectionMatrix() const {
    return projection_ ? projection_.get() : parent_ != nullptr ? parent_->getProjectionMatrix() : nullptr;
}

void Control::set_opacity(float opacity) { opacity_ = std::clamp(opacity, 0.0f, 1.0f); }

// Without a renderer the previous projected point is kept. The screen offset is not part of the
// stored point; GetAbsoluteRect adds it afterwards.
void Control::project() {
    Renderer* renderer = Screen::renderer();
    if (renderer == nullptr) {
        return;
    }
    Vector3f out;
    renderer->project(Vector3f(x_, y_, z_), out, get_worldMatrix(), get_viewMatrix(), get_projectionMatrix());
    projected_[0] = out.x;
    projected_[1] = out.y;
}

Rect Control::GetAbsoluteRect() {
    switch (positioning_) {
        case kPercents: {
            const Rect p = GetControlAbsoluteRect();
            const float pw = p.right - p.left;
            const float ph = p.bottom - p.top;
            // With a parent spanning 100 to 300, x 0.25 and width 0.5 give left 0.25 * 200 + 100 =
            // 150 and right 0.5 * 200 + 150 = 250.
            const float left = x_ * pw + p.left;
            const float top = y_ * ph + p.top;
            return Rect(left, top, width_ * pw + left, height_ * ph + top);
        }
        case kAbsolute:
        case kWorld:
            return Rect(x_, y_, x_ + width_, y_ + height_);
        // Here x, y and z are a point in space and the size is in pixels, centred on its
        // projection. Reading the rectangle also refreshes projected_, which is why this method is
        // not const.
        case kProjected: {
            project();
            const float px = projected_[0] + screenOffset_[0];
            const float py = projected_[1] + screenOffset_[1];
            return Rect(px - width_ / 2.0f, py - height_ / 2.0f, px + width_ / 2.0f, py + height_ / 2.0f);
        }
        // kNone ends here and yields a default Rect, so inner and impact rectangles built on it
        // have no real extent.
        default:
            return Rect();
    }
}

Rect Control::get_innerRect() {
    const Rect r = GetAbsoluteRect();
    const float left = r.left + (r.right - r.left) * innerMargins_.left;
    // The right margin is taken from what the left margin leaves over. For a span of 0 to 100 with
    // margins 0.2 and 0.5, left is 20 and right is 100 - 80 * 0.5 = 60.
    const float right = r.right - (r.right - left) * innerMargins_.right;
    const float top = r.top + (r.bottom - r.top) * innerMargins_.top;
    const float bottom = r.bottom - (r.bottom - top) * innerMargins_.bottom;
    return Rect(left, top, right, bottom);
}

// Positive left and top values move those edges inward, while positive right and bottom values
// move theirs outward. The right edge is scaled by the span from the already moved left edge: 0 to
// 100 with left -0.1 and right 0.1 gives -10 and 100 + 110 * 0.1 = 111.
Rect Control::GetImpactRect() {
    const Rect r = GetAbsoluteRect();
    Rect out;
    out.left = r.left + (r.right - r.left) * impact_.left;
    out.top = r.top + (r.bottom - r.top) * impact_.top;
    out.right = r.right + (r.right - out.left) * impact_.right;
    out.bottom = r.bottom + (r.bottom - out.top) * impact_.bottom;
    return out;
}

Rect Control::GetControlAbsoluteRect() const {
    if (parent_ == nullptr) {
        Log::error("Control::GetControlAbsoluteRect() Element parent did not exist.\n");
        return Rect();
    }
    Rect r;
    parent_->getRect(r);
    return r;
}

void Control::set_rect(float left, float top, float right, float bottom) {
    set_width(right - left);
    set_height(bottom - top);
    set_x(left);
    set_y(top);
}

void Control::OnKeyUp(int32_t, int32_t key, int32_t altMask, char16_t character) {
    if (listener_ != nullptr) {
        listener_->onKeyUp(key, altMask, character);
    }
}

void Control::OnKeyDown(int32_t, int32_t key, int32_t altMask, char16_t character) {
    if (listener_ != nullptr) {
        listener_->onKeyDown(key, altMask, character);
    }
}

// focused_ is set on a disabled control too, although set_state keeps its look disabled.
void Control::OnFocus(int32_t) {
    if (!focusable_) {
        return;
    }
    set_state(kStateFocused);
    focused_ = true;
    if (listener_ != nullptr) {
        listener_->onFocus();
    }
}

void Control::OnBlur(int32_t) {
    if (!focusable_) {
        return;
    }
    set_state(kStateNormal);
    focused_ = false;
    if (listener_ != nullptr) {
        listener_->onBlur();
    }
}

// pressed_ survives leaving the control, so dragging off and back with the button held shows the
// pressed look again.
void Control::OnPointerEnter(int32_t reserved, int32_t x, int32_t y) {
    if (!enabled_) {
        return;
    }
    set_state(pressed_ ? kStatePressed : kStateHover);
    hovered_ = true;
    if (enterCallback_ != nullptr) {
        enterCallback_(reserved, x, y);
    }
}

void Control::OnPointerLeave(int32_t reserved) {
    if (!enabled_) {
        return;
    }
    set_state(kStateNormal);
    hovered_ = false;
    if (leaveCallback_ != nullptr) {
        leaveCallback_(reserved);
    }
}

// The press callback runs before the listener. Both are called in the middle of the method and
// members are read afterwards, so a handler must not destroy the control.
void Control::OnPointerDown(int32_t reserved, int32_t x, int32_t y) {
    if (enabled_) {
        set_state(kStatePressed);
        pressed_ = true;
        if (pressCallback_ != nullptr) {
            pressCallback_(reserved, x, y);
        }
        if (listener_ != nullptr) {
            listener_->onPointerDown(x, y);
        }
    } else if (listener_ != nullptr) {
        listener_->onDisabledClick();
    }
    // enabled_ is read again after the notices, so a handler that disables the control gets the
    // disabled sound. A sound still playing is not restarted.
    Sound* sound = enabled_ ? clickSound_ : disabledSound_;
    if (sound != nullptr && !sound->queryPlaying()) {
        sound->play();
    }
}

void Control::OnPointerUp(int32_t, int32_t x, int32_t y) {
    if (enabled_) {
        set_state(hovered_ ? kStateHover : kStateNormal);
        pressed_ = false;
        if (hovered_ && listener_ != nullptr) {
            listener_->onPointerUp(x, y);
        }
    }
    if (listener_ != nullptr) {
        if (enabled_) {
            listener_->onClick();
        } else {
            listener_->onDisabledClick();
        }
    }
}

void Control::OnPointerMove(int32_t, int32_t x, int32_t y) {
    if (enabled_ && listener_ != nullptr) {
        listener_->onPointerMove(x, y);
    }
}

void Control::Update() {
    const float dt = float(Timer::getInstance()->clock(Timer::kRealClock).delta);
    // The rectangle is grown outward by the margins: an anchor from 100 to 150 with left and right
    // margins of 5 gives x 95 and width 60. The anchor is dereferenced on each update, so clear it
    // before the anchor is destroyed.
    if (anchored_ && anchor_ != nullptr) {
        const Rect r = anchor_->GetAbsoluteRect();
        const Rect& m = anchorMargins_;
        set_x(r.left - m.left);
        set_y(r.top - m.top);
        set_width((r.right - r.left) + m.left + m.right);
        set_height((r.bottom - r.top) + m.top + m.bottom);
    }
    // A reference, so the reset in stopEffect reaches it as well.
    float& t = effectTime_;
    switch (effect_) {
        case kEffectFadeIn:
            t += dt / 250.0f;
            opacity_ = std::clamp(t, 0.0f, 1.0f);
            if (opacity_ >= 1.0f) {
                stopEffect();
            }
            break;
        case kEffectFadeOut:
            t += dt / 250.0f;
            opacity_ = std::clamp(1.0f - t, 0.0f, 1.0f);
            if (opacity_ <= 0.0f) {
                // stopEffect sets the opacity back to 1, so the control is opaque when shown
                // again. It is hidden by writing visible_ directly, which bypasses overrides of
                // set_visible.
                stopEffect();
                visible_ = false;
            }
            break;
        case kEffectBlink:
            t += dt / 1000.0f;
            if (t < 0.0f || t > 1.0f) {
                t = 0.0f;
            }
            // Half a sine wave: opacity rises from 0 to 1 at t = 0.5 and falls back before t wraps
            // to 0.
            opacity_ = std::sin(std::numbers::pi_v<float> * t);
            break;
        case kEffectPopIn:
            t += dt / 2000.0f;
            if (t > 1.0f) {
                stopEffect();
            } else if (t <= 0.5f) {
                opacity_ = std::clamp(2.0f * t, 0.0f, 1.0f);
            } else {
                // After the rise, each remaining quarter makes one shallow dip, with f running
                // from 0 to 1. At t = 0.625, f is 0.5 and the opacity 0.875; at t = 0.75, f is 1
                // and it is 1 again.
                const float f = t <= 0.75f ? 4.0f * (t - 0.5f) : 4.0f * (t - 0.75f);
                opacity_ = f <= 0.5f ? 1.0f - 0.25f * f : 0.75f + 0.25f * f;
            }
            break;
        default:
            break;
    }
}

// Restarts the clock even if the same effect is already running. The fades also make the control
// visible, while blink and pop-in leave visibility alone.
void Control::set_effect(int32_t effect) {
    effect_ = effect;
    effectTime_ = 0.0f;
    switch (effect) {
        case kEffectNone:
            opacity_ = 1.0f;
            break;
        case kEffectFadeIn:
            visible_ = true;
            opacity_ = 0.0f;
            break;
        case kEffectFadeOut:
            visible_ = true;
            opacity_ = 1.0f;
            break;
        case kEffectBlink:
            opacity_ = 0.5f;
            break;
        case kEffectPopIn:
            opacity_ = 0.0f;
            break;
        default:
            break;
    }
}

void Control::set_clickSound(const char* path) {
    clickSound_ = path != nullptr ? ContentManager::getInstance()->LoadSound(path) : nullptr;
}

void Control::set_disabledSound(const char* path) {
    disabledSound_ = path != nullptr ? ContentManager::getInstance()->LoadSound(path) : nullptr;
}

void Control::stopEffect() {
    effect_ = kEffectNone;
    effectTime_ = 0.0f;
    opacity_ = 1.0f;
}

// Copies the bytes and frees the previous block, so pointers from get_userData go stale. Null
// input stores an empty vector, which differs from ClearUserData, after which get_userData returns
// null.
void Control::set_userData(const void* bytes, size_t length) {
    const auto* begin = static_cast<const uint8_t*>(bytes);
    userData_ = std::make_unique<std::vector<uint8_t>>(begin, begin + (bytes != nullptr ? length : 0));
}

void Control::BringToFront() {
    if (parent_ != nullptr && parent_->isWindow()) {
        // The cast relies on isWindow being true just for parents that are Containers. With
        // another parent, or none, the call does nothing.
        static_cast<Container*>(parent_)->bringToFront(this);
    }
}

void Control::SendToBack() {
    if (parent_ != nullptr && parent_->isWindow()) {
        static_cast<Container*>(parent_)->sendToBack(this);
    }
}

// Focus is requested through the container rather than by calling OnFocus here, so focused_ does
// not change in this method itself.
void Control::SetFocus() {
    if (parent_ != nullptr && parent_->isWindow()) {
        static_cast<Container*>(parent_)->setFocus(this);
    }
}

}  // namespace tesk::GUI
