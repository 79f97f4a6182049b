#pragma once
// The tutorial's input locks: 30 bytes, one per kind of action (goals panel, buy buttons,
// building boards, shop controls ...). A set byte closes that action. All are free until the
// tutorial sets them. The play scene keeps one store of them, its tutorial's: the HUD, the shop,
// the field's input and the spawners all read that one.
#include <array>
#include <cstdint>

namespace vek {

class GameLock {
public:
    static constexpr int kLockCount = 30;
    // Not a byte of its own: the lock after the last reads as closed while a tutorial runs,
    // which holds the farm animals' hunger still during the lessons.
    static constexpr int kTutorialRunning = 30;

    virtual ~GameLock() = default;

    // index must be 0..29; another index is logged and ignored.
    virtual void setLock(int32_t index, bool locked);
    // A lock outside 0..29 is free.
    bool getLock(int32_t index) const;
    void clearLocks() { locks_.fill(0); }

private:
    std::array<uint8_t, kLockCount> locks_{};
};

}  // namespace vek
