#pragma once
// The game's seven device callbacks and what the init callback brings up: the run-time
// content loaders, the particle device with the default particle library, the random seed,
// the world clock and the screen manager, which from then on gets every frame and input
// event. One per program; it owns the screen manager and the particle device and borrows the
// device and content managers, which must outlive it. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/DeviceEventArgs.h"

namespace tesk {
class ContentManager;
class DeviceManager;
class MP_Device_WRAP;
}  // namespace tesk

namespace vek {

class IProfileServices;
class UserMenuManager;

class DeviceCallbacks {
public:
    using ScreenFactory = std::function<std::unique_ptr<UserMenuManager>()>;

    // screens: makes the screen manager at init; null makes the game's own.
    DeviceCallbacks(tesk::DeviceManager& device, tesk::ContentManager& content, ScreenFactory screens = nullptr);
    ~DeviceCallbacks();
    DeviceCallbacks(const DeviceCallbacks&) = delete;
    DeviceCallbacks& operator=(const DeviceCallbacks&) = delete;

    // Registers the callbacks in this order: init and frame at the back, then resize, key,
    // pointer move, pointer down and pointer up each at the front, so that they run before
    // every listener registered later and the game's init runs before the GUI root's.
    void registerWith();
    // The player's volumes, read before the sound manager existed: the init callback hands
    // them to it once it is up (services are borrowed).
    void keepVolumes(IProfileServices* services, float music, float sound);

    void onDeviceInit(const tesk::DeviceEventArgs& args);
    void onDeviceFrame(const tesk::DeviceEventArgs& args);
    void onDeviceResize(const tesk::DeviceEventArgs& args);
    void onDeviceKey(const tesk::DeviceEventArgs& args);
    void onDevicePointerMove(const tesk::DeviceEventArgs& args);
    void onDevicePointerDown(const tesk::DeviceEventArgs& args);
    void onDevicePointerUp(const tesk::DeviceEventArgs& args);

    // Null until the init callback has run.
    UserMenuManager* getScreenManager() const { return screens_.get(); }
    tesk::MP_Device_WRAP* getParticleDevice() const { return particleDevice_.get(); }

private:
    // Loaders of the content kinds that need the renderer or the sound manager.
    void registerDeviceLoaders();
    void startParticles();

    tesk::DeviceManager& device_;
    tesk::ContentManager& content_;
    ScreenFactory screenFactory_;
    IProfileServices* volumeServices_ = nullptr;
    float musicVolume_ = 0.0f;
    float soundVolume_ = 0.0f;
    std::unique_ptr<tesk::MP_Device_WRAP> particleDevice_;
    std::unique_ptr<UserMenuManager> screens_;
};

}  // namespace vek
