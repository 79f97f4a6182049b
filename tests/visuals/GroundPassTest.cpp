/*
 * Checks what a rendered frame does with objects that have died: they leave the scene's lists, and
 * triggers waiting for the matching event code fire. The tests register their triggers before the
 * object dies, render, and then read the triggers' fired flags and the lists.
 */
#include <gtest/gtest.h>

#include <memory>

#include "level/PlaySceneFixture.h"
#include "model/Creature.h"
#include "model/GameTrigger.h"
#include "model/GameTriggers.h"
#include "model/Item.h"

namespace vek::test {
namespace {

class GroundPassTest : public PlaySceneFixture {
protected:
    void SetUp() override {
        PlaySceneFixture::SetUp();
        scene = std::make_unique<TestPlayScene>(nullptr, kLocationGrandFarm);
    }
    void TearDown() override { scene.reset(); }
    // A trigger waiting for the event with that code.
    GameTrigger* await(const char* name, int event, int code) {
        return scene->triggers().addTrigger(name, event, GameTriggers::kEqual, code, tesk::Variable());
    }
    std::unique_ptr<TestPlayScene> scene;
};

TEST_F(GroundPassTest, ADeadBearLeavesInTheSameFrameAndFiresOnce) {
    Creature* bear = scene->addCreature(Creature::kBear);
    ASSERT_NE(bear, nullptr);
    // The cow has to survive, so that the list check below shows only the dead bear being taken
    // out.
    scene->addCreature(Creature::kCow);
    GameTrigger* removed = await("bear", GameTriggers::kEventBearRemoved, 1);
    // A frame with the bear still alive: its mere presence must not fire the trigger.
    scene->render(true, true);
    EXPECT_FALSE(removed->fired);
    bear->Die();
    scene->render(true, true);
    EXPECT_TRUE(removed->fired);
    ASSERT_EQ(scene->getCreatures().size(), 1u);
    EXPECT_EQ(scene->getCreatures()[0]->getType(), Creature::kCow);
    // The first trigger has already fired and could not show a second event, so a fresh one
    // watches the next frame.
    removed = await("bear again", GameTriggers::kEventBearRemoved, 1);
    scene->render(true, true);
    EXPECT_FALSE(removed->fired);
}

TEST_F(GroundPassTest, LostProductsFireEvent14WithTheirOutcome) {
    const struct {
        int outcome;
        int code;  // -1: no event
    } cases[] = {{Item::kRemovedByStatus, 1}, {Item::kSpoiledAway, 0}, {Item::kCollectedByPlayer, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        // The triggers of the previous case go, so that each outcome is judged by its own pair.
        scene->triggers().clear();
        // One trigger per code tells three results apart: code 1 fires only the first, code 0 only
        // the second, and for -1 both comparisons below are false, so neither may fire.
        GameTrigger* one = await("lost 1", GameTriggers::kEventProductLost, 1);
        GameTrigger* zero = await("lost 0", GameTriggers::kEventProductLost, 0);
        Item* item = scene->registerItem(std::make_unique<Item>(301, profile));
        item->pickUp(c.outcome, true);
        item->Die();
        scene->render(true, true);
        EXPECT_TRUE(scene->getItems().empty());
        EXPECT_EQ(one->fired != 0, c.code == 1);
        EXPECT_EQ(zero->fired != 0, c.code == 0);
    }
}

}  // namespace
}  // namespace vek::test
