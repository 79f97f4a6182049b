#pragma once
// What the screen manager asks of the device beyond its GUI: a whole frame presented from
// inside a load, and the hardware timing tests. DeviceScreenDevice is the game's; tests fake it.
#include <functional>

namespace vek {

class IScreenDevice {
public:
    virtual ~IScreenDevice() = default;
    // Renders and presents one whole frame now (the frame callback runs nested), then handles
    // waiting window messages.
    virtual void presentFrame() = 0;
    // Milliseconds of the three hardware tests; progress is called once per GPU test frame.
    virtual double cpuTest() = 0;
    virtual double ramTest() = 0;
    virtual double gpuTest(const std::function<void()>& progress) = 0;
    // The frames of the GPU test, so that its progress can be told as a share.
    virtual int gpuTestFrames() const = 0;
    virtual bool shaderSupport() const = 0;
    // Around the timing tests: the calling thread at time-critical priority on the first
    // processor, then back as it was.
    virtual void raiseForTests() {}
    virtual void restoreAfterTests() {}
    // Logs the device objects alive at the named moment (nothing without a device).
    virtual void logDeviceObjects(const char* /*moment*/) {}
};

}  // namespace vek
