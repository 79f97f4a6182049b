/*
 * Translates physical keys to virtual-key codes without keeping any state. Runs of keys that are
 * consecutive in both numberings are shifted by arithmetic, and the rest go through a switch.
 * Modifiers have two answers: the general translation merges left and right, and a second lookup
 * tells them apart.
 */
#include "platform/VirtualKeys.h"

#include <SDL_scancode.h>

#include "platform/ScanCodes.h"

namespace platform {

// The functions below compare against SDL's constants, so a number taken from ScanCodes has to
// mean the same key. A mismatch in one of these samples stops the build.
static_assert(ScanCodes::A == SDL_SCANCODE_A && ScanCodes::Digit1 == SDL_SCANCODE_1 && ScanCodes::Digit2 == SDL_SCANCODE_2 &&
                  ScanCodes::Return == SDL_SCANCODE_RETURN && ScanCodes::Escape == SDL_SCANCODE_ESCAPE &&
                  ScanCodes::Space == SDL_SCANCODE_SPACE && ScanCodes::F1 == SDL_SCANCODE_F1 && ScanCodes::F4 == SDL_SCANCODE_F4 &&
                  ScanCodes::F10 == SDL_SCANCODE_F10 && ScanCodes::F12 == SDL_SCANCODE_F12 &&
                  ScanCodes::LeftAlt == SDL_SCANCODE_LALT && ScanCodes::RightAlt == SDL_SCANCODE_RALT,
              "scan codes follow the window system's numbering");

uint16_t VirtualKeys::fromScanCode(int scanCode) {
    // Letters are consecutive in both numberings: C lies two after A and gives 'A' + 2 = 67.
    if (scanCode >= SDL_SCANCODE_A && scanCode <= SDL_SCANCODE_Z) {
        return static_cast<uint16_t>('A' + (scanCode - SDL_SCANCODE_A));
    }
    // Zero is left to the switch: its scan code follows that of 9, while its virtual key comes
    // before that of 1.
    if (scanCode >= SDL_SCANCODE_1 && scanCode <= SDL_SCANCODE_9) {
        return static_cast<uint16_t>('1' + (scanCode - SDL_SCANCODE_1));
    }
    // F5 gives 112 + 4 = 116. Function keys above F12 are outside the range and end up as 0.
    if (scanCode >= SDL_SCANCODE_F1 && scanCode <= SDL_SCANCODE_F12) {
        return static_cast<uint16_t>(F1 + (scanCode - SDL_SCANCODE_F1));
    }
    // Keypad 7 gives 96 + 1 + 6 = 103. Keypad 0 again comes after 9 in scan codes, so the switch
    // handles it.
    if (scanCode >= SDL_SCANCODE_KP_1 && scanCode <= SDL_SCANCODE_KP_9) {
        return static_cast<uint16_t>(Numpad0 + 1 + (scanCode - SDL_SCANCODE_KP_1));
    }
    switch (scanCode) {
        case SDL_SCANCODE_0: return '0';
        case SDL_SCANCODE_KP_0: return Numpad0;
        case SDL_SCANCODE_RETURN: return Return;
        // Both Enter keys give the same code, so the result cannot tell them apart.
        case SDL_SCANCODE_KP_ENTER: return Return;
        case SDL_SCANCODE_ESCAPE: return Escape;
        case SDL_SCANCODE_BACKSPACE: return Back;
        case SDL_SCANCODE_TAB: return Tab;
        case SDL_SCANCODE_SPACE: return Space;
        // Punctuation is translated by the key's position, not by the character it types, so the
        // result does not change with the keyboard layout. These codes have no named constant in
        // VirtualKeys.
        case SDL_SCANCODE_MINUS: return 189;
        case SDL_SCANCODE_EQUALS: return 187;
        case SDL_SCANCODE_LEFTBRACKET: return 219;
        case SDL_SCANCODE_RIGHTBRACKET: return 221;
        case SDL_SCANCODE_BACKSLASH: return 220;
        case SDL_SCANCODE_SEMICOLON: return 186;
        case SDL_SCANCODE_APOSTROPHE: return 222;
        case SDL_SCANCODE_GRAVE: return 192;
        case SDL_SCANCODE_COMMA: return 188;
        case SDL_SCANCODE_PERIOD: return 190;
        case SDL_SCANCODE_SLASH: return 191;
        case SDL_SCANCODE_NONUSBACKSLASH: return 226;
        case SDL_SCANCODE_CAPSLOCK: return Capital;
        case SDL_SCANCODE_PRINTSCREEN: return 44;
        case SDL_SCANCODE_SCROLLLOCK: return Scroll;
        case SDL_SCANCODE_PAUSE: return Pause;
        case SDL_SCANCODE_INSERT: return Insert;
        case SDL_SCANCODE_HOME: return Home;
        // Prior and Next are the virtual-key names of Page Up and Page Down.
        case SDL_SCANCODE_PAGEUP: return Prior;
        case SDL_SCANCODE_DELETE: return Delete;
        case SDL_SCANCODE_END: return End;
        case SDL_SCANCODE_PAGEDOWN: return Next;
        case SDL_SCANCODE_RIGHT: return Right;
        case SDL_SCANCODE_LEFT: return Left;
        case SDL_SCANCODE_DOWN: return Down;
        case SDL_SCANCODE_UP: return Up;
        case SDL_SCANCODE_NUMLOCKCLEAR: return NumLock;
        case SDL_SCANCODE_KP_DIVIDE: return Divide;
        case SDL_SCANCODE_KP_MULTIPLY: return Multiply;
        case SDL_SCANCODE_KP_MINUS: return Subtract;
        case SDL_SCANCODE_KP_PLUS: return Add;
        case SDL_SCANCODE_KP_PERIOD: return Decimal;
        case SDL_SCANCODE_APPLICATION: return 93;
        // Unlike Shift, Control and Alt, these two keep separate codes for left and right here,
        // and sidedModifier() gives 0 for them.
        case SDL_SCANCODE_LGUI: return 91;
        case SDL_SCANCODE_RGUI: return 92;
        // The side is lost from here on; a caller that needs it asks sidedModifier() with the same
        // scan code.
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: return Shift;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL: return Control;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT: return Menu;
        default: return 0;
    }
}

// Complements fromScanCode(): for the right Control key that one gives 17 and this one 163.
uint16_t VirtualKeys::sidedModifier(int scanCode) {
    switch (scanCode) {
        case SDL_SCANCODE_LSHIFT: return LeftShift;
        case SDL_SCANCODE_RSHIFT: return RightShift;
        case SDL_SCANCODE_LCTRL: return LeftControl;
        case SDL_SCANCODE_RCTRL: return RightControl;
        case SDL_SCANCODE_LALT: return LeftMenu;
        case SDL_SCANCODE_RALT: return RightMenu;
        default: return 0;
    }
}

}  // namespace platform
