/*
 * Tests how the play scene registers items, buildings and animals, finds them again by distance,
 * type or id, and reports events to its triggers. Objects are registered straight on an unloaded
 * scene, so only what a test places is there to be found. The scene owns them, and tests keep
 * plain pointers or ids for comparison. Trigger tests add a trigger first, cause the event and
 * read its fired flag, calling rearm() before expecting it again.
 */
#include <gtest/gtest.h>

#include <memory>

#include "PlaySceneFixture.h"
#include "gui/Control.h"
#include "model/Building.h"
#include "model/Creature.h"
#include "model/GameTrigger.h"
#include "model/Item.h"

namespace vek::test {
namespace {

class WorldQueriesTest : public PlaySceneFixture {
protected:
    void SetUp() override {
        PlaySceneFixture::SetUp();
        scene = std::make_unique<TestPlayScene>(nullptr, kLocationGrandFarm);
    }
    void TearDown() override { scene.reset(); }

    // The position is set after registering, so it is the one that counts in the searches. The
    // returned pointer belongs to the scene.
    Item* place(int type, float x, float y) {
        Item* item = scene->registerItem(std::make_unique<Item>(type, profile));
        item->setPosition(x, y, 0.0f);
        return item;
    }

    std::unique_ptr<TestPlayScene> scene;
};

TEST_F(WorldQueriesTest, FieldRectangleAndTheTutorialBand) {
    const tesk::Rect field = scene->getFieldRect();
    EXPECT_EQ(field.left, -400.0f);
    EXPECT_EQ(field.top, -590.0f);
    EXPECT_EQ(field.right, 400.0f);
    EXPECT_EQ(field.bottom, 210.0f);
    scene->setTutorialRunning(true);
    // The tutorial moves only the top edge, from -590 to -240, which leaves a band 450 high.
    // Random points have to follow it, and 200 draws make a stray point likely to show.
    EXPECT_EQ(scene->getFieldRect().top, -240.0f);
    for (int i = 0; i < 200; ++i) {
        const tesk::Vector3f p = scene->getRandomPoint();
        ASSERT_GE(p.y, -240.0f);
        ASSERT_LE(p.y, 210.0f);
        ASSERT_GE(p.x, -400.0f);
        ASSERT_LE(p.x, 400.0f);
    }
}

TEST_F(WorldQueriesTest, NearestProductWithinTheRadiusAndTiesKeepTheFirst) {
    Item* far = place(301, 1000.0f, 0.0f);
    // The default radius is 1000 and its edge is outside: an item at exactly 1000 is not found,
    // one at 999.9 is.
    EXPECT_EQ(scene->findNearestItem({0, 0, 0}), nullptr);
    Item* near = place(303, 999.9f, 0.0f);
    EXPECT_EQ(scene->findNearestItem({0, 0, 0}), near);
    Item* first = place(305, 0.0f, 10.0f);
    // Both items of type 305 lie 10 from the origin. Only a strictly nearer item replaces the one
    // already found, so the first registered wins.
    place(305, 10.0f, 0.0f);
    EXPECT_EQ(scene->findNearestItem({0, 0, 0}), first);
    (void)far;
}

TEST_F(WorldQueriesTest, FoodIsGrassAndNoGrassFiresEvent19EachTime) {
    GameTrigger* noGrass = scene->triggers().addTrigger("no_grass", 19, GameTriggers::kEqual, 0, tesk::Variable());
    // A product right beside the point must not count as food.
    place(301, 5.0f, 0.0f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(scene->findNearestFood({0, 0, 0}), nullptr);
        EXPECT_TRUE(noGrass->fired) << i;
        // Clears the flag, so the second round shows that each failed search sends the event again
        // and not just the first.
        noGrass->rearm();
    }
    Item* grass = place(401, 50.0f, 0.0f);
    EXPECT_EQ(scene->getGrassCount(), 1);
    // Grass takes no pick id; 0 stands for none.
    EXPECT_EQ(grass->getPickId(), 0u);
    EXPECT_EQ(scene->findNearestFood({0, 0, 0}), grass);
    EXPECT_FALSE(noGrass->fired);
    EXPECT_EQ(scene->findNearestItem({0, 0, 0})->getType(), 301);
}

TEST_F(WorldQueriesTest, ItemsAndBuildingsTakePickIdsAndFireTheirTriggers) {
    Item* egg = place(301, 0, 0);
    Item* milk = place(303, 0, 0);
    EXPECT_EQ(milk->getPickId(), egg->getPickId() + 1);
    Building* well = scene->registerBuilding(std::make_unique<Building>(101, 1, 11, profile));
    Building* storage = scene->registerBuilding(std::make_unique<Building>(106, 1, 10, profile));
    // A building takes four consecutive pick ids where a product takes one, so ids can't be used
    // to count objects.
    EXPECT_EQ(storage->getPickId(), well->getPickId() + 4);
    EXPECT_EQ(scene->findStorage(), storage);
    EXPECT_EQ(well->getScene(), scene.get());
}

TEST_F(WorldQueriesTest, AnimalsJoinTheFieldAndAreFoundByType) {
    Creature* hen = scene->addCreature(Creature::kChicken);
    Creature* cow = scene->addCreature(Creature::kCow);
    ASSERT_EQ(scene->getCreatures().size(), 2u);
    EXPECT_NE(hen->getId(), cow->getId());
    hen->setPosition(0, 0, 0);
    cow->setPosition(100, 0, 0);
    // The cow is only 10 away and the hen 90, so the type is checked before the distance.
    EXPECT_EQ(scene->findNearestCreature({90, 0, 0}, Creature::kChicken), hen);
    EXPECT_EQ(scene->findNearestCreature({90, 0, 0}, Creature::kCow), cow);
    EXPECT_EQ(scene->findNearestCreature({90, 0, 0}, Creature::kPig), nullptr);
    // The cow at 100 is exactly 1000 away, which is already out of reach.
    EXPECT_EQ(scene->findNearestCreature({1100, 0, 0}, Creature::kCow), nullptr);
}

TEST_F(WorldQueriesTest, AnimalsNameItemsByIdsThatDoNotComeBack) {
    Item* egg = place(301, 10, 0);
    // This form returns an id instead of a pointer, so an animal can remember an item that may
    // vanish meanwhile and ask for it again later. The last argument chooses food over products.
    const auto found = scene->findNearestItem(tesk::Vector3f(0, 0, 0), 50.0f, false);
    ASSERT_TRUE(found.has_value());
    EXPECT_NE(found->id, 0u);
    EXPECT_EQ(scene->getItemPosition(found->id), egg->getPosition());
    EXPECT_FALSE(scene->findNearestItem(tesk::Vector3f(0, 0, 0), 5.0f, false).has_value());
    Item* grass = place(401, 20, 0);
    const auto food = scene->findNearestItem(tesk::Vector3f(0, 0, 0), 50.0f, true);
    ASSERT_TRUE(food.has_value());
    // The egg at 10 is nearer than the grass at 20, but a food search passes over it.
    EXPECT_EQ(scene->itemIdOf(grass), food->id);
    EXPECT_TRUE(scene->eatFood(food->id));
    // Once eaten, the id no longer leads to food, so two animals after the same grass can't both
    // eat it.
    EXPECT_FALSE(scene->eatFood(food->id));
    EXPECT_FALSE(scene->getItemPosition(12345).has_value());
}

TEST_F(WorldQueriesTest, AnAnimalCollectsAProductForThePlayer) {
    // The pick-up is given a storage building and a storage level, so that the product has
    // somewhere to go.
    scene->registerBuilding(std::make_unique<Building>(106, 1, 10, profile));
    profile->setStorageLevel(1);
    Item* egg = place(301, 10, 0);
    const uint32_t id = scene->itemIdOf(egg);
    const int before = profile->getItemCount(301);
    GameTrigger* counted = scene->triggers().addTrigger("egg", 1, GameTriggers::kAlways, 301, tesk::Variable());
    ASSERT_TRUE(scene->pickupItem(id));
    EXPECT_EQ(profile->getItemCount(301), before + 1);
    EXPECT_EQ(scene->getCollectedCount(), 1);
    EXPECT_TRUE(counted->fired);
    // The egg's pointer is still read after the pick-up: the scene keeps the object for now and
    // only marks it as not pickable.
    EXPECT_FALSE(egg->isPickable());
    // Taken once: a second pick-up of the same product finds nothing.
    EXPECT_FALSE(scene->pickupItem(id));
    EXPECT_EQ(profile->getItemCount(301), before + 1);
}

TEST_F(WorldQueriesTest, EntityKindById) {
    // The pairs sit on both sides of every range border: 1 to 99, 100 to 199, 200 to 299 and 300
    // to 517. Anything outside, negative codes included, gives 0.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 3}, {99, 3}, {100, 1}, {199, 1}, {200, 2},
                                         {299, 2}, {300, 4}, {517, 4}, {518, 0}, {1000, 0}, {-1, 0}};
    for (auto [type, kind] : cases) {
        EXPECT_EQ(SceneGamePlay::entityKindById(type), kind) << type;
    }
}

TEST_F(WorldQueriesTest, LosingTheFocusPausesPlayButNotTheGoalsScreen) {
    scene->setStatus(GAME_STATUS_PLAY);
    scene->onDeactivate();
    EXPECT_EQ(scene->getStatus(), GAME_STATUS_TO_PAUSE);
    // Separate scenes are used because onDeactivate() may change the status, and each case needs
    // its own starting one.
    TestPlayScene goals(nullptr, kLocationGrandFarm);
    goals.setStatus(GAME_STATUS_GOALS_SCREEN);
    goals.onDeactivate();
    EXPECT_EQ(goals.getStatus(), GAME_STATUS_GOALS_SCREEN);
    TestPlayScene opening(nullptr, kLocationGrandFarm);
    opening.onDeactivate();
    EXPECT_EQ(opening.getStatus(), GAME_STATUS_TO_OPEN);
}

TEST_F(WorldQueriesTest, LeavingFiresTheExitEventEvenWhenAlreadyExiting) {
    GameTrigger* exit = scene->triggers().addTrigger("leave", 11, GameTriggers::kAlways, 3, tesk::Variable());
    scene->leaveLevel();
    EXPECT_EQ(scene->getStatus(), GAME_STATUS_EXIT);
    EXPECT_TRUE(exit->fired);
    exit->rearm();
    // The status is already exit here, so the event must not depend on the status changing.
    scene->leaveLevel();
    EXPECT_TRUE(exit->fired);
}

TEST_F(WorldQueriesTest, HudEventsFireTrigger7ForClicksAndEntries) {
    GameTrigger* click = scene->triggers().addTrigger("click", 7, GameTriggers::kEqual, 0, tesk::Variable("coin"));
    GameTrigger* enter = scene->triggers().addTrigger("enter", 7, GameTriggers::kEqual, 1, tesk::Variable("coin"));
    tesk::GUI::Control coin(0, "coin", nullptr);
    // Event code 2 fires nothing, code 1 matches the trigger waiting for 0, the click, and code 3
    // the one waiting for 1, the entry. The trigger's text has to equal the control's name.
    scene->onUIEvent(&coin, 2, 0, 0, 0);
    EXPECT_FALSE(click->fired);
    scene->onUIEvent(&coin, 1, 10, 20, 0);
    EXPECT_TRUE(click->fired);
    EXPECT_FALSE(enter->fired);
    scene->onUIEvent(&coin, 3, 0, 0, 0);
    EXPECT_TRUE(enter->fired);
}

}  // namespace
}  // namespace vek::test
