#include <gtest/gtest.h>

#include <memory>

#include "core/DeviceManager.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "support/CapturedLog.h"

namespace tesk {
namespace {

// The device manager with the real renderer on the headless driver: the renderer creates its
// device for the window the device manager made, and every frame reaches the draw callback
// inside a cleared scene.
TEST(DeviceManagerRendererTest, TheRealRendererDrawsFramesIntoTheWindow) {
    test::CapturedLog log;
    DeviceManager device;
    device.setWindowSize(320, 240);
    device.setRendererFactory([](IRenderHost& host) { return std::make_unique<DirectX9SceneManager>(&host); });
    device.registerCallback([&](const DeviceEventArgs&) { device.getRenderer()->setClearColour(0xFF20C040u); },
                            kDeviceEventApplicationInit, false);
    int draws = 0;
    uint8_t pixel[4] = {0, 0, 0, 0};
    bool read = false;
    device.registerCallback(
        [&](const DeviceEventArgs&) {
            read = device.getRenderer()->readBackBufferPixels(10, 10, 1, 1, pixel);
            device.setQuit(++draws == 3);
        },
        kDeviceEventApplicationDraw, false);
    ASSERT_TRUE(device.Init());
    EXPECT_EQ(3, draws);
    ASSERT_TRUE(read);
    EXPECT_NEAR(0x20, pixel[0], 2);
    EXPECT_NEAR(0xC0, pixel[1], 2);
    EXPECT_NEAR(0x40, pixel[2], 2);
    const platform::Window::Rect client = device.getWindow().clientRect();
    EXPECT_EQ(320, client.right);
    EXPECT_EQ(240, client.bottom);
}

}  // namespace
}  // namespace tesk
