#include "platform/gfx/OffscreenWindow.h"

#include <SDL2/SDL.h>

#include "platform/gfx/GlInterface.h"

namespace tesk::gfx {

OffscreenWindow::OffscreenWindow(int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    // Holding a reference to the OpenGL library keeps it loaded when the last window goes.
    SDL_GL_LoadLibrary(nullptr);
    GlInterface::prepareWindowAttributes();
    window_ = SDL_CreateWindow("Tesk", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) {
        error_ = SDL_GetError();
    }
}

OffscreenWindow::~OffscreenWindow() {
    if (window_ != nullptr) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    }
    // The video system and the OpenGL library stay loaded for the process: unloading the
    // driver leaves its own allocations behind, and the next window would load it again.
}

void OffscreenWindow::resize(int width, int height) {
    if (window_ != nullptr) {
        SDL_SetWindowSize(static_cast<SDL_Window*>(window_), width, height);
    }
}

}  // namespace tesk::gfx
