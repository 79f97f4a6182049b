#pragma once
// Input made by the program itself and fed through the window system's own event queue, so
// it takes the same road as a real user's (harness runs without a screen, tests). Pointer
// positions are client pixels of the window. Main thread only.
#include <cstdint>
#include <string>

namespace platform {

class Window;

class SyntheticInput {
public:
    explicit SyntheticInput(const Window& window) : window_(window) {}

    void pointerMove(int x, int y);
    // button: 1 left, 2 middle, 3 right.
    void pointerButton(int x, int y, int button, bool down);
    // steps > 0: turned away from the user.
    void wheel(int x, int y, int steps);
    void pointerLeave();
    // scanCode: the keyboard's scan code (USB usage numbering). text: what the key types
    // (UTF-8), sent right after the key-down as the keyboard would; empty for none.
    void key(int scanCode, bool down, const std::string& text = std::string());
    // The window system's close request (the close button, Alt+F4 at the window manager).
    void close();
    // The window gaining or losing the keyboard focus (another window came to the front).
    void focus(bool gained);

private:
    const Window& window_;
};

}  // namespace platform
