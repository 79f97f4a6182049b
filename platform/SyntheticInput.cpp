/*
 * Builds SDL events by hand and pushes them onto SDL's queue, where the loop that reads real input
 * finds them too. Every method fills a zeroed event, stamps it with the window's id and returns at
 * once; nothing happens until the queue is read. No state is kept between calls, so the caller
 * pairs each press with its release and gives the pointer position every time.
 */
#include "platform/SyntheticInput.h"

#include <SDL.h>

#include <cstring>

#include "platform/Window.h"

namespace platform {

void SyntheticInput::pointerMove(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = window_.id();
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

void SyntheticInput::pointerButton(int x, int y, int button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = window_.id();
    // Any number other than 2 or 3 counts as the left button.
    event.button.button = static_cast<uint8_t>(button == 2   ? SDL_BUTTON_MIDDLE
                                               : button == 3 ? SDL_BUTTON_RIGHT
                                                             : SDL_BUTTON_LEFT);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Each press is a single click: two quick calls do not add up to a double click here.
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void SyntheticInput::wheel(int x, int y, int steps) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = window_.id();
    event.wheel.y = steps;
    // SDL's wheel events carry the turn both as whole steps and as a float; both are set so that a
    // reader of either sees the same turn.
    event.wheel.preciseY = static_cast<float>(steps);
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
    SDL_PushEvent(&event);
}

void SyntheticInput::pointerLeave() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window_.id();
    event.window.event = SDL_WINDOWEVENT_LEAVE;
    SDL_PushEvent(&event);
}

void SyntheticInput::key(int scanCode, bool down, const std::string& text) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = window_.id();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scanCode);
    // The key symbol depends on the current keyboard layout, while the scan code names the
    // physical key.
    event.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scanCode));
    SDL_PushEvent(&event);
    // Text travels in an event of its own, after the key-down; text passed with a release is
    // ignored.
    if (down && !text.empty()) {
        SDL_Event typed{};
        typed.type = SDL_TEXTINPUT;
        typed.text.windowID = window_.id();
        // Copying one byte less than the buffer holds keeps the last zero of the zeroed event as
        // terminator; longer text is cut.
        std::strncpy(typed.text.text, text.c_str(), sizeof(typed.text.text) - 1);
        SDL_PushEvent(&typed);
    }
}

void SyntheticInput::close() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window_.id();
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&event);
}

void SyntheticInput::focus(bool gained) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window_.id();
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&event);
}

}  // namespace platform
