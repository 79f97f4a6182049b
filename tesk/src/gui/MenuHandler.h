#pragma once
// The interface through which a loaded menu reports to the game: control events, shown and
// hidden notices, a per-draw update and named values. A menu's container deletes its handler
// at its end only when the handler was made with deleteWithMenu 1.
#include <cstdint>
#include <string>

namespace tesk::GUI {

class Container;
class Control;

class MenuHandler {
public:
    explicit MenuHandler(int32_t deleteWithMenu) : deleteWithMenu_(deleteWithMenu) {}
    virtual ~MenuHandler() = default;

    virtual void setIntValue(const std::string& /*name*/, int32_t /*value*/) {}
    virtual void setFloatValue(const std::string& /*name*/, float /*value*/) {}
    virtual int32_t getIntValue(const std::string& /*name*/) { return 0; }
    virtual float getFloatValue(const std::string& /*name*/) { return 0.0f; }
    virtual void onShow() {}
    virtual void onHide() {}
    virtual void draw() {}
    virtual void load() {}
    virtual void update(Container* menu) = 0;
    // control may be null for key events; a, b, c as the event code says.
    virtual void onControlEvent(Control* control, int32_t event, int32_t a, int32_t b, int32_t c) = 0;
    virtual bool onPointerMove(int32_t /*x*/, int32_t /*y*/) { return false; }
    virtual bool onPointerUp(int32_t /*x*/, int32_t /*y*/, int32_t /*button*/) { return false; }
    virtual bool onPointerDown(int32_t /*x*/, int32_t /*y*/, int32_t /*button*/) { return false; }
    virtual void onResize(int32_t /*width*/, int32_t /*height*/) {}

    int32_t getDeleteWithMenu() const { return deleteWithMenu_; }

private:
    int32_t deleteWithMenu_;
};

}  // namespace tesk::GUI
