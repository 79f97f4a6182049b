#pragma once
// The engine services a profile reads and applies: volumes and sounds (sound manager), the
// system-cursor choice and full screen (device manager, which also resets the renderer after
// a switch). The application wires the real managers; without it the profile keeps these
// values to itself.
#include <cstdint>
#include <string>

namespace vek {

class IProfileServices {
public:
    virtual ~IProfileServices() = default;

    // False while no sound manager exists: volumes are then neither read nor applied.
    virtual bool hasSound() const = 0;
    virtual float getMusicVolume() const = 0;
    virtual float getSoundVolume() const = 0;
    virtual void setVolumes(float music, float sound) = 0;
    virtual void playSound(const std::string& name) = 0;

    virtual uint8_t getSystemCursor() const = 0;
    virtual void setSystemCursor(uint8_t choice) = 0;
    virtual bool isFullScreen() const = 0;
    // Switches the window and resets the renderer when one exists.
    virtual void setFullScreen(bool fullScreen) = 0;
};

}  // namespace vek
