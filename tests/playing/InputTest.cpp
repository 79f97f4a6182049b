// The pointer on a small field: products, a bear, the well, the storage and the car, with the
// hovered id set as the last drawn frame's pick would leave it.
#include <gtest/gtest.h>

#include "PlayingScene.h"
#include "graphics/Renderer.h"
#include "model/Building.h"
#include "model/Creature.h"
#include "model/Item.h"

namespace vek::test {
namespace {

constexpr int32_t kLeft = 1;
constexpr int32_t kRight = 3;

// Fixture with a hand-built field instead of a loaded level: three products in a row, a well and a
// storage, all owned by the scene. The tests set the hovered id and then send pointer events, and
// read the outcome from the profile, the items or the scene's status.
class InputTest : public PlayingFixture {
protected:
    void SetUp() override {
        PlayingFixture::SetUp();
        profile->setStorageLevel(1);
        profile->setTransportLevel(1, 1);
        // Adds the difference, so the money is 1000 whatever the profile started with.
        profile->addMoney(1000 - profile->getMoney(), 6, 0);
        scene->setStatus(GAME_STATUS_PLAY);
        for (int i = 0; i < 3; ++i) {
            eggs[i] = place(301, 50.0f * static_cast<float>(i), 0.0f);
        }
        well = scene->registerBuilding(std::make_unique<Building>(101, 2, 11, profile));
        storage = scene->registerBuilding(std::make_unique<Building>(106, 1, 10, profile));
        // The unit count that planting draws on; at 5 the well also counts as not dry.
        profile->setItemCount(402, 5);
    }
    // The scene takes ownership, and the returned pointer is only borrowed.
    Item* place(int type, float x, float y) {
        Item* item = scene->registerItem(std::make_unique<Item>(type, profile));
        item->setPosition(x, y, 0.0f);
        return item;
    }
    // A left click on the id.
    void click(int32_t id, int32_t button = kLeft) {
        // The id has to be set before the press and the release, as both act on whatever is
        // hovered at that moment.
        scene->setHoveredId(id);
        scene->onPointerDown(10, 10, button);
        scene->onPointerUp(10, 10, button);
    }
    static int32_t id(const Entity* entity) { return static_cast<int32_t>(entity->getPickId()); }
    size_t grass() const {
        size_t count = 0;
        for (const std::unique_ptr<Item>& item : scene->getItems()) {
            count += item->getType() == 401 ? 1 : 0;
        }
        return count;
    }

    Item* eggs[3] = {};
    Building* well = nullptr;
    Building* storage = nullptr;
};

TEST_F(InputTest, AClickOnAProductCollectsIt) {
    const int before = profile->getItemCount(301);
    click(id(eggs[0]));
    EXPECT_EQ(profile->getItemCount(301), before + 1);
    // The item can still be asked after it was collected, but it no longer accepts a pick.
    EXPECT_FALSE(eggs[0]->isPickable());
}

TEST_F(InputTest, TheHudTakesTheReleaseFirst) {
    scene->menu().takesPointer = true;
    const int before = profile->getItemCount(301);
    scene->onPointerMove(10, 10);
    click(id(eggs[0]));
    EXPECT_EQ(profile->getItemCount(301), before);
    // When the HUD takes the pointer, the scene also forgets the position that the move had given
    // it.
    EXPECT_EQ(scene->getPointerX(), -1);
}

TEST_F(InputTest, ARightReleaseDoesNothing) {
    const int before = profile->getItemCount(301);
    click(id(eggs[0]), kRight);
    EXPECT_EQ(profile->getItemCount(301), before);
    // A ground point is set so that only the button can be the reason for no grass; a left click
    // on such a point plants.
    scene->setPointerGround({0, 0, 0});
    click(-1, kRight);
    EXPECT_EQ(grass(), 0u);
}

TEST_F(InputTest, ASweepOverThreeThenAReleaseOnTheGroundPlantsNothing) {
    const int before = profile->getItemCount(301);
    scene->onPointerDown(10, 10, kLeft);
    // The button stays down through the moves, so each product is collected as the pointer reaches
    // it, without a release.
    for (Item* egg : eggs) {
        scene->setHoveredId(id(egg));
        scene->onPointerMove(20, 20);
    }
    EXPECT_EQ(profile->getItemCount(301), before + 3);
    scene->setHoveredId(-1);
    scene->setPointerGround({0, 0, 0});
    scene->onPointerUp(20, 20, kLeft);
    // The release ends a sweep that has collected something, so it does not count as a click,
    // although the pointer is over plain ground.
    EXPECT_EQ(grass(), 0u);
    // A plain click on the ground plants four blades for one unit of water.
    click(-1);
    EXPECT_EQ(grass(), 4u);
    EXPECT_EQ(profile->getItemCount(402), 4);
}

TEST_F(InputTest, FirstProductsAreNotSweptOnlyClicked) {
    Item* rush = place(327, 300.0f, 0.0f);
    scene->onPointerDown(10, 10, kLeft);
    scene->setHoveredId(id(rush));
    // The held button passes over this product without taking it; the release on it then collects
    // it as a click would.
    scene->onPointerMove(20, 20);
    EXPECT_TRUE(rush->isPickable());
    scene->onPointerUp(20, 20, kLeft);
    EXPECT_FALSE(rush->isPickable());
}

TEST_F(InputTest, TheWellRefillsOnlyWhenDry) {
    profile->accounts().setWellLevel(2);
    // The count is still 5 from SetUp, so the click must not start the well. Only at 0 does the
    // same click set it working.
    click(id(well));
    EXPECT_FALSE(well->isWorking());
    profile->setItemCount(402, 0);
    click(id(well));
    EXPECT_TRUE(well->isWorking());
}

TEST_F(InputTest, TheStorageAndTheCarOpenTheShop) {
    struct Case {
        int32_t hovered;
        GameStatus status;
        GameStatus after;
    };
    // The storage's pick id is known only at run time, so 0 marks it in the table and is swapped
    // for the real id in the loop; 1 is the car's own id.
    const Case cases[] = {
        {1, GAME_STATUS_PLAY, GAME_STATUS_SHOP_SELL},
        {1, GAME_STATUS_SHOP_BUY, GAME_STATUS_SHOP_BUY},  // not an input status
        {0, GAME_STATUS_PLAY, GAME_STATUS_SHOP_SELL},     // the storage with the truck at home
    };
    for (const Case& c : cases) {
        // Clears the shop status that the case before may have left, so each case starts from its
        // own.
        scene->resetStatus();
        scene->setStatus(c.status);
        click(c.hovered == 0 ? id(storage) : c.hovered);
        EXPECT_EQ(scene->getStatus(), c.after) << c.hovered << " in " << c.status;
    }
}

TEST_F(InputTest, TheCarOnItsTripIsNotClickable) {
    profile->setItemCount(301, 5);
    profile->addTransportLoad(1, 301);
    // The truck is loaded before it is sent, and the assertion below makes sure it is really away;
    // otherwise the click would open the shop.
    profile->sendTransport(1);
    ASSERT_FALSE(profile->isTransportReady(1));
    click(1);
    EXPECT_EQ(scene->getStatus(), GAME_STATUS_PLAY);
    scene->setHoveredId(-1);
}

TEST_F(InputTest, TheFirstCircleHitWinsNotTheNearest) {
    // A bear and a product at one place: the bear comes first in the picking order.
    Creature* bear = scene->placeCreature(std::make_unique<Creature>(Creature::kBear));
    std::vector<PickCircle> circles;
    scene->collectPickCircles(circles);
    ASSERT_FALSE(circles.empty());
    EXPECT_EQ(circles.front().pickId, bear->getPickId());
    size_t product = 0;
    size_t building = 0;
    for (size_t i = 0; i < circles.size(); ++i) {
        product = circles[i].pickId == eggs[0]->getPickId() ? i : product;
        building = circles[i].pickId == well->getPickId() ? i : building;
    }
    // Products come before buildings in the list, so a product lying in front of a building wins
    // the pick.
    EXPECT_LT(product, building);

    tesk::Renderer& renderer = *PlayEnvironment::get().renderer;
    // Three circles of radius 10 on the z axis, at 100, 50 and -100, with ids 7, 8 and 9. Looking
    // along +z, both 7 and 8 are hit, and 7 wins by its place in the list although 8 is nearer.
    // Looking along -z leaves only 9, and looking along x hits none and gives -1.
    const std::vector<PickCircle> row = {{10.0f, 0, 0, 100, 7}, {10.0f, 0, 0, 50, 8}, {10.0f, 0, 0, -100, 9}};
    EXPECT_EQ(SceneGamePlay::firstHit(renderer, row, {0, 0, 1}, {0, 0, 0}), 7);
    EXPECT_EQ(SceneGamePlay::firstHit(renderer, row, {0, 0, -1}, {0, 0, 0}), 9);
    EXPECT_EQ(SceneGamePlay::firstHit(renderer, row, {1, 0, 0}, {0, 0, 0}), -1);
}

}  // namespace
}  // namespace vek::test
