/*
 * Wraps one SDL window and reports its creation and destruction as messages to the procedure given
 * by the caller. Until create() succeeds, and again after destroy(), the other operations on the
 * window do nothing or give an empty answer. The client size last asked for is remembered apart
 * from the real one, so that a size imposed from outside can be undone.
 */
#include "platform/Window.h"

#include <SDL.h>

#include <cstdlib>

#include "core/Log.h"
#include "core/Utf.h"
#include "platform/Cursor.h"
#include "platform/Video.h"
#include "platform/gfx/GlInterface.h"

namespace platform {

// Sends the Destroy message if the window still exists, so whatever the procedure refers to must
// outlive this object or an earlier destroy().
Window::~Window() {
    destroy();
}

bool Window::create(const std::string& title, int x, int y, int clientWidth, int clientHeight, bool popup,
                    bool visible, Procedure procedure) {
    // A second call while a window exists fails and leaves that window untouched.
    if (window_ != nullptr || !Video::start()) {
        return false;
    }
    // The OpenGL device draws into this window: its surface needs the device's buffers, and the
    // OpenGL library stays loaded for the process (unloading the driver leaves its allocations).
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        // Not fatal: creation goes on and can still end with a window without OpenGL.
        tesk::Log::warning("Window::create() No OpenGL library: %s\n", SDL_GetError());
    }
    // SDL applies the OpenGL attributes when it creates a window, so they must be set before that
    // call.
    tesk::gfx::GlInterface::prepareWindowAttributes();
    // Never resizable: see the class comment.
    uint32_t flags = SDL_WINDOW_OPENGL | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    if (popup) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    window_ = SDL_CreateWindow(title.c_str(), x, y, clientWidth, clientHeight, flags);
    if (window_ == nullptr) {
        tesk::Log::warning("Window::create() No OpenGL window (%s); trying without\n", SDL_GetError());
        // The same request with only the OpenGL flag cleared, so size, style and visibility stay
        // as asked.
        window_ =
            SDL_CreateWindow(title.c_str(), x, y, clientWidth, clientHeight, flags & ~SDL_WINDOW_OPENGL);
    }
    if (window_ == nullptr) {
        tesk::Log::error("Window::create() %s\n", SDL_GetError());
        return false;
    }
    // All fields, the procedure included, are filled before Create is dispatched, so the handler
    // already finds a working window.
    id_ = SDL_GetWindowID(window_);
    chosenWidth_ = clientWidth;
    chosenHeight_ = clientHeight;
    headless_ = Video::isHeadless();
    focused_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
    procedure_ = std::move(procedure);
    invalid_ = visible;
    Message created;
    created.code = MessageCode::Create;
    dispatch(created);
    return true;
}

void Window::destroy() {
    if (window_ == nullptr) {
        return;
    }
    // Destroy goes out while the SDL window is still alive, so the handler can still query it; the
    // procedure is dropped last because it has to receive this message.
    Message destroyed;
    destroyed.code = MessageCode::Destroy;
    dispatch(destroyed);
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    id_ = 0;
    focused_ = false;
    procedure_ = nullptr;
}

// A procedure replaces the default handling altogether; nothing falls back to defaultProcedure()
// after it.
int64_t Window::dispatch(const Message& message) {
    return procedure_ ? procedure_(message) : defaultProcedure(message);
}

int64_t Window::defaultProcedure(const Message& message) {
    if (message.code == MessageCode::SetCursor && classCursor_ != nullptr) {
        Cursor::set(classCursor_);
    }
    return 0;
}

void Window::setTitle(const std::u16string& title) {
    if (window_ != nullptr) {
        SDL_SetWindowTitle(window_, tesk::toNarrowString(title).c_str());
    }
}

void Window::show(ShowMode mode) {
    if (window_ == nullptr) {
        return;
    }
    switch (mode) {
        case ShowMode::Hide:
            SDL_HideWindow(window_);
            break;
        case ShowMode::Show:
        case ShowMode::ShowDefault:
            SDL_ShowWindow(window_);
            // A minimised window has to be restored as well, or showing it would leave it
            // minimised.
            if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0) {
                SDL_RestoreWindow(window_);
            }
            invalid_ = true;
            break;
        case ShowMode::Minimize:
        case ShowMode::ForceMinimize:
            SDL_MinimizeWindow(window_);
            break;
    }
}

bool Window::isVisible() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0;
}

bool Window::isUserResizable() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_RESIZABLE) != 0;
}

void Window::setPosition(int x, int y) {
    if (window_ != nullptr) {
        SDL_SetWindowPosition(window_, x, y);
    }
}

void Window::setClientSize(int width, int height) {
    // An empty or negative size is ignored and the earlier choice stays in force.
    if (window_ != nullptr && width > 0 && height > 0) {
        // Recorded before SDL is asked, so keepChosenSize() compares against the new size and does
        // not undo this change.
        chosenWidth_ = width;
        chosenHeight_ = height;
        SDL_SetWindowSize(window_, width, height);
    }
}

// Puts back the chosen client size and returns true when it had to ask for that. With 800x600
// chosen and the window found at 1024x768, it requests 800x600.
bool Window::keepChosenSize() {
    if (window_ == nullptr || chosenWidth_ <= 0 || chosenHeight_ <= 0) {
        return false;
    }
    const uint32_t flags = SDL_GetWindowFlags(window_);
    // A minimised window is left alone; asking again after it is restored does the check.
    if ((flags & SDL_WINDOW_MINIMIZED) != 0) {
        return false;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    // A maximised window is corrected even if its size happens to match.
    if ((flags & SDL_WINDOW_MAXIMIZED) == 0 && width == chosenWidth_ && height == chosenHeight_) {
        return false;
    }
    // Leaves the maximised state first, so that the size set next applies to an ordinary window.
    if ((flags & SDL_WINDOW_MAXIMIZED) != 0) {
        SDL_RestoreWindow(window_);
    }
    SDL_SetWindowSize(window_, chosenWidth_, chosenHeight_);
    return true;
}

void Window::setPopupStyle(bool popup) {
    if (window_ != nullptr) {
        // The style is not stored here; windowRect() reads it back from SDL's borderless flag.
        SDL_SetWindowBordered(window_, popup ? SDL_FALSE : SDL_TRUE);
    }
}

// Right and bottom receive the width and height; left and top keep the defaults of Rect.
Window::Rect Window::clientRect() const {
    Rect rect;
    if (window_ != nullptr) {
        SDL_GetWindowSize(window_, &rect.right, &rect.bottom);
    }
    return rect;
}

Window::Rect Window::windowRect() const {
    Rect rect;
    if (window_ == nullptr) {
        return rect;
    }
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &width, &height);
    const bool popup = (SDL_GetWindowFlags(window_) & SDL_WINDOW_BORDERLESS) != 0;
    // SDL's position and size describe the client area, so the frame is added on top.
    return adjustRect({x, y, x + width, y + height}, popup);
}

// Grows a client rectangle by the window's frame. With borders of 30 at the top and 4 elsewhere,
// (100, 100, 900, 700) becomes (96, 70, 904, 704).
Window::Rect Window::adjustRect(const Rect& client, bool popup) const {
    Rect outer = client;
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    // A popup has no frame, and where SDL cannot tell the border sizes the client rectangle comes
    // back unchanged.
    if (!popup && window_ != nullptr &&
        SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
        outer.left -= left;
        outer.top -= top;
        outer.right += right;
        outer.bottom += bottom;
    }
    return outer;
}

}  // namespace platform
