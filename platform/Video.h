#pragma once
// The video system under every window, display and cursor: brought up once on first use,
// with the X11 window class "TeskWnd" so that other programs (and a second instance of the
// game) can find the window by class. Main thread only.
#include <string>

namespace platform {

class Video {
public:
    // The X11 class of every window this layer creates.
    static constexpr const char* kWindowClass = "TeskWnd";

    // Starts the video system when it is not running; false (with the reason logged) when
    // there is no usable video driver.
    static bool start();
    // The running driver's name ("x11", "wayland", "offscreen" ...), "" when not started.
    static std::string driverName();
    // True when windows are not shown on any screen (offscreen or dummy driver), so nothing
    // may wait for a user: message boxes return at once, a window counts as foreground.
    static bool isHeadless();
};

}  // namespace platform
