#pragma once
// Test kit: a private X server (Xvfb) for one test, with DISPLAY pointing at it while the object
// lives, and a few window helpers. running() is false when Xvfb is not installed or did not
// start: the test then skips. Windows are X11 window ids; no X11 header is needed to use them.
#include <sys/types.h>

#include <string>

struct _XDisplay;

namespace platform {

class PrivateXServer {
public:
    using WindowId = unsigned long;

    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool running() const { return display_ != nullptr; }
    // The connection the helpers of the test kit send their requests through.
    _XDisplay* display() const { return display_; }
    // A mapped top-level window with this class and UTF-8 title, at (x, y) of size w by h.
    // Precondition for this and the calls below: running().
    WindowId makeWindow(const char* className, const std::string& title, int x = 10, int y = 10, int w = 100,
                        int h = 100);
    // The top-most child of the root window.
    WindowId topWindow() const;
    // The first child of the root window of this class, 0 when none.
    WindowId findWindow(const char* className) const;
    // Waits until the server has handled every request sent so far (by anyone on this display).
    void sync() const;
    // Sizes a window as a tool or a window manager does, from outside its program (xdotool's
    // windowsize); returns once the server has done it.
    void resizeWindow(WindowId window, int width, int height) const;
    // The window's size as the server has it; false when the window is not there.
    bool windowSize(WindowId window, int& width, int& height) const;

private:
    pid_t pid_ = -1;
    _XDisplay* display_ = nullptr;
    std::string oldDisplay_;
    bool hadDisplay_ = false;
    bool changedDisplay_ = false;
};

}  // namespace platform
