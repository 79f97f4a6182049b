/*
 * Empties the SDL queue without acting on the events, then calls draw once; presenting the picture
 * is left to that callback.
 */
#include "platform/BareFrameLoop.h"

#include <SDL.h>

#include "platform/Window.h"

namespace platform {

uint32_t BareFrameLoop::frame(const Window& window, DrawFunction draw, void* context) {
    uint32_t events = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        ++events;
    }
    // volatile makes the compiler keep these otherwise unused readings.
    volatile uint32_t ticks = SDL_GetTicks();
    volatile bool focused = window.nativeWindow() != nullptr &&
                            (SDL_GetWindowFlags(window.nativeWindow()) & SDL_WINDOW_INPUT_FOCUS) != 0;
    (void)ticks;
    (void)focused;
    draw(context);
    return events;
}

}  // namespace platform
