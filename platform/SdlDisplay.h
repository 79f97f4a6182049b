#pragma once
// The screens as SDL sees them. One display device per SDL display, named "\\.\DISPLAYn",
// the first one primary, with the PCI ids of the machine's first graphics card when the
// kernel tells them. When a screen offers no list of modes (a virtual screen: offscreen
// driver, Xvfb) the standard sizes that fit on it stand in for the list.
#include "platform/Display.h"

namespace platform {

class SdlDisplay : public Display {
public:
    bool device(int index, DisplayDevice& out) override;
    bool mode(const std::string& deviceName, int index, DisplayMode& out) override;
    int screenWidth() override;
    int screenHeight() override;
    bool changeMode(int width, int height) override;
    int monitorFromPoint(int x, int y) override;
    bool monitorInfo(int monitor, MonitorInfo& out) override;

    // The name of display index ("\\.\DISPLAY1" for 0).
    static std::string deviceName(int displayIndex);
};

}  // namespace platform
