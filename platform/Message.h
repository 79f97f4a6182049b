#pragma once
// One window message as the pump hands it to a window procedure: a code and two parameters
// shaped like the desktop platform's, plus the character that the keyboard produced for a
// key-down (text input merged into the key message, so a key handler needs no second event).
#include <cstdint>

namespace platform {

enum class MessageCode : uint32_t {
    None,
    Create,
    Destroy,
    Size,  // param1: SizeKind; param2: client width | height << 16
    Paint,
    Close,
    EraseBackground,
    Sizing,
    SetCursor,
    InputLanguageChanged,  // param2: layout id (primary language in the low 10 bits)
    KeyDown,               // param1: virtual-key code; param2: repeat count | scan code << 16
    SystemKeyDown,         // a key-down while Alt is held, or F10
    KeyUp,
    SystemKeyUp,
    MouseMove,  // x, y: client pixels
    MouseLeave,
    LeftButtonDown,
    LeftButtonUp,
    MiddleButtonDown,
    MiddleButtonUp,
    RightButtonDown,
    RightButtonUp,
    MouseWheel,      // param1: wheel steps (positive: away from the user); x, y: client pixels
    PowerBroadcast,  // param1: power event (4 suspend, 7 resume); raised from the session source
    SessionChange,   // param1: 7 locked, 8 unlocked; raised from the session source
    Quit,
};

enum class SizeKind : uint32_t { Restored = 0, Minimized = 1, Maximized = 2 };

struct Message {
    MessageCode code = MessageCode::None;
    int64_t param1 = 0;
    int64_t param2 = 0;
    // Pointer position in client pixels, signed (a captured pointer left or above the window
    // gives negative values, never wrapped 16-bit words).
    int32_t x = 0;
    int32_t y = 0;
    // Key messages: the UTF-16 unit that the key produced, 0 when none.
    char16_t character = 0;
};

}  // namespace platform
