#include "platform/gfx/OffscreenWindow.h"

#include <SDL2/SDL.h>

#include "platform/gfx/GlInterface.h"

namespace tesk::gfx {

OffscreenWindow::OffscreenWindow(int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = SDL_GetError();
        return;
    }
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
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenWindow::resize(int width, int height) {
    if (window_ != nullptr) {
        SDL_SetWindowSize(static_cast<SDL_Window*>(window_), width, height);
    }
}

}  // namespace tesk::gfx
