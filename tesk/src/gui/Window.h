#pragma once
// A control that is also a container: holds child controls, passes pointer and key input on
// to them and is the root of every loaded menu. Draws nothing of its own. Owns its children
// (through its container part); starts hidden.
#include "gui/Container.h"
#include "gui/SkinnedControl.h"

namespace tesk::GUI {

class Window : public SkinnedControl, public Container {
public:
    Window(const char* name, ParentControl* parent);
    ~Window() override;

    void Draw() override;
    void set_visible(bool visible) override;
    void set_enabled(bool enabled) override;
    void set_width(float width) override;
    void set_height(float height) override;
    void set_x(float x) override;
    void set_y(float y) override;
    void set_positioning(int32_t positioning) override;
    bool IsContainer() const override { return true; }
    Container* GetContainer() override { return this; }
    int32_t get_positioning() const override { return positioning_; }
    void set_opacity(float opacity) override;
    Rect GetImpactRect() override { return getBounds(); }
    void OnKeyUp(int32_t reserved, int32_t key, int32_t altMask, char16_t character) override;
    void OnKeyDown(int32_t reserved, int32_t key, int32_t altMask, char16_t character) override;
    void OnBlur(int32_t reserved) override;
    void OnPointerEnter(int32_t reserved, int32_t x, int32_t y) override;
    void OnPointerLeave(int32_t reserved) override;
    void OnPointerDown(int32_t reserved, int32_t x, int32_t y) override;
    void OnPointerUp(int32_t reserved, int32_t x, int32_t y) override;
    void OnPointerMove(int32_t reserved, int32_t x, int32_t y) override;
    void OnWheelUp(int32_t x, int32_t y) override;
    void OnWheelDown(int32_t x, int32_t y) override;
    void SetProperty(const char* name, const char* value) override;
    void set_state(int32_t state) override;
    void set_parent(ParentControl* parent) override;

    // The container's side, as the window's children see it.
    void getRect(Rect& out) override;
    int32_t getPositioning() override { return positioning_; }
    void getPosition(Vector3f& out) override { out = Vector3f(x_, y_, z_); }
    void getRotation(Matrix3f& out) override;
    bool isWindow() override { return true; }

    void UpdateBounds();
    void set_limited(bool limited) { limited_ = limited; }
    bool isLimited() const { return limited_; }

private:
    bool limited_ = false;
};

}  // namespace tesk::GUI
