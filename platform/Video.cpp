#include "platform/Video.h"

#include <SDL.h>

#include <cstdlib>

#include "core/Log.h"

namespace platform {

bool Video::start() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return true;
    }
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Alt+F4 and the close button come as messages; SDL must not turn focus loss into a
    // minimised full-screen window behind the game's back.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The X11 driver reads the window class once, when it starts.
    setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        tesk::Log::error("Video::start() No video driver: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

std::string Video::driverName() {
    const char* name = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetCurrentVideoDriver() : nullptr;
    return name ? name : "";
}

bool Video::isHeadless() {
    // The driver stays the same once the video system runs: ask it once.
    static bool known = false;
    static bool headless = false;
    if (!known && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        const std::string name = driverName();
        headless = name == "offscreen" || name == "dummy";
        known = true;
    }
    return headless;
}

}  // namespace platform
