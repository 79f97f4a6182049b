/*
 * Declares the common interface through which containers, skins and widgets handle GUI elements.
 * Drawing, wheel input, properties and skins are empty hooks for derived classes, while geometry,
 * state and effects have working defaults that overrides may replace. Setters mostly just store,
 * and the stored values are interpreted on reading, so the meaning of x, y, width and height
 * follows the positioning in force at that moment. Pointers handed in for the parent, anchor and
 * listener must stay valid while they are set.
 */
#pragma once
// Base of every GUI element: geometry in one of five positionings, identity (id, name and its
// hash, kind), the interaction state that drives skins, visibility, enabling, focusability,
// opacity with timed effects, optional own matrices, anchoring, and the pointer and key entry
// points its container calls. Owned by the container it was added to; the parent, anchor and
// listener are never owned.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Matrix4f.h"
#include "core/Rect.h"

namespace tesk {
class Sound;
}

namespace tesk::GUI {

class Container;
class ControlListener;
class ParentControl;
class SkinContainer;

// The look of the control, a single value, whereas the hovered, pressed and focused flags are kept
// separately and can hold at the same time.
enum ControlState : int32_t {
    kStateNormal = 0,
    kStateHover = 1,
    kStatePressed = 2,
    kStateFocused = 3,
    kStateDisabled = 4,
    kStateChecked = 5
};

enum ControlKind : int32_t {
    kKindWindow = 0, kKindButton = 1, kKindLabel = 2, kKindProgressBar = 3, kKindImage = 4, kKindTrackBar = 5,
    kKindCheckBox = 6, kKindPanel = 7, kKindList = 8, kKindCheckButton = 9, kKindScrollBar = 10, kKindEdit = 11
};

// Decides the unit of x, y, width and height: fractions of the parent's rectangle for kPercents,
// pixels for kAbsolute, and for kProjected a point in space with a size in pixels.
enum Positioning : int32_t { kPercents = 0, kAbsolute = 1, kWorld = 2, kNone = 3, kProjected = 4 };

// The fades and kEffectPopIn end by themselves and return to kEffectNone; kEffectBlink repeats
// until it is stopped or replaced.
enum ControlEffect : int32_t { kEffectNone = 0, kEffectFadeIn = 1, kEffectFadeOut = 2, kEffectBlink = 3, kEffectPopIn = 4 };

class Control {
public:
    using EnterCallback = void (*)(int32_t, int32_t, int32_t);
    using LeaveCallback = void (*)(int32_t);
    using PressCallback = void (*)(int32_t, int32_t, int32_t);

    Control(int32_t kind, const char* name, ParentControl* parent);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    virtual void Draw() {}
    virtual void Update();
    virtual void DrawColoured(uint32_t /*argb*/) {}
    virtual int32_t get_id() const { return id_; }
    virtual bool set_id(int32_t id);
    virtual void set_name(const char* name);
    virtual const char* get_name() const { return hasName_ ? name_.c_str() : nullptr; }
    virtual uint32_t get_nameHash() const { return nameHash_; }
    virtual void Show() { set_visible(true); }
    virtual void Hide() { set_visible(false); }
    // Leaves a running effect alone, so a fade-out in progress still hides the control when it
    // finishes.
    virtual void set_visible(bool visible) { visible_ = visible; }
    virtual void set_enabled(bool enabled);
    virtual float get_width() const { return width_; }
    virtual void set_width(float width) { width_ = width; }
    virtual float get_height() const { return height_; }
    virtual void set_height(float height) { height_ = height; }
    virtual int32_t get_maxWidth() const { return maxWidth_; }
    virtual void set_maxWidth(float value);
    virtual int32_t get_maxHeight() const { return maxHeight_; }
    virtual void set_maxHeight(float value);
    virtual int32_t get_minWidth() const { return minWidth_; }
    virtual void set_minWidth(float value);
    virtual int32_t get_minHeight() const { return minHeight_; }
    virtual bool IsContainer() const { return false; }
    virtual Container* GetContainer() { return nullptr; }
    virtual void set_minHeight(float value);
    // The stored mode is untouched, so ending the anchoring brings it back, while x, y, width and
    // height still hold the values Update last wrote from the anchor.
    virtual int32_t get_positioning() const { return anchored_ ? kAbsolute : positioning_; }
    virtual void set_positioning(int32_t positioning) { positioning_ = positioning; }
    virtual void set_viewMatrix(const Matrix4f& m) { setOwn(view_, m); }
    virtual const Matrix4f* get_viewMatrix() const;
    virtual void set_worldMatrix(const Matrix4f& m) { setOwn(world_, m); }
    virtual const Matrix4f* get_worldMatrix() const;
    virtual void set_projectionMatrix(const Matrix4f& m) { setOwn(projection_, m); }
    virtual const Matrix4f* get_projectionMatrix() const;
    virtual void set_orientation(int32_t orientation) { orientation_ = orientation; }
    virtual float get_x() const { return x_; }
    virtual void set_x(float x) { x_ = x; }
    virtual float get_y() const { return y_; }
    virtual void set_y(float y) { y_ = y; }
    virtual float get_z() const { return z_; }
    virtual void set_z(float z) { z_ = z; }
    virtual float get_opacity() const { return opacity_; }
    virtual void set_opacity(float opacity);
    // The raw numbers with no conversion: under kPercents these are fractions of the parent, not
    // pixels.
    virtual Rect GetRect() const { return Rect(x_, y_, x_ + width_, y_ + height_); }
    // By the stored positioning, also while anchored: the widgets draw an anchored control in
    // pixels from its x, y, width and height (get_positioning answers absolute).
    virtual Rect GetAbsoluteRect();
    virtual Rect GetImpactRect();
    // Where the control was last drawn, in pixels: its rectangle, or more for a control that
    // draws outside it (what an arrow at it points at and what is kept clear of it).
    virtual Rect GetDrawnRect() { return GetAbsoluteRect(); }
    // The values are fractions of the control's size, not pixels. All zero makes the impact
    // rectangle equal to the absolute one.
    virtual void set_impactRect(float left, float top, float right, float bottom) {
        impact_ = Rect(left, top, right, bottom);
    }
    virtual Rect GetControlAbsoluteRect() const;
    virtual void set_rect(float left, float top, float right, float bottom);
    virtual void OnKeyUp(int32_t reserved, int32_t key, int32_t altMask, char16_t character);
    virtual void OnKeyDown(int32_t reserved, int32_t key, int32_t altMask, char16_t character);
    virtual void set_focusable(bool focusable) { focusable_ = focusable; }
    virtual bool get_focusable() const { return focusable_; }
    virtual void OnFocus(int32_t reserved);
    virtual void OnBlur(int32_t reserved);
    virtual void OnPointerEnter(int32_t reserved, int32_t x, int32_t y);
    virtual void OnPointerLeave(int32_t reserved);
    virtual void OnPointerDown(int32_t reserved, int32_t x, int32_t y);
    virtual void OnPointerUp(int32_t reserved, int32_t x, int32_t y);
    virtual void OnPointerMove(int32_t reserved, int32_t x, int32_t y);
    virtual void OnWheelUp(int32_t /*x*/, int32_t /*y*/) {}
    virtual void OnWheelDown(int32_t /*x*/, int32_t /*y*/) {}
    virtual void SetProperty(const char* /*name*/, const char* /*value*/) {}
    virtual void SetSkin(SkinContainer* /*skin*/, const char* /*skinName*/) {}
    // Disabled wins: while enabled_ is false, whatever is asked for becomes kStateDisabled.
    // Handlers can therefore call this without checking first.
    virtual void set_state(int32_t state) { state_ = enabled_ ? state : kStateDisabled; }
    // Changes the pointer and nothing else; it does not add the control to the new parent or
    // remove it from the old one. Percent rectangles and inherited matrices follow the new parent
    // at the next read.
    virtual void set_parent(ParentControl* parent) { parent_ = parent; }

    void set_effect(int32_t effect);
    // The sounds of a press on the enabled and on the disabled control, from the content cache.
    void set_clickSound(const char* path);
    void set_disabledSound(const char* path);
    // Ends the effect at full opacity, whatever value was set before the effect began. Visibility
    // is not changed.
    void stopEffect();
    void set_userData(const void* bytes, size_t length);
    // Null when no data was set or it was cleared. The vector belongs to the control and is
    // replaced by the next set_userData.
    const std::vector<uint8_t>* get_userData() const { return userData_.get(); }
    void ClearUserData() { userData_.reset(); }
    void set_listener(ControlListener* listener) { listener_ = listener; }
    // Takes effect in Update only once an anchor is set as well, but get_positioning answers
    // absolute as soon as this is true.
    void set_anchored(bool anchored) { anchored_ = anchored; }
    void set_anchor(Control* anchor) { anchor_ = anchor; }
    // Distances added outside the anchor's rectangle, in its absolute units; negative values make
    // the control smaller than the anchor.
    void set_anchorMargins(float left, float top, float right, float bottom) {
        anchorMargins_ = Rect(left, top, right, bottom);
    }
    Rect get_innerMargins() const { return innerMargins_; }
    void set_innerMargins(const Rect& margins) { innerMargins_ = margins; }
    // The absolute rectangle less the inner margins, read as fractions of what is left of it.
    Rect get_innerRect();
    bool isDrawable() const { return visible_ || width_ > 0 || height_ > 0 || x_ > 0 || y_ > 0; }
    void BringToFront();
    void SendToBack();
    void SetFocus();
    // Replaces all three at once, so passing null for one removes the callback that was there.
    // They are plain function pointers and carry no context.
    void set_callbacks(EnterCallback enter, LeaveCallback leave, PressCallback press) {
        enterCallback_ = enter;
        leaveCallback_ = leave;
        pressCallback_ = press;
    }

    ParentControl* get_parent() const { return parent_; }
    int32_t get_kind() const { return kind_; }
    int32_t get_state() const { return state_; }
    bool isVisible() const { return visible_; }
    bool isEnabled() const { return enabled_; }
    bool isFocused() const { return focused_; }
    bool isHovered() const { return hovered_; }
    bool isPressed() const { return pressed_; }
    bool isAnchored() const { return anchored_; }
    bool blocksPointer() const { return blocksPointer_; }
    int32_t get_orientation() const { return orientation_; }
    int32_t get_effect() const { return effect_; }
    int32_t get_drawKey() const { return drawKey_; }
    void set_drawKey(int32_t key) { drawKey_ = key; }
    float get_projectedX() const { return projected_[0]; }
    float get_projectedY() const { return projected_[1]; }
    // Takes the bare projected point. The screen offset must not be included, since it is added
    // when the rectangle is computed and would count twice.
    void set_projected(float x, float y) {
        projected_[0] = x;
        projected_[1] = y;
    }
    float get_screenOffsetX() const { return screenOffset_[0]; }
    float get_screenOffsetY() const { return screenOffset_[1]; }
    // Shifts a kProjected control on screen without moving its point in space; the other
    // positionings ignore it.
    void set_screenOffset(float x, float y) {
        screenOffset_[0] = x;
        screenOffset_[1] = y;
    }

protected:
    // The window point of positioning 4 (stored as the projected point).
    void project();
    static void setOwn(std::unique_ptr<Matrix4f>& own, const Matrix4f& m);

    ParentControl* parent_;
    // 0 means not yet set; see set_id.
    int32_t id_ = 0;
    std::string name_;
    // Tells a null name from an empty one, which name_ alone cannot do.
    bool hasName_ = false;
    uint32_t nameHash_ = 0;
    int32_t kind_;
    int32_t state_ = kStateNormal;
    bool focused_ = false;
    // Kept apart from state_ so that OnPointerUp can choose between the hover and the normal look.
    bool hovered_ = false;
    // Set by a press and cleared by a release while enabled; leaving the control does not clear
    // it.
    bool pressed_ = false;
    bool visible_ = true;
    bool enabled_ = true;
    int32_t positioning_ = kPercents;
    // Last result of the projection, without screenOffset_. It is refreshed when the rectangle is
    // computed or a widget is built, so it can lag behind x, y and z.
    float projected_[2] = {0.0f, 0.0f};
    float screenOffset_[2] = {0.0f, 0.0f};
    float x_ = 0.0f;
    float y_ = 0.0f;
    float z_ = 0.0f;
    // With the default kPercents, a size of 1 fills the parent's rectangle.
    float height_ = 1.0f;
    float width_ = 1.0f;
    // Limits are whole numbers and are applied when a limit is set, not when the size is. A fill
    // bar also reads the maximum as its full length.
    int32_t maxHeight_;
    int32_t maxWidth_;
    int32_t minHeight_ = 0;
    int32_t minWidth_ = 0;
    bool focusable_ = true;
    int32_t drawKey_ = 0;
    float opacity_ = 1.0f;
    int32_t orientation_ = 0;
    // Null means inherited from the parent.
    std::unique_ptr<Matrix4f> view_;
    std::unique_ptr<Matrix4f> world_;
    std::unique_ptr<Matrix4f> projection_;
    // Fractions of the rectangle, applied one after the other by get_innerRect.
    Rect innerMargins_;
    Rect impact_;
    ControlListener* listener_ = nullptr;
    EnterCallback enterCallback_ = nullptr;
    LeaveCallback leaveCallback_ = nullptr;
    PressCallback pressCallback_ = nullptr;
    // Has a getter but no setter here, so it is left to derived classes to turn on.
    bool blocksPointer_ = false;
    int32_t effect_ = kEffectNone;
    // Progress rather than time: 0 at the start and 1 at the end of the effect, whatever its
    // length.
    float effectTime_ = 0.0f;
    bool anchored_ = false;
    Control* anchor_ = nullptr;
    Rect anchorMargins_;
    std::unique_ptr<std::vector<uint8_t>> userData_;
    // Raw pointers that the control does not delete; null means silent.
    Sound* clickSound_ = nullptr;
    Sound* disabledSound_ = nullptr;
};

}  // namespace tesk::GUI
