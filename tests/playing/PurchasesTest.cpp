// Purchases through the scene: prices and bonuses, the building's trigger kinds, refusals in
// and out of the tutorial, and the placement of new animals.
#include <gtest/gtest.h>

#include "PlayingScene.h"
#include "model/Building.h"
#include "model/Creature.h"

namespace vek::test {
namespace {

// The tests buy or place things through the scene, then read the outcome from two sides: the
// profile's money, item counts and slot codes, and the scene's own creatures and buildings. SetUp
// lists the prices and fixes the balance, so the expected money is plain subtraction. A watched
// trigger has to be registered before the purchase, since its fired flag is read right after.
// Tests that loop over cases clear the entities and refill the money first, so one case does not
// leak into the next.
class PurchasesTest : public PlayingFixture {
protected:
    void SetUp() override {
        PlayingFixture::SetUp();
        profile->setPrice(Creature::kChicken, 25);
        profile->setPrice(Creature::kCow, 75);
        profile->setPrice(112, 300);
        profile->setPrice(113, 600);
        profile->setPrice(116, 400);
        profile->setPrice(111, 200);
        // Adding the difference to the current balance lands on exactly 1000, whatever the base
        // fixture left there.
        profile->addMoney(1000 - profile->getMoney(), 6, 0);
    }
};

TEST_F(PurchasesTest, HalfPricedChickensUnderTheBonusAndFullPricedCows) {
    scene->luaSendGlobalEvent({Diluculum::ScriptValue("BONUS_DOLLI"), Diluculum::ScriptValue(1)});
    profile->setPrice(Creature::kChicken, 25);
    GameTrigger* bought = watch("bought", 21, Creature::kChicken, tesk::Variable(int32_t{1}));
    scene->buyAnimal(Creature::kChicken);
    // Half of 25 is 12.5 and only 12 is taken, so the odd half coin is dropped. The cow below
    // still costs its full 75, which takes 988 to 913.
    EXPECT_EQ(profile->getMoney(), 1000 - 12);
    EXPECT_TRUE(bought->fired);
    scene->buyAnimal(Creature::kCow);
    EXPECT_EQ(profile->getMoney(), 1000 - 12 - 75);
    ASSERT_EQ(scene->getCreatures().size(), 2u);
    EXPECT_EQ(profile->getItemCount(Creature::kCow), 1);
}

TEST_F(PurchasesTest, LockedAnimalsAndRefusalsBuyNothing) {
    scene->setLock(5, true);
    scene->buyAnimal(Creature::kChicken);
    EXPECT_TRUE(scene->getCreatures().empty());
    EXPECT_EQ(profile->getMoney(), 1000);
    scene->setLock(5, false);
    // The lock is off again, so this refusal rests on the price alone: the balance is 0 and a
    // chicken costs 25.
    profile->addMoney(-profile->getMoney(), 6, 0);
    scene->buyAnimal(Creature::kChicken);
    EXPECT_TRUE(scene->getCreatures().empty());
}

TEST_F(PurchasesTest, BuildingTriggerKindsBySite) {
    struct Case {
        int standing;
        int standingLevel;
        int code;
        int kind;
    };
    // Codes come in blocks of five: 110 is the site, 111 to 113 are levels 1 to 3 of one building,
    // and 116 is level 1 in the next block.
    const Case cases[] = {
        {110, 1, 111, 2},  // built on a site
        {111, 2, 113, 0},  // an upgrade of the same block
        {111, 1, 116, 1},  // another block replaces it
    };
    for (const Case& c : cases) {
        scene->clearEntities();
        profile->addMoney(5000 - profile->getMoney(), 6, 0);
        scene->triggers().clear();
        Building* standing = scene->registerBuilding(std::make_unique<Building>(c.standing, c.standingLevel, 3, profile));
        GameTrigger* bought = watch("bought", 13, c.kind, tesk::Variable(int32_t{c.code}));
        scene->buyBuilding(3, c.code);
        EXPECT_TRUE(bought->fired) << c.code;
        EXPECT_EQ(profile->getSlotBuilding(3), c.code);
        // The same object that stood on the slot reports the new code, without a frame in between,
        // so the pointer stays usable after the purchase.
        EXPECT_EQ(standing->getLevelCode(), c.code);
    }
}

// Two upgrades bought one after the other, the second before the first one's effect swapped
// the model: the building ends at the level the profile holds. A replacement bought meanwhile
// is not undone by the swap either.
TEST_F(PurchasesTest, AnUpgradeBoughtDuringAnUpgradeEndsAtTheHigherLevel) {
    struct Case {
        int second;
        int endType;
        int endLevel;
    };
    for (const Case c : {Case{113, 111, 3}, Case{116, 116, 1}}) {
        SCOPED_TRACE(c.second);
        scene->clearEntities();
        profile->addMoney(5000 - profile->getMoney(), 6, 0);
        Building* mixer = scene->registerBuilding(std::make_unique<Building>(111, 1, 3, profile));
        scene->buyBuilding(3, 112);
        ASSERT_TRUE(mixer->isUpgradePending());
        scene->buyBuilding(3, c.second);
        EXPECT_EQ(profile->getSlotBuilding(3), c.second);
        // At 33 ms a frame this gives up after about ten seconds, so an upgrade that never
        // completes fails the check below instead of hanging the run.
        for (int frame = 0; frame < 300 && mixer->isUpgradePending(); ++frame) {
            tick(33);
            scene->render(true, true);
        }
        EXPECT_FALSE(mixer->isUpgradePending());
        EXPECT_EQ(mixer->getType(), c.endType);
        EXPECT_EQ(mixer->getLevel(), c.endLevel);
        EXPECT_EQ(mixer->getLevelCode(), c.second);
    }
}

TEST_F(PurchasesTest, TheStorageAndTheWellSetTheirLevels) {
    scene->buyBuilding(10, 107);
    // The level is the code's place in its block of five: 107 gives 2, and 103 below gives 3.
    EXPECT_EQ(profile->getStorageLevel(), 2);
    scene->buyBuilding(11, 103);
    EXPECT_EQ(profile->getWellLevel(), 3);
}

TEST_F(PurchasesTest, PlacedAnimalsCountForTheProfileAndBearsForTheScene) {
    // The count is compared with its value before placing, so animals already on the profile do
    // not matter.
    const int cows = profile->getItemCount(Creature::kCow);
    for (int i = 0; i < 3; ++i) {
        scene->placeCreature(std::make_unique<Creature>(Creature::kCow));
    }
    EXPECT_EQ(scene->getCreatures().size(), 3u);
    EXPECT_EQ(profile->getItemCount(Creature::kCow), cows + 3);
    const int bears = profile->getItemCount(Creature::kBear);
    Creature* bear = scene->placeCreature(std::make_unique<Creature>(Creature::kBear));
    EXPECT_NE(bear->getPickId(), 0u);
    EXPECT_EQ(scene->getBearsOnField(), 1);
    // The bear raised the scene's count only; the profile's count must stay where it was.
    EXPECT_EQ(profile->getItemCount(Creature::kBear), bears);
}

}  // namespace
}  // namespace vek::test
