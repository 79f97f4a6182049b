// Building types and levels: recipes and durations, sites, the well, bonuses, re-typing, the
// upgrade effect and the speed-up.
#include <gtest/gtest.h>

#include "FarmFixture.h"
#include "core/Utf.h"
#include "resource/MOAnimation.h"

namespace vek::test {
namespace {

using BuildingTypeTest = FarmTest;

// Holds the recipe table: what a type takes in, what it makes and how long that takes at a level.
// A 0 stands for no input or output. A higher level shortens the work, as with the mixer's 13333
// at level 1 and 6666 at level 4.
TEST_F(BuildingTypeTest, RecipeAndDurationByTypeAndLevel) {
    struct Case {
        int uid;
        int level;
        int input1;
        int input2;
        int output;
        uint32_t duration;
        const char* key;
    } cases[] = {
        {111, 1, 301, 0, 302, 13333, "$build_mixer"},        {111, 4, 301, 0, 302, 6666, "$build_mixer"},
        {116, 2, 302, 0, 314, 12000, "$build_dryer"},        {121, 3, 314, 0, 307, 10666, "$build_bakery"},
        {126, 1, 307, 308, 312, 14666, "$build_confectionery"}, {131, 4, 309, 0, 310, 13333, "$build_butchery"},
        {136, 2, 303, 0, 304, 14666, "$build_separator"},    {141, 3, 304, 0, 315, 14000, "$build_butterblend"},
        {146, 1, 305, 0, 311, 20000, "$build_spinner"},      {151, 2, 315, 313, 324, 16000, "$build_cheesecatory"},
        {156, 3, 310, 0, 316, 14666, "$build_sausage"},      {161, 4, 319, 320, 321, 16000, "$build_painter"},
        {166, 1, 311, 0, 319, 20000, "$build_weaver"},       {171, 2, 321, 322, 323, 18666, "$build_studio"},
        {176, 3, 316, 0, 317, 16000, "$build_smoker"},       {181, 4, 317, 318, 325, 14666, "$build_grill"},
        {106, 2, 0, 0, 0, 0, "$build_storage"},              {101, 1, 0, 0, 0, 3333, "$build_well"},
    };
    for (const Case& c : cases) {
        Building building(c.uid, c.level, 4, &profile);
        EXPECT_EQ(building.getInput1(), c.input1) << c.uid;
        EXPECT_EQ(building.getInput2(), c.input2) << c.uid;
        EXPECT_EQ(building.getOutput(), c.output) << c.uid;
        EXPECT_EQ(building.getDuration(), c.duration) << c.uid << " level " << c.level;
        EXPECT_EQ(building.getName(), tesk::utf8ToWideString(c.key)) << c.uid;
        EXPECT_FALSE(building.getSiteFlag());
        ASSERT_NE(building.getModel(), nullptr) << c.uid;
        // The storage and the well have no recipe, so there are no counts to check. For the rest,
        // one batch takes and makes as many items as the level: a level 4 mixer uses four of 301
        // for four of 302.
        if (c.input1 != 0) {
            EXPECT_EQ(building.getInputCount(c.input1), c.level);
            EXPECT_EQ(building.getOutputCount(c.output), c.level);
        }
        EXPECT_NE(building.getModel()->getAnimation("process"), nullptr) << c.uid;
        EXPECT_NEAR(building.getAuraSize(), building.getModel()->getMaxSize() + 10.0f, 1e-3f);
    }
}

// Level 3 is passed on purpose, to show that a site drops it and reports 1. A site also refuses to
// produce, answering kBusy.
TEST_F(BuildingTypeTest, SitesAreLevelOneWhateverLevelIsPassed) {
    for (int uid : {100, 105, 110, 145, 180}) {
        Building site(uid, 3, 2, &profile);
        EXPECT_TRUE(site.getSiteFlag()) << uid;
        EXPECT_EQ(site.getLevel(), 1) << uid;
        EXPECT_EQ(site.getType(), uid);
        EXPECT_EQ(site.startProduction(), Building::kBusy);
        // The hidden level-1 model gives the pick circle.
        std::vector<PickCircle> circles;
        site.collectPickCircles(circles);
        EXPECT_EQ(circles.size(), 1u) << uid;
        // Clears the draws recorded so far, so that the count below belongs to this site alone.
        device->clearRecords();
        site.draw(true);
        EXPECT_EQ(device->getDraws().size(), 0u) << "a site draws nothing";
    }
}

TEST_F(BuildingTypeTest, WellFeeCapacityAndLevelFourKeepsItsDuration) {
    struct Case {
        int level;
        int fee;
        int capacity;
    } cases[] = {{1, 15, 5}, {2, 15, 7}, {3, 15, 10}, {4, 0, 1}};
    // The wells share one profile, so the stock of item 402 goes 5, 7, 10 and then down to 1. The
    // last step shows that a new well sets the stock to its capacity and does not add to it.
    for (const Case& c : cases) {
        Building well(101, c.level, 11, &profile);
        EXPECT_EQ(well.getFee(), c.fee);
        EXPECT_EQ(well.getWellCapacity(), c.capacity);
        EXPECT_EQ(profile.getItemCount(402), c.capacity) << "the well starts full";
    }
    Building well(101, 3, 11, &profile);
    // Upgrading to 4 behind the effect, then applied.
    well.setType(101, 4);
    // The upgrade is applied from within draw, so the clock and the drawing must both move on. The
    // limit of 200 frames, 6.6 seconds of game time, turns an upgrade that never lands into a
    // failed check instead of an endless loop.
    for (int frame = 0; frame < 200 && well.isUpgradePending(); ++frame) {
        clock.advance(33);
        well.draw(false);
    }
    EXPECT_EQ(well.getWellCapacity(), 1);
    EXPECT_EQ(well.getDuration(), 2000u) << "3000 / 1.5 stays in place";
}

// The collections must be activated before the buildings are made, since the shortened duration is
// expected straight from the constructor.
TEST_F(BuildingTypeTest, CollectionBonusesShortenOnceAndAgainAfterAnUpgrade) {
    profile.setPendingCollection(0, 9);
    profile.setPendingCollection(1, 8);
    profile.setPendingCollection(2, 5);
    profile.activatePendingCollections();
    Building mixer(111, 4, 4, &profile);
    // cook, then maintenance: 6666 - 1999 - 2000.
    EXPECT_EQ(mixer.getDuration(), 2667u);
    // The order matters. The cook bonus takes 30 percent of 6666, cut to 1999, and maintenance
    // then takes a flat 2000. The other way round, 30 percent of 4666 is 1399 and the result would
    // be 3267.
    EXPECT_TRUE(mixer.hasCookBonus());
    EXPECT_FALSE(mixer.hasStudioBonus());
    mixer.applyCookCollectionBonus();
    mixer.applyMaintenanceCollectionBonus();
    EXPECT_EQ(mixer.getDuration(), 2667u) << "a bonus applies once per duration";

    // A second profile with one collection shows the flat 2000 by itself: 6666 - 2000 = 4666.
    ProfileManager maintenanceOnly;
    maintenanceOnly.setPendingCollection(0, 9);
    maintenanceOnly.activatePendingCollections();
    Building plain(111, 4, 4, &maintenanceOnly);
    EXPECT_EQ(plain.getDuration(), 4666u);
    Building spinner(146, 1, 4, &profile);
    EXPECT_EQ(spinner.getDuration(), 20000u - 6000u - 2000u);
    // A storage has a duration of 0 to begin with. Durations are unsigned, so taking 2000 from it
    // unchecked would wrap round to a huge number.
    Building storage(106, 1, 10, &profile);
    EXPECT_EQ(storage.getDuration(), 0u) << "never below nothing";
}

// Setting the same type and level again must not disturb a running batch, while another type ends
// it. The new input, 302, is there at once with no frame drawn, so this change does not wait for
// the upgrade effect.
TEST_F(BuildingTypeTest, RetypingStopsProductionOnlyForAnotherType) {
    profile.setItemCount(301, 5);
    Building mixer(111, 1, 4, &profile);
    mixer.setScene(&scene);
    ASSERT_EQ(mixer.startProduction(), Building::kStarted);
    mixer.setType(111, 1);
    EXPECT_TRUE(mixer.isWorking());
    EXPECT_TRUE(mixer.getModel()->isPlaying());
    mixer.setType(116, 1);
    EXPECT_FALSE(mixer.isWorking());
    EXPECT_EQ(mixer.getInput1(), 302);
}

TEST_F(BuildingTypeTest, UpgradeKeepsTheOldModelUntilFrameThirty) {
    Building mixer(111, 1, 4, &profile);
    mixer.setPosition(40, 60, 0);
    // The master is what tells one level's model from another's. The pointer is kept for comparing
    // and is not followed after the swap.
    const tesk::MOModel* before = mixer.getModel()->getMaster();
    ASSERT_NE(mixer.getUpgradeModel(), nullptr);
    // The effect has to run past frame 30, or it would end before the swap that this test watches
    // for.
    ASSERT_GT(mixer.getUpgradeModel()->getAnimation("process")->getFrameCount(), 30);
    mixer.setType(111, 2);
    EXPECT_EQ(mixer.getLevel(), 2) << "level and type change at once";
    EXPECT_TRUE(mixer.isUpgradePending());
    EXPECT_EQ(mixer.getModel()->getMaster(), before);
    EXPECT_EQ(mixer.getDuration(), 13333u) << "the recipe waits for the effect";
    int frames = 0;
    while (mixer.isUpgradePending() && frames < 200) {
        clock.advance(33);
        mixer.draw(false);
        ++frames;
        // Checked after each draw that leaves the upgrade pending: the old model is still shown
        // and the effect has not passed frame 30. The draw that applies the upgrade skips these
        // checks.
        if (mixer.isUpgradePending()) {
            EXPECT_EQ(mixer.getModel()->getMaster(), before);
            EXPECT_LE(mixer.getUpgradeModel()->getFrame(), 30);
        }
    }
    EXPECT_FALSE(mixer.isUpgradePending());
    EXPECT_NE(mixer.getModel()->getMaster(), before);
    EXPECT_EQ(mixer.getDuration(), 10000u);
    EXPECT_EQ(mixer.getPosition(), tesk::Vector3f(40, 60, 0)) << "the new model stands where the old one stood";
}

// Guards against a building stuck between two levels. When the effect is no longer playing, the
// next draw applies the upgrade whatever frame it had reached, and the duration goes from 13333 to
// the 10000 of level 3.
TEST_F(BuildingTypeTest, UpgradeWhoseEffectStopsEarlyIsAppliedAndNeverStaysPending) {
    Building mixer(111, 1, 4, &profile);
    mixer.setType(111, 3);
    ASSERT_TRUE(mixer.isUpgradePending());
    // The effect stops before its swap frame (a short or broken animation).
    mixer.getUpgradeModel()->setPlaying(false);
    mixer.draw(false);
    EXPECT_FALSE(mixer.isUpgradePending());
    EXPECT_EQ(mixer.getDuration(), 10000u);
}

// Both calls are made twice to show that they do not add up: 10000 is halved to 5000 and not to
// 2500. After the change to 116 the full duration is 12000, so it reads 6000 while fast and
// returns to 12000, not 24000, when the speed-up is cleared twice.
TEST_F(BuildingTypeTest, SpeedUpSurvivesARetypeWithoutDoubling) {
    Building mixer(111, 2, 4, &profile);
    EXPECT_EQ(mixer.getDuration(), 10000u);
    mixer.setFastMode();
    mixer.setFastMode();
    EXPECT_EQ(mixer.getDuration(), 5000u);
    mixer.setType(116, 2);
    for (int frame = 0; frame < 200 && mixer.isUpgradePending(); ++frame) {
        clock.advance(33);
        mixer.draw(false);
    }
    EXPECT_EQ(mixer.getDuration(), 6000u) << "the fresh duration is halved while fast";
    mixer.clearFastMode();
    mixer.clearFastMode();
    EXPECT_EQ(mixer.getDuration(), 12000u);
    EXPECT_FALSE(mixer.isFast());
}

// A type code outside the table still gives a usable object, with the name "unknown", no model and
// no input, so callers must allow for a null model. The default constructor leaves even the name
// empty.
TEST_F(BuildingTypeTest, UnknownTypeKeepsAnEmptyRecipeAndTheScriptFormIsBare) {
    Building odd(102, 1, 4, &profile);
    EXPECT_EQ(odd.getName(), tesk::utf8ToWideString("unknown"));
    EXPECT_EQ(odd.getModel(), nullptr);
    EXPECT_EQ(odd.getInput1(), 0);
    Building bare;
    EXPECT_EQ(bare.getKind(), Entity::kBuilding);
    EXPECT_EQ(bare.getModel(), nullptr);
    EXPECT_TRUE(bare.getName().empty());
}

// Each level has its own purchase code. For a mixer, 111 at level 1, the next one is 112, and
// unlocking that code in the profile shows at once in the existing building.
TEST_F(BuildingTypeTest, UpgradeUnlockReadsTheNextLevelsCode) {
    Building mixer(111, 1, 4, &profile);
    EXPECT_FALSE(mixer.isUpgradeUnlocked());
    profile.setPurchaseUnlocked(112, true);
    EXPECT_TRUE(mixer.isUpgradeUnlocked());
}

}  // namespace
}  // namespace vek::test
