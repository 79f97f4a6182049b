#pragma once
// The achievements a player holds (34) and the counters some of them add up across levels
// (23). Both are saved in the profile, in this order.
#include <cstdint>

namespace vek {

class AchievementRecord {
public:
    static constexpr int kAchievements = 34;
    static constexpr int kCounters = 23;

    void reset();

    // Ids outside 0..33 are ignored.
    void unlock(int id);
    bool isUnlocked(int id) const { return id >= 0 && id < kAchievements && achievements_[id] != 0; }
    int counter(int index) const { return index >= 0 && index < kCounters ? counters_[index] : 0; }
    void setCounter(int index, int value);

private:
    friend class ProfilePayload;

    uint8_t achievements_[kAchievements] = {};
    int32_t counters_[kCounters] = {};
};

}  // namespace vek
