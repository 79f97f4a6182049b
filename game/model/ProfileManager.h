#pragma once
// The player profile (one per program, getInstance): settings, level progress, collections,
// achievements and the saved camera, which are saved in the profile file; and what a level
// counts: item accounts, storage, money, goals and the two transports, which are not. Reports
// every change during a level to the play scene's IGameHandler (not owned; null outside a
// level). Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/WString.h"
#include "model/Goal.h"
#include "model/LevelsDatabase.h"
#include "model/MultiProfile.h"
#include "model/TransportLoadLine.h"
#include "model/TypeCodes.h"
#include "script/ScriptValue.h"

namespace vek {}  // namespace vek
namespace tesk {
class ContentManager;
class LocaleManager;
}  // namespace tesk
namespace vek {

class IGameHandler;
class IProfileServices;

class ProfileManager : public MultiProfile, public LevelsDatabase {
public:
    static constexpr int kTruck = 1;
    static constexpr int kPlane = 2;
    static constexpr int kTransportTypes = 3;
    static constexpr int kFarmSlots = 11;
    static constexpr int kFarmSlotCodes = 17;
    static constexpr int kFeatureStateBytes = 28;
    static constexpr int kReservedBytes = 80;
    static constexpr int kLevelMapFlags = 5;
    static constexpr int kStageFlags = 4;
    static constexpr int kAchievements = 34;
    static constexpr int kAchievementCounters = 23;
    static constexpr int kCollections = 17;
    static constexpr int kPieceSlots = 86;  // pieces 1..85; 0 belongs to no collection
    static constexpr int kCollectionSlots = 3;
    static constexpr int kHints = 42;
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

    struct FarmSlotRecord {
        int32_t codes[kFarmSlotCodes] = {};
        int32_t count = 0;
    };
    struct SavedCamera {
        float position[3] = {};
        float target[3] = {};
        float zoomBlend = 0.0f;
        float zoomBlendTarget = 0.0f;
        uint32_t zoomMode = 0;
        uint8_t stored = 0;
    };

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
    int getStorageLevel() const { return storageLevel_; }
    int getWellLevel() const { return wellLevel_; }
    int getStorageCapacity() const { return capacity_; }
    int getExtraStorageCapacity() const { return extraCapacity_; }
    void setExtraStorageCapacity(int extra) { extraCapacity_ = extra; }
    int getUsedStorage() const { return usedStorage_; }
    int getFreeStorage() const { return capacity_ + extraCapacity_ - usedStorage_; }
    int getStockValue() const;
    bool isPurchaseUnlocked(int uid) const { return isValidUid(uid) && unlocked_[uid] != 0; }
    void setPurchaseUnlocked(int uid, bool unlocked);
    // Building code per farm slot 1..11 as the scene keeps it (buys and upgrades).
    int getSlotBuilding(int slot) const;
    void setSlotBuilding(int slot, int code);
    const FarmSlotRecord& getFarmSlotRecord(int slot) const {
        return farmSlots_[(slot >= 1 && slot <= kFarmSlots) ? slot - 1 : 0];
    }
    void resetLevelState();

    // Money.
    bool addMoney(int amount, int reason, int uid);
    int getMoney() const { return count_[kUidMoney]; }
    int getShownMoney() const { return count_[kUidShownMoney]; }
    float getShownWellSupply() const;
    int getPrice(int uid) const { return uid >= 0 && uid < kPricedUidCount ? price_[uid] : 0; }
    void setPrice(int uid, int price);
    // Once per frame while a level runs: trips, shown values, trade collection.
    void update();
    float getComboMultiplier() const { return comboMultiplier_; }
    void setComboMultiplier(float multiplier) { comboMultiplier_ = multiplier; }
    // Reads the "prices" table of the prices script; false (logged) when it cannot run. A
    // missing or non-number price is logged and costs 0.
    bool readPrices();
    // Where the level file and the prices come from (not owned; null: the game's manager).
    void setContent(tesk::ContentManager* content) { content_ = content; }
    // Receives the gender word of the player character (not owned; null: none).
    void setLocale(tesk::LocaleManager* locale) { locale_ = locale; }

    // Goals.
    void addGoal(int uid, int target);
    void checkGoals();
    void completeAllGoals();
    bool areAllGoalsReached() const { return allGoalsReached_ != 0; }
    const std::vector<Goal>& getGoals() const { return goals_; }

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
    void setFullScreen(uint8_t fullScreen) { fullScreen_ = fullScreen; }
    bool isFullScreen() const { return fullScreen_ != 0; }
    uint32_t getLaunchCount() const { return launchCount_; }
    void getFeatureStates(uint8_t out[kFeatureStateBytes]) const;
    void setFeatureStates(const uint8_t states[kFeatureStateBytes]);
    void setCharacter(int character);
    int getCharacter() const { return character_; }
    bool isFemaleCharacter() const { return character_ >= 3 && character_ <= 5; }
    tesk::WString getPlayerName() const;
    void setTutorialOff(uint8_t off);
    void setTutorialEnabled(uint8_t off) { setTutorialOff(off); }
    bool isTutorialOff() const { return tutorialOff_ != 0; }
    bool isTutorialLevel() const;
    void setTutorialActive(bool active) { tutorialActive_ = active ? 1 : 0; }
    bool isTutorialActive() const { return tutorialActive_ != 0; }
    uint32_t getTutorialProgress() const { return tutorialProgress_; }
    // The level map's confirmation n: sets its flag and counts it; the second one switches the
    // tutorial off.
    void completeTutorialStep(int n);
    bool isTutorialSwitchSet() const { return tutorialOff_ != 0; }
    bool isLevelMapFlagSet(int n) const { return n >= 0 && n < kLevelMapFlags && levelMapFlags_[n] != 0; }
    void setHintsOff(uint8_t off) { hintsOff_ = off; }
    bool areHintsOff() const { return hintsOff_ != 0; }
    bool isHintShown(int index) const;
    void setHintShown(int index);
    void saveCamera(const float target[3], const float position[3], float blend, uint32_t mode,
                    float blendTarget);
    const SavedCamera& getSavedCamera() const { return camera_; }
    bool isCameraSaved() const { return camera_.stored != 0; }
    bool isProfileLoaded() const { return profileLoaded_ != 0; }
    bool hasStage(Stage stage) const { return stageFlags_[stage] != 0; }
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

    // Script methods of the level scripts (the list excludes the object): wrong calls throw
    // the bridge's errors before anything changes.
    Diluculum::ScriptValueList luaSetMoneyCount(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaSetItemCount(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaAddGoal(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaSetTransportLevel(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaUnlockBuy(const Diluculum::ScriptValueList& arguments);

    // Payload of the current state (for the profile file).
    void writePayload(ProfileArchive& archive) const;
    // Takes a payload whole or not at all: false (logged) when it is short or malformed.
    bool readPayload(ProfileArchive& archive);

private:
    struct Transport {
        uint32_t startTime = 0;
        std::vector<TransportLoadLine> load;
        uint8_t level = 0;
        uint8_t trips = 0;
    };

    bool checkUid(int uid, const char* method) const;
    bool validTransport(int type) const { return type == kTruck || type == kPlane; }
    void reportItem(int uid);
    void fillStorageSizes();
    void mergeLevelFile();
    tesk::ContentManager* content() const;
    void awardCollectionPieces(int medal);
    void applyFullScreen();
    uint32_t worldTime() const;

    IGameHandler* handler_ = nullptr;
    IProfileServices* services_ = nullptr;
    std::function<int(int, int)> random_;
    tesk::ContentManager* content_ = nullptr;
    tesk::LocaleManager* locale_ = nullptr;

    int32_t currentLevel_ = -1;
    uint8_t fullScreen_ = 1;

    std::array<int32_t, kUidCount> count_{};
    std::array<int32_t, kUidCount> total_{};
    std::array<int32_t, kUidCount - 1> storageSize_{};
    std::array<uint8_t, kUidCount> unlocked_{};
    int32_t capacity_ = 0;
    int32_t extraCapacity_ = 0;
    int32_t usedStorage_ = 0;
    FarmSlotRecord farmSlots_[kFarmSlots];
    int32_t slotBuildingAdded_[kFarmSlots + 1] = {};
    int32_t slotBuilding_[kFarmSlots + 1] = {};
    int32_t storageLevel_ = 0;
    int32_t wellLevel_ = 0;

    std::array<int32_t, kPricedUidCount> price_{};
    uint32_t shownMoneyTime_ = 0;
    uint32_t tradeAccumulator_ = 0;
    float comboMultiplier_ = 2.0f;

    std::vector<Goal> goals_;
    uint8_t allGoalsReached_ = 0;

    Transport transports_[kTransportTypes];

    uint32_t launchCount_ = 0;
    uint8_t featureStates_[kFeatureStateBytes];
    uint8_t profileLoaded_ = 0;
    uint8_t reserved_[kReservedBytes] = {};
    uint8_t levelMapFlags_[kLevelMapFlags] = {};
    uint8_t tutorialActive_ = 0;
    uint32_t tutorialProgress_ = 0;
    uint8_t tutorialOff_ = 0;
    uint8_t hintsOff_ = 0;
    uint8_t stageFlags_[kStageFlags] = {};
    int32_t character_ = 2;
    uint8_t achievements_[kAchievements] = {};
    int32_t achievementCounters_[kAchievementCounters] = {};
    uint8_t pieces_[kPieceSlots] = {};
    int32_t activeCollections_[kCollectionSlots] = {};
    int32_t pendingCollections_[kCollectionSlots] = {};
    uint8_t hintFlags_[kHints] = {};
    SavedCamera camera_;
    int32_t lastMedal_ = 0;

    // Kept here while no engine services are wired.
    float musicVolume_ = 0.7f;
    float soundVolume_ = 1.0f;
    uint8_t systemCursor_ = 0;
};

}  // namespace vek
