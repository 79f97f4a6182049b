/*
 * Keeps the player's game state and applies the rules that join its parts: item counts with
 * storage, money with approval, transports with goods and time, finished levels with rewards. The
 * data itself lives in members such as accounts_, fleet_, goals_, collections_ and settings_, and
 * many methods only pass a call on to one of them. Changes are reported to handler_, and sounds
 * and the window go through services_; either may be null. Time moves on in update(), which has to
 * be called again and again. save() and load() work on the current profile entry and do nothing
 * without one.
 */
#include "model/ProfileManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
#include "model/ProfilePayload.h"
#include "model/SafeFileWriter.h"
#include "resource/ContentManager.h"
#include "resource/LocaleManager.h"
#include "resource/ResourceData.h"

namespace vek {
namespace {

using tesk::Log;
using tesk::Timer;

// Shortest time on the real clock between two steps of the shown money.
constexpr uint32_t kShownMoneyStepMs = 50;
constexpr uint32_t kTradePayMs = 1000;
constexpr int kTradeCoinsPerSecond = 5;
// Most pieces loadTransportMax() tries to put on a transport other than the truck, since those
// goods are bought and no owned count limits them.
constexpr int kPlaneLoadLimit = 100;

}  // namespace

ProfileManager* ProfileManager::getInstance() {
    // If this is the first call, the instance is built without services, and a later
    // createInstance() can't add them. Code that has services must call createInstance() before
    // anything calls this.
    return createInstance(nullptr);
}

ProfileManager* ProfileManager::createInstance(IProfileServices* services) {
    // The lambda runs only for the first call; `services` of later calls is ignored. Services and
    // locale are set before initialize(), which already uses the services and may load a profile.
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
    resetLevelState();
}

ProfileManager::~ProfileManager() = default;

void ProfileManager::initialize(const std::string& folder) {
    if (services_ && services_->hasSound()) {
        services_->setVolumes(0.7f, 1.0f);
    }
    // The settings keep their own volumes, which getMusicVolume() and getSoundVolume() return when
    // there is no sound service.
    settings_.setVolumes(0.7f, 1.0f);
    // Profile records are checked against the level file, so it is read first; a profile that
    // is read merges it again into its own records.
    mergeLevelFile();
    if (folder.empty()) {
        Log::error("ProfileManager::initialize() No profile folder: profiles can't be read or saved\n");
    } else {
        scanProfiles(folder);
        settings_.setProfileLoaded(load());
    }
    // Comes after the attempt to load, so the window follows the setting as it stands once the
    // profile is read.
    applyFullScreen();
    currentLevel_ = -1;
    // Drops any handler set earlier, so a handler has to be set after this call.
    handler_ = nullptr;
    readPrices();
    settings_.clearReserved();
    accounts_.setUsedStorage(0);
    accounts_.setCapacity(0);
    shownMoneyTime_ = 0;
}

tesk::ContentManager* ProfileManager::content() const {
    // A content manager set on this object takes precedence over the shared one.
    return content_ ? content_ : tesk::ContentManager::getInstance();
}

void ProfileManager::mergeLevelFile() {
    // The resource is looked up once and kept, so the merge that follows each successful load
    // reuses it.
    if (!levelFile_) {
        levelFile_ = content()->FindResource(kLevelFile);
    }
    // A file that is not there was named by its lookup; the records stay as they are.
    if (levelFile_->isOpen()) {
        updateData(*levelFile_);
    }
}

bool ProfileManager::readPrices() {
    return prices_.read(*content(), kPricesScript);
}

void ProfileManager::applyFullScreen() {
    const bool fullScreen = settings_.fullScreen() != 0;
    // The service is called only when the mode differs, which avoids a needless switch of the
    // window.
    if (services_ && services_->isFullScreen() != fullScreen) {
        services_->setFullScreen(fullScreen);
    }
}

uint32_t ProfileManager::worldTime() const {
    return Timer::getInstance()->clock(Timer::kWorldClock).total;
}

bool ProfileManager::checkUid(int uid, const char* method) const {
    if (isValidUid(uid)) {
        return true;
    }
    // `method` serves only to name the caller in this line.
    Log::error("ProfileManager::%s() Unknown uid %d\n", method, uid);
    return false;
}

// ---- item accounts

int ProfileManager::getItemCount(int uid) const {
    return accounts_.count(uid);
}

int ProfileManager::getItemTotal(int uid) const {
    return accounts_.total(uid);
}

int ProfileManager::getStorageSize(int uid) const {
    return accounts_.storageSize(uid);
}

void ProfileManager::reportItem(int uid) {
    if (handler_) {
        handler_->onItemCountChanged(uid, accounts_.count(uid));
    }
}

bool ProfileManager::setItemCount(int uid, int count) {
    // False means that nothing changed, which includes a count that is already right, so callers
    // can't treat it as an error.
    if (!checkUid(uid, "setItemCount")) {
        return false;
    }
    // Grass has no count of its own here: a request for it sets the water count and is reported
    // under the water code.
    if (uid == kUidGrass) {
        uid = kUidWater;
    }
    const int old = accounts_.count(uid);
    if (count == old) {
        return false;
    }
    // The change in storage, negative when the count falls. At size 3, going from 2 to 5 needs 9
    // units, and going from 5 to 2 gives 9 back. The 64-bit product can't overflow.
    const int64_t needed = (static_cast<int64_t>(count) - old) * getStorageSize(uid);
    if (needed > 0 && getFreeStorage() < needed) {
        return false;
    }
    accounts_.setCount(uid, count);
    checkGoals();
    accounts_.addUsedStorage(needed);
    reportItem(uid);
    return true;
}

bool ProfileManager::addItem(int uid) {
    if (!checkUid(uid, "addItem")) {
        return false;
    }
    const bool stored = takesStorage(uid);
    // Tested before anything is changed, so a refused item leaves no trace. An item that fills the
    // storage exactly is accepted.
    if (stored && getStorageSize(uid) > getFreeStorage()) {
        return false;
    }
    accounts_.add(uid, 1);
    reportItem(uid);
    checkGoals();
    if (stored) {
        accounts_.addUsedStorage(getStorageSize(uid));
    }
    return true;
}

bool ProfileManager::removeItem(int uid) {
    // An unknown code is logged by checkUid(); having none of the item is an ordinary refusal
    // without a log line.
    if (!checkUid(uid, "removeItem") || accounts_.count(uid) == 0) {
        return false;
    }
    accounts_.setCount(uid, accounts_.count(uid) - 1);
    reportItem(uid);
    checkGoals();
    // Gives back what addItem() charged, under the same takesStorage() rule, so the used storage
    // stays balanced.
    if (takesStorage(uid)) {
        accounts_.addUsedStorage(-getStorageSize(uid));
    }
    return true;
}

bool ProfileManager::addFood(int n) {
    const int64_t needed = static_cast<int64_t>(n) * getStorageSize(kUidWater);
    // The whole amount goes in or none of it: there is no partial filling.
    if (getFreeStorage() < needed) {
        return false;
    }
    accounts_.add(kUidWater, n);
    reportItem(kUidWater);
    checkGoals();
    accounts_.addUsedStorage(needed);
    return true;
}

void ProfileManager::addBuilding(int base, int level, int slot, int wellCapacity) {
    // The levels of a building have consecutive codes starting at `base`, so level 3 is base + 2.
    // Both ends are checked below, as a wrong base could still lead to a valid code.
    const int code = base + level - 1;
    if (!isBuildingUid(base) || level < 1 || level > 4 || !isBuildingUid(code) || slot < 1 ||
        slot > kFarmSlots) {
        Log::error("ProfileManager::addBuilding() Building %d level %d can't stand on slot %d\n", base, level,
                   slot);
        return;
    }
    accounts_.setCount(code, accounts_.count(code) + 1);
    if (base == kUidWell) {
        // Sets the water to wellCapacity rather than adding to it. As it goes through
        // setItemCount(), the free storage can still refuse a rise.
        setItemCount(kUidWater, wellCapacity);
        accounts_.setWellLevel(level);
    }
    if (base == kUidStorage) {
        setStorageLevel(level);
    }
    accounts_.placeBuilding(base, code, slot);
}

void ProfileManager::setStorageLevel(int level) {
    accounts_.setStorageLevel(level);
}

int ProfileManager::getStockValue() const {
    int64_t value = 0;
    // The codes 301 to 326 are summed except for one that isn't a product, and the bear is added
    // separately below. The sum has 64 bits and is clamped at the end, so a huge stock shows the
    // int limit instead of wrapping.
    for (int uid = 301; uid <= 326; ++uid) {
        if (uid != kUidNotAProduct) {
            value += static_cast<int64_t>(prices_.price(uid)) * accounts_.count(uid);
        }
    }
    value += static_cast<int64_t>(prices_.price(kUidBear)) * accounts_.count(kUidBear);
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void ProfileManager::setPurchaseUnlocked(int uid, bool unlocked) {
    if (checkUid(uid, "setPurchaseUnlocked")) {
        accounts_.setUnlocked(uid, unlocked);
    }
}

int ProfileManager::getSlotBuilding(int slot) const {
    return accounts_.slotBuilding(slot);
}

void ProfileManager::setSlotBuilding(int slot, int code) {
    accounts_.setSlotBuilding(slot, code);
}

void ProfileManager::resetLevelState() {
    // Clears only what belongs to the level being played. Collections, achievements, settings and
    // level records are left alone; resetProgress() deals with those.
    accounts_.reset();
    goals_.clear();
    fleet_.reset();
    shownMoneyTime_ = 0;
    tradeAccumulator_ = 0;
}

// ---- money

bool ProfileManager::addMoney(int amount, int reason, int uid) {
    // The handler can veto any change, gains included, and is asked before the balance is looked
    // at.
    if (handler_ && !handler_->approveMoneyChange(amount, reason, uid)) {
        return false;
    }
    const int before = accounts_.count(kUidMoney);
    // Spending is refused when it exceeds the balance: with 30 held, -50 fails and -30 leaves 0.
    // The amount is widened before it is negated, so even the lowest int is handled.
    if (amount < 0 && static_cast<uint32_t>(before) < -static_cast<int64_t>(amount)) {
        return false;
    }
    // Gains stop at 2147483647 instead of overflowing.
    const int64_t after =
        std::min<int64_t>(static_cast<int64_t>(before) + amount, std::numeric_limits<int32_t>::max());
    accounts_.setCount(kUidMoney, static_cast<int32_t>(after));
    accounts_.setTotal(kUidMoney, std::max(before, accounts_.count(kUidMoney)));
    checkGoals();
    if (handler_) {
        handler_->onMoneyChanged(accounts_.count(kUidMoney));
    }
    return true;
}

void ProfileManager::setPrice(int uid, int price) {
    prices_.setPrice(uid, price);
}

void ProfileManager::update() {
    // Transports go first, so money or goods from an arrival are already counted in the steps
    // below.
    updateTransport(kPlane);
    updateTransport(kTruck);

    float shown = getShownWellSupply();
    const float difference = static_cast<float>(accounts_.count(kUidWater)) - shown;
    // The shown supply follows the real one by 0.1 per call, whatever the time between calls: from
    // 4.7 to 5 takes three calls. The tolerance of 0.05 is half a step, so the value settles
    // instead of swinging around the target.
    if (std::fabs(difference) > 0.05f) {
        shown += difference > 0.0f ? 0.1f : -0.1f;
        accounts_.setShownWellSupply(shown);
    }

    if (isCollectionActive(Collections::kTrade)) {
        tradeAccumulator_ += Timer::getInstance()->clock(Timer::kWorldClock).delta;
        if (tradeAccumulator_ >= kTradePayMs) {
            // Pays for all the time gathered, rounded down to whole coins: 1000 ms give 5 and 1300
            // ms give 6. The count then starts again at 0.
            const int pay = static_cast<int>(std::floor(tradeAccumulator_ / 1000.0 * kTradeCoinsPerSecond));
            tradeAccumulator_ = 0;
            addMoney(pay, kMoneyBonus, 0);
        }
    }

    const uint32_t now = Timer::getInstance()->clock(Timer::kRealClock).total;
    // The unsigned difference stays right when the clock wraps past its 32-bit limit.
    if (now - shownMoneyTime_ >= kShownMoneyStepMs) {
        shownMoneyTime_ = now;
        const int64_t difference64 =
            static_cast<int64_t>(accounts_.count(kUidMoney)) - accounts_.count(kUidShownMoney);
        if (difference64 != 0) {
            const int64_t size = std::llabs(difference64);
            // The step shrinks with the distance and is never larger than it, so the shown money
            // can't overshoot. A gap of 4321 closes in 10 steps: four of 1000, three of 100, two
            // of 10 and one of 1.
            const int step = size <= 10     ? 1
                             : size <= 100  ? 10
                             : size <= 999  ? 100
                             : size <= 9999 ? 1000
                                            : 10000;
            accounts_.setCount(kUidShownMoney,
                               accounts_.count(kUidShownMoney) + (difference64 > 0 ? step : -step));
        }
    }
}

// ---- goals

void ProfileManager::addGoal(int uid, int target) {
    if (!checkUid(uid, "addGoal")) {
        return;
    }
    goals_.add(uid, target);
    // Checks at once, so the counts already held are tested without waiting for the next change.
    checkGoals();
}

void ProfileManager::checkGoals() {
    goals_.check(accounts_);
}

void ProfileManager::completeAllGoals() {
    goals_.completeAll(accounts_);
}

// ---- transports

bool ProfileManager::isTransportReady(int type) const {
    return fleet_.isReady(type);
}

int ProfileManager::getTransportCapacity(int type) const {
    return fleet_.capacity(type);
}

int ProfileManager::getTransportSlotCount(int type) const {
    return fleet_.slotCount(type);
}

float ProfileManager::getTransportTripTime(int type) const {
    float time = fleet_.levelTripTime(type);
    // Returned before the bonuses are taken off, as they would turn 0 into a negative time.
    // Otherwise both can apply: a truck time of 20000 becomes 18000 and then 14000.
    if (time == 0.0f) {
        return time;
    }
    if (isCollectionActive(Collections::kFasterTrips)) {
        time -= 2000.0f;
    }
    if (type == kTruck && isCollectionActive(Collections::kFasterTruck)) {
        time -= 4000.0f;
    }
    return time;
}

int ProfileManager::getTransportLoadSize(int type) const {
    return fleet_.loadSize(type);
}

bool ProfileManager::isTransportFull(int type) const {
    // A transport with capacity 0 counts as full, although its load ratio below is 0.
    return getTransportLoadSize(type) >= getTransportCapacity(type);
}

float ProfileManager::getTransportLoadRatio(int type) const {
    const int capacity = getTransportCapacity(type);
    return capacity > 0 ? static_cast<float>(getTransportLoadSize(type)) / static_cast<float>(capacity)
                        : 0.0f;
}

int ProfileManager::getTransportLoadCount(int type, int uid) const {
    return fleet_.loadCount(type, uid);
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
    return fleet_.load(type);
}

void ProfileManager::addTransportLoad(int type, int uid) {
    if (!TransportFleet::isValid(type) || !checkUid(uid, "addTransportLoad")) {
        return;
    }
    // The truck takes goods from the player's stock, so it can't hold more of an item than is
    // owned. Other transports carry goods still to be bought and skip this test.
    if (type == kTruck && getTransportLoadCount(type, uid) >= accounts_.count(uid)) {
        return;
    }
    const int count = fleet_.addPiece(type, uid, getStorageSize(uid));
    // A count of 0 or less isn't reported, so the handler hears only of pieces that are on board.
    if (count > 0 && handler_) {
        handler_->onTransportLoadChanged(type, uid, count);
    }
}

void ProfileManager::removeTransportLoad(int type, int uid) {
    const int count = fleet_.removePiece(type, uid, getStorageSize(uid));
    // Unlike when adding, 0 is reported: it tells the handler that the last piece of this item is
    // gone. Only a negative result stays silent.
    if (count >= 0 && handler_) {
        handler_->onTransportLoadChanged(type, uid, count);
    }
}

bool ProfileManager::removeTransportLoadAt(int position, int type) {
    return fleet_.removeLineAt(position, type);
}

void ProfileManager::clearTransportLoad(int type) {
    fleet_.clearLoad(type);
}

void ProfileManager::loadTransportMax(int type, int uid) {
    if (!TransportFleet::isValid(type) || !checkUid(uid, "loadTransportMax")) {
        return;
    }
    const int limit = type == kTruck ? accounts_.count(uid) : kPlaneLoadLimit;
    if (limit <= 0) {
        return;
    }
    // The item's old lines go first, so the count starts at 0 and the loop can compare it with the
    // number of tries.
    fleet_.removeLines(type, uid);
    for (int loaded = 0; loaded < limit; ++loaded) {
        addTransportLoad(type, uid);
        // A count that didn't rise means the last piece was refused. With 5 owned and room for 3,
        // the fourth try leaves the count at 3 instead of 4 and the loop ends. Each piece that
        // does fit is reported to the handler on its own.
        if (getTransportLoadCount(type, uid) != loaded + 1) {
            break;
        }
    }
}

void ProfileManager::sendTransport(int type) {
    // The two directions settle at opposite ends: the truck gives up its goods now and is paid on
    // arrival, while any other transport is paid for now and delivers on arrival.
    if (!isTransportReady(type)) {
        return;
    }
    if (type == kTruck) {
        int pieces = 0;
        for (const TransportLoadLine& line : fleet_.load(type)) {
            pieces += line.count;
        }
        if (pieces == 0) {
            return;
        }
        for (const TransportLoadLine& line : fleet_.load(type)) {
            // Goods that take storage leave the count and the used storage together, so the space
            // is free while the truck is away.
            if (takesStorage(line.uid)) {
                accounts_.addUsedStorage(-static_cast<int64_t>(getStorageSize(line.uid)) * line.count);
                accounts_.setCount(line.uid, accounts_.count(line.uid) - line.count);
            }
            if (isAnimalUid(line.uid) && handler_) {
                // One call per piece, because the handler removes a single entity each time.
                for (int piece = 0; piece < line.count; ++piece) {
                    handler_->removeEntity(line.uid);
                }
            }
        }
    } else {
        // If the money is short or the handler refuses, the transport stays where it is with its
        // load intact.
        if (!addMoney(-getTransportLoadValue(type), kMoneyPlaneLoadPaid, 0)) {
            return;
        }
        if (services_) {
            services_->playSound("store/sounds/sfx_buy");
        }
    }
    // Started only after goods or money have been settled. updateTransport() takes a start time of
    // 0 as not under way.
    fleet_.start(type, worldTime());
    if (handler_) {
        handler_->onTransportSent(type);
    }
}

float ProfileManager::updateTransport(int type) {
    // An unknown type, a transport not owned yet and one that isn't travelling all report 1, the
    // same as a finished trip.
    if (!TransportFleet::isValid(type) || fleet_.level(type) == 0 || fleet_.startTime(type) == 0) {
        return 1.0f;
    }
    const float tripTime = getTransportTripTime(type);
    // Started at 5000, with the world clock at 9000 and a trip of 16000, this gives 0.25. A trip
    // time of 0 arrives at once. The bonuses are asked for on each call, so one that starts or
    // ends during the trip changes the remaining time.
    const float progress =
        tripTime > 0.0f ? static_cast<float>(worldTime() - fleet_.startTime(type)) / tripTime : 1.0f;
    if (progress < 1.0f) {
        return progress;
    }
    fleet_.arrive(type);
    if (handler_) {
        handler_->onTransportArrived(type);
    }
    // The lines are taken first: a handler may load the transport again.
    const std::vector<TransportLoadLine> load = fleet_.takeLoad(type);
    if (type == kTruck) {
        for (const TransportLoadLine& line : load) {
            // The price is taken at arrival, so a price changed during the trip counts. Each line
            // is a separate payment that the handler can approve or refuse.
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
    // The handler hears of a trip's end twice: onTransportArrived() before the load is dealt with,
    // and this call after payment or delivery.
    if (handler_) {
        handler_->onTransportReturned(type);
    }
    return progress;
}

int ProfileManager::getTransportLevel(int type) const {
    return fleet_.level(type);
}

void ProfileManager::setTransportLevel(int type, int level) {
    fleet_.setLevel(type, level);
}

int ProfileManager::getTransportTripCount(int type) const {
    return fleet_.tripCount(type);
}

uint32_t ProfileManager::getTransportStartTime(int type) const {
    return fleet_.startTime(type);
}

// ---- settings

void ProfileManager::setCharacter(int character) {
    settings_.setCharacter(character);
    // The suffix is worked out after the new character has been stored, so text lookups follow the
    // change at once.
    if (locale_) {
        locale_->setKeySuffix(isFemaleCharacter() ? "female" : "");
    }
}

tesk::WString ProfileManager::getPlayerName() const {
    const ProfileEntry* entry = getCurrentProfile();
    return entry ? entry->name : tesk::WString();
}

bool ProfileManager::isTutorialLevel() const {
    // These are positions in the level list, not lid values; -1, no current level, is not among
    // them.
    return currentLevel_ == 0 || currentLevel_ == 1 || currentLevel_ == 2 || currentLevel_ == 3 ||
           currentLevel_ == 6;
}

float ProfileManager::getMusicVolume() const {
    return services_ && services_->hasSound() ? services_->getMusicVolume() : settings_.musicVolume();
}

float ProfileManager::getSoundVolume() const {
    return services_ && services_->hasSound() ? services_->getSoundVolume() : settings_.soundVolume();
}

// ---- levels

void ProfileManager::setCurrentLevel(const std::string& name) {
    currentLevel_ = getIndexByName(name);
}

LevelInfo* ProfileManager::getCurrentLevel() {
    // A negative index means that no level is chosen, as after initialize().
    return currentLevel_ < 0 ? nullptr : getLevelByIndex(currentLevel_);
}

std::string ProfileManager::getCurrentLevelName() {
    const LevelInfo* level = getCurrentLevel();
    return level ? level->name : std::string();
}

void ProfileManager::levelCompleted(uint32_t timeMs, int medal) {
    // Stored before the level is looked up, so the last medal is set even when the call then
    // fails.
    lastMedal_ = medal;
    LevelInfo* level = getCurrentLevel();
    if (!level) {
        Log::error("ProfileManager::levelCompleted() No current level\n");
        return;
    }
    ++level->playCount;
    level->flags |= LevelInfo::kCompleted;
    // A best time of 0 stands for no time yet, so a first finish always counts. Medals are looked
    // at only together with a new best time: after a best of 90000, a finish in 95000 changes
    // neither. Gold, once held, isn't joined by a later silver.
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
    // The four tests are independent, not a chain: finishing a level with lid 20 sets the stages
    // for 7, 12 and 20, even if earlier ones were skipped.
    if (level->lid >= 12) {
        settings_.setStage(kStageLid12);
    }
    if (level->lid >= 7) {
        settings_.setStage(kStageLid7);
    }
    if (level->lid >= 20) {
        settings_.setStage(kStageLid20);
    }
    if (level->lid >= 50) {
        settings_.setStage(kStageLid50);
    }
    // Tested after the stages are set, so the level that first reaches lid 7 can already give a
    // piece.
    if (settings_.hasStage(kStageLid7)) {
        collections_.award(currentLevel_, medal, random_, [this](int piece) {
            if (handler_) {
                handler_->onCollectionPiece(piece);
            }
        });
    }
    // Comes last, when the completed flag, the medals and the stages are all up to date.
    updateUnlocks();
}

// ---- collections

int ProfileManager::getCollectionPieceCount(int piece) const {
    return collections_.pieceCount(piece);
}

void ProfileManager::takeCollectionPiece(int piece) {
    collections_.takePiece(piece);
}

void ProfileManager::addCollectionPiece(int piece) {
    collections_.addPiece(piece);
}

bool ProfileManager::isCollectionComplete(int id) const {
    return collections_.isComplete(id);
}

bool ProfileManager::isCollectionActive(int id) const {
    return collections_.isActive(id);
}

void ProfileManager::activatePendingCollections() {
    collections_.activatePending();
}

void ProfileManager::consumeIdealFarmCollection() {
    collections_.consumeIdealFarm();
}

void ProfileManager::clearPendingCollection(int slot) {
    collections_.clearPending(slot);
}

void ProfileManager::setPendingCollection(int slot, int id) {
    collections_.setPending(slot, id);
}

int ProfileManager::getPendingCollection(int slot) const {
    return collections_.pending(slot);
}

int ProfileManager::getActiveCollection(int slot) const {
    return collections_.active(slot);
}

// ---- achievements

void ProfileManager::unlockAchievement(int id) {
    if (id < 0 || id >= kAchievements) {
        return;
    }
    // Has to be asked before unlock(), or the handler would never hear of a new achievement.
    // Unlocking again is silent.
    if (handler_ && !achievements_.isUnlocked(id)) {
        handler_->onAchievement(id);
    }
    achievements_.unlock(id);
}

bool ProfileManager::isAchievementUnlocked(int id) const {
    return achievements_.isUnlocked(id);
}

int ProfileManager::getAchievementCounter(int index) const {
    return achievements_.counter(index);
}

void ProfileManager::setAchievementCounter(int index, int value) {
    achievements_.setCounter(index, value);
}

// ---- purchases opened by the level scripts

void ProfileManager::unlockPurchase(int uid) {
    accounts_.setUnlocked(uid, true);
    if (isBuildingUid(uid) || isTransportUid(uid)) {
        // Lower levels of the same block open with it, never the site itself.
        for (int lower = uid - 1; lower > uid - uid % 5; --lower) {
            // With codes in blocks of five, 13 % 5 = 3 puts the site at 10, so unlocking 13 also
            // opens 12 and 11 but not 10.
            accounts_.setUnlocked(lower, true);
        }
    } else if (isAnimalUid(uid) && handler_) {
        handler_->onEntityUnlocked(uid);
    }
}

// ---- progress and profiles

void ProfileManager::resetProgress() {
    // Named with its class because the method here has the same name; an unqualified call would
    // recurse without end.
    LevelsDatabase::resetProgress();
    collections_.reset();
    achievements_.reset();
    settings_.resetProgress();
}

bool ProfileManager::createProfile(const tesk::WString& name) {
    ProfileEntry* entry = MultiProfile::createProfile(name);
    if (!entry) {
        return false;
    }
    // The base version is called on purpose: this class's own selectProfile() would also try to
    // load a file, and a new profile has yet to be written by the save() below.
    MultiProfile::selectProfile(entry);
    resetProgress();
    settings_.setTutorialOff(0);
    settings_.setHintsOff(0);
    settings_.forgetCamera();
    // If the save fails, false is returned but the new profile stays selected, with its progress
    // already reset.
    return save();
}

bool ProfileManager::save() {
    const ProfileEntry* entry = getCurrentProfile();
    if (!entry) {
        return false;
    }
    // The folder's own failure (a read-only profile folder) is the reason to report, not the
    // missing folder that the write would meet.
    const std::filesystem::path folder = std::filesystem::path(entry->path).parent_path();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        Log::error("ProfileManager::save() Can't create folder '%s': %s; profile '%s' was not saved\n",
                   folder.string(), error.message(), entry->path);
        return false;
    }
    ProfileArchive archive;
    // __DATE__ is the day this source file was compiled, so the number can lag behind the program
    // when only other files were rebuilt.
    archive.header.build = profileBuildNumber(__DATE__);
    writePayload(archive);
    if (!saveProfileFile(archive, entry->path)) {
        Log::error("ProfileManager::save() Profile '%s' was not saved\n", entry->path);
        return false;
    }
    // Recorded only after the file was written, so a failed save doesn't change which profile
    // counts as the last one.
    writeLastProfile();
    return true;
}

void ProfileManager::selectProfile(ProfileEntry* entry) {
    MultiProfile::selectProfile(entry);
    // The result is dropped here; a caller that needs to know whether the profile was read has to
    // check for itself.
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
    // A copy, so the name stays usable after the entry is deselected below.
    const std::string path = entry->path;
    removeUnfinishedSave(path);
    // Noted before reading, because the read may move a bad file away. Only a file that was there
    // before and is gone afterwards leads to deselection; one that never existed leaves the entry
    // current, and a later save can create it.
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

void ProfileManager::removeUnfinishedSave(const std::string& path) {
    // Left by a save that was cut off (the game was killed while writing); never read, and no
    // save of this profile runs while it loads. Only a file that is there is removed: on a
    // read-only folder even the removal of a missing name fails.
    for (const std::string& temp : {SafeFileWriter::tempPath(path), SafeFileWriter::backupTempPath(path)}) {
        std::error_code error;
        // symlink_status() looks at the name itself, so a link whose target is gone still counts
        // as there and is removed.
        if (!std::filesystem::exists(std::filesystem::symlink_status(temp, error))) {
            continue;
        }
        if (std::filesystem::remove(temp, error)) {
            Log::info("ProfileManager::load() Removed '%s', left by a save that did not finish\n", temp);
        } else if (error) {
            Log::warning("ProfileManager::load() Can't remove '%s', left by a save that did not finish: %s\n", temp,
                         error.message());
        }
    }
}

void ProfileManager::writePayload(ProfileArchive& archive) const {
    ProfilePayload::write(*this, archive);
}

bool ProfileManager::readPayload(ProfileArchive& archive) {
    return ProfilePayload::read(*this, archive);
}

}  // namespace vek
