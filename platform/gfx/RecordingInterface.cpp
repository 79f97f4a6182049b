/*
 * Plays a single adapter, number 0, whose answers come from caps_ and createResult_, both of which
 * a test can change before the renderer asks. createDevice makes a RecordingDevice and remembers
 * it in last_ so the test can inspect it.
 */
#include "platform/gfx/RecordingInterface.h"

#include <cstring>

#include "platform/gfx/RecordingDevice.h"

namespace tesk::gfx {

RecordingInterface::RecordingInterface() {
    caps_.vertexShaderMajor = 1;
    caps_.vertexShaderMinor = 1;
    caps_.pixelShaderMajor = 1;
    caps_.pixelShaderMinor = 1;
    caps_.maxTextureWidth = 4096;
    caps_.maxTextureHeight = 4096;
    caps_.maxActiveLights = 8;
    caps_.rasterCaps = RasterCaps::DepthBias | RasterCaps::SlopeScaleDepthBias;
}

Result RecordingInterface::getAdapterIdentifier(uint32_t adapter, AdapterIdentifier& out) const {
    if (adapter != 0) {
        return Err::InvalidCall;
    }
    std::strncpy(out.description, "Recording device", sizeof out.description - 1);
    return Err::Ok;
}

Result RecordingInterface::getDeviceCaps(uint32_t adapter, uint32_t deviceType, Caps& out) const {
    if (adapter != 0) {
        return Err::InvalidCall;
    }
    // Handed out as a copy, so a change made through caps() shows only in later queries.
    out = caps_;
    return Err::Ok;
}

Result RecordingInterface::checkDeviceMultiSampleType(uint32_t adapter, uint32_t deviceType, uint32_t format,
                                                      bool windowed, uint32_t type, uint32_t* qualityLevels) const {
    if (qualityLevels != nullptr) {
        *qualityLevels = 0;
    }
    // Only type 0 is available, and the quality level count is 0 either way.
    return type == 0 ? Err::Ok : Err::NotAvailable;
}

Result RecordingInterface::createDevice(uint32_t adapter, uint32_t deviceType, void* window, uint32_t flags,
                                        PresentParameters& parameters, Device** out) {
    if (out == nullptr || adapter != 0) {
        return Err::InvalidCall;
    }
    // A forced failure leaves both out and last_ untouched.
    if (failed(createResult_)) {
        return createResult_;
    }
    // last_ does not own the device and is not cleared when the caller deletes it.
    last_ = new RecordingDevice(parameters);
    *out = last_;
    return Err::Ok;
}

}  // namespace tesk::gfx
