// Items on the field: spoiling and its exceptions, collecting and the fly-off, throws and drops,
// grass, picking, the final states.
#include <gtest/gtest.h>

#include <cmath>

#include "FarmFixture.h"
#include "resource/MOAnimation.h"

namespace vek::test {
namespace {

using ItemTest = FarmTest;

// Frames of the scene's order for one item.
void run(Item& item, FakeClock& clock, int count, uint32_t ms) {
    // Stops early once the item is dead, so count is an upper limit and the clock may advance by
    // less than count * ms.
    for (int n = 0; n < count && !item.isDead(); ++n) {
        clock.advance(ms);
        item.animate();
        item.draw(false);
    }
}

TEST_F(ItemTest, ModelsScaleAndPickingByType) {
    for (int type = 301; type <= 328; ++type) {
        if (type == 306) {
            continue;
        }
        Item item(type, &profile);
        ASSERT_NE(item.getModel(), nullptr) << type;
        EXPECT_EQ(item.getLifetime(), Item::kLifetimeMs);
        EXPECT_TRUE(item.isPickable());
        // True for 301 to 325 and false for 326 to 328.
        EXPECT_EQ(item.drawsMoles(), type <= 325) << type;
        EXPECT_NE(item.getEmitters().get("alert"), nullptr);
        // A model whose largest size is 60 would get a ground size of 100.
        EXPECT_NEAR(item.getGroundSize(), item.getModel()->getMaxSize() + 40.0f, 1e-3f);
    }
    Item egg(301, &profile);
    egg.setPosition(10, 20, 0);
    egg.setPickId(true, 9);
    std::vector<PickCircle> circles;
    egg.collectPickCircles(circles);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_FLOAT_EQ(circles[0].radius, 100.0f);
    // The egg serves as its own holder, since the test only needs it to count as held.
    egg.setHolder(&egg, true);
    circles.clear();
    egg.collectPickCircles(circles);
    EXPECT_TRUE(circles.empty()) << "a held item is not pickable";
}

TEST_F(ItemTest, SpoilsAfterItsLifetimeAndVanishesAfterTheWarningSound) {
    Item egg(301, &profile);
    run(egg, clock, 99, 100);
    EXPECT_EQ(egg.getState(), Item::kLying);
    // 99 frames make 9900 ms, when the egg still lies there. Two more make 10100 ms, so the change
    // falls between those times.
    run(egg, clock, 2, 100);
    EXPECT_EQ(egg.getState(), Item::kVanishing);
    FakeSound* warning = sounds->find("sfx_product_off");
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->plays, std::vector<std::string>{"fade"});
    EXPECT_FLOAT_EQ(warning->volume, 0.6f);
    run(egg, clock, 10, 100);
    EXPECT_FALSE(egg.isDead()) << "the warning still sounds";
    // The fake sound never ends by itself. Clearing the flag stands for the end of playback, which
    // lets the vanishing item die on its next frame.
    warning->playing = false;
    run(egg, clock, 1, 100);
    EXPECT_TRUE(egg.isDead());
    EXPECT_EQ(egg.getOutcome(), Item::kSpoiledAway);
}

TEST_F(ItemTest, WhatNeverSpoils) {
    Item held(301, &profile);
    held.setHolder(&held, true);
    run(held, clock, 150, 100);
    EXPECT_EQ(held.getState(), Item::kLying) << "a carried item neither ages nor spoils";
    // After 15 seconds of frames the age is still 0, so being held stops the ageing itself and not
    // just the spoiling.
    EXPECT_EQ(held.getAge(), 0u);

    Item good(327, &profile);
    run(good, clock, 150, 100);
    EXPECT_EQ(good.getState(), Item::kLying);

    profile.setTutorialActive(true);
    Item tutorial(302, &profile);
    // The flag is read when the item is constructed. Switching it off right away shows that the
    // item keeps its lifetime of 0, which means it does not spoil.
    profile.setTutorialActive(false);
    run(tutorial, clock, 150, 100);
    EXPECT_EQ(tutorial.getLifetime(), 0u);
    EXPECT_EQ(tutorial.getState(), Item::kLying);

    profile.setPendingCollection(0, 13);
    // Activated before the item is made. The item then outlasts the 15 seconds that would spoil an
    // ordinary one.
    profile.activatePendingCollections();
    Item kept(303, &profile);
    run(kept, clock, 150, 100);
    EXPECT_EQ(kept.getState(), Item::kLying);
}

TEST_F(ItemTest, CollectedItemShowsForAQuarterSecondAndDiesAfterOne) {
    Item egg(301, &profile);
    egg.setTarget({-300, 0, 0});
    egg.pickUp(Item::kCollectedByPlayer, false);
    EXPECT_FALSE(egg.isPickable());
    EXPECT_EQ(egg.getState(), Item::kPickedUp);
    // Called without advancing the clock, so the item becomes collected at time zero and the frame
    // counts below start from there.
    egg.animate();
    EXPECT_EQ(egg.getState(), Item::kCollected);
    egg.setState(Item::kLying);
    EXPECT_EQ(egg.getState(), Item::kCollected) << "the final states stay";
    int drawn = 0;
    int frames = 0;
    while (!egg.isDead() && frames < 100) {
        device->clearRecords();
        clock.advance(50);
        egg.animate();
        egg.draw(false);
        // Counts frames that drew something, not single draws.
        drawn += device->getDraws().size() > 0 ? 1 : 0;
        ++frames;
    }
    // The frame at 250 ms already draws nothing, so the item is visible strictly before the
    // quarter second.
    EXPECT_EQ(drawn, 4) << "50, 100, 150 and 200 ms";
    // 20 frames of 50 ms make 1000 ms, and the item dies on reaching that time. The loop's limit
    // of 100 frames only guards against an item that never dies.
    EXPECT_EQ(frames, 20);
    EXPECT_EQ(egg.getOutcome(), Item::kCollectedByPlayer);
    EXPECT_NEAR(egg.getPosition().x, -300.0f, 1.0f) << "it flew to the storage";
}

TEST_F(ItemTest, ThrownTowardsTheCentreAndDroppedFromTheSkyLand) {
    Item thrown(302, &profile);
    thrown.throwFrom(300, 0, 90);
    EXPECT_EQ(thrown.getState(), Item::kThrown);
    EXPECT_FALSE(thrown.isPickable());
    // Up to 6.6 seconds of frames, ample time for the flight to end.
    run(thrown, clock, 200, 33);
    EXPECT_EQ(thrown.getState(), Item::kLying);
    EXPECT_TRUE(thrown.isPickable());
    const tesk::Vector3f landed = thrown.getPosition();
    EXPECT_EQ(landed.z, 0.0f);
    EXPECT_LT(landed.x, 300.0f) << "towards the field's centre";

    Item dropped(303, &profile);
    dropped.startDrop(-50, 40, 999);
    // The third argument was 999, yet the item starts at a height of 100.
    EXPECT_EQ(dropped.getPosition(), tesk::Vector3f(-50, 40, 100));
    run(dropped, clock, 100, 33);
    EXPECT_EQ(dropped.getState(), Item::kLying);
    EXPECT_EQ(dropped.getPosition(), tesk::Vector3f(-50, 40, 0));
}

TEST_F(ItemTest, GrassGrowsWigglesAndIsEatenAway) {
    Item grass(401, &profile);
    ASSERT_NE(grass.getModel(), nullptr);
    EXPECT_TRUE(grass.isGrass());
    EXPECT_EQ(grass.getLifetime(), 0u);
    EXPECT_FALSE(grass.drawsMoles());
    EXPECT_EQ(grass.getEmitters().get("alert"), nullptr);
    ASSERT_NE(sounds->find("sfx_plant_grass"), nullptr);
    // The planting sound is played by the constructor, since no frame has run yet.
    EXPECT_EQ(sounds->find("sfx_plant_grass")->plays.size(), 1u);
    const float factor = grass.getSizeFactor();
    // The size factor is one of three values, so the test accepts each of them.
    EXPECT_TRUE(factor == 1.0f || factor == 0.5f || factor == 0.75f);
    grass.setPickId(true, 5);
    EXPECT_EQ(grass.getPickId(), 0u) << "grass is not picked";
    EXPECT_EQ(grass.getModel()->getCurrentAnimation()->GetName(), "start");
    // 40 frames of 33 ms make 1320 ms, enough for the start animation to finish and the looping
    // one to take over.
    run(grass, clock, 40, 33);
    EXPECT_FLOAT_EQ(grass.getScale(), 1.0f);
    EXPECT_EQ(grass.getModel()->getCurrentAnimation()->GetName(), "wiggle");
    EXPECT_TRUE(grass.getModel()->isLooping());
    grass.pickUp(Item::kEaten, false);
    EXPECT_TRUE(grass.isHeld());
    EXPECT_TRUE(grass.isBeingEaten());
    // Being eaten shrinks the grass to scale 0, and it is dead within these 1980 ms.
    run(grass, clock, 60, 33);
    EXPECT_TRUE(grass.isDead());
    EXPECT_FLOAT_EQ(grass.getScale(), 0.0f);
}

TEST_F(ItemTest, GroundEffectsOnlyWhileLyingFree) {
    Item egg(301, &profile);
    egg.setPosition(0, 0, 0);
    clock.advance(600);
    egg.animate();
    device->clearRecords();
    egg.drawGroundEffects();
    EXPECT_EQ(device->getDraws().size(), 2u) << "shadow and aura";
    egg.setHolder(&egg, true);
    device->clearRecords();
    egg.drawGroundEffects();
    EXPECT_EQ(device->getDraws().size(), 0u);
    Item grass(401, &profile);
    // Cleared after the grass is constructed, so only the ground effects are counted.
    device->clearRecords();
    grass.drawGroundEffects();
    EXPECT_EQ(device->getDraws().size(), 1u) << "grass has no aura";
}

}  // namespace
}  // namespace vek::test
