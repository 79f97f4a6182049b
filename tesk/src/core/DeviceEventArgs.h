#pragma once
// What a plain-function callback receives: the event and its payload. Only the fields of the
// event's payload are meaningful: key for Key; x, y for PointerMove; x, y, button for
// PointerUp and PointerDown; width, height for Resize; nothing for the application events.
#include <cstdint>

#include "core/DeviceEvent.h"
#include "core/KeyRecord.h"

namespace tesk {

struct DeviceEventArgs {
    // Pointer buttons; 4 and 5 are wheel steps (forward, backward), raised as PointerUp only.
    static constexpr int32_t kButtonLeft = 1;
    static constexpr int32_t kButtonMiddle = 2;
    static constexpr int32_t kButtonRight = 3;
    static constexpr int32_t kWheelForward = 4;
    static constexpr int32_t kWheelBackward = 5;

    DeviceEvent event = kDeviceEventKey;
    KeyRecord key;
    int32_t x = 0;  // client pixels; (-1, -1) when the pointer left the window
    int32_t y = 0;
    int32_t button = 0;
    int32_t width = 0;
    int32_t height = 0;
};

}  // namespace tesk
