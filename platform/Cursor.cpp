/*
 * Turns cursor pictures into SDL cursors and keeps, in two variables shared by the whole process,
 * which cursor was last set and how often it was shown or hidden. A file's picture is scaled,
 * wrapped in an SDL surface and made into a cursor. On a headless driver the SDL handle may be
 * null, so code that uses it checks first.
 */
#include "platform/Cursor.h"

#include <SDL.h>

#include "core/Log.h"
#include "platform/CursorFile.h"
#include "platform/Video.h"

namespace platform {
namespace {

// The shown cursor and the show counter mirror the video system's own single cursor state.
Cursor* shownCursor = nullptr;
int showCounter = 0;

}  // namespace

Cursor::~Cursor() {
    // Otherwise set() and current() would hand out a pointer to a destroyed object.
    if (shownCursor == this) {
        shownCursor = nullptr;
    }
    if (cursor_ != nullptr) {
        SDL_FreeCursor(cursor_);
    }
}

std::unique_ptr<Cursor> Cursor::fromImage(const CursorImage& image) {
    if (image.empty() || !Video::start()) {
        // The surface only borrows the image's pixels, so it must be freed while image still
        // lives.
        return nullptr;
    }
    // The pixels are ARGB words, which SDL names by their memory order on this machine.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.pixels().data()), image.width(),
                                                              image.height(), 32, image.width() * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        tesk::Log::error("Cursor::fromImage() %s\n", SDL_GetError());
        return nullptr;
    }
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, image.hotspotX(), image.hotspotY());
    SDL_FreeSurface(surface);
    // A headless driver shows no pointer; the cursor still exists for the game to choose.
    if (cursor == nullptr && !Video::isHeadless()) {
        tesk::Log::error("Cursor::fromImage() %s\n", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<Cursor>(new Cursor(cursor, image.width(), image.height()));
}

std::unique_ptr<Cursor> Cursor::load(const std::string& path, int size) {
    CursorImage image;
    if (!CursorFile::load(path, size, image)) {
        return nullptr;
    }
    // The file's nearest picture may have another size; scaling also moves its hot spot.
    return fromImage(image.scaled(size, size));
}

Cursor* Cursor::system(System which) {
    static Cursor* arrow = nullptr;
    static Cursor* hand = nullptr;
    Cursor*& slot = which == System::Arrow ? arrow : hand;
    // Made on first use and kept; after a failure the slot stays null and the next call tries
    // again.
    if (slot == nullptr && Video::start()) {
        SDL_Cursor* cursor = SDL_CreateSystemCursor(which == System::Arrow ? SDL_SYSTEM_CURSOR_ARROW : SDL_SYSTEM_CURSOR_HAND);
        if (cursor != nullptr || Video::isHeadless()) {
            slot = new Cursor(cursor, 0, 0);
        }
    }
    return slot;
}

Cursor* Cursor::set(Cursor* cursor) {
    Cursor* previous = shownCursor;
    shownCursor = cursor;
    // A null cursor or handle is still recorded as shown, but SDL keeps its present pointer.
    if (cursor != nullptr && cursor->cursor_ != nullptr) {
        SDL_SetCursor(cursor->cursor_);
    }
    return previous;
}

Cursor* Cursor::current() { return shownCursor; }

bool Cursor::screenPosition(int& x, int& y) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return false;
    }
    SDL_GetGlobalMouseState(&x, &y);
    return true;
}

int Cursor::show(bool show) {
    // From 0, one hide gives -1 (hidden) and two give -2, which then needs two shows to be visible
    // again.
    showCounter += show ? 1 : -1;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_ShowCursor(showCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
    }
    return showCounter;
}

}  // namespace platform
