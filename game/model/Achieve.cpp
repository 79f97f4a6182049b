#include "model/Achieve.h"

#include <cstring>
#include <string>
#include <string_view>

#include "model/GameTriggers.h"
#include "model/ProfileManager.h"

namespace vek {
namespace {

using tesk::Variable;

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

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

int blockIndex(int code) {
    const int index = code - code % 5 - 100;
    return index >= 0 && index < Achieve::kBlocks ? index : -1;
}

// Baby boom counts by these names, in this order.
constexpr const char* kBabyBoomAnimals[] = {"chicken", "cow", "dog", "pig", "sheep", "cat"};
constexpr int kBabyBoomUids[] = {1, 2, 3, 4, 7, 6};

}  // namespace

Achieve::Achieve(GameTriggers& triggers, ProfileManager& profile) : triggers_(triggers), profile_(profile) {}

int Achieve::count(int uid) const {
    return profile_.getItemCount(uid);
}

void Achieve::unlock(int id) {
    profile_.unlockAchievement(id);
}

void Achieve::add(int guard, const char* name, int event, int op, int value, int argument) {
    if (profile_.isAchievementUnlocked(guard)) {
        return;
    }
    triggers_.addTrigger(name, event, op, value, Variable(static_cast<int32_t>(argument)));
    triggers_.setHandler(name, this);
}

void Achieve::registerTriggers() {
    std::memset(buildingProgress_, 0, sizeof buildingProgress_);
    std::memset(productionStreak_, 0, sizeof productionStreak_);
    firstProductionType_ = -1;
    fullStorageEvents_ = 0;
    std::memset(shots_, 0, sizeof shots_);
    bonusSum_ = 0;
    std::memset(animalsBought_, 0, sizeof animalsBought_);

    for (int n = 1; n <= 7; ++n) {
        add(kGoldenChild, ("achieve_goldenchild" + std::to_string(n)).c_str(), 11, 0, 2, n);
    }
    add(kZoosBestFriend, "achieve_zoobestfriend", 8, 0, 8, 0);
    add(kEntrepreneur, "achieve_entrepneur", 11, 0, 2, 51);
    add(kMasterFarmer, "achieve_masterfarmer", 11, 0, 2, 90);
    add(kBanker, "achieve_banker", 12, 5, 10000, 0);
    add(kIronCurtain, "achieve_ironcurtain", 1, 3, 3, 0);
    add(kSeriousBusiness, "achieve_seriousbuisness", 8, 5, 4, 0);
    add(kHumansBestFriends, "achieve_humansbestfriens1", 1, 3, 3, 0);
    add(kHumansBestFriends, "achieve_humansbestfriens2", 1, 3, 6, 0);
    const int livestock[] = {1, 4, 2, 7, 6, 3};
    for (int n = 0; n < 6; ++n) {
        add(kLivestockLife, ("achieve_livestocklife" + std::to_string(n + 1)).c_str(), 1, 3, livestock[n], 0);
    }
    add(kHardChoices, "achieve_hardchoices", 13, 0, 1, 0);
    add(kCatcherInTheSand, "achieve_catcherinthesand1", 11, 0, 2, 59);
    add(kCatcherInTheSand, "achieve_catcherinthesand2", 14, 5, 1, 0);
    add(kCatcherInTheSand, "achieve_catcherinthesand3", 14, 5, 0, 0);
    add(kHitech, "achieve_hitech1", 13, 0, 0, 0);
    add(kHitech, "achieve_hitech2", 15, 0, 0, 0);
    add(kStopHammertime, "achieve_stophammertime", 4, 5, 2, 0);
    add(kMasterCollector, "achieve_masscollector", 16, 0, 0, 0);
    add(kUnstoppableProgress, "achieve_unstoppableprogress_build", 13, 0, 2, 0);
    add(kUnstoppableProgress, "achieve_unstoppableprogress_update", 13, 0, 0, 0);
    add(kIndustrious, "achieve_industrious", 20, 6, 0, 0);
    add(kCatManiac, "achieve_catmaniac_break", 18, 6, 0, 0);
    add(kCatManiac, "achieve_catmaniac_complete", 11, 5, 2, 0);
    add(kWellWellUsed, "achieve_wellwellused_break", 19, 0, 0, 0);
    add(kWellWellUsed, "achieve_wellwellused_complete", 11, 5, 2, 90);
    add(kOverproduction, "achieve_overproduction1", 14, 0, 0, 0);
    add(kOverproduction, "achieve_overproduction2", 14, 0, 1, 0);
    if (!profile_.isAchievementUnlocked(kJustForAMinute) ||
        !profile_.isAchievementUnlocked(kFarmingVacation)) {
        triggers_.addTrigger("achieve_timer", 11, 5, 3, Variable(static_cast<int32_t>(0)));
        triggers_.setHandler("achieve_timer", this);
    }
    add(kNoGasWasted, "achieve_nogaswasted_break", 8, 5, 8, 0);
    add(kNoGasWasted, "achieve_nogaswasted_complete", 11, 5, 2, 0);
    add(kLightFinish, "achieve_lightfinish", 11, 5, 2, 0);
    add(kAllIn, "achieve_allin", 11, 5, 2, 0);
    add(kSoldOut, "achieve_soldout", 11, 5, 2, 0);
    add(kHereWeGoAgain, "achieve_herewegoagain", 11, 5, 2, 0);
    add(kHecticallyBusy, "achieve_hecticalbusy1", 14, 0, 0, 0);
    add(kHecticallyBusy, "achieve_hecticalbusy2", 14, 0, 1, 0);
    add(kSuperShooter, "achieve_supershooter", 5, 5, 0, 0);
    for (int n = 0; n < 6; ++n) {
        add(kNoahsArk, ("achieve_noahsark" + std::to_string(n + 1)).c_str(), 1, 5, livestock[n], 0);
    }
    add(kFastAndFull, "achieve_fastandfull", 1, 5, 0, 0);
    const char* airborne[] = {"sugar", "ferment", "coal", "paint", "chalk"};
    const int airborneUids[] = {308, 313, 318, 320, 322};
    for (int n = 0; n < 5; ++n) {
        add(kAirborne, (std::string("achieve_airborne_") + airborne[n]).c_str(), 1, 5, airborneUids[n], 0);
    }
    for (int n = 0; n < 6; ++n) {
        add(kBabyBoom, (std::string("achieve_babyboom_") + kBabyBoomAnimals[n]).c_str(), 21, 5,
            kBabyBoomUids[n], 0);
    }
    add(kFieldsOfGold, "achieve_fieldsofgold", 11, 5, 2, 0);
    add(kGoldenPot, "achieve_goldenpot", 3, 0, 1, 0);
}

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

void Achieve::onIndustrious(GameTrigger& trigger) {
    const int code = trigger.resultB.getInt();
    if (code % 5 != 4 || blockIndex(code) < 0) {
        if (firstProductionType_ >= 0) {
            productionStreak_[firstProductionType_] = 0;
        }
        trigger.rearm();
        return;
    }
    const int type = blockIndex(code);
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
        unlock(kIndustrious);
    } else {
        trigger.rearm();
    }
}

void Achieve::onTrigger(GameTrigger& trigger) {
    const std::string& name = trigger.name;
    auto rearmUnless = [&trigger, this](bool condition, int id) {
        if (condition) {
            unlock(id);
        } else {
            trigger.rearm();
        }
    };

    if (startsWith(name, "achieve_goldenchild")) {
        bool all = true;
        for (int lid = 1; lid <= 7 && all; ++lid) {
            const LevelInfo* level = profile_.getLevelByLid(lid);
            all = level && level->hasGold();
        }
        if (all) {
            unlock(kGoldenChild);
        }
    } else if (name == "achieve_entrepneur") {
        unlock(kEntrepreneur);
    } else if (name == "achieve_banker") {
        unlock(kBanker);
    } else if (name == "achieve_ironcurtain") {
        rearmUnless(profile_.getItemTotal(kUidDog) >= 5, kIronCurtain);
    } else if (name == "achieve_seriousbuisness") {
        rearmUnless(profile_.isTransportFull(kTruck), kSeriousBusiness);
    } else if (startsWith(name, "achieve_humansbestfriens")) {
        rearmUnless(count(kUidDog) >= 3 && count(kUidCat) >= 3, kHumansBestFriends);
    } else if (startsWith(name, "achieve_livestocklife")) {
        bool all = true;
        for (int uid : {kUidChicken, kUidPig, kUidCow, kUidSheep, kUidCat, kUidDog}) {
            all = all && count(uid) >= 5;
        }
        rearmUnless(all, kLivestockLife);
    } else if (name == "achieve_hardchoices") {
        unlock(kHardChoices);
    } else if (name == "achieve_masterfarmer") {
        unlock(kMasterFarmer);
    } else if (name == "achieve_catcherinthesand1") {
        unlock(kCatcherInTheSand);
    } else if (name == "achieve_catcherinthesand2" || name == "achieve_catcherinthesand3") {
        triggers_.removeTrigger("achieve_catcherinthesand1");
    } else if (name == "achieve_hitech1" || name == "achieve_hitech2") {
        rearmUnless(hasLevelFourEverywhere(), kHitech);
    } else if (name == "achieve_zoobestfriend") {
        const int sold = profile_.getAchievementCounter(ProfileManager::kCounterBearsSold) +
                         profile_.getTransportLoadCount(kTruck, kUidBear);
        profile_.setAchievementCounter(ProfileManager::kCounterBearsSold, sold);
        rearmUnless(sold >= 15, kZoosBestFriend);
    } else if (name == "achieve_stophammertime") {
        const int moles = profile_.getAchievementCounter(ProfileManager::kCounterMoles) + 1;
        profile_.setAchievementCounter(ProfileManager::kCounterMoles, moles);
        rearmUnless(moles >= 50, kStopHammertime);
    } else if (name == "achieve_masscollector") {
        bool all = true;
        for (int id = 1; id <= ProfileManager::kCollections && all; ++id) {
            all = profile_.isCollectionComplete(id);
        }
        rearmUnless(all, kMasterCollector);
    } else if (name == "achieve_unstoppableprogress_build") {
        onBuildingTrigger(trigger, true);
    } else if (name == "achieve_unstoppableprogress_update") {
        onBuildingTrigger(trigger, false);
    } else if (name == "achieve_industrious") {
        onIndustrious(trigger);
    } else if (name == "achieve_catmaniac_break") {
        triggers_.removeTrigger("achieve_catmaniac_complete");
    } else if (name == "achieve_catmaniac_complete") {
        unlock(kCatManiac);
    } else if (name == "achieve_wellwellused_break") {
        triggers_.removeTrigger("achieve_wellwellused_complete");
    } else if (name == "achieve_wellwellused_complete") {
        unlock(kWellWellUsed);
    } else if (startsWith(name, "achieve_overproduction")) {
        if (profile_.getFreeStorage() == 0) {
            ++fullStorageEvents_;
        }
        rearmUnless(fullStorageEvents_ == 30, kOverproduction);
    } else if (name == "achieve_timer") {
        const int played =
            profile_.getAchievementCounter(ProfileManager::kCounterTimePlayed) + trigger.resultA.getInt();
        profile_.setAchievementCounter(ProfileManager::kCounterTimePlayed, played);
        if (played > 3599999) {
            unlock(kJustForAMinute);
        }
        if (played >= 43200000) {
            unlock(kFarmingVacation);
        }
    } else if (name == "achieve_nogaswasted_break") {
        if (profile_.isTransportFull(kTruck)) {
            trigger.rearm();
        } else {
            triggers_.removeTrigger("achieve_nogaswasted_complete");
        }
    } else if (name == "achieve_nogaswasted_complete") {
        if (profile_.getTransportLevel(kTruck) != 0 && profile_.getTransportTripCount(kTruck) != 0) {
            unlock(kNoGasWasted);
        }
    } else if (name == "achieve_lightfinish") {
        bool none = true;
        for (int uid : {kUidChicken, kUidCow, kUidSheep, kUidDog, kUidCat, kUidPig}) {
            none = none && count(uid) == 0;
        }
        if (none) {
            unlock(kLightFinish);
        }
    } else if (name == "achieve_allin") {
        if (profile_.getMoney() == 0) {
            unlock(kAllIn);
        }
    } else if (name == "achieve_soldout") {
        if (profile_.getUsedStorage() == 0) {
            unlock(kSoldOut);
        }
    } else if (name == "achieve_herewegoagain") {
        const LevelInfo* level = profile_.getCurrentLevel();
        if (level && level->playCount == 5) {
            unlock(kHereWeGoAgain);
        }
    } else if (startsWith(name, "achieve_hecticalbusy")) {
        rearmUnless(count(kUidCat) > 0 && profile_.getFreeStorage() > 0, kHecticallyBusy);
    } else if (name == "achieve_supershooter") {
        const int shot = trigger.resultA.getInt();
        if (shot >= 13 && shot <= 25) {
            shots_[shot - 13] = 1;
        }
        bool all = true;
        for (int value : {13, 14, 15, 16, 17, 18, 22, 23, 24}) {
            all = all && shots_[value - 13];
        }
        rearmUnless(all, kSuperShooter);
    } else if (startsWith(name, "achieve_noahsark")) {
        bool all = true;
        for (int uid : {kUidChicken, kUidCow, kUidSheep, kUidDog, kUidCat, kUidPig}) {
            all = all && count(uid) > 0;
        }
        rearmUnless(all, kNoahsArk);
    } else if (name == "achieve_fastandfull") {
        bool unlocked = false;
        if (profile_.getFreeStorage() == 0) {
            const int full = profile_.getAchievementCounter(ProfileManager::kCounterFullStorage) + 1;
            profile_.setAchievementCounter(ProfileManager::kCounterFullStorage, full);
            if (full > 29) {
                unlock(kFastAndFull);
                unlocked = true;
            }
        }
        if (!unlocked) {
            trigger.rearm();
        }
    } else if (startsWith(name, "achieve_airborne_")) {
        const int flown = profile_.getAchievementCounter(ProfileManager::kCounterAirborne) + 1;
        profile_.setAchievementCounter(ProfileManager::kCounterAirborne, flown);
        rearmUnless(flown >= 100, kAirborne);
    } else if (startsWith(name, "achieve_babyboom_")) {
        for (int n = 0; n < 6; ++n) {
            if (name == std::string("achieve_babyboom_") + kBabyBoomAnimals[n]) {
                rearmUnless(++animalsBought_[n] >= 10, kBabyBoom);
                break;
            }
        }
    } else if (name == "achieve_fieldsofgold") {
        if (allLevelsGold()) {
            unlock(kFieldsOfGold);
        }
    } else if (name == "achieve_goldenpot") {
        bonusSum_ += trigger.resultA.getInt();
        rearmUnless(bonusSum_ >= 500, kGoldenPot);
    }
}

}  // namespace vek
