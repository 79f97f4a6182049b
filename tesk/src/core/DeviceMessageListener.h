#pragma once
// An object told about session lock and window activation (DeviceMessage codes). Its
// construction appends it to the device manager's listener list (creating the device
// manager if needed) and its destruction removes it. Main thread only.
#include <cstdint>

namespace tesk {

class DeviceManager;

class DeviceMessageListener {
public:
    // owner: the device manager to join; null for the process's one (tests pass their own).
    explicit DeviceMessageListener(DeviceManager* owner = nullptr);
    virtual ~DeviceMessageListener();
    DeviceMessageListener(const DeviceMessageListener&) = delete;
    DeviceMessageListener& operator=(const DeviceMessageListener&) = delete;

    virtual void onDeviceMessage(int32_t code) = 0;

private:
    DeviceManager* owner_;
};

}  // namespace tesk
