#pragma once
// The main thread's message queue: messages posted by the program come first, then the
// window system's events, translated into messages for the attached window. Key-downs carry
// the character that the keyboard layout produced for them (the text event that follows the
// key event is merged into it) and key-ups repeat it; the keyboard state is updated as each
// key event is taken, and the window's focus as each focus event is taken. When nothing else
// is waiting and the window needs painting, a Paint message comes. Main thread only; the queue does not own the window.
#include <array>
#include <deque>

#include "platform/Keyboard.h"
#include "platform/Message.h"

union SDL_Event;

namespace platform {

class Window;

class MessageQueue {
public:
    // Messages from now on are taken for this window (null: none).
    void attach(Window* window) { window_ = window; }

    // Takes the next message; false when none is waiting.
    bool peek(Message& out);
    void post(const Message& message);
    void postQuit();

    Keyboard& keyboard() { return keyboard_; }

private:
    bool translate(const SDL_Event& event, Message& out);
    bool translateKey(const SDL_Event& event, Message& out);
    char16_t takeTypedCharacter(int virtualKey);

    Window* window_ = nullptr;
    bool videoRunning_ = false;
    std::deque<Message> posted_;
    Keyboard keyboard_;
    // The character each scan code produced at its last key-down, repeated at its key-up.
    std::array<char16_t, 512> characterOfScanCode_{};
};

}  // namespace platform
