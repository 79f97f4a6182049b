/*
 * Starts an Xvfb process, points DISPLAY at it and opens an Xlib connection that the window
 * helpers share. The constructor returns early on failure and leaves display_ null, which is what
 * running() reports; the helpers use that connection unchecked. The destructor undoes just the
 * steps that were reached, as pid_, display_ and changedDisplay_ record them. DISPLAY belongs to
 * the whole process, so while the object lives it also affects other code that opens the default
 * display.
 */
#include "platform/PrivateXServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace platform {

namespace {

std::vector<::Window> rootChildren(Display* display) {
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    // With a zero count and a null array to begin with, a failed query gives an empty list. On
    // success Xlib owns the array, so it is copied and then freed.
    unsigned int count = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    std::vector<::Window> list(children, children + count);
    if (children != nullptr) {
        XFree(children);
    }
    return list;
}

}  // namespace

PrivateXServer::PrivateXServer() {
    if (::access("/usr/bin/Xvfb", X_OK) != 0) {
        return;
    }
    // Xvfb picks a free display itself and writes its number to the pipe once it listens.
    int ready[2] = {-1, -1};
    if (::pipe(ready) != 0) {
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(ready[0]);
        // The write end of the pipe stays open across exec, and Xvfb is told its number. If exec
        // fails, the child's exit closes the pipe and the parent reads end of file.
        const std::string fd = std::to_string(ready[1]);
        ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                "1024x768x24", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    // The parent has closed its own write end by now; otherwise the read would wait forever if the
    // child died without a word. A server that writes "99" and a newline leads to DISPLAY ":99".
    std::string number;
    char c = 0;
    while (::read(ready[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    ::close(ready[0]);
    // If the child started but gave no number, pid_ stays positive and the destructor still ends
    // and reaps it.
    if (pid_ < 0 || number.empty()) {
        return;
    }
    const char* old = std::getenv("DISPLAY");
    // The old value is copied before setenv, which may invalidate the pointer from getenv.
    // hadDisplay_ tells an unset variable from an empty one, so that the destructor can restore
    // either.
    oldDisplay_ = old != nullptr ? old : "";
    hadDisplay_ = old != nullptr;
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    changedDisplay_ = true;
    // A null name makes Xlib use the DISPLAY value set just above.
    display_ = XOpenDisplay(nullptr);
}

PrivateXServer::~PrivateXServer() {
    // The connection closes while the server is still alive; with the server gone, Xlib's default
    // I/O error handler would end the whole process.
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
    // Waiting after the signal leaves no zombie and makes sure the server is gone before the
    // destructor returns.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    if (!changedDisplay_) {
        return;
    }
    if (hadDisplay_) {
        ::setenv("DISPLAY", oldDisplay_.c_str(), 1);
    } else {
        ::unsetenv("DISPLAY");
    }
}

PrivateXServer::WindowId PrivateXServer::makeWindow(const char* className, const std::string& title, int x,
                                                    int y, int w, int h) {
    const ::Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y,
                                                static_cast<unsigned>(w), static_cast<unsigned>(h), 0, 0, 0);
    XClassHint hint{};
    // XClassHint takes non-const pointers, so a local copy is passed; instance name and class name
    // are the same.
    std::string name = className;
    hint.res_name = name.data();
    hint.res_class = name.data();
    XSetClassHint(display_, window, &hint);
    XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_NAME", False),
                    XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    XMapWindow(display_, window);
    // Xlib buffers requests; the sync makes the server handle the creation and mapping before the
    // id is handed out.
    XSync(display_, False);
    return window;
}

PrivateXServer::WindowId PrivateXServer::topWindow() const {
    const std::vector<::Window> children = rootChildren(display_);
    // XQueryTree lists children from bottom to top, so the last one is the top-most.
    return children.empty() ? 0 : children.back();
}

PrivateXServer::WindowId PrivateXServer::findWindow(const char* className) const {
    for (const ::Window window : rootChildren(display_)) {
        XClassHint hint{};
        if (XGetClassHint(display_, window, &hint) == 0) {
            continue;
        }
        // The comparison comes before the two strings are freed, as Xlib allocated them for the
        // caller.
        const bool match = hint.res_class != nullptr && std::string(hint.res_class) == className;
        XFree(hint.res_name);
        XFree(hint.res_class);
        if (match) {
            return window;
        }
    }
    return 0;
}

void PrivateXServer::sync() const {
    XSync(display_, False);
}

void PrivateXServer::resizeWindow(WindowId window, int width, int height) const {
    XResizeWindow(display_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display_, False);
}

bool PrivateXServer::windowSize(WindowId window, int& width, int& height) const {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window, &attributes) == 0) {
        return false;
    }
    width = attributes.width;
    height = attributes.height;
    return true;
}

}  // namespace platform
