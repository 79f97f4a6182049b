#pragma once
// The particle layer's drawing device: brackets all particle drawing with its own states and
// makes the atlases. Constructing one makes it the layer's current device (one process-wide
// pointer the manager draws through); destroying it clears that pointer.
#include <string>

namespace tesk {

class MP_Atlas;

class MP_Device {
public:
    MP_Device(int width, int height);
    virtual ~MP_Device();
    MP_Device(const MP_Device&) = delete;
    MP_Device& operator=(const MP_Device&) = delete;

    // The device made last, or null.
    static MP_Device* getCurrent();

    virtual bool create() = 0;
    // Every atlas of the manager gives back its texture.
    virtual void destroy();
    virtual void begin() {}
    virtual void end() = 0;
    // fileName "" for an atlas drawn into; the caller owns the result.
    virtual MP_Atlas* createAtlas(int width, int height, const std::string& fileName) = 0;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

protected:
    int width_;
    int height_;
};

}  // namespace tesk
