/*
 * Feeds the main loop from three sources in a fixed order: posted messages, SDL events, then a
 * Paint made up on the spot when the window is invalid. peek() pulls SDL events through
 * translate(), which either fills one message or only updates the window and reports nothing. Key
 * events go on to translateKey(), which also updates the shared keyboard state and takes the
 * matching text event out of SDL's queue. The attached window decides which events count; with
 * none attached they are taken and dropped.
 */
#include "platform/MessageQueue.h"

#include <SDL.h>

#include "core/Utf.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"

namespace platform {

bool MessageQueue::peek(Message& out) {
    if (!posted_.empty()) {
        out = posted_.front();
        posted_.pop_front();
        return true;
    }
    // The video system is never shut down once it runs: ask only until it does.
    if (videoRunning_ || (videoRunning_ = SDL_WasInit(SDL_INIT_VIDEO) != 0)) {
        SDL_Event event;
        // Events that yield no message are consumed here and the loop goes on, so false from
        // translate() never ends a peek early.
        while (SDL_PollEvent(&event) != 0) {
            if (translate(event, out)) {
                return true;
            }
        }
    }
    // Paint is not stored anywhere: it comes again on each idle peek until the window stops being
    // invalid. A paint handler that leaves the window invalid would keep a loop that drains the
    // queue from ending.
    if (window_ != nullptr && window_->isInvalid()) {
        out = Message();
        out.code = MessageCode::Paint;
        return true;
    }
    return false;
}

void MessageQueue::post(const Message& message) {
    posted_.push_back(message);
}

// Quit waits behind messages posted earlier but comes ahead of SDL events still in their queue.
void MessageQueue::postQuit() {
    Message quit;
    quit.code = MessageCode::Quit;
    post(quit);
}

bool MessageQueue::translate(const SDL_Event& event, Message& out) {
    // Starting from an empty message leaves the fields that a case does not set at zero. It also
    // means that out is overwritten even when this returns false.
    out = Message();
    // SDL numbers its windows from 1, so 0 can stand for no attached window.
    const uint32_t ours = window_ != nullptr ? window_->id() : 0;
    // Events pushed without a window id belong to the one window.
    auto isOurs = [ours](uint32_t windowId) { return ours != 0 && (windowId == 0 || windowId == ours); };
    switch (event.type) {
        case SDL_QUIT:
            // Also raised by SIGINT and SIGTERM: end the way a closed window does.
            out.code = MessageCode::Close;
            // Without a window there is nothing to close, and the request is dropped.
            return ours != 0;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return isOurs(event.key.windowID) && translateKey(event, out);
        case SDL_MOUSEMOTION:
            if (!isOurs(event.motion.windowID)) {
                return false;
            }
            out.code = MessageCode::MouseMove;
            out.x = event.motion.x;
            out.y = event.motion.y;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (!isOurs(event.button.windowID)) {
                return false;
            }
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            switch (event.button.button) {
                case SDL_BUTTON_LEFT:
                    out.code = down ? MessageCode::LeftButtonDown : MessageCode::LeftButtonUp;
                    break;
                case SDL_BUTTON_MIDDLE:
                    out.code = down ? MessageCode::MiddleButtonDown : MessageCode::MiddleButtonUp;
                    break;
                case SDL_BUTTON_RIGHT:
                    out.code = down ? MessageCode::RightButtonDown : MessageCode::RightButtonUp;
                    break;
                default:
                    return false;
            }
            out.x = event.button.x;
            out.y = event.button.y;
            return true;
        }
        case SDL_MOUSEWHEEL: {
            // Purely horizontal scrolling has y == 0 and gives no message.
            if (!isOurs(event.wheel.windowID) || event.wheel.y == 0) {
                return false;
            }
            int steps = event.wheel.y;
            // With natural scrolling SDL reports the direction reversed; negating restores the
            // rule that positive steps mean away from the user.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                steps = -steps;
            }
            out.code = MessageCode::MouseWheel;
            out.param1 = steps;
            out.x = event.wheel.mouseX;
            out.y = event.wheel.mouseY;
            return true;
        }
        case SDL_WINDOWEVENT:
            if (!isOurs(event.window.windowID)) {
                return false;
            }
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    out.code = MessageCode::Close;
                    return true;
                case SDL_WINDOWEVENT_LEAVE:
                    out.code = MessageCode::MouseLeave;
                    return true;
                case SDL_WINDOWEVENT_ENTER:
                    out.code = MessageCode::SetCursor;
                    return true;
                case SDL_WINDOWEVENT_EXPOSED:
                    // The repaint surfaces later as the Paint in peek(), after the waiting events,
                    // so a burst of exposures before it ends in one Paint.
                    window_->invalidate();
                    return false;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    window_->setFocused(event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
                    return false;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    // Minimizing is left out here, and the call comes before clientRect() is read
                    // for the message.
                    if (event.window.event != SDL_WINDOWEVENT_MINIMIZED) {
                        window_->keepChosenSize();
                    }
                    // The size is asked of the window because minimize, maximize and restore
                    // events carry none themselves.
                    const Window::Rect client = window_->clientRect();
                    out.code = MessageCode::Size;
                    out.param1 = static_cast<int64_t>(
                        event.window.event == SDL_WINDOWEVENT_MINIMIZED   ? SizeKind::Minimized
                        : event.window.event == SDL_WINDOWEVENT_MAXIMIZED ? SizeKind::Maximized
                                                                          : SizeKind::Restored);
                    // Width sits in the low 16 bits and height in the next 16: 800 by 600 gives
                    // 800 + 600 * 65536 = 39322400. The masks keep one value from spilling into
                    // the other.
                    out.param2 = (client.right & 0xFFFF) | ((client.bottom & 0xFFFF) << 16);
                    return true;
                }
                default:
                    return false;
            }
        default:
            return false;
    }
}

bool MessageQueue::translateKey(const SDL_Event& event, Message& out) {
    const int scanCode = event.key.keysym.scancode;
    const uint16_t virtualKey = VirtualKeys::fromScanCode(scanCode);
    // A key without a virtual-key code is dropped before it touches the keyboard state or the
    // remembered characters.
    if (virtualKey == 0) {
        return false;
    }
    const bool down = event.type == SDL_KEYDOWN;
    // This reads the state before the event is recorded below. When Alt itself goes down it is not
    // yet marked as held, hence the second test, which makes that press a system key too.
    const bool altHeld = keyboard_.isDown(VirtualKeys::Menu) || virtualKey == VirtualKeys::Menu;
    const bool system = altHeld || virtualKey == VirtualKeys::F10;
    out.code = down ? (system ? MessageCode::SystemKeyDown : MessageCode::KeyDown)
                    : (system ? MessageCode::SystemKeyUp : MessageCode::KeyUp);
    out.param1 = virtualKey;
    // The repeat count is always 1, since each repeat arrives as its own event. Return, scan code
    // 40, gives 1 + 40 * 65536 = 2621441.
    out.param2 = 1 | (static_cast<int64_t>(scanCode & 0x1FF) << 16);

    keyboard_.keyChanged(virtualKey, down);
    // A modifier is recorded twice, under its common code and under its left or right code, so
    // either can be asked for.
    const uint16_t sided = VirtualKeys::sidedModifier(scanCode);
    if (sided != 0) {
        keyboard_.keyChanged(sided, down);
    }

    // The slot belongs to the physical key, so a key-up repeats what its key-down typed even if
    // Shift was let go in between. The modulo keeps the index within the array.
    auto& remembered = characterOfScanCode_[static_cast<size_t>(scanCode) % characterOfScanCode_.size()];
    if (down) {
        remembered = takeTypedCharacter(virtualKey);
    }
    out.character = remembered;
    return true;
}

// Must run while the key-down is the event just taken, because it relies on the text event being
// next in the queue.
char16_t MessageQueue::takeTypedCharacter(int virtualKey) {
    // The text event that SDL raises for a key follows its key event at once.
    SDL_Event next;
    // This looks at the head without removing it. If anything other than text is there, the key
    // typed nothing and the event stays for a later peek().
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        next.type == SDL_TEXTINPUT) {
        // The head is a text event, so asking for the first event of that type removes exactly the
        // one just seen.
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
        const std::u16string text = tesk::utf8ToWideString(next.text.text);
        // A message has room for one UTF-16 unit, so only the first unit of the text is kept.
        return text.empty() ? u'\0' : text.front();
    }
    // Keys that type control characters raise no text event.
    switch (virtualKey) {
        case VirtualKeys::Back:
            return 8;
        case VirtualKeys::Tab:
            return 9;
        case VirtualKeys::Return:
            return 13;
        case VirtualKeys::Escape:
            return 27;
        default:
            return 0;
    }
}

}  // namespace platform
