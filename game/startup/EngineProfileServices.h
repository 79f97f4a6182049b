#pragma once
// The profile's view of the engine: volumes and sounds through the device manager's sound
// manager (absent until the device is up), the cursor choice and full screen through the
// device manager. Borrows the device and content managers; main thread only.
#include "model/IProfileServices.h"

namespace tesk {
class ContentManager;
class DeviceManager;
class SoundManager;
}  // namespace tesk

namespace vek {

class EngineProfileServices : public IProfileServices {
public:
    EngineProfileServices(tesk::DeviceManager& device, tesk::ContentManager& content);

    bool hasSound() const override;
    float getMusicVolume() const override;
    float getSoundVolume() const override;
    void setVolumes(float music, float sound) override;
    void playSound(const std::string& name) override;
    uint8_t getSystemCursor() const override;
    void setSystemCursor(uint8_t choice) override;
    bool isFullScreen() const override;
    void setFullScreen(bool fullScreen) override;

private:
    tesk::SoundManager* sound() const;

    tesk::DeviceManager& device_;
    tesk::ContentManager& content_;
};

}  // namespace vek
