#pragma once
// What a level counts, per item code: counts and totals, the storage each item takes and the
// farm's storage capacity and use, which purchases are open, and the buildings on the farm
// slots. Plain bookkeeping: the profile manager checks codes, reports changes and checks goals.
#include <array>
#include <cstdint>

#include "model/TypeCodes.h"

namespace vek {

class ItemAccounts {
public:
    static constexpr int kFarmSlots = 11;
    static constexpr int kFarmSlotCodes = 17;

    struct FarmSlotRecord {
        int32_t codes[kFarmSlotCodes] = {};
        int32_t count = 0;
    };

    ItemAccounts();

    // Empties the accounts for a new level; the six animals are open to buy from the start.
    void reset();

    // Codes outside 0..517 read 0. The writing calls below need a valid code.
    int count(int uid) const { return isValidUid(uid) ? count_[uid] : 0; }
    int total(int uid) const { return isValidUid(uid) ? total_[uid] : 0; }
    void setCount(int uid, int count) { count_[uid] = count; }
    void setTotal(int uid, int total) { total_[uid] = total; }
    // Adds n to both the count and the total.
    void add(int uid, int n) {
        count_[uid] += n;
        total_[uid] += n;
    }

    // Storage units one item takes (0 for codes that take none).
    int storageSize(int uid) const { return uid >= 1 && uid < kUidCount ? storageSize_[uid - 1] : 0; }
    int capacity() const { return capacity_; }
    void setCapacity(int capacity) { capacity_ = capacity; }
    int extraCapacity() const { return extraCapacity_; }
    void setExtraCapacity(int extra) { extraCapacity_ = extra; }
    int usedStorage() const { return usedStorage_; }
    void setUsedStorage(int used) { usedStorage_ = used; }
    void addUsedStorage(int64_t units) { usedStorage_ += static_cast<int32_t>(units); }
    int freeStorage() const { return capacity_ + extraCapacity_ - usedStorage_; }
    int storageLevel() const { return storageLevel_; }
    // Levels 1..4 also set the capacity; other levels are only kept.
    void setStorageLevel(int level);
    int wellLevel() const { return wellLevel_; }
    void setWellLevel(int level) { wellLevel_ = level; }
    // The well's supply as the HUD shows it, kept in the grass code's count slot.
    float shownWellSupply() const;
    void setShownWellSupply(float shown);

    bool isUnlocked(int uid) const { return isValidUid(uid) && unlocked_[uid] != 0; }
    void setUnlocked(int uid, bool unlocked) { unlocked_[uid] = unlocked ? 1 : 0; }

    // Farm slots 1..11; other slots read 0 (the record of slot 1) and ignore writes.
    int slotBuilding(int slot) const { return validSlot(slot) ? slotBuilding_[slot] : 0; }
    void setSlotBuilding(int slot, int code);
    const FarmSlotRecord& farmSlotRecord(int slot) const {
        return farmSlots_[validSlot(slot) ? slot - 1 : 0];
    }
    // Books building `code` (of block `base`) on a valid slot.
    void placeBuilding(int base, int code, int slot);

    static bool validSlot(int slot) { return slot >= 1 && slot <= kFarmSlots; }

private:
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
};

}  // namespace vek
