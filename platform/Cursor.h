#pragma once
// A mouse cursor: a picture of our own (from a CursorImage) or one of the system's, and the
// process-wide shown cursor with the show counter of the desktop platform (the cursor is
// visible while the counter is not negative). Custom cursors are owned by whoever made them;
// the system cursors live until the process ends. On a headless driver cursors exist but show
// nothing. Main thread only.
#include <memory>

#include "platform/CursorImage.h"

struct SDL_Cursor;

namespace platform {

class Cursor {
public:
    enum class System { Arrow, Hand };

    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Null (logged) when the picture is empty or the video system refuses it.
    static std::unique_ptr<Cursor> fromImage(const CursorImage& image);
    // A cursor loaded from a ".cur" file at size x size; null (logged) on failure.
    static std::unique_ptr<Cursor> load(const std::string& path, int size);
    // Null when the video system has none.
    static Cursor* system(System which);

    // Makes the cursor the shown one and returns the one shown before (null: none yet).
    static Cursor* set(Cursor* cursor);
    static Cursor* current();
    // The pointer's position on the screen; false when unknown.
    static bool screenPosition(int& x, int& y);
    // Adds one to (true) or takes one from (false) the show counter; returns the new value.
    static int show(bool show);

    int width() const { return width_; }
    int height() const { return height_; }

private:
    Cursor(SDL_Cursor* cursor, int width, int height) : cursor_(cursor), width_(width), height_(height) {}

    SDL_Cursor* cursor_;
    int width_;
    int height_;
};

}  // namespace platform
