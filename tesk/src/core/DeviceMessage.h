#pragma once
// Codes that DeviceMessageListeners receive about the session and the window's activity.
#include <cstdint>

namespace tesk {

enum DeviceMessage : int32_t {
    kDeviceMessageNone = 0,
    kDeviceMessageLocked = 1,
    kDeviceMessageUnlocked = 2,
    kDeviceMessageActivated = 3,    // the game window became the foreground window
    kDeviceMessageDeactivated = 4,  // it stopped being the foreground window
};

}  // namespace tesk
