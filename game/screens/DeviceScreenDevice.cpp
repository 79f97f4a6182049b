/*
 * Forwards nested frames, timing tests and device queries to the renderer, which is fetched from
 * the device manager on every use instead of being kept; without one the tests give 0.0 or false.
 * Raising and restoring the thread form a pair joined by the saved affinity.
 */
#include "screens/DeviceScreenDevice.h"

#include "core/DeviceManager.h"
#include "graphics/Renderer.h"
#include "platform/ThreadControl.h"

namespace vek {

void DeviceScreenDevice::presentFrame() {
    if (tesk::Renderer* renderer = device_.getRenderer()) {
        renderer->renderFrame();
    }
    device_.processMessages();
}

double DeviceScreenDevice::cpuTest() {
    tesk::Renderer* renderer = device_.getRenderer();
    return renderer != nullptr ? renderer->cpuTest() : 0.0;
}

double DeviceScreenDevice::ramTest() {
    tesk::Renderer* renderer = device_.getRenderer();
    return renderer != nullptr ? renderer->ramTest() : 0.0;
}

double DeviceScreenDevice::gpuTest(const std::function<void()>& progress) {
    tesk::Renderer* renderer = device_.getRenderer();
    return renderer != nullptr ? renderer->gpuTest(progress) : 0.0;
}

// The count comes from a default-constructed setup, runs times frames per run, so it is known
// without a renderer and before a test starts.
int DeviceScreenDevice::gpuTestFrames() const {
    const tesk::GpuTestSetup setup;
    return setup.runs * setup.framesPerRun;
}

bool DeviceScreenDevice::shaderSupport() const {
    tesk::Renderer* renderer = device_.getRenderer();
    return renderer != nullptr && renderer->shaderSupport();
}

void DeviceScreenDevice::raiseForTests() {
    platform::ThreadControl::setPriority(platform::ThreadControl::kPriorityTimeCritical);
    // The returned value is kept for restoreAfterTests, which takes 0 as nothing to put back.
    previousAffinity_ = platform::ThreadControl::setAffinity(1);
}

void DeviceScreenDevice::restoreAfterTests() {
    if (previousAffinity_ != 0) {
        platform::ThreadControl::setAffinity(previousAffinity_);
    }
    // Priority goes back to normal whatever it was before; only the affinity is remembered.
    platform::ThreadControl::setPriority(platform::ThreadControl::kPriorityNormal);
}

void DeviceScreenDevice::logDeviceObjects(const char* moment) {
    if (tesk::Renderer* renderer = device_.getRenderer()) {
        renderer->logDeviceObjects(moment);
    }
}

}  // namespace vek
