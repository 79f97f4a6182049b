/*
 * Sets and tests single input locks, checking the range before the cast to size_t, which would
 * turn a negative index into a huge one.
 */
#include "level/GameLock.h"

#include "core/Log.h"

namespace vek {

void GameLock::setLock(int32_t index, bool locked) {
    if (index < 0 || index >= kLockCount) {
        tesk::Log::warning("GameLock::setLock() Lock index %d out of range\n", index);
        return;
    }
    locks_[static_cast<size_t>(index)] = locked ? 1 : 0;
}

bool GameLock::getLock(int32_t index) const {
    return index >= 0 && index < kLockCount && locks_[static_cast<size_t>(index)] != 0;
}

}  // namespace vek
