#pragma once
// Keyboard scan codes as the window system numbers them (USB usage numbering): the keys a
// program or a test names when it feeds input through SyntheticInput.
namespace platform {

class ScanCodes {
public:
    static constexpr int A = 4;
    static constexpr int Digit1 = 30;
    static constexpr int Digit2 = 31;
    static constexpr int Return = 40;
    static constexpr int Escape = 41;
    static constexpr int Space = 44;
    static constexpr int F1 = 58;
    static constexpr int F4 = 61;
    static constexpr int F10 = 67;
    static constexpr int F12 = 69;
    static constexpr int LeftAlt = 226;
    static constexpr int RightAlt = 230;
};

}  // namespace platform
