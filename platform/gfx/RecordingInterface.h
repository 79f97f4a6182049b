#pragma once
// The interface that makes recording devices; its capabilities can be set by tests.
#include "platform/gfx/Interface.h"

namespace tesk::gfx {

class RecordingDevice;

class RecordingInterface : public Interface {
public:
    RecordingInterface();

    Caps& caps() { return caps_; }
    // Every device creation fails with this result while it is not Ok.
    void failDeviceCreation(Result result) { createResult_ = result; }
    // The last device made (owned by whoever asked for it).
    RecordingDevice* getLastDevice() const { return last_; }

    uint32_t getAdapterCount() const override { return 1; }
    Result getAdapterIdentifier(uint32_t adapter, AdapterIdentifier& out) const override;
    Result getDeviceCaps(uint32_t adapter, uint32_t deviceType, Caps& out) const override;
    Result checkDeviceMultiSampleType(uint32_t adapter, uint32_t deviceType, uint32_t format, bool windowed,
                                      uint32_t type, uint32_t* qualityLevels) const override;
    Result createDevice(uint32_t adapter, uint32_t deviceType, void* window, uint32_t flags,
                        PresentParameters& parameters, Device** out) override;

private:
    Caps caps_;
    Result createResult_ = Err::Ok;
    RecordingDevice* last_ = nullptr;
};

}  // namespace tesk::gfx
