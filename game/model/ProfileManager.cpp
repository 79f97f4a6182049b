#include "model/ProfileManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include "core/AppData.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Timer.h"
#include "model/IGameHandler.h"
#include "model/IProfileServices.h"
#include "model/MoneyReason.h"
#include "model/ProfileContainer.h"
#include "resource/ContentManager.h"
#include "resource/LocaleManager.h"
#include "resource/ResourceData.h"
#include "script/LuaError.h"
#include "script/Script.h"
#include "script/ScriptValue.h"
#include "script/ScriptVariable.h"

namespace vek {
namespace {

using tesk::Log;
using tesk::Timer;

struct StorageSize {
    int uid;
    int size;
};
constexpr StorageSize kStorageSizes[] = {{1, 4},   {2, 20},  {3, 8},   {4, 10},  {5, 10},  {6, 4},   {7, 10},
                                         {301, 1}, {302, 2}, {303, 4}, {304, 4}, {305, 2}, {307, 2}, {308, 5},
                                         {309, 3}, {310, 3}, {311, 1}, {312, 3}, {313, 2}, {314, 2}, {315, 2},
                                         {316, 4}, {317, 3}, {318, 5}, {319, 3}, {320, 3}, {321, 3}, {322, 1},
                                         {323, 4}, {324, 3}, {325, 3}};

constexpr int kTruckCapacity[] = {0, 40, 100, 240, 500};
constexpr int kPlaneCapacity[] = {0, 30, 60, 120, 250};
constexpr int kLoadLines[] = {0, 2, 3, 5, 7};
constexpr float kTruckTrip[] = {0.0f, 25000.0f, 20000.0f, 20000.0f, 17000.0f};
constexpr float kPlaneTrip[] = {0.0f, 20000.0f, 17000.0f, 14000.0f, 12000.0f};
constexpr int kStorageCapacity[] = {0, 100, 250, 600, 1000};

constexpr int kCollectionFasterTrips = 3;
constexpr int kCollectionTrade = 4;
constexpr int kCollectionFasterTruck = 7;
constexpr int kCollectionIdealFarm = 11;

constexpr uint32_t kShownMoneyStepMs = 50;
constexpr uint32_t kTradePayMs = 1000;
constexpr int kTradeCoinsPerSecond = 5;
constexpr int kPlaneLoadLimit = 100;

// Collection-piece ranges by level index: {last index, range for g >= 6, range for g <= 5}.
struct PieceRanges {
    int lastIndex;
    int highFirst, highLast, lowFirst, lowLast;
};
constexpr PieceRanges kPieceRanges[] = {{6, 1, 5, 71, 75},    {11, 31, 35, 31, 35}, {18, 41, 45, 46, 50},
                                        {19, 26, 30, 66, 70}, {34, 6, 10, 36, 40},  {49, 51, 55, 61, 65},
                                        {64, 11, 15, 56, 60}, {79, 21, 25, 81, 85}, {89, 16, 20, 76, 80}};

// Minimum bytes of one saved level record: key, index, four strings, six numbers, the
// requirement count.
constexpr size_t kMinLevelRecordBytes = 2 + 4 + 4 * 2 + 6 * 4 + 4;

}  // namespace

ProfileManager* ProfileManager::getInstance() {
    return createInstance(nullptr);
}

ProfileManager* ProfileManager::createInstance(IProfileServices* services) {
    static ProfileManager* instance = [services] {
        auto* manager = new ProfileManager();
        manager->setServices(services);
        manager->setLocale(tesk::LocaleManager::getInstance());
        manager->initialize(tesk::AppData::profileFolder());
        return manager;
    }();
    return instance;
}

ProfileManager::ProfileManager() : random_([](int low, int high) { return tesk::randomInt(low, high); }) {
    std::memset(featureStates_, 255, sizeof featureStates_);
    fillStorageSizes();
    resetLevelState();
}

ProfileManager::~ProfileManager() = default;

void ProfileManager::initialize(const std::string& folder) {
    if (services_ && services_->hasSound()) {
        services_->setVolumes(0.7f, 1.0f);
    }
    musicVolume_ = 0.7f;
    soundVolume_ = 1.0f;
    // Profile records are checked against the level file, so it is read first; a profile that
    // is read merges it again into its own records.
    mergeLevelFile();
    if (folder.empty()) {
        Log::error("ProfileManager::initialize() No profile folder: profiles can't be read or saved\n");
    } else {
        scanProfiles(folder);
        profileLoaded_ = load() ? 1 : 0;
    }
    applyFullScreen();
    currentLevel_ = -1;
    handler_ = nullptr;
    readPrices();
    std::memset(reserved_, 0, sizeof reserved_);
    usedStorage_ = 0;
    capacity_ = 0;
    shownMoneyTime_ = 0;
}

tesk::ContentManager* ProfileManager::content() const {
    return content_ ? content_ : tesk::ContentManager::getInstance();
}

void ProfileManager::mergeLevelFile() {
    std::unique_ptr<tesk::ResourceData> resource = content()->FindResource(kLevelFile);
    updateData(*resource);
}

bool ProfileManager::readPrices() {
    price_.fill(0);
    std::unique_ptr<tesk::ResourceData> resource = content()->FindResource(kPricesScript);
    std::unique_ptr<tesk::Script> script = tesk::Script::createFromResource(*resource, content());
    if (!script || !script->Execute()) {
        Log::error("ProfileManager::readPrices() No prices from '%s': everything costs 0\n", kPricesScript);
        return false;
    }
    try {
        const Diluculum::ScriptValue prices = (*script)["prices"].value();
        if (prices.type() != Diluculum::ScriptValue::Table) {
            Log::error("ProfileManager::readPrices() '%s' sets no table 'prices'\n", kPricesScript);
            return false;
        }
        for (int uid = 1; uid < kPricedUidCount; ++uid) {
            const Diluculum::ScriptValue& price = prices[Diluculum::ScriptValue(uid)];
            if (price.type() == Diluculum::ScriptValue::Number) {
                price_[uid] = price.asInteger();
            } else {
                Log::warning("ProfileManager::readPrices() The price of %d is %s, not a number: it costs 0\n",
                             uid, price.typeName());
            }
        }
    } catch (const Diluculum::LuaError& error) {
        price_.fill(0);
        Log::error("ProfileManager::readPrices() '%s' failed: %s\n", kPricesScript, error.what());
        return false;
    }
    return true;
}

void ProfileManager::applyFullScreen() {
    if (services_ && services_->isFullScreen() != (fullScreen_ != 0)) {
        services_->setFullScreen(fullScreen_ != 0);
    }
}

uint32_t ProfileManager::worldTime() const {
    return Timer::getInstance()->clock(Timer::kWorldClock).total;
}

void ProfileManager::fillStorageSizes() {
    storageSize_.fill(0);
    for (const StorageSize& entry : kStorageSizes) {
        storageSize_[entry.uid - 1] = entry.size;
    }
}

bool ProfileManager::checkUid(int uid, const char* method) const {
    if (isValidUid(uid)) {
        return true;
    }
    Log::error("ProfileManager::%s() Unknown uid %d\n", method, uid);
    return false;
}

// ---- item accounts

int ProfileManager::getItemCount(int uid) const {
    return isValidUid(uid) ? count_[uid] : 0;
}

int ProfileManager::getItemTotal(int uid) const {
    return isValidUid(uid) ? total_[uid] : 0;
}

int ProfileManager::getStorageSize(int uid) const {
    return uid >= 1 && uid < kUidCount ? storageSize_[uid - 1] : 0;
}

void ProfileManager::reportItem(int uid) {
    if (handler_) {
        handler_->onItemCountChanged(uid, count_[uid]);
    }
}

bool ProfileManager::setItemCount(int uid, int count) {
    if (!checkUid(uid, "setItemCount")) {
        return false;
    }
    if (uid == kUidGrass) {
        uid = kUidWater;
    }
    const int old = count_[uid];
    if (count == old) {
        return false;
    }
    const int64_t needed = (static_cast<int64_t>(count) - old) * getStorageSize(uid);
    if (needed > 0 && getFreeStorage() < needed) {
        return false;
    }
    count_[uid] = count;
    checkGoals();
    usedStorage_ += static_cast<int32_t>(needed);
    reportItem(uid);
    return true;
}

bool ProfileManager::addItem(int uid) {
    if (!checkUid(uid, "addItem")) {
        return false;
    }
    const bool stored = takesStorage(uid);
    if (stored && getStorageSize(uid) > getFreeStorage()) {
        return false;
    }
    ++count_[uid];
    ++total_[uid];
    reportItem(uid);
    checkGoals();
    if (stored) {
        usedStorage_ += getStorageSize(uid);
    }
    return true;
}

bool ProfileManager::removeItem(int uid) {
    if (!checkUid(uid, "removeItem") || count_[uid] == 0) {
        return false;
    }
    --count_[uid];
    reportItem(uid);
    checkGoals();
    if (takesStorage(uid)) {
        usedStorage_ -= getStorageSize(uid);
    }
    return true;
}

bool ProfileManager::addFood(int n) {
    const int64_t needed = static_cast<int64_t>(n) * getStorageSize(kUidWater);
    if (getFreeStorage() < needed) {
        return false;
    }
    count_[kUidWater] += n;
    total_[kUidWater] += n;
    reportItem(kUidWater);
    checkGoals();
    usedStorage_ += static_cast<int32_t>(needed);
    return true;
}

void ProfileManager::addBuilding(int base, int level, int slot, int wellCapacity) {
    const int code = base + level - 1;
    if (!isBuildingUid(base) || level < 1 || level > 4 || !isBuildingUid(code) || slot < 1 ||
        slot > kFarmSlots) {
        Log::error("ProfileManager::addBuilding() Building %d level %d can't stand on slot %d\n", base, level,
                   slot);
        return;
    }
    ++count_[code];
    if (base == kUidWell) {
        setItemCount(kUidWater, wellCapacity);
        wellLevel_ = level;
    }
    if (base == kUidStorage) {
        setStorageLevel(level);
    }
    slotBuildingAdded_[slot] = code;
    slotBuilding_[slot] = code;
    FarmSlotRecord& record = farmSlots_[slot - 1];
    if (record.count < kFarmSlotCodes) {
        record.codes[record.count++] = isBuildingSiteUid(base) ? base + 1 : base;
    }
}

void ProfileManager::setStorageLevel(int level) {
    storageLevel_ = level;
    if (level >= 1 && level <= 4) {
        capacity_ = kStorageCapacity[level];
    }
}

int ProfileManager::getStockValue() const {
    int64_t value = 0;
    for (int uid = 301; uid <= 326; ++uid) {
        if (uid != kUidNotAProduct) {
            value += static_cast<int64_t>(price_[uid]) * count_[uid];
        }
    }
    value += static_cast<int64_t>(price_[kUidBear]) * count_[kUidBear];
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void ProfileManager::setPurchaseUnlocked(int uid, bool unlocked) {
    if (checkUid(uid, "setPurchaseUnlocked")) {
        unlocked_[uid] = unlocked ? 1 : 0;
    }
}

int ProfileManager::getSlotBuilding(int slot) const {
    return slot >= 1 && slot <= kFarmSlots ? slotBuilding_[slot] : 0;
}

void ProfileManager::setSlotBuilding(int slot, int code) {
    if (slot >= 1 && slot <= kFarmSlots) {
        slotBuilding_[slot] = code;
    }
}

void ProfileManager::resetLevelState() {
    count_.fill(0);
    total_.fill(0);
    unlocked_.fill(0);
    for (int uid : {kUidChicken, kUidCow, kUidDog, kUidPig, kUidCat, kUidSheep}) {
        unlocked_[uid] = 1;
    }
    goals_.clear();
    allGoalsReached_ = 0;
    for (Transport& transport : transports_) {
        transport = Transport();
    }
    usedStorage_ = 0;
    capacity_ = 0;
    for (FarmSlotRecord& record : farmSlots_) {
        record = FarmSlotRecord();
    }
    std::memset(slotBuildingAdded_, 0, sizeof slotBuildingAdded_);
    std::memset(slotBuilding_, 0, sizeof slotBuilding_);
    storageLevel_ = 0;
    wellLevel_ = 0;
    shownMoneyTime_ = 0;
    tradeAccumulator_ = 0;
}

// ---- money

bool ProfileManager::addMoney(int amount, int reason, int uid) {
    if (handler_ && !handler_->approveMoneyChange(amount, reason, uid)) {
        return false;
    }
    const int before = count_[kUidMoney];
    if (amount < 0 && static_cast<uint32_t>(before) < -static_cast<int64_t>(amount)) {
        return false;
    }
    const int64_t after =
        std::min<int64_t>(static_cast<int64_t>(before) + amount, std::numeric_limits<int32_t>::max());
    count_[kUidMoney] = static_cast<int32_t>(after);
    total_[kUidMoney] = std::max(before, count_[kUidMoney]);
    checkGoals();
    if (handler_) {
        handler_->onMoneyChanged(count_[kUidMoney]);
    }
    return true;
}

float ProfileManager::getShownWellSupply() const {
    float shown;
    std::memcpy(&shown, &count_[kUidGrass], sizeof shown);
    return shown;
}

void ProfileManager::setPrice(int uid, int price) {
    if (uid >= 0 && uid < kPricedUidCount) {
        price_[uid] = price;
    }
}

void ProfileManager::update() {
    updateTransport(kPlane);
    updateTransport(kTruck);

    float shown = getShownWellSupply();
    const float difference = static_cast<float>(count_[kUidWater]) - shown;
    if (std::fabs(difference) > 0.05f) {
        shown += difference > 0.0f ? 0.1f : -0.1f;
        std::memcpy(&count_[kUidGrass], &shown, sizeof shown);
    }

    if (isCollectionActive(kCollectionTrade)) {
        tradeAccumulator_ += Timer::getInstance()->clock(Timer::kWorldClock).delta;
        if (tradeAccumulator_ >= kTradePayMs) {
            const int pay = static_cast<int>(std::floor(tradeAccumulator_ / 1000.0 * kTradeCoinsPerSecond));
            tradeAccumulator_ = 0;
            addMoney(pay, kMoneyBonus, 0);
        }
    }

    const uint32_t now = Timer::getInstance()->clock(Timer::kRealClock).total;
    if (now - shownMoneyTime_ >= kShownMoneyStepMs) {
        shownMoneyTime_ = now;
        const int64_t difference64 = static_cast<int64_t>(count_[kUidMoney]) - count_[kUidShownMoney];
        if (difference64 != 0) {
            const int64_t size = std::llabs(difference64);
            const int step = size <= 10     ? 1
                             : size <= 100  ? 10
                             : size <= 999  ? 100
                             : size <= 9999 ? 1000
                                            : 10000;
            count_[kUidShownMoney] += difference64 > 0 ? step : -step;
        }
    }
}

// ---- goals

void ProfileManager::addGoal(int uid, int target) {
    if (!checkUid(uid, "addGoal")) {
        return;
    }
    goals_.push_back(Goal{0, uid, target, 0});
    checkGoals();
}

void ProfileManager::checkGoals() {
    bool all = !goals_.empty();
    for (Goal& goal : goals_) {
        if (goal.uid == kUidMoney && goal.reached) {
            continue;
        }
        const int value = goal.uid == kUidMoney ? count_[kUidMoney] : total_[goal.uid];
        if (value >= goal.target) {
            goal.reached = 1;
        }
        goal.progress = value;
        all = all && goal.reached;
    }
    allGoalsReached_ = all ? 1 : 0;
}

void ProfileManager::completeAllGoals() {
    for (Goal& goal : goals_) {
        goal.reached = 1;
        count_[goal.uid] = goal.target;
        total_[goal.uid] = goal.target;
    }
    checkGoals();
}

// ---- transports

bool ProfileManager::isTransportReady(int type) const {
    return validTransport(type) && transports_[type].level != 0 && transports_[type].startTime == 0;
}

int ProfileManager::getTransportCapacity(int type) const {
    if (!validTransport(type) || transports_[type].level < 1 || transports_[type].level > 4) {
        return 0;
    }
    return type == kTruck ? kTruckCapacity[transports_[type].level] : kPlaneCapacity[transports_[type].level];
}

int ProfileManager::getTransportSlotCount(int type) const {
    if (!validTransport(type) || transports_[type].level < 1 || transports_[type].level > 4) {
        return 0;
    }
    return kLoadLines[transports_[type].level];
}

float ProfileManager::getTransportTripTime(int type) const {
    if (!validTransport(type) || transports_[type].level < 1 || transports_[type].level > 4) {
        return 0.0f;
    }
    float time = type == kTruck ? kTruckTrip[transports_[type].level] : kPlaneTrip[transports_[type].level];
    if (isCollectionActive(kCollectionFasterTrips)) {
        time -= 2000.0f;
    }
    if (type == kTruck && isCollectionActive(kCollectionFasterTruck)) {
        time -= 4000.0f;
    }
    return time;
}

int ProfileManager::getTransportLoadSize(int type) const {
    int units = 0;
    for (const TransportLoadLine& line : getTransportLoad(type)) {
        units += line.units;
    }
    return units;
}

bool ProfileManager::isTransportFull(int type) const {
    return getTransportLoadSize(type) >= getTransportCapacity(type);
}

float ProfileManager::getTransportLoadRatio(int type) const {
    const int capacity = getTransportCapacity(type);
    return capacity > 0 ? static_cast<float>(getTransportLoadSize(type)) / static_cast<float>(capacity)
                        : 0.0f;
}

int ProfileManager::getTransportLoadCount(int type, int uid) const {
    int pieces = 0;
    for (const TransportLoadLine& line : getTransportLoad(type)) {
        if (line.uid == uid) {
            pieces += line.count;
        }
    }
    return pieces;
}

int ProfileManager::getTransportLoadValue(int type) const {
    int value = 0;
    for (const TransportLoadLine& line : getTransportLoad(type)) {
        value += getPrice(line.uid) * line.count;
    }
    return value;
}

bool ProfileManager::isTransportEmpty(int type) const {
    return getTransportLoad(type).empty();
}

const std::vector<TransportLoadLine>& ProfileManager::getTransportLoad(int type) const {
    return transports_[validTransport(type) ? type : 0].load;
}

void ProfileManager::addTransportLoad(int type, int uid) {
    if (!validTransport(type) || !checkUid(uid, "addTransportLoad")) {
        return;
    }
    Transport& transport = transports_[type];
    if (type == kTruck && getTransportLoadCount(type, uid) >= count_[uid]) {
        return;
    }
    const int size = getStorageSize(uid);
    if (getTransportLoadSize(type) + size > getTransportCapacity(type)) {
        return;
    }
    for (TransportLoadLine& line : transport.load) {
        if (line.uid == uid) {
            line.units += size;
            ++line.count;
            if (handler_) {
                handler_->onTransportLoadChanged(type, uid, line.count);
            }
            return;
        }
    }
    if (static_cast<int>(transport.load.size()) < getTransportSlotCount(type)) {
        transport.load.push_back(TransportLoadLine{uid, 1, size});
        if (handler_) {
            handler_->onTransportLoadChanged(type, uid, 1);
        }
    }
}

void ProfileManager::removeTransportLoad(int type, int uid) {
    if (!validTransport(type)) {
        return;
    }
    auto& load = transports_[type].load;
    for (auto it = load.begin(); it != load.end(); ++it) {
        if (it->uid != uid) {
            continue;
        }
        it->units -= getStorageSize(uid);
        --it->count;
        const int count = it->count;
        if (count <= 0) {
            load.erase(it);
        }
        if (handler_) {
            handler_->onTransportLoadChanged(type, uid, count);
        }
        return;
    }
}

bool ProfileManager::removeTransportLoadAt(int position, int type) {
    if (!validTransport(type) || position < 0 ||
        position >= static_cast<int>(transports_[type].load.size())) {
        return false;
    }
    transports_[type].load.erase(transports_[type].load.begin() + position);
    return true;
}

void ProfileManager::clearTransportLoad(int type) {
    if (validTransport(type)) {
        transports_[type].load.clear();
    }
}

void ProfileManager::loadTransportMax(int type, int uid) {
    if (!validTransport(type) || !checkUid(uid, "loadTransportMax")) {
        return;
    }
    const int limit = type == kTruck ? count_[uid] : kPlaneLoadLimit;
    if (limit <= 0) {
        return;
    }
    std::erase_if(transports_[type].load, [uid](const TransportLoadLine& line) { return line.uid == uid; });
    for (int loaded = 0; loaded < limit; ++loaded) {
        addTransportLoad(type, uid);
        if (getTransportLoadCount(type, uid) != loaded + 1) {
            break;
        }
    }
}

void ProfileManager::sendTransport(int type) {
    if (!isTransportReady(type)) {
        return;
    }
    Transport& transport = transports_[type];
    if (type == kTruck) {
        int pieces = 0;
        for (const TransportLoadLine& line : transport.load) {
            pieces += line.count;
        }
        if (pieces == 0) {
            return;
        }
        for (const TransportLoadLine& line : transport.load) {
            if (takesStorage(line.uid)) {
                usedStorage_ -= getStorageSize(line.uid) * line.count;
                count_[line.uid] -= line.count;
            }
            if (isAnimalUid(line.uid) && handler_) {
                for (int piece = 0; piece < line.count; ++piece) {
                    handler_->removeEntity(line.uid);
                }
            }
        }
    } else {
        if (!addMoney(-getTransportLoadValue(type), kMoneyPlaneLoadPaid, 0)) {
            return;
        }
        if (services_) {
            services_->playSound("store/sounds/sfx_buy");
        }
    }
    // A start time of 0 means "at home": a trip that starts at world time 0 starts at 1.
    transport.startTime = std::max<uint32_t>(worldTime(), 1);
    ++transport.trips;
    if (handler_) {
        handler_->onTransportSent(type);
    }
}

float ProfileManager::updateTransport(int type) {
    if (!validTransport(type) || transports_[type].level == 0 || transports_[type].startTime == 0) {
        return 1.0f;
    }
    Transport& transport = transports_[type];
    const float tripTime = getTransportTripTime(type);
    const float progress =
        tripTime > 0.0f ? static_cast<float>(worldTime() - transport.startTime) / tripTime : 1.0f;
    if (progress < 1.0f) {
        return progress;
    }
    transport.startTime = 0;
    if (handler_) {
        handler_->onTransportArrived(type);
    }
    // The lines are taken first: a handler may load the transport again.
    const std::vector<TransportLoadLine> load = std::move(transport.load);
    transport.load.clear();
    if (type == kTruck) {
        for (const TransportLoadLine& line : load) {
            addMoney(getPrice(line.uid) * line.count, kMoneyTruckLoadSold, 0);
        }
        if (services_) {
            services_->playSound("store/sounds/sfx_cash");
        }
    } else if (handler_) {
        for (const TransportLoadLine& line : load) {
            for (int piece = 0; piece < line.count; ++piece) {
                handler_->addEntity(line.uid);
            }
        }
    }
    checkGoals();
    if (handler_) {
        handler_->onTransportReturned(type);
    }
    return progress;
}

int ProfileManager::getTransportLevel(int type) const {
    return validTransport(type) ? transports_[type].level : 0;
}

void ProfileManager::setTransportLevel(int type, int level) {
    if (validTransport(type)) {
        transports_[type].level = static_cast<uint8_t>(level);
    }
}

int ProfileManager::getTransportTripCount(int type) const {
    return validTransport(type) ? transports_[type].trips : 0;
}

uint32_t ProfileManager::getTransportStartTime(int type) const {
    return validTransport(type) ? transports_[type].startTime : 0;
}

// ---- settings

void ProfileManager::getFeatureStates(uint8_t out[kFeatureStateBytes]) const {
    std::memcpy(out, featureStates_, kFeatureStateBytes);
}

void ProfileManager::setFeatureStates(const uint8_t states[kFeatureStateBytes]) {
    std::memcpy(featureStates_, states, kFeatureStateBytes);
}

void ProfileManager::setCharacter(int character) {
    character_ = character;
    if (locale_) {
        locale_->setKeySuffix(isFemaleCharacter() ? "female" : "");
    }
}

tesk::WString ProfileManager::getPlayerName() const {
    const ProfileEntry* entry = getCurrentProfile();
    return entry ? entry->name : tesk::WString();
}

void ProfileManager::setTutorialOff(uint8_t off) {
    if (off != tutorialOff_) {
        tutorialProgress_ = 0;
    }
    tutorialOff_ = off;
}

bool ProfileManager::isTutorialLevel() const {
    return currentLevel_ == 0 || currentLevel_ == 1 || currentLevel_ == 2 || currentLevel_ == 3 ||
           currentLevel_ == 6;
}

void ProfileManager::completeTutorialStep(int n) {
    if (n >= 0 && n < kLevelMapFlags) {
        levelMapFlags_[n] = 1;
    }
    ++tutorialProgress_;
    if (tutorialProgress_ > 1) {
        tutorialProgress_ = 0;
        tutorialOff_ = 1;
    }
}

bool ProfileManager::isHintShown(int index) const {
    if (hintsOff_) {
        return true;
    }
    return index >= 0 && index < kHints && hintFlags_[index] != 0;
}

void ProfileManager::setHintShown(int index) {
    if (index >= 0 && index < kHints) {
        hintFlags_[index] = 1;
    }
}

void ProfileManager::saveCamera(const float target[3], const float position[3], float blend, uint32_t mode,
                                float blendTarget) {
    std::memcpy(camera_.target, target, sizeof camera_.target);
    std::memcpy(camera_.position, position, sizeof camera_.position);
    camera_.zoomBlend = blend;
    camera_.zoomMode = mode;
    camera_.zoomBlendTarget = blendTarget;
    camera_.stored = 1;
}

float ProfileManager::getMusicVolume() const {
    return services_ && services_->hasSound() ? services_->getMusicVolume() : musicVolume_;
}

float ProfileManager::getSoundVolume() const {
    return services_ && services_->hasSound() ? services_->getSoundVolume() : soundVolume_;
}

// ---- levels

void ProfileManager::setCurrentLevel(const std::string& name) {
    currentLevel_ = getIndexByName(name);
}

LevelInfo* ProfileManager::getCurrentLevel() {
    return currentLevel_ < 0 ? nullptr : getLevelByIndex(currentLevel_);
}

std::string ProfileManager::getCurrentLevelName() {
    const LevelInfo* level = getCurrentLevel();
    return level ? level->name : std::string();
}

void ProfileManager::levelCompleted(uint32_t timeMs, int medal) {
    lastMedal_ = medal;
    LevelInfo* level = getCurrentLevel();
    if (!level) {
        Log::error("ProfileManager::levelCompleted() No current level\n");
        return;
    }
    ++level->playCount;
    level->flags |= LevelInfo::kCompleted;
    if (level->bestTime == 0 || timeMs < level->bestTime) {
        level->bestTime = timeMs;
        if (!level->hasGold()) {
            if (medal == 2) {
                level->flags |= LevelInfo::kGold;
            } else if (medal == 1) {
                level->flags |= LevelInfo::kSilver;
            }
        }
    }
    if (level->lid >= 12) {
        stageFlags_[kStageLid12] = 1;
    }
    if (level->lid >= 7) {
        stageFlags_[kStageLid7] = 1;
    }
    if (level->lid >= 20) {
        stageFlags_[kStageLid20] = 1;
    }
    if (level->lid >= 50) {
        stageFlags_[kStageLid50] = 1;
    }
    if (stageFlags_[kStageLid7]) {
        awardCollectionPieces(medal);
    }
    updateUnlocks();
}

void ProfileManager::awardCollectionPieces(int medal) {
    const int pieces = medal == 2 ? 2 : medal == 1 ? 1 : 0;
    const PieceRanges* ranges = nullptr;
    for (const PieceRanges& row : kPieceRanges) {
        if (currentLevel_ <= row.lastIndex) {
            ranges = &row;
            break;
        }
    }
    // Levels past the table win no piece.
    if (!ranges) {
        return;
    }
    for (int n = 0; n < pieces; ++n) {
        const int g = random_(1, 10);
        const int piece = g >= 6 ? random_(ranges->highFirst, ranges->highLast)
                                 : random_(ranges->lowFirst, ranges->lowLast);
        if (piece < 1 || piece >= kPieceSlots) {
            continue;
        }
        if (pieces_[piece] < 255) {
            ++pieces_[piece];
        }
        if (handler_) {
            handler_->onCollectionPiece(piece);
        }
    }
}

// ---- collections

int ProfileManager::getCollectionPieceCount(int piece) const {
    return piece >= 0 && piece < kPieceSlots ? pieces_[piece] : 0;
}

void ProfileManager::takeCollectionPiece(int piece) {
    if (piece >= 1 && piece < kPieceSlots && pieces_[piece] > 0) {
        --pieces_[piece];
    }
}

bool ProfileManager::isCollectionComplete(int id) const {
    if (id < 1 || id > kCollections) {
        return false;
    }
    for (int piece = 5 * id - 4; piece <= 5 * id; ++piece) {
        if (pieces_[piece] == 0) {
            return false;
        }
    }
    return true;
}

bool ProfileManager::isCollectionActive(int id) const {
    if (id == 0) {
        return false;
    }
    return std::find(std::begin(activeCollections_), std::end(activeCollections_), id) !=
           std::end(activeCollections_);
}

void ProfileManager::activatePendingCollections() {
    for (int slot = 0; slot < kCollectionSlots; ++slot) {
        activeCollections_[slot] = pendingCollections_[slot];
        pendingCollections_[slot] = 0;
        const int id = activeCollections_[slot];
        if (id >= 1 && id <= kCollections) {
            for (int piece = 5 * id - 4; piece <= 5 * id; ++piece) {
                takeCollectionPiece(piece);
            }
        }
    }
}

void ProfileManager::consumeIdealFarmCollection() {
    for (int32_t& id : activeCollections_) {
        if (id == kCollectionIdealFarm) {
            id = 0;
            return;
        }
    }
}

void ProfileManager::clearPendingCollection(int slot) {
    if (slot >= 0 && slot < kCollectionSlots) {
        pendingCollections_[slot] = 0;
    }
}

void ProfileManager::setPendingCollection(int slot, int id) {
    if (slot >= 0 && slot < kCollectionSlots && id >= 0 && id <= kCollections) {
        pendingCollections_[slot] = id;
    }
}

int ProfileManager::getPendingCollection(int slot) const {
    return slot >= 0 && slot < kCollectionSlots ? pendingCollections_[slot] : 0;
}

int ProfileManager::getActiveCollection(int slot) const {
    return slot >= 0 && slot < kCollectionSlots ? activeCollections_[slot] : 0;
}

// ---- achievements

void ProfileManager::unlockAchievement(int id) {
    if (id < 0 || id >= kAchievements) {
        return;
    }
    if (handler_ && !achievements_[id]) {
        handler_->onAchievement(id);
    }
    achievements_[id] = 1;
}

bool ProfileManager::isAchievementUnlocked(int id) const {
    return id >= 0 && id < kAchievements && achievements_[id] != 0;
}

int ProfileManager::getAchievementCounter(int index) const {
    return index >= 0 && index < kAchievementCounters ? achievementCounters_[index] : 0;
}

void ProfileManager::setAchievementCounter(int index, int value) {
    if (index >= 0 && index < kAchievementCounters) {
        achievementCounters_[index] = value;
    }
}

// ---- script methods

namespace {

int uidArgument(const Diluculum::ScriptValue& value, const char* unknown) {
    const int uid = value.asInteger();
    if (!isValidUid(uid)) {
        throw Diluculum::LuaError(unknown);
    }
    return uid;
}

void expectCount(const Diluculum::ScriptValueList& arguments, size_t count, const char* message) {
    if (arguments.size() != count) {
        throw Diluculum::LuaError(message);
    }
}

}  // namespace

Diluculum::ScriptValueList ProfileManager::luaSetMoneyCount(const Diluculum::ScriptValueList& arguments) {
    expectCount(arguments, 1, "ProfileManager::luaSetMoneyCount() One parameteres was expected.");
    count_[kUidMoney] = arguments[0].asInteger();
    return {};
}

Diluculum::ScriptValueList ProfileManager::luaSetItemCount(const Diluculum::ScriptValueList& arguments) {
    expectCount(arguments, 2, "ProfileManager::luaSetItemCount() Two parameteres was expected.");
    const int uid = uidArgument(arguments[0], "ProfileManager::luaSetItemCount() Unknown uid.");
    const int count = arguments[1].asInteger();
    setItemCount(uid, count);
    return {};
}

Diluculum::ScriptValueList ProfileManager::luaAddGoal(const Diluculum::ScriptValueList& arguments) {
    expectCount(arguments, 2, "ProfileManager::luaAddGoal() Two parameteres was expected.");
    const int uid = uidArgument(arguments[0], "ProfileManager::luaAddGoal() Unknown uid.");
    const int target = arguments[1].asInteger();
    addGoal(uid, target);
    return {};
}

Diluculum::ScriptValueList ProfileManager::luaSetTransportLevel(const Diluculum::ScriptValueList& arguments) {
    expectCount(arguments, 2, "ProfileManager::luaSetTransportLevel() Two parameteres was expected.");
    const int type = arguments[0].asInteger();
    if (type < 0 || type >= kTransportTypes) {
        throw Diluculum::LuaError("ProfileManager::luaSetTransportLevel() Unknown transport type.");
    }
    transports_[type].level = static_cast<uint8_t>(arguments[1].asInteger());
    return {};
}

Diluculum::ScriptValueList ProfileManager::luaUnlockBuy(const Diluculum::ScriptValueList& arguments) {
    expectCount(arguments, 1, "ProfileManager::luaUnlockBuy() One parameteres was expected.");
    const int uid = uidArgument(arguments[0], "ProfileManager::luaUnlockBuy() Unknown uid.");
    unlocked_[uid] = 1;
    if (isBuildingUid(uid) || isTransportUid(uid)) {
        // Lower levels of the same block open with it, never the site itself.
        for (int lower = uid - 1; lower > uid - uid % 5; --lower) {
            unlocked_[lower] = 1;
        }
    } else if (isAnimalUid(uid) && handler_) {
        handler_->onEntityUnlocked(uid);
    }
    return {};
}

// ---- progress and profiles

void ProfileManager::resetProgress() {
    LevelsDatabase::resetProgress();
    std::memset(pieces_, 0, sizeof pieces_);
    std::memset(activeCollections_, 0, sizeof activeCollections_);
    std::memset(pendingCollections_, 0, sizeof pendingCollections_);
    std::memset(achievements_, 0, sizeof achievements_);
    std::memset(hintFlags_, 0, sizeof hintFlags_);
    std::memset(levelMapFlags_, 0, sizeof levelMapFlags_);
    tutorialProgress_ = 0;
    std::memset(stageFlags_, 0, sizeof stageFlags_);
    std::memset(achievementCounters_, 0, sizeof achievementCounters_);
}

bool ProfileManager::createProfile(const tesk::WString& name) {
    ProfileEntry* entry = MultiProfile::createProfile(name);
    if (!entry) {
        return false;
    }
    MultiProfile::selectProfile(entry);
    resetProgress();
    tutorialOff_ = 0;
    hintsOff_ = 0;
    camera_.stored = 0;
    return save();
}

bool ProfileManager::save() {
    const ProfileEntry* entry = getCurrentProfile();
    if (!entry) {
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(entry->path).parent_path(), error);
    ProfileArchive archive;
    archive.header.build = profileBuildNumber(__DATE__);
    writePayload(archive);
    if (!saveProfileFile(archive, entry->path)) {
        Log::error("ProfileManager::save() Profile '%s' was not saved\n", entry->path);
        return false;
    }
    writeLastProfile();
    return true;
}

void ProfileManager::selectProfile(ProfileEntry* entry) {
    MultiProfile::selectProfile(entry);
    load();
}

bool ProfileManager::load() {
    ProfileEntry* entry = getCurrentProfile();
    if (!entry) {
        return false;
    }
    if (!hasLevelFile()) {
        mergeLevelFile();
    }
    const std::string path = entry->path;
    const bool existed = std::filesystem::exists(path);
    if (!readProfileFile(path, [this](ProfileArchive& archive) { return readPayload(archive); })) {
        // The file was set aside: no profile stays current, so that no save writes a fresh
        // profile under the player's name unasked. The entry itself stays (callers may hold it).
        if (existed && !std::filesystem::exists(path)) {
            MultiProfile::selectProfile(nullptr);
        }
        return false;
    }
    mergeLevelFile();
    return true;
}

}  // namespace vek

namespace vek {
namespace {

using tesk::Log;

// Everything a payload holds, read completely before any of it is applied.
struct Payload {
    tesk::WString name;
    float musicVolume = 0.0f;
    float soundVolume = 0.0f;
    uint8_t systemCursor = 0;
    uint8_t fullScreen = 0;
    uint32_t launchCount = 0;
    uint8_t featureStates[ProfileManager::kFeatureStateBytes] = {};
    ProfileManager::SavedCamera camera;
    uint32_t character = 0;
    uint8_t pieces[ProfileManager::kPieceSlots] = {};
    uint32_t pending[ProfileManager::kCollectionSlots] = {};
    uint8_t achievements[ProfileManager::kAchievements] = {};
    uint8_t hints[ProfileManager::kHints] = {};
    uint8_t levelMapFlags[ProfileManager::kLevelMapFlags] = {};
    uint32_t tutorialProgress = 0;
    uint8_t tutorialOff = 0;
    uint8_t hintsOff = 0;
    uint8_t stageFlags[ProfileManager::kStageFlags] = {};
    int32_t counters[ProfileManager::kAchievementCounters] = {};
    uint32_t levelCount = 0;
    std::vector<std::unique_ptr<LevelInfo>> levels;
    uint8_t reserved[ProfileManager::kReservedBytes] = {};
};

bool readBytes(ProfileBuffer& buffer, void* target, size_t n) {
    return buffer.read(target, n) == static_cast<int>(n);
}

bool readLevel(ProfileArchive& archive, LevelInfo& level) {
    ProfileBuffer& in = archive.buffer;
    std::string key;
    uint32_t index = 0, lid = 0, flags = 0, best = 0, time = 0, plays = 0, requirements = 0;
    int32_t giver = 0;
    if (!archive.readString(key) || !in.readU32(index) || !archive.readString(level.name) ||
        !archive.readString(level.script) || !archive.readString(level.scene) ||
        !archive.readString(level.localizedName) || !in.readU32(lid) || !in.readI32(giver) ||
        !in.readU32(flags) || !in.readU32(best) || !in.readU32(time) || !in.readU32(plays) ||
        !in.readU32(requirements)) {
        return false;
    }
    if (key != level.name || index >= 0x7FFFFFFF || requirements > in.remaining() / 8) {
        return false;
    }
    level.index = static_cast<int32_t>(index);
    level.lid = static_cast<int32_t>(lid);
    level.giver = giver;
    level.flags = flags;
    level.bestTime = best;
    level.time = time;
    level.playCount = plays;
    level.requirements.resize(requirements);
    for (LevelRequirement& requirement : level.requirements) {
        in.readI32(requirement.type);
        in.readI32(requirement.lid);
    }
    return true;
}

}  // namespace

void ProfileManager::writePayload(ProfileArchive& archive) const {
    ProfileBuffer& out = archive.buffer;
    archive.writeWString(getPlayerName());
    out.writeF32(getMusicVolume());
    out.writeF32(getSoundVolume());
    out.writeU8(services_ ? services_->getSystemCursor() : systemCursor_);
    out.writeU8(services_ ? (services_->isFullScreen() ? 1 : 0) : fullScreen_);
    out.writeU32(launchCount_);
    out.write(featureStates_, sizeof featureStates_);
    for (float v : camera_.position) {
        out.writeF32(v);
    }
    for (float v : camera_.target) {
        out.writeF32(v);
    }
    out.writeF32(camera_.zoomBlend);
    out.writeU32(camera_.zoomMode);
    out.writeF32(camera_.zoomBlendTarget);
    out.writeU8(camera_.stored);
    out.writeU32(static_cast<uint32_t>(character_));
    out.write(pieces_, sizeof pieces_);
    for (int32_t id : pendingCollections_) {
        out.writeU32(static_cast<uint32_t>(id));
    }
    out.write(achievements_, sizeof achievements_);
    out.write(hintFlags_, sizeof hintFlags_);
    out.write(levelMapFlags_, sizeof levelMapFlags_);
    out.writeU32(tutorialProgress_);
    out.writeU8(tutorialOff_);
    out.writeU8(hintsOff_);
    out.write(stageFlags_, sizeof stageFlags_);
    for (int32_t counter : achievementCounters_) {
        out.writeI32(counter);
    }
    out.writeU32(kLevelRecordSize);
    // Records this build does not know are kept and written back, in one name order.
    std::vector<const LevelInfo*> levels;
    for (const auto& [name, level] : getLevels()) {
        levels.push_back(level.get());
    }
    for (const auto& level : getRetainedLevels()) {
        levels.push_back(level.get());
    }
    std::sort(levels.begin(), levels.end(),
              [](const LevelInfo* a, const LevelInfo* b) { return a->name < b->name; });
    out.writeU32(static_cast<uint32_t>(levels.size()));
    for (const LevelInfo* level : levels) {
        archive.writeString(level->name);
        out.writeU32(static_cast<uint32_t>(level->index));
        archive.writeString(level->name);
        archive.writeString(level->script);
        archive.writeString(level->scene);
        archive.writeString(level->localizedName);
        out.writeU32(static_cast<uint32_t>(level->lid));
        out.writeI32(level->giver);
        out.writeU32(level->flags);
        out.writeU32(level->bestTime);
        out.writeU32(level->time);
        out.writeU32(level->playCount);
        out.writeU32(static_cast<uint32_t>(level->requirements.size()));
        for (const LevelRequirement& requirement : level->requirements) {
            out.writeI32(requirement.type);
            out.writeI32(requirement.lid);
        }
    }
    out.write(reserved_, sizeof reserved_);
}

bool ProfileManager::readPayload(ProfileArchive& archive) {
    ProfileBuffer& in = archive.buffer;
    Payload p;
    bool ok = archive.readWString(p.name) && in.readF32(p.musicVolume) && in.readF32(p.soundVolume) &&
              in.readU8(p.systemCursor) && in.readU8(p.fullScreen) && in.readU32(p.launchCount) &&
              readBytes(in, p.featureStates, sizeof p.featureStates);
    for (float& v : p.camera.position) {
        ok = ok && in.readF32(v);
    }
    for (float& v : p.camera.target) {
        ok = ok && in.readF32(v);
    }
    ok = ok && in.readF32(p.camera.zoomBlend) && in.readU32(p.camera.zoomMode) &&
         in.readF32(p.camera.zoomBlendTarget) && in.readU8(p.camera.stored) && in.readU32(p.character) &&
         readBytes(in, p.pieces, sizeof p.pieces);
    for (uint32_t& id : p.pending) {
        ok = ok && in.readU32(id);
    }
    ok = ok && readBytes(in, p.achievements, sizeof p.achievements) &&
         readBytes(in, p.hints, sizeof p.hints) && readBytes(in, p.levelMapFlags, sizeof p.levelMapFlags) &&
         in.readU32(p.tutorialProgress) && in.readU8(p.tutorialOff) && in.readU8(p.hintsOff) &&
         readBytes(in, p.stageFlags, sizeof p.stageFlags);
    for (int32_t& counter : p.counters) {
        ok = ok && in.readI32(counter);
    }
    uint32_t recordSize = 0;
    ok = ok && in.readU32(recordSize);
    if (!ok) {
        Log::error("ProfileManager::load() Profile settings are cut short\n");
        return false;
    }
    if (recordSize != kLevelRecordSize) {
        Log::error("ProfileManager::load() Level record size %u is not %u\n", recordSize, kLevelRecordSize);
        return false;
    }
    if (!in.readU32(p.levelCount) || p.levelCount > in.remaining() / kMinLevelRecordBytes) {
        Log::error("ProfileManager::load() Level count %u does not fit the profile\n", p.levelCount);
        return false;
    }
    for (uint32_t n = 0; n < p.levelCount; ++n) {
        auto level = std::make_unique<LevelInfo>();
        if (!readLevel(archive, *level)) {
            Log::error("ProfileManager::load() Level record %u is malformed\n", n);
            return false;
        }
        p.levels.push_back(std::move(level));
    }
    // An older profile may end before the reserved block; it then stays zero.
    readBytes(in, p.reserved, sizeof p.reserved);

    // Everything was read: apply it.
    if (services_) {
        if (services_->hasSound()) {
            services_->setVolumes(p.musicVolume, p.soundVolume);
        }
        services_->setSystemCursor(p.systemCursor);
    }
    musicVolume_ = p.musicVolume;
    soundVolume_ = p.soundVolume;
    systemCursor_ = p.systemCursor;
    fullScreen_ = p.fullScreen;
    launchCount_ = p.launchCount + 1;
    std::memcpy(featureStates_, p.featureStates, sizeof featureStates_);
    camera_ = p.camera;
    applyFullScreen();
    setCharacter(static_cast<int>(p.character));
    std::memcpy(pieces_, p.pieces, sizeof pieces_);
    for (int slot = 0; slot < kCollectionSlots; ++slot) {
        pendingCollections_[slot] = static_cast<int32_t>(p.pending[slot]);
    }
    std::memcpy(achievements_, p.achievements, sizeof achievements_);
    std::memcpy(hintFlags_, p.hints, sizeof hintFlags_);
    std::memcpy(levelMapFlags_, p.levelMapFlags, sizeof levelMapFlags_);
    tutorialProgress_ = p.tutorialProgress;
    tutorialOff_ = p.tutorialOff;
    hintsOff_ = p.hintsOff;
    std::memcpy(stageFlags_, p.stageFlags, sizeof stageFlags_);
    std::memcpy(achievementCounters_, p.counters, sizeof achievementCounters_);
    replaceLevels(std::move(p.levels), static_cast<int32_t>(std::min<uint32_t>(p.levelCount, 0x7FFFFFFF)));
    std::memcpy(reserved_, p.reserved, sizeof reserved_);
    return true;
}

}  // namespace vek
