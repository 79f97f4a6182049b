#pragma once
// An object told about session lock and window activation (DeviceMessage codes). Its
// construction appends it to the device manager's listener list (creating the device
// manager if needed) and its destruction removes it. Main thread only.
#include <cstdint>

namespace tesk {

class DeviceMessageListener {
public:
    DeviceMessageListener();
    virtual ~DeviceMessageListener();
    DeviceMessageListener(const DeviceMessageListener&) = delete;
    DeviceMessageListener& operator=(const DeviceMessageListener&) = delete;

    virtual void onDeviceMessage(int32_t code) = 0;
};

}  // namespace tesk
