#pragma once
// What a control tells the object that listens to it (buttons' owners, text fields): key,
// pointer, click and focus notices. Every notice does nothing by default. Not owned by the
// control.
#include <cstdint>

namespace tesk::GUI {

class ControlListener {
public:
    virtual ~ControlListener() = default;
    virtual void onKeyUp(int32_t /*key*/, int32_t /*altMask*/, char16_t /*character*/) {}
    virtual void onKeyDown(int32_t /*key*/, int32_t /*altMask*/, char16_t /*character*/) {}
    virtual void onPointerMove(int32_t /*x*/, int32_t /*y*/) {}
    virtual void onPointerDown(int32_t /*x*/, int32_t /*y*/) {}
    virtual void onPointerUp(int32_t /*x*/, int32_t /*y*/) {}
    virtual void onClick() {}
    virtual void onDisabledClick() {}
    virtual void onFocus() {}
    virtual void onBlur() {}
};

}  // namespace tesk::GUI
