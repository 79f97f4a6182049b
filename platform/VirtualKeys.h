#pragma once
// Virtual-key codes (the desktop platform's numbering, which key records, options and stored
// key bindings carry) and the translation from the keyboard's scan codes.
#include <cstdint>

namespace platform {

class VirtualKeys {
public:
    // These values travel in key records and stored settings: do not renumber.
    static constexpr uint16_t Back = 8;
    static constexpr uint16_t Tab = 9;
    static constexpr uint16_t Return = 13;
    static constexpr uint16_t Shift = 16;
    static constexpr uint16_t Control = 17;
    static constexpr uint16_t Menu = 18;  // either Alt key
    static constexpr uint16_t Pause = 19;
    static constexpr uint16_t Capital = 20;
    static constexpr uint16_t Escape = 27;
    static constexpr uint16_t Space = 32;
    static constexpr uint16_t Prior = 33;
    static constexpr uint16_t Next = 34;
    static constexpr uint16_t End = 35;
    static constexpr uint16_t Home = 36;
    static constexpr uint16_t Left = 37;
    static constexpr uint16_t Up = 38;
    static constexpr uint16_t Right = 39;
    static constexpr uint16_t Down = 40;
    static constexpr uint16_t Insert = 45;
    static constexpr uint16_t Delete = 46;
    static constexpr uint16_t Numpad0 = 96;
    static constexpr uint16_t Multiply = 106;
    static constexpr uint16_t Add = 107;
    static constexpr uint16_t Subtract = 109;
    static constexpr uint16_t Decimal = 110;
    static constexpr uint16_t Divide = 111;
    static constexpr uint16_t F1 = 112;
    static constexpr uint16_t F4 = 115;
    static constexpr uint16_t F10 = 121;
    static constexpr uint16_t F12 = 123;
    static constexpr uint16_t NumLock = 144;
    static constexpr uint16_t Scroll = 145;
    static constexpr uint16_t LeftShift = 160;
    static constexpr uint16_t RightShift = 161;
    static constexpr uint16_t LeftControl = 162;
    static constexpr uint16_t RightControl = 163;
    static constexpr uint16_t LeftMenu = 164;
    static constexpr uint16_t RightMenu = 165;

    // The virtual key of a keyboard scan code (USB usage numbering), 0 when it has none.
    // Left and right modifier keys give the generic Shift, Control and Menu, as key
    // messages carry them.
    static uint16_t fromScanCode(int scanCode);
    // The left/right-specific code of a modifier scan code, 0 for other keys.
    static uint16_t sidedModifier(int scanCode);
};

}  // namespace platform
