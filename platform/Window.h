#pragma once
// The game's one top-level window over SDL: created with a window procedure that receives
// every message the MessageQueue takes for it (creation included, synchronously), shown,
// moved and sized in client pixels. Its X11 class is "TeskWnd". Windows are never resizable
// by the user: the game draws at a size it chose, and a hand-resized window would show a corner
// of the picture and send clicks to the wrong place. A size that the window system forces on it
// anyway (a tool, a window manager that ignores the size hints) is put back (keepChosenSize).
// The owner keeps the Window; main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Message.h"

struct SDL_Window;

namespace platform {

class Cursor;

class Window {
public:
    using Procedure = std::function<int64_t(const Message&)>;

    enum class ShowMode { Hide, Show, ShowDefault, Minimize, ForceMinimize };

    struct Rect {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the window with the client size at the screen position; popup: no frame (the
    // full-screen style). The procedure gets a Create message before this returns. False,
    // with the reason logged, when no window could be made.
    bool create(const std::string& title, int x, int y, int clientWidth, int clientHeight, bool popup,
                bool visible, Procedure procedure);
    // Sends Destroy to the procedure, then closes the window.
    void destroy();
    bool isOpen() const { return window_ != nullptr; }

    // Hands a message to the window procedure; 0 when there is none.
    int64_t dispatch(const Message& message);
    // The answer of a procedure to messages it does not handle: SetCursor shows the class
    // cursor, everything else gives 0.
    int64_t defaultProcedure(const Message& message);

    void setTitle(const std::u16string& title);
    void show(ShowMode mode);
    bool isVisible() const;
    // Whether the user can drag the window's size (never, for windows of this layer).
    bool isUserResizable() const;
    // Places the window so that its client area starts at (x, y) on the screen.
    void setPosition(int x, int y);
    // The size the window keeps from now on.
    void setClientSize(int width, int height);
    // Called when the window system reports a new size: a client size other than the one
    // chosen at creation or by setClientSize is set back to it (a maximised window is restored
    // first; a minimised one is left alone). True when the size had to be put back.
    bool keepChosenSize();
    // popup: no frame.
    void setPopupStyle(bool popup);
    Rect clientRect() const;
    // The outer rectangle on the screen, frame included.
    Rect windowRect() const;
    // The outer rectangle of a window with this client rectangle and style (a popup has no
    // frame; a framed window takes the window manager's frame of this window when known).
    Rect adjustRect(const Rect& client, bool popup) const;

    // True while this window has the keyboard focus, as the last focus event the MessageQueue
    // took for it said (asked every frame: a field, not a call into the window system). A window
    // on a headless driver counts as foreground, so clocks run and the loop never throttles
    // there, unless a test turns that off.
    bool isForeground() const {
        return window_ != nullptr && (focused_ || (headless_ && headlessForeground_));
    }
    // The MessageQueue's record of the window system's focus events.
    void setFocused(bool focused) { focused_ = focused; }
    // false: a headless window follows its focus events like one on a screen (for tests).
    void setHeadlessForeground(bool foreground) { headlessForeground_ = foreground; }

    // Painting: the client area needs a Paint message (the pump raises it when nothing else
    // is queued) until validated.
    void invalidate() { invalid_ = true; }
    void validate() { invalid_ = false; }
    bool isInvalid() const { return invalid_ && window_ != nullptr; }

    // The cursor shown while the pointer is over the window when nobody sets another.
    void setClassCursor(Cursor* cursor) { classCursor_ = cursor; }
    Cursor* classCursor() const { return classCursor_; }

    uint32_t id() const { return id_; }
    SDL_Window* nativeWindow() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    uint32_t id_ = 0;
    Procedure procedure_;
    int chosenWidth_ = 0;
    int chosenHeight_ = 0;
    bool invalid_ = false;
    Cursor* classCursor_ = nullptr;
    bool focused_ = false;
    bool headless_ = false;
    bool headlessForeground_ = true;
};

}  // namespace platform
