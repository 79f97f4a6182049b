#pragma once
// One level of the game with the player's progress on it. Owned by LevelsDatabase; its
// fields are saved in profiles in this order.
#include <cstdint>
#include <string>
#include <vector>

namespace vek {

struct LevelRequirement {
    int32_t type = 1;  // 1: the level with `lid` must be completed
    int32_t lid = 0;
};

struct LevelInfo {
    static constexpr uint32_t kUnlocked = 1u << 0;
    static constexpr uint32_t kCompleted = 1u << 1;
    static constexpr uint32_t kSilver = 1u << 2;
    static constexpr uint32_t kGold = 1u << 3;

    bool isUnlocked() const { return (flags & kUnlocked) != 0; }
    bool isCompleted() const { return (flags & kCompleted) != 0; }
    bool hasGold() const { return (flags & kGold) != 0; }
    bool hasSilverOnly() const { return (flags & kSilver) != 0 && (flags & kGold) == 0; }

    int32_t index = 0;
    int32_t lid = 0;
    std::string name;
    std::string script;
    int32_t giver = -1;
    std::string scene;
    std::string localizedName;
    uint32_t flags = 0;
    uint32_t bestTime = 0;  // ms, 0 = never finished
    uint32_t time = 0;      // ms, from the level file
    uint32_t playCount = 0;
    std::vector<LevelRequirement> requirements;
};

}  // namespace vek
