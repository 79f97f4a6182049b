#pragma once
// The screen manager's device services on the real device manager: nested frames through its
// renderer and the renderer's hardware timing tests. Borrows the device manager.
#include <cstdint>

#include "screens/IScreenDevice.h"

namespace tesk {
class DeviceManager;
}

namespace vek {

class DeviceScreenDevice : public IScreenDevice {
public:
    explicit DeviceScreenDevice(tesk::DeviceManager& device) : device_(device) {}

    // Without a renderer no frame is drawn; messages are still handled.
    void presentFrame() override;
    double cpuTest() override;
    double ramTest() override;
    double gpuTest(const std::function<void()>& progress) override;
    int gpuTestFrames() const override;
    bool shaderSupport() const override;
    void raiseForTests() override;
    void restoreAfterTests() override;
    void logDeviceObjects(const char* moment) override;

private:
    tesk::DeviceManager& device_;
    uint64_t previousAffinity_ = 0;
};

}  // namespace vek
