#pragma once
// The player profile (one per program, getInstance): settings, level progress, collections,
// achievements and the saved camera, which are saved in the profile file; and what a level
// counts: item accounts, storage, money, goals and the two transports, which are not. Reports
// every change during a level to the play scene's IGameHandler (not owned; null outside a
// level). Main thread only.
// A façade: each section keeps its state and rules in a class of its own (ItemAccounts,
// PriceList, GoalList, TransportFleet, ProfileSettings, Collections, AchievementRecord); this
// class ties them together where a change in one reaches another or the play scene, and
// ProfilePayload reads and writes the saved part. The level scripts' methods live beside
// their binding (ProfileManagerScript).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/WString.h"
#include "model/AchievementRecord.h"
#include "model/Collections.h"
#include "model/Goal.h"
#include "model/GoalList.h"
#include "model/ItemAccounts.h"
#include "model/LevelsDatabase.h"
#include "model/MultiProfile.h"
#include "model/PriceList.h"
#include "model/ProfileSettings.h"
#include "model/TransportFleet.h"
#include "model/TransportLoadLine.h"
#include "model/TypeCodes.h"

namespace tesk {
class ContentManager;
class LocaleManager;
class ResourceData;
}  // namespace tesk
namespace vek {

class IGameHandler;
class IProfileServices;

class ProfileManager : public MultiProfile, public LevelsDatabase {
public:
    static constexpr int kTruck = TransportFleet::kTruck;
    static constexpr int kPlane = TransportFleet::kPlane;
    static constexpr int kTransportTypes = TransportFleet::kTypes;
    static constexpr int kFarmSlots = ItemAccounts::kFarmSlots;
    static constexpr int kFarmSlotCodes = ItemAccounts::kFarmSlotCodes;
    static constexpr int kFeatureStateBytes = ProfileSettings::kFeatureStateBytes;
    static constexpr int kReservedBytes = ProfileSettings::kReservedBytes;
    static constexpr int kLevelMapFlags = ProfileSettings::kLevelMapFlags;
    static constexpr int kStageFlags = ProfileSettings::kStageFlags;
    static constexpr int kAchievements = AchievementRecord::kAchievements;
    static constexpr int kAchievementCounters = AchievementRecord::kCounters;
    static constexpr int kCollections = Collections::kCollections;
    static constexpr int kPieceSlots = Collections::kPieceSlots;  // pieces 1..85; 0 belongs to no collection
    static constexpr int kCollectionSlots = Collections::kSlots;
    static constexpr int kHints = ProfileSettings::kHints;
    static constexpr uint32_t kLevelRecordSize = 56;
    static constexpr const char* kPricesScript = "store/scripts/prices.lua";

    // Stage flags, set when a level of at least this lid is finished. Saved in this order.
    enum Stage { kStageLid20 = 0, kStageLid7 = 1, kStageLid50 = 2, kStageLid12 = 3 };
    // Achievement counters the game uses.
    enum Counter {
        kCounterBearsSold = 0,
        kCounterMoles = 1,
        kCounterTimePlayed = 2,
        kCounterAirborne = 3,
        kCounterFullStorage = 22
    };

    using FarmSlotRecord = ItemAccounts::FarmSlotRecord;
    using SavedCamera = ProfileSettings::SavedCamera;

    // The profile, built and read on first use.
    static ProfileManager* getInstance();
    // Builds the profile with the engine's services (call once at start-up, before any
    // getInstance); later calls return the existing profile unchanged.
    static ProfileManager* createInstance(IProfileServices* services);

    // A bare profile: nothing is read and nothing is written when it ends (see initialize).
    ProfileManager();
    ~ProfileManager() override;

    // Reads the profiles of `folder`, the last used one, the level file and the prices.
    void initialize(const std::string& folder);
    // Engine services (not owned); null keeps volumes, cursor and full screen here.
    void setServices(IProfileServices* services) { services_ = services; }
    void setHandler(IGameHandler* handler) { handler_ = handler; }
    IGameHandler* getHandler() const { return handler_; }
    // Replaces the random source of the collection-piece draws: (min, max) inclusive.
    void setRandomSource(std::function<int(int, int)> random) { random_ = std::move(random); }

    // Item accounts. Codes outside 0..517 are refused (false, logged).
    int getItemCount(int uid) const;
    int getItemTotal(int uid) const;
    int getStorageSize(int uid) const;
    bool setItemCount(int uid, int count);
    bool addItem(int uid);
    bool removeItem(int uid);
    bool addFood(int n);
    // base: the level-1 code of the block (or its site code); wellCapacity: the well's supply.
    void addBuilding(int base, int level, int slot, int wellCapacity);
    void setStorageLevel(int level);
    int getStorageLevel() const { return accounts_.storageLevel(); }
    int getWellLevel() const { return accounts_.wellLevel(); }
    int getStorageCapacity() const { return accounts_.capacity(); }
    int getExtraStorageCapacity() const { return accounts_.extraCapacity(); }
    void setExtraStorageCapacity(int extra) { accounts_.setExtraCapacity(extra); }
    int getUsedStorage() const { return accounts_.usedStorage(); }
    int getFreeStorage() const { return accounts_.freeStorage(); }
    int getStockValue() const;
    bool isPurchaseUnlocked(int uid) const { return accounts_.isUnlocked(uid); }
    void setPurchaseUnlocked(int uid, bool unlocked);
    // Building code per farm slot 1..11 as the scene keeps it (buys and upgrades).
    int getSlotBuilding(int slot) const;
    void setSlotBuilding(int slot, int code);
    const FarmSlotRecord& getFarmSlotRecord(int slot) const { return accounts_.farmSlotRecord(slot); }
    void resetLevelState();

    // Money.
    bool addMoney(int amount, int reason, int uid);
    int getMoney() const { return accounts_.count(kUidMoney); }
    int getShownMoney() const { return accounts_.count(kUidShownMoney); }
    float getShownWellSupply() const { return accounts_.shownWellSupply(); }
    int getPrice(int uid) const { return prices_.price(uid); }
    void setPrice(int uid, int price);
    // Once per frame while a level runs: trips, shown values, trade collection.
    void update();
    float getComboMultiplier() const { return comboMultiplier_; }
    void setComboMultiplier(float multiplier) { comboMultiplier_ = multiplier; }
    // Reads the "prices" table of the prices script; false (logged) when it cannot run. A
    // missing or non-number price is logged and costs 0.
    bool readPrices();
    // Where the level file and the prices come from (not owned; null: the game's manager). Set
    // before initialize: the level file is looked up once and kept.
    void setContent(tesk::ContentManager* content) { content_ = content; }
    // Receives the gender word of the player character (not owned; null: none).
    void setLocale(tesk::LocaleManager* locale) { locale_ = locale; }

    // Goals.
    void addGoal(int uid, int target);
    void checkGoals();
    void completeAllGoals();
    bool areAllGoalsReached() const { return goals_.allReached(); }
    const std::vector<Goal>& getGoals() const { return goals_.goals(); }

    // Transports (type 1 truck, 2 plane; other types are refused).
    bool isTransportReady(int type) const;
    int getTransportCapacity(int type) const;
    int getTransportSlotCount(int type) const;
    float getTransportTripTime(int type) const;
    int getTransportLoadSize(int type) const;
    bool isTransportFull(int type) const;
    float getTransportLoadRatio(int type) const;
    int getTransportLoadCount(int type, int uid) const;
    int getTransportLoadValue(int type) const;
    bool isTransportEmpty(int type) const;
    void addTransportLoad(int type, int uid);
    void removeTransportLoad(int type, int uid);
    bool removeTransportLoadAt(int position, int type);
    void clearTransportLoad(int type);
    void loadTransportMax(int type, int uid);
    void sendTransport(int type);
    float updateTransport(int type);
    int getTransportLevel(int type) const;
    void setTransportLevel(int type, int level);
    int getTransportTripCount(int type) const;
    uint32_t getTransportStartTime(int type) const;
    const std::vector<TransportLoadLine>& getTransportLoad(int type) const;

    // Settings.
    void setFullScreen(uint8_t fullScreen) { settings_.setFullScreen(fullScreen); }
    bool isFullScreen() const { return settings_.fullScreen() != 0; }
    uint32_t getLaunchCount() const { return settings_.launchCount(); }
    void getFeatureStates(uint8_t out[kFeatureStateBytes]) const { settings_.getFeatureStates(out); }
    void setFeatureStates(const uint8_t states[kFeatureStateBytes]) { settings_.setFeatureStates(states); }
    void setCharacter(int character);
    int getCharacter() const { return settings_.character(); }
    bool isFemaleCharacter() const { return settings_.isFemaleCharacter(); }
    tesk::WString getPlayerName() const;
    void setTutorialOff(uint8_t off) { settings_.setTutorialOff(off); }
    void setTutorialEnabled(uint8_t off) { setTutorialOff(off); }
    bool isTutorialOff() const { return settings_.tutorialOff() != 0; }
    bool isTutorialLevel() const;
    void setTutorialActive(bool active) { settings_.setTutorialActive(active); }
    bool isTutorialActive() const { return settings_.isTutorialActive(); }
    uint32_t getTutorialProgress() const { return settings_.tutorialProgress(); }
    // The level map's confirmation n: sets its flag and counts it; the second one switches the
    // tutorial off.
    void completeTutorialStep(int n) { settings_.completeTutorialStep(n); }
    bool isTutorialSwitchSet() const { return settings_.tutorialOff() != 0; }
    bool isLevelMapFlagSet(int n) const { return settings_.isLevelMapFlagSet(n); }
    void setHintsOff(uint8_t off) { settings_.setHintsOff(off); }
    bool areHintsOff() const { return settings_.areHintsOff(); }
    bool isHintShown(int index) const { return settings_.isHintShown(index); }
    void setHintShown(int index) { settings_.setHintShown(index); }
    void saveCamera(const float target[3], const float position[3], float blend, uint32_t mode,
                    float blendTarget) {
        settings_.saveCamera(target, position, blend, mode, blendTarget);
    }
    const SavedCamera& getSavedCamera() const { return settings_.camera(); }
    bool isCameraSaved() const { return settings_.camera().stored != 0; }
    bool isProfileLoaded() const { return settings_.isProfileLoaded(); }
    bool hasStage(Stage stage) const { return settings_.hasStage(stage); }
    float getMusicVolume() const;
    float getSoundVolume() const;

    // Levels.
    void setCurrentLevel(const std::string& name);
    LevelInfo* getCurrentLevel();
    std::string getCurrentLevelName();
    int getCurrentLevelIndex() const { return currentLevel_; }
    int getCurrentLevelNumber() const { return currentLevel_ + 1; }
    void levelCompleted(uint32_t timeMs, int medal);
    int getLastMedal() const { return lastMedal_; }

    // Collections 1..17, pieces 1..85.
    int getCollectionPieceCount(int piece) const;
    void takeCollectionPiece(int piece);
    void addCollectionPiece(int piece);
    bool isCollectionComplete(int id) const;
    bool isCollectionActive(int id) const;
    void activatePendingCollections();
    void consumeIdealFarmCollection();
    void clearPendingCollection(int slot);
    void setPendingCollection(int slot, int id);
    int getPendingCollection(int slot) const;
    int getActiveCollection(int slot) const;

    // Achievements.
    void unlockAchievement(int id);
    bool isAchievementUnlocked(int id) const;
    int getAchievementCounter(int index) const;
    void setAchievementCounter(int index, int value);

    // Progress and profiles.
    void resetProgress();
    bool createProfile(const tesk::WString& name);
    bool save();
    bool load();
    void selectProfile(ProfileEntry* entry) override;

    // Two sections, for the level scripts' methods, which set a level's starting state directly;
    // everything else goes through the calls above, which keep the sections and the play scene
    // in step.
    ItemAccounts& accounts() { return accounts_; }
    const ItemAccounts& accounts() const { return accounts_; }
    TransportFleet& fleet() { return fleet_; }
    const TransportFleet& fleet() const { return fleet_; }
    // Opens `uid` to buy; a building or transport opens the lower levels of its block with it
    // (never the site), an animal is announced to the play scene. Precondition: a valid code.
    void unlockPurchase(int uid);

    // Payload of the current state (for the profile file).
    void writePayload(ProfileArchive& archive) const;
    // Takes a payload whole or not at all: false (logged) when it is short or malformed.
    bool readPayload(ProfileArchive& archive);

private:
    // Removes the temporary files that a save of path cut off by a kill left behind.
    static void removeUnfinishedSave(const std::string& path);
    friend class ProfilePayload;

    bool checkUid(int uid, const char* method) const;
    void reportItem(int uid);
    void mergeLevelFile();
    tesk::ContentManager* content() const;
    void applyFullScreen();
    uint32_t worldTime() const;

    IGameHandler* handler_ = nullptr;
    IProfileServices* services_ = nullptr;
    std::function<int(int, int)> random_;
    tesk::ContentManager* content_ = nullptr;
    tesk::LocaleManager* locale_ = nullptr;
    // The level file as first found, merged again after every profile read: a missing or
    // damaged file is then looked up, read and reported once.
    std::unique_ptr<tesk::ResourceData> levelFile_;

    int32_t currentLevel_ = -1;
    int32_t lastMedal_ = 0;
    uint32_t shownMoneyTime_ = 0;
    uint32_t tradeAccumulator_ = 0;
    float comboMultiplier_ = 2.0f;

    ItemAccounts accounts_;
    PriceList prices_;
    GoalList goals_;
    TransportFleet fleet_;
    ProfileSettings settings_;
    Collections collections_;
    AchievementRecord achievements_;
};

}  // namespace vek
