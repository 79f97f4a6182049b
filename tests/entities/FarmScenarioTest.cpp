// One round on the fake scene: eggs go into the mixer, a bowl of beaten eggs comes out and is
// collected.
#include <gtest/gtest.h>

#include <cmath>

#include "FarmFixture.h"

namespace vek::test {
namespace {

using FarmScenarioTest = FarmTest;

// Plays a full production round: an egg leaves the stock, travels from the storage to the mixer,
// and a new item is thrown out, lands and flies to the storage. Both buildings need the scene set
// first, and the scene must know the storage before production starts. Progress depends on
// stepping the clock through frames, since the mixer and the items advance only there.
TEST_F(FarmScenarioTest, EggsBecomeBeatenEggsThatAreCollectedIntoTheStorage) {
    Building storage(106, 1, 10, &profile);
    storage.setPosition(-250, -100, 0);
    storage.setScene(&scene);
    scene.storage = &storage;
    Building mixer(111, 1, 4, &profile);
    mixer.setPosition(200, 100, 0);
    mixer.setScene(&scene);
    profile.setItemCount(301, 3);

    ASSERT_EQ(mixer.startProduction(), Building::kStarted);
    EXPECT_EQ(profile.getItemCount(301), 2);
    ASSERT_EQ(mixer.getInputBoxes().size(), 1u);
    EXPECT_EQ(mixer.getInputBoxes()[0].from, storage.getPosition());
    EXPECT_EQ(mixer.getInputBoxes()[0].to, mixer.getPosition());

    // 13333 ms of frames; nothing comes out before.
    const uint32_t start = Entity::now();
    // After 266 frames of 50 ms the elapsed time is exactly 13300. The next frame reaches 13350
    // and passes the 13333 ms mark.
    while (Entity::now() - start < 13300) {
        frames(1, 50, mixer);
        EXPECT_TRUE(scene.items.empty());
    }
    EXPECT_TRUE(mixer.getInputBoxes().empty());
    frames(1, 50, mixer);
    EXPECT_FALSE(mixer.isWorking());
    frames(5, 50, mixer);
    ASSERT_EQ(scene.items.size(), 1u);
    Item& beaten = *scene.items[0];
    EXPECT_EQ(beaten.getType(), 302);
    EXPECT_EQ(beaten.getState(), Item::kThrown);
    frames(60, 33, mixer);
    ASSERT_EQ(beaten.getState(), Item::kLying);
    const tesk::Vector3f landed = beaten.getPosition();
    EXPECT_EQ(landed.z, 0.0f);
    EXPECT_LT(std::hypot(landed.x, landed.y), std::hypot(200.0f, 100.0f)) << "thrown towards the centre";
    EXPECT_EQ(profile.getItemCount(301), 2);

    beaten.setTarget(storage.getPosition());
    beaten.pickUp(Item::kCollectedByPlayer, false);
    const uint32_t collected = Entity::now();
    // The 3000 ms limit ends the loop even if the item never dies.
    while (!beaten.isDead() && Entity::now() - collected < 3000) {
        frames(1, 50, mixer);
    }
    EXPECT_TRUE(beaten.isDead());
    // The first frame, at 50 ms, turns the picked-up item into a collected one, which then lives
    // 1000 ms more.
    EXPECT_NEAR(static_cast<float>(Entity::now() - collected), 1050.0f, 60.0f);
    EXPECT_EQ(beaten.getOutcome(), Item::kCollectedByPlayer);
    EXPECT_NEAR(beaten.getPosition().x, storage.getPosition().x, 1.0f);
    EXPECT_NEAR(beaten.getPosition().y, storage.getPosition().y, 1.0f);
}

}  // namespace
}  // namespace vek::test
