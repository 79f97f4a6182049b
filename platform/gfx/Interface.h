#pragma once
// The entry object of the device layer: describes the adapter and creates devices. The
// renderer holds one; the OpenGL one draws into the host's window, the recording one is for
// tests.
#include "platform/gfx/Types.h"

namespace tesk::gfx {

class Device;

class Interface {
public:
    virtual ~Interface() = default;
    virtual uint32_t getAdapterCount() const = 0;
    virtual Result getAdapterIdentifier(uint32_t adapter, AdapterIdentifier& out) const = 0;
    virtual Result getDeviceCaps(uint32_t adapter, uint32_t deviceType, Caps& out) const = 0;
    // Ok with the number of quality levels when that multisampling is available.
    virtual Result checkDeviceMultiSampleType(uint32_t adapter, uint32_t deviceType, uint32_t format, bool windowed,
                                              uint32_t type, uint32_t* qualityLevels) const = 0;
    // window: the platform window (an SDL_Window here). The caller owns the device.
    virtual Result createDevice(uint32_t adapter, uint32_t deviceType, void* window, uint32_t flags,
                                PresentParameters& parameters, Device** out) = 0;
};

}  // namespace tesk::gfx
