/*
 * Exercises the truck and the plane of ProfileManager from loading to return. A test sets stock,
 * money or levels, loads a transport piece by piece, sends it and moves the fake clock on; the
 * fake handler records the calls it gets as short texts, and comparing them checks both content
 * and order. The truck takes goods out of the stock and earns money on its return, while the plane
 * is paid for on departure and adds its goods on arrival. Trip time, capacity and the number of
 * load lines depend on the transport's level.
 */
#include <gtest/gtest.h>

#include "model/ProfileManager.h"
#include "tests/model/FakeClock.h"
#include "tests/model/FakeGameHandler.h"

namespace vek {
namespace {

using Calls = std::vector<std::string>;
constexpr int kTruck = ProfileManager::kTruck;
constexpr int kPlane = ProfileManager::kPlane;

// Gives the tests level-1 transports and fixed prices, so the sums they expect can be worked out
// from SetUp: four pieces of 301 at 5 make 20.
class TransportTest : public testing::Test {
protected:
    void SetUp() override {
        profile.setHandler(&handler);
        profile.setStorageLevel(4);
        profile.setTransportLevel(kTruck, 1);
        profile.setTransportLevel(kPlane, 1);
        profile.setPrice(301, 5);
        profile.setPrice(303, 15);
        profile.setPrice(302, 12);
        profile.setPrice(2, 100);
        clock.advance(100);
    }
    // Members are built in this order and destroyed in reverse, so the clock is there before the
    // profile and outlasts it.
    test::FakeClock clock;
    ProfileManager profile;
    test::FakeGameHandler handler;
};

TEST_F(TransportTest, TruckLinesAndCapacity) {
    profile.setItemCount(301, 50);
    profile.setItemCount(303, 50);
    profile.setItemCount(302, 50);
    profile.addTransportLoad(kTruck, 301);
    profile.addTransportLoad(kTruck, 303);
    profile.addTransportLoad(kTruck, 302);
    EXPECT_EQ(profile.getTransportLoad(kTruck).size(), 2u) << "a level-1 truck has two lines";
    EXPECT_EQ(profile.getTransportLoadCount(kTruck, 302), 0);
    // One piece of 303 is already aboard and eight more fit: 1 + 4 * 9 is 37 units, and a tenth
    // piece would make 41.
    for (int n = 0; n < 20; ++n) {
        profile.addTransportLoad(kTruck, 303);
    }
    EXPECT_EQ(profile.getTransportLoadSize(kTruck), 1 + 4 * 9 + 0) << "no piece beyond 40 units";
    // Only three of these ten attempts succeed, taking the load from 37 to 40 units.
    for (int n = 0; n < 10; ++n) {
        profile.addTransportLoad(kTruck, 301);
    }
    EXPECT_EQ(profile.getTransportLoadSize(kTruck), 40);
    EXPECT_TRUE(profile.isTransportFull(kTruck));
    EXPECT_FLOAT_EQ(profile.getTransportLoadRatio(kTruck), 1.0f);
}

TEST_F(TransportTest, TruckNeverCarriesMoreThanTheStock) {
    profile.setItemCount(301, 3);
    // Taking the recorded calls also clears them, so the comparison below sees only what the
    // loading reports.
    handler.take();
    profile.loadTransportMax(kTruck, 301);
    EXPECT_EQ(profile.getTransportLoadCount(kTruck, 301), 3);
    // Loading to the maximum goes one piece at a time, and each step reports the new count of that
    // line.
    EXPECT_EQ(handler.take(), (Calls{"load 1 301 1", "load 1 301 2", "load 1 301 3"}));
    profile.addTransportLoad(kTruck, 301);
    EXPECT_EQ(profile.getTransportLoadCount(kTruck, 301), 3);
}

TEST_F(TransportTest, PlaneLoadMaxIsRepeatable) {
    for (int round = 0; round < 2; ++round) {
        // No stock is set here: the plane buys what it carries, so only its 30 units limit the
        // load. Fifteen pieces of 302 fill it at two units each, and the second round must neither
        // add to them nor open another line.
        profile.loadTransportMax(kPlane, 302);
        EXPECT_EQ(profile.getTransportLoadCount(kPlane, 302), 15) << round;
        EXPECT_EQ(profile.getTransportLoad(kPlane).size(), 1u);
    }
}

TEST_F(TransportTest, RemovingLoadReportsAndDropsEmptyLines) {
    profile.addTransportLoad(kPlane, 302);
    profile.addTransportLoad(kPlane, 301);
    handler.take();
    // Taking the last piece off reports a count of 0 and closes the line, leaving only 301.
    profile.removeTransportLoad(kPlane, 302);
    EXPECT_EQ(handler.take(), (Calls{"load 2 302 0"}));
    EXPECT_EQ(profile.getTransportLoad(kPlane).size(), 1u);
    // Removing something that is not aboard must stay silent, with no report of a zero count.
    profile.removeTransportLoad(kPlane, 999);
    EXPECT_TRUE(handler.take().empty());
    // This form removes by line index and returns whether there was such a line; the second call
    // finds none left.
    EXPECT_TRUE(profile.removeTransportLoadAt(0, kPlane));
    EXPECT_FALSE(profile.removeTransportLoadAt(0, kPlane));
    EXPECT_TRUE(profile.isTransportEmpty(kPlane));
}

TEST_F(TransportTest, EmptyTruckStaysHomeEmptyPlaneFlies) {
    profile.sendTransport(kTruck);
    EXPECT_TRUE(profile.isTransportReady(kTruck));
    EXPECT_TRUE(handler.take().empty());
    profile.sendTransport(kPlane);
    EXPECT_FALSE(profile.isTransportReady(kPlane));
    // Even an empty plane goes through payment, with an amount of 0, and the approval comes before
    // the departure is reported.
    EXPECT_EQ(handler.take(), (Calls{"approve 0 4 0", "money 0", "sent 2"}));
}

TEST_F(TransportTest, RefusedPlanePaymentKeepsThePlaneHome) {
    profile.addMoney(100, 6, 0);
    profile.addTransportLoad(kPlane, 2);
    // Refusal is switched on only now because income can ask for approval as well, as the truck's
    // sales do; refusing earlier could have blocked the 100 itself.
    handler.approve = false;
    profile.sendTransport(kPlane);
    EXPECT_TRUE(profile.isTransportReady(kPlane));
    EXPECT_EQ(profile.getTransportLoadCount(kPlane, 2), 1);
    EXPECT_EQ(profile.getMoney(), 100);
}

TEST_F(TransportTest, TruckTripSellsTheLoad) {
    profile.setItemCount(301, 4);
    profile.addItem(3);  // a dog
    profile.loadTransportMax(kTruck, 301);
    profile.addTransportLoad(kTruck, 3);
    handler.take();
    profile.sendTransport(kTruck);
    EXPECT_EQ(profile.getItemCount(301), 0) << "the goods leave the stock when the truck leaves";
    EXPECT_EQ(profile.getUsedStorage(), 0);
    // An animal is taken out of the world on departure, which the handler hears of before the
    // truck is reported as sent. The goods of 301 cause no call of their own.
    EXPECT_EQ(handler.take(), (Calls{"remove 3", "sent 1"}));
    EXPECT_EQ(profile.getTransportTripCount(kTruck), 1);

    // A level-1 truck trip lasts 25000, so half of that must give a ratio of 0.5 and no calls yet.
    clock.advance(12500);
    EXPECT_NEAR(profile.updateTransport(kTruck), 0.5f, 0.001f);
    EXPECT_TRUE(handler.take().empty());
    clock.advance(12500);
    EXPECT_GE(profile.updateTransport(kTruck), 1.0f);
    // Each load line is sold on its own: four of 301 at 5 bring 20, and uid 3, which has no price
    // set here, brings 0. The money call carries the new balance, so it stays at 20 the second
    // time.
    EXPECT_EQ(handler.take(),
              (Calls{"arrived 1", "approve 20 5 0", "money 20", "approve 0 5 0", "money 20", "returned 1"}));
    EXPECT_TRUE(profile.isTransportReady(kTruck));
    EXPECT_TRUE(profile.isTransportEmpty(kTruck));
}

TEST_F(TransportTest, PlaneDeliversEveryPieceBeforeReturning) {
    profile.addMoney(1000, 6, 0);
    profile.addTransportLoad(kPlane, 2);
    profile.addTransportLoad(kPlane, 301);
    profile.addTransportLoad(kPlane, 301);
    handler.take();
    profile.sendTransport(kPlane);
    // The whole load is paid for on departure: one piece of uid 2 at 100 and two of 301 at 5 each.
    EXPECT_EQ(profile.getMoney(), 1000 - 100 - 10);
    handler.take();
    // This is exactly the trip time of a level-1 plane, and the general update has to notice the
    // arrival by itself.
    clock.advance(20000);
    profile.update();
    EXPECT_EQ(handler.take(), (Calls{"arrived 2", "add 2", "add 301", "add 301", "returned 2"}));
}

TEST_F(TransportTest, PausedWorldClockHoldsTheTrip) {
    profile.addMoney(1000, 6, 0);
    profile.loadTransportMax(kPlane, 301);
    profile.sendTransport(kPlane);
    // Without this check a plane that never left could pass the ratio test below for the wrong
    // reason. The load costs 150 at most, well within the 1000.
    ASSERT_FALSE(profile.isTransportReady(kPlane));
    clock.stopWorld();
    // Longer than the whole 20000 trip, so the plane would be back if the stopped world clock
    // still counted.
    clock.advance(30000);
    EXPECT_LT(profile.updateTransport(kPlane), 1.0f);
}

TEST_F(TransportTest, TripTimesByLevelAndCollections) {
    struct Case {
        int level;
        float truck;
        float plane;
    };
    // Level 0 gives a time of 0, and truck levels 2 and 3 share the same time, so a higher level
    // is not always faster.
    for (const Case& c : {Case{1, 25000, 20000}, Case{2, 20000, 17000}, Case{3, 20000, 14000},
                          Case{4, 17000, 12000}, Case{0, 0, 0}}) {
        profile.setTransportLevel(kTruck, c.level);
        profile.setTransportLevel(kPlane, c.level);
        EXPECT_EQ(profile.getTransportTripTime(kTruck), c.truck) << c.level;
        EXPECT_EQ(profile.getTransportTripTime(kPlane), c.plane) << c.level;
    }
    profile.setTransportLevel(kTruck, 1);
    profile.setTransportLevel(kPlane, 1);
    // Pending collections count only once activated. The two together shorten the truck's trip
    // from 25000 to 19000 and the plane's from 20000 to 18000.
    profile.setPendingCollection(0, 3);
    profile.setPendingCollection(1, 7);
    profile.activatePendingCollections();
    EXPECT_EQ(profile.getTransportTripTime(kTruck), 19000);
    EXPECT_EQ(profile.getTransportTripTime(kPlane), 18000);
}

TEST_F(TransportTest, CapacityAndLinesByLevel) {
    // The tables are indexed by level, with zeros at level 0: such a transport has no capacity and
    // no lines.
    const int truck[] = {0, 40, 100, 240, 500};
    const int plane[] = {0, 30, 60, 120, 250};
    const int lines[] = {0, 2, 3, 5, 7};
    for (int level = 0; level <= 4; ++level) {
        profile.setTransportLevel(kTruck, level);
        profile.setTransportLevel(kPlane, level);
        EXPECT_EQ(profile.getTransportCapacity(kTruck), truck[level]);
        EXPECT_EQ(profile.getTransportCapacity(kPlane), plane[level]);
        EXPECT_EQ(profile.getTransportSlotCount(kPlane), lines[level]);
    }
}

}  // namespace
}  // namespace vek
