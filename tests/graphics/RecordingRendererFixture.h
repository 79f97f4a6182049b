/*
 * Runs the real scene manager on a device that records its calls, so that tests can examine states
 * and draws without a graphics card. start() builds the renderer, loads Direct3D and initialises
 * it in that order, and the helpers then read states back from the device. A test may call start()
 * again for another configuration, which replaces the renderer and the device pointer.
 */
#pragma once
// A Direct3D 9 renderer on a recording device, started as the device manager would start it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "platform/gfx/RecordingDevice.h"
#include "platform/gfx/RecordingInterface.h"
#include "support/CapturedLog.h"
#include "RenderTestHost.h"

namespace tesk::test {

class RecordingRendererFixture : public ::testing::Test {
protected:
    void SetUp() override { start(false); }

    // deviceInterface: one that makes the test's own recording device (null: a plain one).
    void start(bool shaderModel2, gfx::RecordingInterface* deviceInterface = nullptr) {
        // The old renderer is destroyed before a new one is built on the same host.
        renderer.reset();
        if (deviceInterface == nullptr) {
            deviceInterface = new gfx::RecordingInterface();
        }
        if (shaderModel2) {
            // The versions are set before the renderer is built on this interface, so that it
            // meets them during its initialisation.
            deviceInterface->caps().vertexShaderMajor = 2;
            deviceInterface->caps().pixelShaderMajor = 2;
        }
        renderer = std::make_unique<DirectX9SceneManager>(&host, deviceInterface);
        ASSERT_TRUE(renderer->loadDirect3D());
        ASSERT_TRUE(renderer->onApplicationInit());
        // The pointer belongs to the current renderer and must be fetched anew after every start.
        // The cast relies on the interface making a recording device.
        device = static_cast<gfx::RecordingDevice*>(renderer->getDevice());
        device->clearRecords();
    }

    uint32_t rs(uint32_t state) const {
        uint32_t value = 0;
        device->getRenderState(state, value);
        return value;
    }
    uint32_t tss(uint32_t type) const {
        uint32_t value = 0;
        device->getTextureStageState(0, type, value);
        return value;
    }
    // Float states travel as raw 32 bit values, so the bits are copied and not converted:
    // 0x3f800000 becomes 1.0.
    static float fromBits(uint32_t bits) {
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    CapturedLog log;
    RenderTestHost host{800, 600};
    std::unique_ptr<DirectX9SceneManager> renderer;
    gfx::RecordingDevice* device = nullptr;
};

}  // namespace tesk::test
