#pragma once
// One key going down or up, as key callbacks receive it (by value).
#include <cstdint>

namespace tesk {

struct KeyRecord {
    static constexpr int32_t kLeftAlt = 256;
    static constexpr int32_t kRightAlt = 512;  // also when both Alt keys are held

    int32_t isUp = 0;      // 0 went down, 1 came up
    uint16_t keyCode = 0;  // virtual-key code (13 Enter, 115 F4, 123 F12 ...)
    int32_t alt = 0;       // 0, kLeftAlt or kRightAlt
    char16_t character = 0;  // the UTF-16 unit the key types, 0 when none
};

}  // namespace tesk
