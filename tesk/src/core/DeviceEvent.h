#pragma once
// The numbered device events that the device manager raises from window messages and from
// the frame loop. The numbers are the registration keys of every callback: do not renumber.
#include <cstdint>

namespace tesk {

enum DeviceEvent : int32_t {
    kDeviceEventKey = 0,
    kDeviceEventPointerMove = 1,
    kDeviceEventPointerUp = 2,
    kDeviceEventPointerDown = 3,
    kDeviceEventApplicationInit = 4,  // once, before the first frame
    kDeviceEventApplicationDraw = 5,  // every frame, inside the renderer's frame
    kDeviceEventApplicationClose = 6, // never raised
    kDeviceEventResize = 7,
};

}  // namespace tesk
