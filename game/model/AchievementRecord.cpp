/*
 * Sets and clears achievement flags and counters; out-of-range writes are dropped, and of these
 * methods only reset takes a flag back.
 */
#include "model/AchievementRecord.h"

#include <cstring>

namespace vek {

void AchievementRecord::reset() {
    std::memset(achievements_, 0, sizeof achievements_);
    std::memset(counters_, 0, sizeof counters_);
}

void AchievementRecord::unlock(int id) {
    if (id >= 0 && id < kAchievements) {
        achievements_[id] = 1;
    }
}

void AchievementRecord::setCounter(int index, int value) {
    if (index >= 0 && index < kCounters) {
        counters_[index] = value;
    }
}

}  // namespace vek
