/*
 * Shows a note through SDL's message box, or writes "title: text" to standard error when no box
 * can be shown.
 */
#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>

#include "core/Utf.h"
#include "platform/Video.h"
#include "platform/Window.h"

namespace platform {

void MessageBox::show(Window* parent, const std::u16string& text, const std::u16string& caption, Icon icon) {
    const std::string message = tesk::toNarrowString(text);
    const std::string title = tesk::toNarrowString(caption);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || Video::isHeadless()) {
        std::fprintf(stderr, "%s%s%s\n", title.c_str(), title.empty() ? "" : ": ", message.c_str());
        return;
    }
    const uint32_t flags = icon == Icon::Error     ? SDL_MESSAGEBOX_ERROR
                           : icon == Icon::Warning ? SDL_MESSAGEBOX_WARNING
                                                   : SDL_MESSAGEBOX_INFORMATION;
    // A hidden parent is not used as owner; the box then stands on its own.
    SDL_Window* owner = parent != nullptr && parent->isVisible() ? parent->nativeWindow() : nullptr;
    // The box can still fail with video running, so the text falls back to standard error and is
    // not lost.
    if (SDL_ShowSimpleMessageBox(flags, title.c_str(), message.c_str(), owner) != 0) {
        std::fprintf(stderr, "%s%s%s\n", title.c_str(), title.empty() ? "" : ": ", message.c_str());
    }
}

}  // namespace platform
