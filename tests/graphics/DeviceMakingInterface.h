#pragma once
// A recording interface whose device is a test's own recording device, made from the present
// parameters (a device that refuses what a card short of memory would, or watches its resets).
#include <functional>
#include <utility>

#include "platform/gfx/RecordingInterface.h"

namespace tesk::test {

class DeviceMakingInterface : public gfx::RecordingInterface {
public:
    using Make = std::function<gfx::Device*(gfx::PresentParameters&)>;
    explicit DeviceMakingInterface(Make make) : make_(std::move(make)) {}

    gfx::Result createDevice(uint32_t, uint32_t, void*, uint32_t, gfx::PresentParameters& parameters,
                             gfx::Device** out) override {
        *out = make_(parameters);
        return gfx::Err::Ok;
    }

private:
    Make make_;
};

}  // namespace tesk::test
