#pragma once
// Test kit: drives one window of a private X server as a player would (pointer moves, clicks
// and keys sent as X events) and reads its pixels back. Keys are named as X names them ("A",
// "n", "BackSpace", "Escape"). Each call waits a little after its events so the game can take
// them in its next frames.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PrivateXServer.h"

namespace platform {

class XWindowDriver {
public:
    // Precondition: server.running() and window is one of its windows.
    XWindowDriver(const PrivateXServer& server, PrivateXServer::WindowId window);

    int width() const { return width_; }
    int height() const { return height_; }

    // A left click at a point given as fractions of the window.
    void click(float fx, float fy);
    // The pointer moves to a point given as fractions of the window, no button pressed.
    void hover(float fx, float fy);
    // The left button pressed at one point, the pointer moved in steps to another and released
    // there, as a hand drags.
    void drag(float fromX, float fromY, float toX, float toY);
    void key(const char* keyName);
    // The window's pixels as opaque RGBA rows, top row first; empty when they can't be read.
    std::vector<uint8_t> rgba() const;

private:
    void motion(int x, int y);
    void button(int x, int y, bool press);
    void keyEvent(unsigned long symbol, bool press);
    void settle();

    const PrivateXServer& server_;
    PrivateXServer::WindowId window_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace platform
