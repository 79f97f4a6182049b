// The animals and their products on a real scene of a shipped level, driven by the shipped
// behaviour script: what a cat gathers, where a hen's product lies, and the bears' count.
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayingScene.h"
#include "core/Random.h"
#include "hud/UINotifications.h"
#include "model/Creature.h"
#include "model/Item.h"

namespace vek::test {
namespace {

class AnimalProductsTest : public PlayingFixture {
protected:
    void SetUp() override {
        PlayingFixture::SetUp();
        tesk::Random::getInstance()->seed(4242);
        profile->setTutorialOff(1);
        profile->setCurrentLevel("4_market_day");
        newScene();
        scene->load();
        scene->resetStatus();
        scene->setStatus(GAME_STATUS_PLAY);
        tick(0);
    }
    // Frames of 33 ms as the game draws them: the animals run their behaviour, the ground pass
    // takes the dead away.
    void play(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            tick(33);
            scene->render(true, true);
        }
    }
    int count(int type) const {
        int n = 0;
        for (const Creature* creature : scene->getCreatures()) {
            n += creature->getType() == type ? 1 : 0;
        }
        return n;
    }
    // A cat standing idle at (x, y) with a product of the type lying beside it.
    Item* catBesideProduct(int type, float x, float y) {
        Creature* cat = scene->addCreature(Creature::kCat);
        cat->setPosition(x, y, 0.0f);
        cat->setAction(Creature::kIdle);
        Item* product = scene->registerItem(std::make_unique<Item>(type, profile));
        product->setPosition(x + 40.0f, y, 0.0f);
        return product;
    }
    void fillStorage() {
        const int free = profile->getStorageCapacity() + profile->getExtraStorageCapacity() - profile->getUsedStorage();
        ASSERT_GT(free, 0);
        ASSERT_TRUE(profile->setItemCount(302, profile->getItemCount(302) + free / profile->getStorageSize(302)));
        if (profile->getUsedStorage() < profile->getStorageCapacity() + profile->getExtraStorageCapacity()) {
            ASSERT_TRUE(profile->setItemCount(311, profile->getItemCount(311) + 1));
        }
        ASSERT_FALSE(profile->addItem(301));
    }
};

TEST_F(AnimalProductsTest, ACatFacingAFullStorageLivesOnAndTheNoticeShows) {
    fillStorage();
    Item* egg = catBesideProduct(301, 0.0f, 0.0f);
    play(90);  // 3 s: the cat asks its behaviour every 300 ms
    EXPECT_EQ(count(Creature::kCat), 1) << "the refused pick-up must not end the cat's behaviour";
    EXPECT_TRUE(egg->isPickable());
    EXPECT_TRUE(scene->getMenu()->getNotifications()->hasHint("notify_storage_full"));
}

TEST_F(AnimalProductsTest, ACatGathersLikeAClickWithComboPointAndFirstProductEffect) {
    Item* egg = catBesideProduct(301, -200.0f, 0.0f);
    const int eggs = profile->getItemCount(301);
    play(90);
    EXPECT_EQ(profile->getItemCount(301), eggs + 1);
    // Gathered: gone from the field, or on its way to the storage (the pointer is not read once
    // the scene has let the item go).
    const auto& items = scene->getItems();
    const auto still = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.get() == egg; });
    EXPECT_TRUE(still == items.end() || !(*still)->isPickable());
    EXPECT_GT(scene->getComboPoints(), 0.0f);

    // The sweater of the combo rush, gathered by the cat, starts the rush as a click would.
    ASSERT_FALSE(scene->isComboDecayFrozen());
    catBesideProduct(327, 200.0f, 0.0f);
    play(90);
    EXPECT_EQ(profile->getItemCount(327), 1);
    EXPECT_TRUE(scene->isComboDecayFrozen());
}

TEST_F(AnimalProductsTest, ALaidProductLiesAtItsAnimal) {
    const tesk::Vector3f at{120.0f, -80.0f, 0.0f};
    scene->layProduct(301, at);
    const Item& egg = *scene->getItems().back();
    EXPECT_EQ(egg.getPosition(), at);
    EXPECT_EQ(egg.getState(), Item::kLying);
    EXPECT_TRUE(egg.isPickable());
}

TEST_F(AnimalProductsTest, ADeadBearLowersTheBearCount) {
    Creature* bear = scene->addCreature(Creature::kBear);
    scene->addCreature(Creature::kBear);
    ASSERT_EQ(scene->getBearsOnField(), 2);
    bear->Die();
    play(1);
    EXPECT_EQ(count(Creature::kBear), 1);
    EXPECT_EQ(scene->getBearsOnField(), 1);
}

}  // namespace
}  // namespace vek::test
