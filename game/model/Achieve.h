#pragma once
// The achievements of one level: registers a trigger group for every achievement the profile
// does not hold yet and, when one fires, checks the profile and unlocks it there. Owned by
// the play scene; the trigger table and the profile are not owned and must outlive it.
#include <cstdint>

#include "model/ITriggerHandler.h"

namespace vek {

class GameTriggers;
class ProfileManager;

class Achieve : public ITriggerHandler {
public:
    static constexpr int kBlocks = 85;

    Achieve(GameTriggers& triggers, ProfileManager& profile);

    // At every level load: clears the level's tallies and registers the triggers.
    void registerTriggers();
    void onTrigger(GameTrigger& trigger) override;

private:
    void add(int guard, const char* name, int event, int op, int value, int argument);
    void onBuildingTrigger(GameTrigger& trigger, bool build);
    void onIndustrious(GameTrigger& trigger);
    bool hasLevelFourEverywhere() const;
    bool allLevelsGold() const;
    void unlock(int id);
    int count(int uid) const;

    GameTriggers& triggers_;
    ProfileManager& profile_;
    int32_t buildingProgress_[kBlocks] = {};
    int32_t productionStreak_[kBlocks] = {};
    int32_t firstProductionType_ = -1;
    int32_t fullStorageEvents_ = 0;
    uint8_t shots_[13] = {};
    int32_t bonusSum_ = 0;
    int32_t animalsBought_[6] = {};
};

}  // namespace vek
