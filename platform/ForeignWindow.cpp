/*
 * Opens its own X11 connection, searches the window tree from the root for a matching class and
 * title, and asks the window manager to activate the first match. The connection and the replaced
 * error handler last for one call only. Windows belong to other programs and can disappear between
 * any two requests, so the helpers treat a failed request as no match.
 */
#include "platform/ForeignWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <vector>

namespace platform {

namespace {

// Windows may vanish while they are walked; their errors are expected and ignored.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

bool hasClass(Display* display, ::Window window, const std::string& className) {
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint) == 0) {
        return false;
    }
    const bool match = (hint.res_class != nullptr && className == hint.res_class) ||
                       (hint.res_name != nullptr && className == hint.res_name);
    // Xlib allocated both strings, and they must be freed whether or not they matched.
    if (hint.res_name != nullptr) {
        XFree(hint.res_name);
    }
    if (hint.res_class != nullptr) {
        XFree(hint.res_class);
    }
    return match;
}

std::string titleOf(Display* display, ::Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    // The length counts 32-bit units, so at most 4096 bytes of title are read.
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        // A property of another type or width isn't UTF-8 text and falls through to the older name
        // below.
        if (type == utf8 && format == 8) {
            title.assign(reinterpret_cast<const char*>(data), count);
        }
        XFree(data);
        if (!title.empty()) {
            return title;
        }
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) != 0 && name != nullptr) {
        title = name;
        XFree(name);
    }
    return title;
}

// Depth-first through the window tree: window managers put client windows inside frames.
::Window find(Display* display, ::Window parent, const std::string& className, const std::string& title,
              int depth) {
    ::Window root = 0;
    ::Window up = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) {
        return 0;
    }
    // Copied so that Xlib's array can be freed before the search returns or goes deeper.
    const std::vector<::Window> list(children, children + count);
    if (children != nullptr) {
        XFree(children);
    }
    // All children on this level are tested before any of them is entered, so a match nearer the
    // root wins among them.
    for (const ::Window child : list) {
        if (hasClass(display, child, className) && titleOf(display, child) == title) {
            return child;
        }
    }
    // The root is searched at depth 0, so windows up to four levels below it are tested; the limit
    // keeps the number of server requests down.
    if (depth < 3) {
        for (const ::Window child : list) {
            if (const ::Window found = find(display, child, className, title, depth + 1)) {
                return found;
            }
        }
    }
    return 0;
}

}  // namespace

bool ForeignWindow::bringToFront(const std::string& className, const std::string& title) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    // The handler applies to the whole process. Xlib's default one would end the program when a
    // window vanishes during the walk.
    XErrorHandler previous = XSetErrorHandler(ignoreErrors);
    const ::Window root = DefaultRootWindow(display);
    const ::Window window = find(display, root, className, title, 0);
    if (window != 0) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1;  // the request comes from an application
        event.xclient.data.l[1] = CurrentTime;
        XMapRaised(display, window);
        // Sent to the root window with these masks because that is where a window manager listens
        // for such requests.
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        // Waits until the server has handled everything, so that late errors still meet
        // ignoreErrors and not the restored handler.
        XSync(display, False);
    }
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return window != 0;
}

}  // namespace platform
