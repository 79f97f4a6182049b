/*
 * Records key changes and answers queries by virtual key; codes outside the table read as 0 and
 * changes to them are dropped.
 */
#include "platform/Keyboard.h"

namespace platform {

uint16_t Keyboard::asyncKeyState(uint16_t virtualKey) {
    if (virtualKey >= kKeys) {
        return 0;
    }
    uint16_t state = down_[virtualKey] ? kDownBit : 0;
    if (pressed_[virtualKey]) {
        state |= kPressedBit;
        pressed_[virtualKey] = false;
    }
    return state;
}

void Keyboard::keyChanged(uint16_t virtualKey, bool down) {
    if (virtualKey >= kKeys) {
        return;
    }
    // A release leaves the latch set, so a tap that falls wholly between two queries is still
    // reported once.
    if (down) {
        pressed_[virtualKey] = true;
    }
    down_[virtualKey] = down;
}

}  // namespace platform
