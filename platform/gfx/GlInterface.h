#pragma once
// The interface whose devices draw with OpenGL into an SDL window. It reports vertex and pixel
// shader version 1.1 unless asked for 2.0 (the layer's switch: construction argument, or the
// environment variable QUORLUND_SHADER_MODEL=2 read at construction).
#include "platform/gfx/Interface.h"

namespace tesk::gfx {

class GlInterface : public Interface {
public:
    explicit GlInterface(bool shaderModel2 = false);

    // Sets the OpenGL attributes a window must be created with to be drawn into by this layer;
    // call before creating the window. Returns false when the video system is not up.
    static bool prepareWindowAttributes();

    uint32_t getAdapterCount() const override { return 1; }
    Result getAdapterIdentifier(uint32_t adapter, AdapterIdentifier& out) const override;
    Result getDeviceCaps(uint32_t adapter, uint32_t deviceType, Caps& out) const override;
    Result checkDeviceMultiSampleType(uint32_t adapter, uint32_t deviceType, uint32_t format, bool windowed,
                                      uint32_t type, uint32_t* qualityLevels) const override;
    Result createDevice(uint32_t adapter, uint32_t deviceType, void* window, uint32_t flags,
                        PresentParameters& parameters, Device** out) override;

private:
    bool shaderModel2_;
    // Filled from the first device's context; OpenGL cannot answer before one exists.
    AdapterIdentifier identifier_;
    uint32_t maxTextureSize_ = 2048;
};

}  // namespace tesk::gfx
