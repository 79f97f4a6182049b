#pragma once
// A screen device for screen-manager tests: every frame presented inside a load runs the
// manager's fades and update, as the game's frame callback does, and is counted; the hardware
// tests pass at once, the GPU test reporting its progress once.
#include <functional>

#include "screens/IScreenDevice.h"
#include "screens/UserMenuManager.h"

namespace vek::test {

struct FrameDevice : IScreenDevice {
    void presentFrame() override {
        ++frames;
        if (screens != nullptr) {
            screens->updateFades();
            screens->update();
        }
    }
    double cpuTest() override { return 1; }
    double ramTest() override { return 1; }
    double gpuTest(const std::function<void()>& progress) override {
        progress();
        return 1;
    }
    int gpuTestFrames() const override { return 1; }
    bool shaderSupport() const override { return true; }

    UserMenuManager* screens = nullptr;  // null: frames are only counted
    int frames = 0;
};

}  // namespace vek::test
