#pragma once
// A list of child controls under one parent: owns the children, draws them in order, routes
// pointer and key input to them with hover, press and focus, and reports numbered control
// events to one menu handler. Removed children are only deleted by purgeRemoved or the
// container's end, so a control removed inside its own handler stays alive until then.
#include <cstdint>
#include <vector>

#include "core/Matrix4f.h"
#include "core/Rect.h"
#include "gui/ParentControl.h"

namespace tesk::GUI {

class Control;
class MenuHandler;

// Event 13 carries the track bar's new value as the bits of a float in its first argument
// (TrackBar::eventValue reads it back).
enum ControlEvent : int32_t {
    kEventClick = 1, kEventPress = 2, kEventEnter = 3, kEventLeave = 4, kEventMove = 5,
    kEventDisabledClick = 6, kEventDisabledPress = 7, kEventDisabledEnter = 8, kEventDisabledLeave = 9,
    kEventDisabledMove = 10, kEventKeyUp = 11, kEventKeyDown = 12, kEventTrackValue = 13
};

class Container : public ParentControl {
public:
    explicit Container(ParentControl* owner);
    ~Container() override;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    void getRect(Rect& out) override;
    const Matrix4f* getWorldMatrix() override { return &world_; }
    const Matrix4f* getViewMatrix() override { return &view_; }
    const Matrix4f* getProjectionMatrix() override { return &projection_; }
    void sendEvent(Control* control, int32_t event, int32_t a, int32_t b, int32_t c) override;

    // Takes ownership of control.
    virtual void addChild(Control* control);
    virtual void removeAll();
    virtual void draw();
    // type: 0 down, 1 up, 2 move; button: 1 left, 4 wheel up, 5 wheel down, 0 for moves.
    virtual void dispatchPointer(int32_t type, int32_t x, int32_t y, int32_t button);
    virtual void dispatchKey(bool isUp, int32_t key, int32_t altMask, char16_t character);
    virtual void setWorldMatrix(const Matrix4f& m) { world_ = m; }
    virtual void setViewMatrix(const Matrix4f& m) { view_ = m; }
    virtual void setProjectionMatrix(const Matrix4f& m) { projection_ = m; }

    Control* findControl(const char* name) const;
    // The first control of that name among the children, else anywhere below them, depth first
    // through the children that are containers (pop-ups, nested windows, lists); null if none.
    Control* findBelow(const char* name) const;
    bool removeChild(Control* control);
    bool removeChildByName(const char* name);
    // Gives the child back to the caller, who then owns it.
    bool detachChild(Control* control);
    void purgeRemoved();
    void bringToFront(Control* control);
    void sendToBack(Control* control);
    void setFocus(Control* control);
    void setHover(Control* control, int32_t x, int32_t y);
    void resetState();
    void activate();
    void deactivate();
    void updateHandler();
    void setHandlerMode(int32_t value);
    void setHandlerFloatValue(const char* name, float value);
    int32_t getHandlerIntValue(const char* name) const;
    float getHandlerFloatValue(const char* name) const;
    bool isPointerConsumed() const;
    void updateBounds();
    void extendBounds(Rect rect);
    void notifyHandler(int32_t event, int32_t a, int32_t b, int32_t c);

    // The handler is owned only with setOwnsHandler(true) and its delete-with-menu flag 1. A
    // different handler set later is borrowed (a shared window lent to one menu after another)
    // until its giver calls setOwnsHandler(true) again.
    void setHandler(MenuHandler* handler) {
        if (handler != handler_) {
            ownsHandler_ = false;
        }
        handler_ = handler;
    }
    MenuHandler* getHandler() const { return handler_; }
    // Decided once, here: a handler made with delete-with-menu 0 is never owned, so the window
    // never asks a handler it does not own anything, even after that handler is gone.
    void setOwnsHandler(bool owns);
    void setHandlerDraws(bool draws) { handlerDraws_ = draws; }
    void setFocusLocked(bool locked) { focusLocked_ = locked; }
    bool isFocusLocked() const { return focusLocked_; }
    const std::vector<Control*>& children() const { return children_; }
    size_t getRemovedCount() const { return removed_.size(); }
    Control* getFocused() const { return focused_; }
    Control* getHovered() const { return hovered_; }
    Control* getPressed() const { return pressed_; }
    ParentControl* getOwner() const { return owner_; }
    const Rect& getBounds() const { return bounds_; }
    void setBounds(const Rect& bounds) { bounds_ = bounds; }

private:
    bool takeOut(Control* control);

    Rect bounds_;
    ParentControl* owner_;
    std::vector<Control*> children_;
    std::vector<Control*> removed_;
    MenuHandler* handler_ = nullptr;
    Control* focused_ = nullptr;
    Control* hovered_ = nullptr;
    Control* pressed_ = nullptr;
    Control* current_ = nullptr;
    bool focusLocked_ = false;
    int32_t keyCounter_ = 0;
    Matrix4f world_;
    Matrix4f view_;
    Matrix4f projection_;
    bool handlerDraws_ = false;
    bool ownsHandler_ = false;
    bool pointerConsumed_ = false;
};

}  // namespace tesk::GUI
