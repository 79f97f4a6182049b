#pragma once
// What the game asks of the screens: the display devices (adapters) with their names and PCI
// ids, the modes each offers, the primary screen's size, monitors and the desktop mode. An
// interface so that tests can stand any screen (a table of sizes) in for the real one.
// Modes are listed smallest first (width, then height): the size choice relies on it.
#include <string>

namespace platform {

struct DisplayDevice {
    static constexpr unsigned kAttachedToDesktop = 1;
    static constexpr unsigned kPrimaryDevice = 4;
    static constexpr unsigned kMirroringDriver = 8;

    std::string name;         // "\\.\DISPLAY1", at most 31 characters
    std::string description;  // the adapter's own description
    std::string id;           // "PCI\VEN_xxxx&DEV_yyyy&..." where known
    unsigned flags = 0;
};

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32;
    int refreshRate = 0;
};

struct MonitorInfo {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool primary = false;
    std::string deviceName;
};

class Display {
public:
    virtual ~Display() = default;

    // The display device at index; false past the last.
    virtual bool device(int index, DisplayDevice& out) = 0;
    // The mode at index of the named device, smallest first; false past the last.
    virtual bool mode(const std::string& deviceName, int index, DisplayMode& out) = 0;
    // The primary screen's current size in pixels.
    virtual int screenWidth() = 0;
    virtual int screenHeight() = 0;
    // Sets the primary screen's mode to this size; true when the screen took it.
    virtual bool changeMode(int width, int height) = 0;
    // The monitor nearest to the screen point.
    virtual int monitorFromPoint(int x, int y) = 0;
    virtual bool monitorInfo(int monitor, MonitorInfo& out) = 0;
};

}  // namespace platform
