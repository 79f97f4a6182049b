/*
 * Keeps the books of one level: counts and totals per item code, storage use, open purchases and
 * the buildings on the farm slots. The constructor spreads the size table once into an array
 * indexed by code minus one; reset then clears the level's state but leaves those sizes and the
 * extra capacity alone. The calls that write by item code do not check it, so the caller must.
 */
#include "model/ItemAccounts.h"

#include <cstring>

namespace vek {
namespace {

struct StorageSize {
    int uid;
    int size;
};
constexpr StorageSize kStorageSizes[] = {{1, 4},   {2, 20},  {3, 8},   {4, 10},  {5, 10},  {6, 4},   {7, 10},
                                         {301, 1}, {302, 2}, {303, 4}, {304, 4}, {305, 2}, {307, 2}, {308, 5},
                                         {309, 3}, {310, 3}, {311, 1}, {312, 3}, {313, 2}, {314, 2}, {315, 2},
                                         {316, 4}, {317, 3}, {318, 5}, {319, 3}, {320, 3}, {321, 3}, {322, 1},
                                         {323, 4}, {324, 3}, {325, 3}};

constexpr int kStorageCapacity[] = {0, 100, 250, 600, 1000};

}  // namespace

ItemAccounts::ItemAccounts() {
    for (const StorageSize& entry : kStorageSizes) {
        storageSize_[entry.uid - 1] = entry.size;
    }
    reset();
}

void ItemAccounts::reset() {
    count_.fill(0);
    total_.fill(0);
    unlocked_.fill(0);
    for (int uid : {kUidChicken, kUidCow, kUidDog, kUidPig, kUidCat, kUidSheep}) {
        unlocked_[uid] = 1;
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
}

void ItemAccounts::setStorageLevel(int level) {
    storageLevel_ = level;
    if (level >= 1 && level <= 4) {
        capacity_ = kStorageCapacity[level];
    }
}

float ItemAccounts::shownWellSupply() const {
    float shown;
    // The slot holds the bits of a float, so the zero written by reset reads as 0.0, but count()
    // on the grass code gives those bits as an integer.
    std::memcpy(&shown, &count_[kUidGrass], sizeof shown);
    return shown;
}

void ItemAccounts::setShownWellSupply(float shown) {
    std::memcpy(&count_[kUidGrass], &shown, sizeof shown);
}

void ItemAccounts::setSlotBuilding(int slot, int code) {
    if (validSlot(slot)) {
        slotBuilding_[slot] = code;
    }
}

void ItemAccounts::placeBuilding(int base, int code, int slot) {
    slotBuildingAdded_[slot] = code;
    slotBuilding_[slot] = code;
    FarmSlotRecord& record = farmSlots_[slot - 1];
    if (record.count < kFarmSlotCodes) {
        // A building site is recorded as the code after it. Once 17 codes are held, further ones
        // are left out here, though slotBuilding_ still takes them.
        record.codes[record.count++] = isBuildingSiteUid(base) ? base + 1 : base;
    }
}

}  // namespace vek
