/*
 * Checks how ProfileManager books items: current counts, lifetime totals, storage room, buildings
 * by slot, and prices. Adding an item raises both its count and its total and needs free room,
 * while setting a count leaves the total alone. Accepted changes are reported to the handler, so
 * the tests compare the recorded lines as well as the getters. Room depends on the storage level,
 * which has to be set before items that take space can be added.
 */
#include <gtest/gtest.h>

#include "model/ProfileManager.h"
#include "support/CapturedLog.h"
#include "tests/model/FakeGameHandler.h"

namespace vek {
namespace {

using Calls = std::vector<std::string>;

class ItemAccountsTest : public testing::Test {
protected:
    void SetUp() override {
        profile.setHandler(&handler);
        // Level 1 gives 100 units of room, the figure the size checks below are worked out from.
        profile.setStorageLevel(1);
        // Drops whatever the setup reported, so that a test can compare the full list of calls.
        handler.take();
    }
    ProfileManager profile;
    test::FakeGameHandler handler;
};

TEST_F(ItemAccountsTest, AddItemRespectsFreeStorageBySize) {
    ASSERT_TRUE(profile.setItemCount(301, 98));
    EXPECT_EQ(profile.getUsedStorage(), 98);
    handler.take();

    // A refused add must leave no trace: count, lifetime total and report list are all checked.
    EXPECT_FALSE(profile.addItem(303)) << "milk takes 4 units, 2 are free";
    EXPECT_EQ(profile.getItemCount(303), 0);
    EXPECT_EQ(profile.getItemTotal(303), 0);
    EXPECT_TRUE(handler.take().empty());

    EXPECT_TRUE(profile.addItem(301));
    EXPECT_EQ(profile.getItemCount(301), 99);
    EXPECT_EQ(profile.getItemTotal(301), 1) << "setItemCount does not count toward the lifetime total";
    EXPECT_EQ(profile.getUsedStorage(), 99);
    EXPECT_EQ(handler.take(), (Calls{"item 301 99"}));
}

TEST_F(ItemAccountsTest, OnlyProductsAndBearsTakeStorage) {
    struct Case {
        int uid;
        int used;
    };
    for (const Case& c : {Case{1, 0}, Case{3, 0}, Case{5, 10}, Case{101, 0}, Case{305, 2}, Case{306, 0}}) {
        // A new profile per case keeps the lifetime total at exactly 1. It has no handler, so the
        // accounts must also work without one.
        ProfileManager fresh;
        fresh.setStorageLevel(4);
        ASSERT_TRUE(fresh.addItem(c.uid)) << c.uid;
        EXPECT_EQ(fresh.getUsedStorage(), c.used) << c.uid;
        ASSERT_TRUE(fresh.removeItem(c.uid)) << c.uid;
        EXPECT_EQ(fresh.getUsedStorage(), 0) << c.uid;
        EXPECT_EQ(fresh.getItemTotal(c.uid), 1) << "removal keeps the lifetime total of " << c.uid;
    }
}

TEST_F(ItemAccountsTest, SetItemCountRules) {
    // Uid 401 is redirected to 402, and the report names 402 too, so a listener waiting for 401
    // would hear nothing.
    EXPECT_TRUE(profile.setItemCount(401, 7)) << "grass is booked on the well's supply";
    EXPECT_EQ(profile.getItemCount(402), 7);
    EXPECT_EQ(handler.take(), (Calls{"item 402 7"}));
    // False here means that nothing changed, not that the count was invalid; no report goes out
    // either.
    EXPECT_FALSE(profile.setItemCount(402, 7)) << "the same count again";
    EXPECT_TRUE(handler.take().empty());

    EXPECT_FALSE(profile.setItemCount(303, 26)) << "104 units do not fit 100";
    // At 4 units apiece, 25 fill the 100 units exactly, so a full store is allowed and just the
    // excess is refused.
    EXPECT_TRUE(profile.setItemCount(303, 25));
    EXPECT_EQ(profile.getFreeStorage(), 0);
    EXPECT_TRUE(profile.setItemCount(303, 1)) << "lowering always fits";
    EXPECT_EQ(profile.getUsedStorage(), 4);
}

TEST_F(ItemAccountsTest, RemoveOfNothingReportsNothing) {
    EXPECT_FALSE(profile.removeItem(3));
    EXPECT_TRUE(handler.take().empty());
    ASSERT_TRUE(profile.addItem(3));
    EXPECT_TRUE(profile.removeItem(3));
    EXPECT_EQ(profile.getUsedStorage(), 0);
    EXPECT_EQ(handler.take(), (Calls{"item 3 1", "item 3 0"}));
}

TEST_F(ItemAccountsTest, UidsOutsideTheCodeSpaceAreRefused) {
    tesk::test::CapturedLog log;
    // Tries a negative uid, 518 and one far beyond. Reading such a uid gives 0, and no write
    // reaches the handler.
    for (int uid : {-1, 518, 100000}) {
        EXPECT_FALSE(profile.addItem(uid));
        EXPECT_FALSE(profile.setItemCount(uid, 3));
        EXPECT_FALSE(profile.removeItem(uid));
        EXPECT_EQ(profile.getItemCount(uid), 0);
    }
    EXPECT_NE(log.entries().find("ProfileManager::addItem() Unknown uid 518"), std::string::npos);
    EXPECT_TRUE(handler.take().empty());
}

TEST_F(ItemAccountsTest, BuildingsSetStorageAndWell) {
    // The arguments are the block's first code, the level, the slot and the supply. The building's
    // own code is first code + level - 1, here 106 + 3 - 1 = 108, and the storage level follows
    // the building's.
    profile.addBuilding(106, 3, 2, 0);
    EXPECT_EQ(profile.getStorageCapacity(), 600);
    EXPECT_EQ(profile.getStorageLevel(), 3);
    EXPECT_EQ(profile.getItemCount(108), 1);
    EXPECT_EQ(profile.getSlotBuilding(2), 108);

    // The same sum gives 101 + 2 - 1 = 102. For a well the last argument becomes the supply booked
    // under 402.
    profile.addBuilding(101, 2, 1, 7);
    EXPECT_EQ(profile.getWellLevel(), 2);
    EXPECT_EQ(profile.getItemCount(402), 7);
    EXPECT_EQ(profile.getSlotBuilding(1), 102);

    profile.addBuilding(110, 1, 3, 0);
    const auto& record = profile.getFarmSlotRecord(3);
    EXPECT_EQ(record.count, 1);
    EXPECT_EQ(record.codes[0], 111) << "a site is recorded as its block's first building";
}

TEST_F(ItemAccountsTest, StorageLevelsAndFood) {
    // Level 7 gets the capacity of level 4: levels above the highest are capped rather than
    // refused.
    for (auto [level, capacity] : {std::pair{1, 100}, {2, 250}, {3, 600}, {4, 1000}, {7, 1000}}) {
        profile.setStorageLevel(level);
        EXPECT_EQ(profile.getStorageCapacity(), capacity) << level;
    }
    // Unlike setItemCount, addFood also raises the lifetime total.
    EXPECT_TRUE(profile.addFood(5));
    EXPECT_EQ(profile.getItemCount(402), 5);
    EXPECT_EQ(profile.getItemTotal(402), 5);
    EXPECT_EQ(profile.getUsedStorage(), 0) << "water takes no room";
}

TEST_F(ItemAccountsTest, ResetOffersTheSixFarmAnimals) {
    profile.setPurchaseUnlocked(108, true);
    profile.addItem(301);
    profile.resetLevelState();
    // Walks the whole uid range, so the purchase unlocked above for 108 must be gone and no other
    // uid may be on offer.
    for (int uid = 0; uid < kUidCount; ++uid) {
        const bool offered = uid == 1 || uid == 2 || uid == 3 || uid == 4 || uid == 6 || uid == 7;
        EXPECT_EQ(profile.isPurchaseUnlocked(uid), offered) << uid;
    }
    EXPECT_EQ(profile.getItemCount(301), 0);
    // With no capacity left after a reset, the storage level has to be set again before products
    // fit.
    EXPECT_EQ(profile.getStorageCapacity(), 0);
}

TEST_F(ItemAccountsTest, StockValueSkipsNonProducts) {
    profile.setPrice(301, 5);
    profile.setPrice(306, 1000);
    profile.setPrice(5, 150);
    profile.setPrice(2, 100);
    profile.setStorageLevel(4);
    profile.setItemCount(301, 4);
    profile.setItemCount(306, 1);
    profile.setItemCount(5, 2);
    profile.setItemCount(2, 3);
    // The sum is 20 + 300 = 320. Uid 306 and the three of uid 2 are held and priced but left out.
    EXPECT_EQ(profile.getStockValue(), 4 * 5 + 2 * 150);
}

}  // namespace
}  // namespace vek
