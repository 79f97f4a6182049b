#pragma once
// The keyboard state as the message pump has seen it so far, per virtual key: whether the key
// is down, and a latch "pressed since the last query" that a query reads and clears. The pump
// updates it as it takes each key event, so a window procedure reads the state as of the
// message it handles. Owned by the MessageQueue; main thread only.
#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

class Keyboard {
public:
    static constexpr uint16_t kDownBit = 0x8000;
    static constexpr uint16_t kPressedBit = 0x0001;

    // kDownBit when the key is down now, kPressedBit when it went down since the last query
    // of this key; the query clears the latch.
    uint16_t asyncKeyState(uint16_t virtualKey);
    bool isDown(uint16_t virtualKey) const { return virtualKey < kKeys && down_[virtualKey]; }

    void keyChanged(uint16_t virtualKey, bool down);

private:
    static constexpr size_t kKeys = 256;
    std::array<bool, kKeys> down_{};
    std::array<bool, kKeys> pressed_{};
};

}  // namespace platform
