#pragma once
// Finds a top-level window of another program by its X11 class and title and asks the window
// manager to bring it to the front. Without an X11 display (the offscreen driver, Wayland
// without XWayland) nothing is found. Holds nothing between calls; main thread only.
#include <string>

namespace platform {

class ForeignWindow {
public:
    // True when a window of that class (res_class or res_name) and exact title (UTF-8) was
    // found and the window manager was asked to activate it.
    static bool bringToFront(const std::string& className, const std::string& title);
};

}  // namespace platform
