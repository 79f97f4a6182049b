/*
 * Awards achievements by turning game events into calls on the profile. Each row of kRows ties a
 * named trigger and its condition to an achievement and a handler. registerTriggers() hands the
 * rows still to be won to GameTriggers; when one fires, onTrigger() finds its row by name and runs
 * the handler, which may unlock, rearm the trigger for another event, or remove a sibling trigger
 * to spoil a goal. Progress held in members restarts with registerTriggers(), while progress held
 * in the profile's counters carries on.
 */
#include "model/Achieve.h"

#include <cstring>
#include <string>
#include <string_view>

#include "model/GameTriggers.h"
#include "model/ProfileManager.h"

namespace vek {
namespace {

using tesk::Variable;
using Row = Achieve::Row;
using Event = GameTriggers;

// These numbers are what the profile's isAchievementUnlocked() and unlockAchievement() receive, so
// they are written out: renumbering one would make it stand for a different achievement there.
enum Id {
    kAirborne = 0,
    kAllIn = 1,
    kBanker = 2,
    kCatcherInTheSand = 3,
    kCatManiac = 4,
    kBabyBoom = 5,
    kEntrepreneur = 6,
    kFarmingVacation = 7,
    kFastAndFull = 8,
    kFieldsOfGold = 9,
    kGoldenChild = 10,
    kGoldenPot = 11,
    kHardChoices = 12,
    kHecticallyBusy = 13,
    kHereWeGoAgain = 14,
    kHitech = 15,
    kHumansBestFriends = 16,
    kIndustrious = 17,
    kIronCurtain = 18,
    kJustForAMinute = 19,
    kLightFinish = 20,
    kLivestockLife = 21,
    kMasterCollector = 22,
    kMasterFarmer = 23,
    kNoGasWasted = 24,
    kNoahsArk = 25,
    kOverproduction = 26,
    kSeriousBusiness = 27,
    kSoldOut = 28,
    kStopHammertime = 29,
    kSuperShooter = 30,
    kUnstoppableProgress = 31,
    kWellWellUsed = 32,
    kZoosBestFriend = 33,
};

constexpr int kTruck = ProfileManager::kTruck;
constexpr int kPlane = ProfileManager::kPlane;

constexpr int kEqual = GameTriggers::kEqual;
constexpr int kGreater = GameTriggers::kGreater;
constexpr int kAtLeast = GameTriggers::kGreaterOrEqual;
constexpr int kAlways = GameTriggers::kAlways;

// Level events carry 2 when the level is finished, 3 when it is left.
constexpr int kLevelFinished = 2;
constexpr int kLevelLeft = 3;

// Maps a building code to the start of its group of five, less 100, so that all levels of a
// building share one cell: 105 to 109 give 5, and 113 gives 10. Codes below 100 or beyond kBlocks
// give -1, which callers must test before indexing.
int blockIndex(int code) {
    const int index = code - code % 5 - 100;
    return index >= 0 && index < Achieve::kBlocks ? index : -1;
}

// Baby boom counts animals bought by these codes, in this order.
constexpr int kBabyBoomUids[] = {1, 2, 3, 4, 7, 6};

}  // namespace

// Every achievement trigger. The names are the triggers' keys (their hashes order the
// dispatch), kept as they always were, misspellings included.
const Row Achieve::kRows[] = {
    {kGoldenChild, "achieve_goldenchild1", Event::kEventLevel, kEqual, kLevelFinished, 1,
     &Achieve::onGoldenChild},
    {kGoldenChild, "achieve_goldenchild2", Event::kEventLevel, kEqual, kLevelFinished, 2,
     &Achieve::onGoldenChild},
    {kGoldenChild, "achieve_goldenchild3", Event::kEventLevel, kEqual, kLevelFinished, 3,
     &Achieve::onGoldenChild},
    {kGoldenChild, "achieve_goldenchild4", Event::kEventLevel, kEqual, kLevelFinished, 4,
     &Achieve::onGoldenChild},
    {kGoldenChild, "achieve_goldenchild5", Event::kEventLevel, kEqual, kLevelFinished, 5,
     &Achieve::onGoldenChild},
    {kGoldenChild, "achieve_goldenchild6", Event::kEventLevel, kEqual, kLevelFinished, 6,
     &Achieve::onGoldenChild},
    {kGoldenChild, "achieve_goldenchild7", Event::kEventLevel, kEqual, kLevelFinished, 7,
     &Achieve::onGoldenChild},
    {kZoosBestFriend, "achieve_zoobestfriend", Event::kEventShopAndTransport, kEqual, 8, 0,
     &Achieve::onZoosBestFriend},
    {kEntrepreneur, "achieve_entrepneur", Event::kEventLevel, kEqual, kLevelFinished, 51,
     &Achieve::unlockNow},
    {kMasterFarmer, "achieve_masterfarmer", Event::kEventLevel, kEqual, kLevelFinished, 90,
     &Achieve::unlockNow},
    {kBanker, "achieve_banker", Event::kEventMoney, kAtLeast, 10000, 0, &Achieve::unlockNow},
    {kIronCurtain, "achieve_ironcurtain", Event::kEventItemCount, kGreater, kUidDog, 0,
     &Achieve::onIronCurtain},
    {kSeriousBusiness, "achieve_seriousbuisness", Event::kEventShopAndTransport, kAtLeast, 4, 0,
     &Achieve::onSeriousBusiness},
    {kHumansBestFriends, "achieve_humansbestfriens1", Event::kEventItemCount, kGreater, kUidDog, 0,
     &Achieve::onHumansBestFriends},
    {kHumansBestFriends, "achieve_humansbestfriens2", Event::kEventItemCount, kGreater, kUidCat, 0,
     &Achieve::onHumansBestFriends},
    {kLivestockLife, "achieve_livestocklife1", Event::kEventItemCount, kGreater, kUidChicken, 0,
     &Achieve::onLivestockLife},
    {kLivestockLife, "achieve_livestocklife2", Event::kEventItemCount, kGreater, kUidPig, 0,
     &Achieve::onLivestockLife},
    {kLivestockLife, "achieve_livestocklife3", Event::kEventItemCount, kGreater, kUidCow, 0,
     &Achieve::onLivestockLife},
    {kLivestockLife, "achieve_livestocklife4", Event::kEventItemCount, kGreater, kUidSheep, 0,
     &Achieve::onLivestockLife},
    {kLivestockLife, "achieve_livestocklife5", Event::kEventItemCount, kGreater, kUidCat, 0,
     &Achieve::onLivestockLife},
    {kLivestockLife, "achieve_livestocklife6", Event::kEventItemCount, kGreater, kUidDog, 0,
     &Achieve::onLivestockLife},
    {kHardChoices, "achieve_hardchoices", Event::kEventBuildingBought, kEqual, 1, 0, &Achieve::unlockNow},
    {kCatcherInTheSand, "achieve_catcherinthesand1", Event::kEventLevel, kEqual, kLevelFinished, 59,
     &Achieve::unlockNow},
    {kCatcherInTheSand, "achieve_catcherinthesand2", Event::kEventProductLost, kAtLeast, 1, 0,
     &Achieve::onCatcherLeft},
    {kCatcherInTheSand, "achieve_catcherinthesand3", Event::kEventProductLost, kAtLeast, 0, 0,
     &Achieve::onCatcherLeft},
    {kHitech, "achieve_hitech1", Event::kEventBuildingBought, kEqual, 0, 0, &Achieve::onHitech},
    {kHitech, "achieve_hitech2", Event::kEventTransportUpgraded, kEqual, 0, 0, &Achieve::onHitech},
    {kStopHammertime, "achieve_stophammertime", Event::kEventMoles, kAtLeast, 2, 0,
     &Achieve::onStopHammertime},
    {kMasterCollector, "achieve_masscollector", Event::kEventCollectionPiece, kEqual, 0, 0,
     &Achieve::onMasterCollector},
    {kUnstoppableProgress, "achieve_unstoppableprogress_build", Event::kEventBuildingBought, kEqual, 2, 0,
     &Achieve::onBuildingBought},
    {kUnstoppableProgress, "achieve_unstoppableprogress_update", Event::kEventBuildingBought, kEqual, 0, 0,
     &Achieve::onBuildingUpgraded},
    {kIndustrious, "achieve_industrious", Event::kEventProductionStarted, kAlways, 0, 0,
     &Achieve::onIndustrious},
    {kCatManiac, "achieve_catmaniac_break", Event::kEventProductCollected, kAlways, 0, 0,
     &Achieve::onCatManiacBroken},
    {kCatManiac, "achieve_catmaniac_complete", Event::kEventLevel, kAtLeast, kLevelFinished, 0,
     &Achieve::unlockNow},
    {kWellWellUsed, "achieve_wellwellused_break", Event::kEventNoGrass, kEqual, 0, 0,
     &Achieve::onWellWellUsedBroken},
    {kWellWellUsed, "achieve_wellwellused_complete", Event::kEventLevel, kAtLeast, kLevelFinished, 90,
     &Achieve::unlockNow},
    {kOverproduction, "achieve_overproduction1", Event::kEventProductLost, kEqual, 0, 0,
     &Achieve::onOverproduction},
    {kOverproduction, "achieve_overproduction2", Event::kEventProductLost, kEqual, 1, 0,
     &Achieve::onOverproduction},
    {kJustForAMinute, "achieve_timer", Event::kEventLevel, kAtLeast, kLevelLeft, 0, &Achieve::onTimer,
     kFarmingVacation},
    {kNoGasWasted, "achieve_nogaswasted_break", Event::kEventShopAndTransport, kAtLeast, 8, 0,
     &Achieve::onNoGasWastedBroken},
    {kNoGasWasted, "achieve_nogaswasted_complete", Event::kEventLevel, kAtLeast, kLevelFinished, 0,
     &Achieve::onNoGasWasted},
    {kLightFinish, "achieve_lightfinish", Event::kEventLevel, kAtLeast, kLevelFinished, 0,
     &Achieve::onLightFinish},
    {kAllIn, "achieve_allin", Event::kEventLevel, kAtLeast, kLevelFinished, 0, &Achieve::onAllIn},
    {kSoldOut, "achieve_soldout", Event::kEventLevel, kAtLeast, kLevelFinished, 0, &Achieve::onSoldOut},
    {kHereWeGoAgain, "achieve_herewegoagain", Event::kEventLevel, kAtLeast, kLevelFinished, 0,
     &Achieve::onHereWeGoAgain},
    {kHecticallyBusy, "achieve_hecticalbusy1", Event::kEventProductLost, kEqual, 0, 0,
     &Achieve::onHecticallyBusy},
    {kHecticallyBusy, "achieve_hecticalbusy2", Event::kEventProductLost, kEqual, 1, 0,
     &Achieve::onHecticallyBusy},
    {kSuperShooter, "achieve_supershooter", Event::kEventShootingTarget, kAtLeast, 0, 0,
     &Achieve::onSuperShooter},
    {kNoahsArk, "achieve_noahsark1", Event::kEventItemCount, kAtLeast, kUidChicken, 0, &Achieve::onNoahsArk},
    {kNoahsArk, "achieve_noahsark2", Event::kEventItemCount, kAtLeast, kUidPig, 0, &Achieve::onNoahsArk},
    {kNoahsArk, "achieve_noahsark3", Event::kEventItemCount, kAtLeast, kUidCow, 0, &Achieve::onNoahsArk},
    {kNoahsArk, "achieve_noahsark4", Event::kEventItemCount, kAtLeast, kUidSheep, 0, &Achieve::onNoahsArk},
    {kNoahsArk, "achieve_noahsark5", Event::kEventItemCount, kAtLeast, kUidCat, 0, &Achieve::onNoahsArk},
    {kNoahsArk, "achieve_noahsark6", Event::kEventItemCount, kAtLeast, kUidDog, 0, &Achieve::onNoahsArk},
    {kFastAndFull, "achieve_fastandfull", Event::kEventItemCount, kAtLeast, 0, 0, &Achieve::onFastAndFull},
    {kAirborne, "achieve_airborne_sugar", Event::kEventItemCount, kAtLeast, 308, 0, &Achieve::onAirborne},
    {kAirborne, "achieve_airborne_ferment", Event::kEventItemCount, kAtLeast, 313, 0, &Achieve::onAirborne},
    {kAirborne, "achieve_airborne_coal", Event::kEventItemCount, kAtLeast, 318, 0, &Achieve::onAirborne},
    {kAirborne, "achieve_airborne_paint", Event::kEventItemCount, kAtLeast, 320, 0, &Achieve::onAirborne},
    {kAirborne, "achieve_airborne_chalk", Event::kEventItemCount, kAtLeast, 322, 0, &Achieve::onAirborne},
    {kBabyBoom, "achieve_babyboom_chicken", Event::kEventAnimalBought, kAtLeast, kBabyBoomUids[0], 0,
     &Achieve::onBabyBoom},
    {kBabyBoom, "achieve_babyboom_cow", Event::kEventAnimalBought, kAtLeast, kBabyBoomUids[1], 0,
     &Achieve::onBabyBoom},
    {kBabyBoom, "achieve_babyboom_dog", Event::kEventAnimalBought, kAtLeast, kBabyBoomUids[2], 0,
     &Achieve::onBabyBoom},
    {kBabyBoom, "achieve_babyboom_pig", Event::kEventAnimalBought, kAtLeast, kBabyBoomUids[3], 0,
     &Achieve::onBabyBoom},
    {kBabyBoom, "achieve_babyboom_sheep", Event::kEventAnimalBought, kAtLeast, kBabyBoomUids[4], 0,
     &Achieve::onBabyBoom},
    {kBabyBoom, "achieve_babyboom_cat", Event::kEventAnimalBought, kAtLeast, kBabyBoomUids[5], 0,
     &Achieve::onBabyBoom},
    {kFieldsOfGold, "achieve_fieldsofgold", Event::kEventLevel, kAtLeast, kLevelFinished, 0,
     &Achieve::onFieldsOfGold},
    {kGoldenPot, "achieve_goldenpot", Event::kEventComboOrBonus, kEqual, 1, 0, &Achieve::onGoldenPot},
};

Achieve::Achieve(GameTriggers& triggers, ProfileManager& profile) : triggers_(triggers), profile_(profile) {}

int Achieve::count(int uid) const {
    return profile_.getItemCount(uid);
}

void Achieve::unlock(int id) {
    profile_.unlockAchievement(id);
}

// Ending for goals that can be tested again at a later event. When the condition holds the trigger
// is left spent, since its goal is reached.
void Achieve::unlockOrRearm(GameTrigger& trigger, bool condition, int id) {
    if (condition) {
        unlock(id);
    } else {
        trigger.rearm();
    }
}

void Achieve::registerTriggers() {
    std::memset(buildingProgress_, 0, sizeof buildingProgress_);
    std::memset(productionStreak_, 0, sizeof productionStreak_);
    // Zero is a valid block index, so -1 marks that no production has been recorded yet.
    firstProductionType_ = -1;
    fullStorageEvents_ = 0;
    std::memset(shots_, 0, sizeof shots_);
    bonusSum_ = 0;
    std::memset(animalsBought_, 0, sizeof animalsBought_);

    for (const Row& row : kRows) {
        // A row that serves two achievements is skipped only when both are held. With
        // kJustForAMinute won and kFarmingVacation still open, achieve_timer is registered again.
        const bool held = profile_.isAchievementUnlocked(row.achievement) &&
                          (row.orAchievement < 0 || profile_.isAchievementUnlocked(row.orAchievement));
        if (held) {
            continue;
        }
        triggers_.addTrigger(row.name, row.event, row.op, row.value,
                             Variable(static_cast<int32_t>(row.argument)));
        triggers_.setHandler(row.name, this);
    }
}

// The search stops at the first match, so names in kRows must be unique. The achievement id would
// not do as a key, because several rows can share one.
const Row* Achieve::findRow(const GameTrigger& trigger) {
    for (const Row& row : kRows) {
        if (trigger.name == row.name) {
            return &row;
        }
    }
    return nullptr;
}

void Achieve::onTrigger(GameTrigger& trigger) {
    if (const Row* row = findRow(trigger)) {
        (this->*row->handler)(trigger, *row);
    }
}

// A building code carries its level as the remainder by 5, so 104 and 109 pass, 103 fails, and a
// slot holding 0 fails too. Slots 7 to 9 are not looked at. A transport passes at level 0 or 4 and
// fails at levels 1 to 3.
bool Achieve::hasLevelFourEverywhere() const {
    for (int slot : {1, 2, 3, 4, 5, 6, 10, 11}) {
        if (profile_.getSlotBuilding(slot) % 5 != 4) {
            return false;
        }
    }
    for (int type : {kTruck, kPlane}) {
        const int level = profile_.getTransportLevel(type);
        if (level != 0 && level != 4) {
            return false;
        }
    }
    return true;
}

bool Achieve::allLevelsGold() const {
    const auto levels = profile_.getAllLevels();
    // Without this test an empty list would fall through the loop and count as all gold.
    if (levels.empty()) {
        return false;
    }
    for (const LevelInfo* level : levels) {
        if (!level->hasGold()) {
            return false;
        }
    }
    return true;
}

// Serves rows whose trigger condition is the whole test, and rows whose trigger would already have
// been removed if the goal had been spoiled.
void Achieve::unlockNow(GameTrigger&, const Row& row) {
    unlock(row.achievement);
}

// Seven rows lead here, one for each level from 1 to 7, and each firing checks all seven levels,
// so they can be won in any order. A level the profile can't find counts as not gold.
void Achieve::onGoldenChild(GameTrigger&, const Row& row) {
    bool all = true;
    for (int lid = 1; lid <= 7 && all; ++lid) {
        const LevelInfo* level = profile_.getLevelByLid(lid);
        all = level && level->hasGold();
    }
    if (all) {
        unlock(row.achievement);
    }
}

// Reads getItemTotal(), where the animal goals below go through count() and so getItemCount().
void Achieve::onIronCurtain(GameTrigger& trigger, const Row& row) {
    unlockOrRearm(trigger, profile_.getItemTotal(kUidDog) >= 5, row.achievement);
}

void Achieve::onSeriousBusiness(GameTrigger& trigger, const Row& row) {
    unlockOrRearm(trigger, profile_.isTransportFull(kTruck), row.achievement);
}

// The dog row and the cat row both land here and both test the pair. With 3 dogs and 2 cats the
// dog trigger is rearmed, and the third cat can then unlock through the cat trigger.
void Achieve::onHumansBestFriends(GameTrigger& trigger, const Row& row) {
    unlockOrRearm(trigger, count(kUidDog) >= 3 && count(kUidCat) >= 3, row.achievement);
}

void Achieve::onLivestockLife(GameTrigger& trigger, const Row& row) {
    bool all = true;
    for (int uid : {kUidChicken, kUidPig, kUidCow, kUidSheep, kUidCat, kUidDog}) {
        all = all && count(uid) >= 5;
    }
    unlockOrRearm(trigger, all, row.achievement);
}

// Removing the level row's trigger is what spoils the goal: finishing level 59 then has nothing to
// fire. The string must match the name in kRows. There is no rearm, as one loss settles it until
// the next registerTriggers().
void Achieve::onCatcherLeft(GameTrigger&, const Row&) {
    triggers_.removeTrigger("achieve_catcherinthesand1");
}

void Achieve::onHitech(GameTrigger& trigger, const Row& row) {
    unlockOrRearm(trigger, hasLevelFourEverywhere(), row.achievement);
}

// The truck's bears are added and stored before the test, so they carry over even when the goal is
// missed: a stored 12 with 2 on the truck becomes 14 and rearms, and 1 more at a later event
// reaches 15.
void Achieve::onZoosBestFriend(GameTrigger& trigger, const Row& row) {
    const int sold = profile_.getAchievementCounter(ProfileManager::kCounterBearsSold) +
                     profile_.getTransportLoadCount(kTruck, kUidBear);
    profile_.setAchievementCounter(ProfileManager::kCounterBearsSold, sold);
    unlockOrRearm(trigger, sold >= 15, row.achievement);
}

// Each firing counts as one, whatever the event's value. The total lives in the profile, so it
// builds up across calls of registerTriggers() until 49 becomes 50.
void Achieve::onStopHammertime(GameTrigger& trigger, const Row& row) {
    const int moles = profile_.getAchievementCounter(ProfileManager::kCounterMoles) + 1;
    profile_.setAchievementCounter(ProfileManager::kCounterMoles, moles);
    unlockOrRearm(trigger, moles >= 50, row.achievement);
}

// Collection ids start at 1 and run up to and including kCollections; the loop ends at the first
// incomplete one.
void Achieve::onMasterCollector(GameTrigger& trigger, const Row& row) {
    bool all = true;
    for (int id = 1; id <= ProfileManager::kCollections && all; ++id) {
        all = profile_.isCollectionComplete(id);
    }
    unlockOrRearm(trigger, all, row.achievement);
}

void Achieve::onBuildingBought(GameTrigger& trigger, const Row&) {
    onBuildingTrigger(trigger, true);
}

void Achieve::onBuildingUpgraded(GameTrigger& trigger, const Row&) {
    onBuildingTrigger(trigger, false);
}

// Buying sets the block's progress to 1 and each upgrade adds one, so the third upgrade after a
// purchase makes 4 and unlocks. A building not bought since registerTriggers() starts from 0 and
// needs four upgrades. A code outside the blocks changes no progress, but the trigger is still
// rearmed.
void Achieve::onBuildingTrigger(GameTrigger& trigger, bool build) {
    const int block = blockIndex(trigger.resultB.getInt());
    if (block >= 0) {
        if (build) {
            buildingProgress_[block] = 1;
        } else if (++buildingProgress_[block] > 3) {
            unlock(kUnstoppableProgress);
            return;
        }
    }
    trigger.rearm();
}

// resultB holds the building code. A start counts when that code is at level 4 and resultA is 4 as
// well: five starts with code 104 and resultA 4 take cell 0 from 1 to 5 and unlock, while a
// resultA of 3 in between puts the cell back to 0.
void Achieve::onIndustrious(GameTrigger& trigger, const Row& row) {
    const int code = trigger.resultB.getInt();
    if (code % 5 != 4 || blockIndex(code) < 0) {
        // Before the first recorded start the type is -1, which must not be used as an index.
        if (firstProductionType_ >= 0) {
            productionStreak_[firstProductionType_] = 0;
        }
        trigger.rearm();
        return;
    }
    const int type = blockIndex(code);
    // Set by the first level 4 code and then kept until registerTriggers() runs again.
    if (firstProductionType_ == -1) {
        firstProductionType_ = type;
    }
    if (firstProductionType_ != type) {
        productionStreak_[firstProductionType_] = 0;
    }
    if (trigger.resultA.getInt() == 4) {
        ++productionStreak_[type];
    } else {
        productionStreak_[type] = 0;
    }
    if (productionStreak_[type] == 5) {
        unlock(row.achievement);
    } else {
        trigger.rearm();
    }
}

// The first collected product removes the completing row's trigger. That is why the completing row
// can use unlockNow(): if its trigger is still there to fire, nothing was collected.
void Achieve::onCatManiacBroken(GameTrigger&, const Row&) {
    triggers_.removeTrigger("achieve_catmaniac_complete");
}

void Achieve::onWellWellUsedBroken(GameTrigger&, const Row&) {
    triggers_.removeTrigger("achieve_wellwellused_complete");
}

// Both product-lost rows feed one counter, which moves only while storage is full. At 29, a loss
// with space free leaves 29 and rearms; the next loss with none free makes 30 and unlocks.
void Achieve::onOverproduction(GameTrigger& trigger, const Row& row) {
    if (profile_.getFreeStorage() == 0) {
        ++fullStorageEvents_;
    }
    unlockOrRearm(trigger, fullStorageEvents_ == 30, row.achievement);
}

// One row serves two goals, so the ids are written out and the tests are independent: a total of
// 3600000 passes the first, and 43200000 passes both. The row stays registered until both are
// held, so unlock() can be called here for an achievement the profile already has.
void Achieve::onTimer(GameTrigger& trigger, const Row&) {
    const int played =
        profile_.getAchievementCounter(ProfileManager::kCounterTimePlayed) + trigger.resultA.getInt();
    profile_.setAchievementCounter(ProfileManager::kCounterTimePlayed, played);
    if (played > 3599999) {
        unlock(kJustForAMinute);
    }
    if (played >= 43200000) {
        unlock(kFarmingVacation);
    }
}

// A full truck rearms the check for the next event. The first one that is not full removes the
// completing trigger and leaves this one spent, since the goal can't be regained before
// registerTriggers().
void Achieve::onNoGasWastedBroken(GameTrigger& trigger, const Row&) {
    if (profile_.isTransportFull(kTruck)) {
        trigger.rearm();
    } else {
        triggers_.removeTrigger("achieve_nogaswasted_complete");
    }
}

// A load that was not full has already removed this trigger. What remains to rule out is a truck
// at level 0 or one that made no trip, which would otherwise unlock without any gas being used.
void Achieve::onNoGasWasted(GameTrigger&, const Row& row) {
    if (profile_.getTransportLevel(kTruck) != 0 && profile_.getTransportTripCount(kTruck) != 0) {
        unlock(row.achievement);
    }
}

// The counts are read when the level event arrives, so a single animal of any of the six kinds at
// that moment is enough to miss.
void Achieve::onLightFinish(GameTrigger&, const Row& row) {
    bool none = true;
    for (int uid : {kUidChicken, kUidCow, kUidSheep, kUidDog, kUidCat, kUidPig}) {
        none = none && count(uid) == 0;
    }
    if (none) {
        unlock(row.achievement);
    }
}

void Achieve::onAllIn(GameTrigger&, const Row& row) {
    if (profile_.getMoney() == 0) {
        unlock(row.achievement);
    }
}

void Achieve::onSoldOut(GameTrigger&, const Row& row) {
    if (profile_.getUsedStorage() == 0) {
        unlock(row.achievement);
    }
}

// Without a current level nothing is unlocked. The play count must be exactly 5, so neither 4 nor
// 6 will do.
void Achieve::onHereWeGoAgain(GameTrigger&, const Row& row) {
    const LevelInfo* level = profile_.getCurrentLevel();
    if (level && level->playCount == 5) {
        unlock(row.achievement);
    }
}

// The goal is met when a product is lost although there is a cat and free storage; lacking either,
// it waits for the next loss.
void Achieve::onHecticallyBusy(GameTrigger& trigger, const Row& row) {
    unlockOrRearm(trigger, count(kUidCat) > 0 && profile_.getFreeStorage() > 0, row.achievement);
}

// Marks each value as it is seen, in any order, and unlocks once the nine listed ones are marked.
// Cells are offset by 13, so 22 uses cell 9. Values 19 to 21 and 25 are stored but not asked for.
void Achieve::onSuperShooter(GameTrigger& trigger, const Row& row) {
    const int shot = trigger.resultA.getInt();
    if (shot >= 13 && shot <= 25) {
        shots_[shot - 13] = 1;
    }
    bool all = true;
    for (int value : {13, 14, 15, 16, 17, 18, 22, 23, 24}) {
        all = all && shots_[value - 13];
    }
    unlockOrRearm(trigger, all, row.achievement);
}

// Each of the six rows tests all the kinds, so whichever animal completes the set can unlock.
void Achieve::onNoahsArk(GameTrigger& trigger, const Row& row) {
    bool all = true;
    for (int uid : {kUidChicken, kUidCow, kUidSheep, kUidDog, kUidCat, kUidPig}) {
        all = all && count(uid) > 0;
    }
    unlockOrRearm(trigger, all, row.achievement);
}

// Counts events with full storage as onOverproduction() does, but in the profile, so the total
// outlasts registerTriggers(). The 30th unlocks and returns before the rearm; an event with space
// to spare leaves the total alone.
void Achieve::onFastAndFull(GameTrigger& trigger, const Row& row) {
    if (profile_.getFreeStorage() == 0) {
        const int full = profile_.getAchievementCounter(ProfileManager::kCounterFullStorage) + 1;
        profile_.setAchievementCounter(ProfileManager::kCounterFullStorage, full);
        if (full > 29) {
            unlock(row.achievement);
            return;
        }
    }
    trigger.rearm();
}

// The rows for items 308, 313, 318, 320 and 322 add to one profile counter. A firing adds 1
// whatever the amount, so it takes 100 firings in any mix.
void Achieve::onAirborne(GameTrigger& trigger, const Row& row) {
    const int flown = profile_.getAchievementCounter(ProfileManager::kCounterAirborne) + 1;
    profile_.setAchievementCounter(ProfileManager::kCounterAirborne, flown);
    unlockOrRearm(trigger, flown >= 100, row.achievement);
}

// The row's value picks a counter of its own, so ten of one kind are needed: nine under each of
// two values unlock nothing. The rows take their values from kBabyBoomUids as well, so a new kind
// needs an entry there, a row and a higher loop bound.
void Achieve::onBabyBoom(GameTrigger& trigger, const Row& row) {
    for (int n = 0; n < 6; ++n) {
        if (kBabyBoomUids[n] == row.value) {
            unlockOrRearm(trigger, ++animalsBought_[n] >= 10, row.achievement);
            return;
        }
    }
}

void Achieve::onFieldsOfGold(GameTrigger&, const Row& row) {
    if (allLevelsGold()) {
        unlock(row.achievement);
    }
}

// The sum is kept in memory and starts again at registerTriggers(). A sum of 480 followed by a
// bonus of 20 reaches 500 and unlocks; a bonus of 10 leaves 490 and rearms.
void Achieve::onGoldenPot(GameTrigger& trigger, const Row& row) {
    bonusSum_ += trigger.resultA.getInt();
    unlockOrRearm(trigger, bonusSum_ >= 500, row.achievement);
}

}  // namespace vek
