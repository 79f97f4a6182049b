#pragma once
// The achievements of one level: registers a trigger for every achievement the profile does
// not hold yet and, when one fires, checks the profile and unlocks it there. One table of rows
// (achievement, trigger name, event, comparison, value, argument, handler) drives both the
// registration and the dispatch. Owned by the play scene; the trigger table and the profile
// are not owned and must outlive it.
#include <cstdint>

#include "model/ITriggerHandler.h"

namespace vek {

class GameTriggers;
class ProfileManager;

class Achieve : public ITriggerHandler {
public:
    static constexpr int kBlocks = 85;

    // One trigger of an achievement. The handler hears the trigger that fired; `achievement`
    // is what it unlocks. A row with `orAchievement` set is registered while either is missing.
    struct Row {
        int achievement;
        const char* name;
        int event;
        int op;
        int value;
        int argument;
        void (Achieve::*handler)(GameTrigger& trigger, const Row& row);
        int orAchievement = -1;
    };

    Achieve(GameTriggers& triggers, ProfileManager& profile);

    // At every level load: clears the level's tallies and registers the triggers.
    void registerTriggers();
    void onTrigger(GameTrigger& trigger) override;

private:
    static const Row kRows[];
    static const Row* findRow(const GameTrigger& trigger);

    // Handlers of the rows.
    void unlockNow(GameTrigger& trigger, const Row& row);
    void onGoldenChild(GameTrigger& trigger, const Row& row);
    void onIronCurtain(GameTrigger& trigger, const Row& row);
    void onSeriousBusiness(GameTrigger& trigger, const Row& row);
    void onHumansBestFriends(GameTrigger& trigger, const Row& row);
    void onLivestockLife(GameTrigger& trigger, const Row& row);
    void onCatcherLeft(GameTrigger& trigger, const Row& row);
    void onHitech(GameTrigger& trigger, const Row& row);
    void onZoosBestFriend(GameTrigger& trigger, const Row& row);
    void onStopHammertime(GameTrigger& trigger, const Row& row);
    void onMasterCollector(GameTrigger& trigger, const Row& row);
    void onBuildingBought(GameTrigger& trigger, const Row& row);
    void onBuildingUpgraded(GameTrigger& trigger, const Row& row);
    void onIndustrious(GameTrigger& trigger, const Row& row);
    void onCatManiacBroken(GameTrigger& trigger, const Row& row);
    void onWellWellUsedBroken(GameTrigger& trigger, const Row& row);
    void onOverproduction(GameTrigger& trigger, const Row& row);
    void onTimer(GameTrigger& trigger, const Row& row);
    void onNoGasWastedBroken(GameTrigger& trigger, const Row& row);
    void onNoGasWasted(GameTrigger& trigger, const Row& row);
    void onLightFinish(GameTrigger& trigger, const Row& row);
    void onAllIn(GameTrigger& trigger, const Row& row);
    void onSoldOut(GameTrigger& trigger, const Row& row);
    void onHereWeGoAgain(GameTrigger& trigger, const Row& row);
    void onHecticallyBusy(GameTrigger& trigger, const Row& row);
    void onSuperShooter(GameTrigger& trigger, const Row& row);
    void onNoahsArk(GameTrigger& trigger, const Row& row);
    void onFastAndFull(GameTrigger& trigger, const Row& row);
    void onAirborne(GameTrigger& trigger, const Row& row);
    void onBabyBoom(GameTrigger& trigger, const Row& row);
    void onFieldsOfGold(GameTrigger& trigger, const Row& row);
    void onGoldenPot(GameTrigger& trigger, const Row& row);

    void onBuildingTrigger(GameTrigger& trigger, bool build);
    // Unlocks `id` when `condition` holds, else lets the trigger fire again.
    void unlockOrRearm(GameTrigger& trigger, bool condition, int id);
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
