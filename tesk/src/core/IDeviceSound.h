#pragma once
// What the device manager asks of the sound manager it owns: whether a device came up, and
// the per-frame step after drawing.
namespace tesk {

class IDeviceSound {
public:
    virtual ~IDeviceSound() = default;
    virtual bool isInitialized() const = 0;
    virtual void onFrame() = 0;
};

}  // namespace tesk
