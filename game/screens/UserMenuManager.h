#pragma once
// The screen manager: the one object that receives every frame, key, pointer, resize and
// activation event of the game once the device is up, and hands them to what the player
// sees. For now that is the GUI root of the device manager; it draws the GUI's active menu
// every frame. Created by the init callback and never destroyed; it borrows the device
// manager and its GUI root. Main thread only.
#include <cstdint>

#include "core/DeviceMessageListener.h"
#include "core/IListener.h"
#include "core/KeyRecord.h"

namespace tesk {
class DeviceManager;
namespace GUI {
class MenuManager;
}
}  // namespace tesk

namespace vek {

class UserMenuManager : public tesk::IListener, public tesk::DeviceMessageListener {
public:
    // device: null for the process's device manager.
    explicit UserMenuManager(tesk::DeviceManager* device = nullptr);
    ~UserMenuManager() override;

    // The loading window's per-frame step, before update.
    virtual void updateFades();
    // The whole per-frame work of the game; runs inside the renderer's frame.
    virtual void update();
    virtual void onResize(int32_t width, int32_t height);
    virtual void onKey(const tesk::KeyRecord& key);
    void onPointerMove(int32_t x, int32_t y) override;
    void onPointerUp(int32_t x, int32_t y, int32_t button) override;
    void onPointerDown(int32_t x, int32_t y, int32_t button) override;
    // Locked and deactivated stop the world and level clocks; unlocked and activated start them.
    void onDeviceMessage(int32_t code) override;

private:
    tesk::GUI::MenuManager* gui() const;

    tesk::DeviceManager* device_;
};

}  // namespace vek
