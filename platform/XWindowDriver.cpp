/*
 * Turns a player's gestures on one X window into synthetic events and copies the window's pixels
 * out. Positions come in as fractions and are scaled by the size read in the constructor; motion,
 * button and keyEvent then each send one event, sync and sleep briefly, and the gestures end in
 * settle for a longer wait. The calls block their thread: a click takes at least 700 ms.
 */
#include "platform/XWindowDriver.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace platform {

namespace {

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

XWindowDriver::XWindowDriver(const PrivateXServer& server, PrivateXServer::WindowId window)
    : server_(server), window_(window) {
    // The size is read once and not refreshed, so after a resize fractions and rgba still work
    // with the old size.
    XWindowAttributes attributes{};
    XGetWindowAttributes(server_.display(), window_, &attributes);
    width_ = attributes.width;
    height_ = attributes.height;
}

// Fractions are cut down to whole pixels: 0.5 of an 800 pixel width gives x = 400. 1.0 gives 800,
// one past the last column, so stay below it.
void XWindowDriver::click(float fx, float fy) {
    const int x = static_cast<int>(fx * width_);
    const int y = static_cast<int>(fy * height_);
    motion(x, y);
    button(x, y, true);
    button(x, y, false);
    settle();
}

void XWindowDriver::hover(float fx, float fy) {
    motion(static_cast<int>(fx * width_), static_cast<int>(fy * height_));
    settle();
}

void XWindowDriver::drag(float fromX, float fromY, float toX, float toY) {
    constexpr int kSteps = 12;
    const int x0 = static_cast<int>(fromX * width_);
    const int y0 = static_cast<int>(fromY * height_);
    const int x1 = static_cast<int>(toX * width_);
    const int y1 = static_cast<int>(toY * height_);
    // The server's own pointer goes along too: a game that asks where the pointer is (to end a
    // drag that leaves the window) must find it inside.
    Display* display = server_.display();
    XWarpPointer(display, None, window_, 0, 0, 0, 0, x0, y0);
    motion(x0, y0);
    button(x0, y0, true);
    for (int step = 1; step <= kSteps; ++step) {
        pause(40);
        // Multiplying before dividing keeps the steps even in whole numbers: from 10 to 110 the
        // first lands on 18 and the twelfth exactly on 110, where the button is released.
        const int x = x0 + (x1 - x0) * step / kSteps;
        const int y = y0 + (y1 - y0) * step / kSteps;
        XWarpPointer(display, None, window_, 0, 0, 0, 0, x, y);
        motion(x, y);
        XSync(display, False);
    }
    button(x1, y1, false);
    settle();
}

void XWindowDriver::key(const char* keyName) {
    const KeySym symbol = XStringToKeysym(keyName);
    keyEvent(symbol, true);
    keyEvent(symbol, false);
    settle();
}

std::vector<uint8_t> XWindowDriver::rgba() const {
    XImage* image = XGetImage(server_.display(), window_, 0, 0, width_, height_, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return {};
    }
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            // Red is taken from bits 16 to 23, green from 8 to 15, blue from 0 to 7: 0x336699
            // becomes 33 66 99 FF.
            pixels.push_back(static_cast<uint8_t>((p >> 16) & 0xFF));
            pixels.push_back(static_cast<uint8_t>((p >> 8) & 0xFF));
            pixels.push_back(static_cast<uint8_t>(p & 0xFF));
            pixels.push_back(0xFF);
        }
    }
    XDestroyImage(image);
    return pixels;
}

// XSync only waits until the X server has processed the requests; the sleep gives the game time to
// react.
void XWindowDriver::settle() {
    XSync(server_.display(), False);
    pause(400);
}

void XWindowDriver::motion(int x, int y) {
    Display* display = server_.display();
    XEvent event{};
    event.xmotion.type = MotionNotify;
    event.xmotion.display = display;
    event.xmotion.window = window_;
    event.xmotion.root = DefaultRootWindow(display);
    event.xmotion.x = x;
    event.xmotion.y = y;
    event.xmotion.same_screen = True;
    XSendEvent(display, window_, True, PointerMotionMask, &event);
    XSync(display, False);
    pause(100);
}

void XWindowDriver::button(int x, int y, bool press) {
    Display* display = server_.display();
    XEvent event{};
    event.xbutton.type = press ? ButtonPress : ButtonRelease;
    event.xbutton.display = display;
    event.xbutton.window = window_;
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.button = Button1;
    event.xbutton.same_screen = True;
    XSendEvent(display, window_, True, press ? ButtonPressMask : ButtonReleaseMask, &event);
    XSync(display, False);
    pause(100);
}

void XWindowDriver::keyEvent(unsigned long symbol, bool press) {
    Display* display = server_.display();
    XEvent event{};
    event.xkey.type = press ? KeyPress : KeyRelease;
    event.xkey.display = display;
    event.xkey.window = window_;
    event.xkey.root = DefaultRootWindow(display);
    // The event carries a keycode, not the symbol, and its modifier state stays 0, so a capital
    // letter arrives as its plain key without Shift.
    event.xkey.keycode = XKeysymToKeycode(display, symbol);
    event.xkey.same_screen = True;
    XSendEvent(display, window_, True, press ? KeyPressMask : KeyReleaseMask, &event);
    XSync(display, False);
    pause(80);
}

}  // namespace platform
