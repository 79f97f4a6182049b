#pragma once
// A private X server (Xvfb) for one test, with DISPLAY pointing at it meanwhile, and a few
// window helpers. display() is null when Xvfb is not installed: the test then skips.
#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>

namespace tesk::test {

class PrivateXServer {
public:
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    Display* display() const { return display_; }
    // A mapped top-level window with this class and UTF-8 title, at (x, y) of size w by h.
    ::Window makeWindow(const char* className, const std::string& title, int x = 10, int y = 10, int w = 100,
                        int h = 100);
    // The top-most child of the root window.
    ::Window topWindow() const;
    // The first child of the root window of this class, 0 when none.
    ::Window findWindow(const char* className) const;

private:
    pid_t pid_ = -1;
    Display* display_ = nullptr;
    std::string oldDisplay_;
    bool hadDisplay_ = false;
    bool changedDisplay_ = false;
};

}  // namespace tesk::test
