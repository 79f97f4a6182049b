// The play scene's tutorial operations on the real scene with the recording HUD.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Random.h"
#include "hud/NotifyControl.h"
#include "level/GameTutorial.h"
#include "level/PlaySceneFixture.h"
#include "model/Building.h"
#include "model/Creature.h"
#include "model/GameTrigger.h"
#include "model/GameTriggers.h"
#include "model/Item.h"
#include "model/Mole.h"
#include "model/MoneyReason.h"
#include "model/PickCircle.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"

namespace vek::test {
namespace {

// Drives the play scene's tutorial operations on a real scene and checks what they leave behind:
// notes on the HUD, fired triggers, profile values, status and camera lock. The subclass replaces
// ground clicks and building purchases with recorders, so a test reads the requests and not their
// consequences. SetUp builds an unloaded Grand Farm scene; a test that needs the level's model,
// truck or running script picks its level in the profile and then calls load(). The HUD reached
// through menu() keeps its calls as lines of text and can be fed clicks and button rectangles.
class OperationsScene : public TestPlayScene {
public:
    using TestPlayScene::TestPlayScene;
    // Keeps the point without passing it to the base class, so a click has no effect on the field
    // and plantGrass can be judged by how many points it produced and where they lie.
    void clickGround(float x, float y, float z) override { groundClicks.emplace_back(x, y, z); }
    // Notes the requested slot and code and makes no purchase, so money and prices stay out of the
    // check and repeated requests show up as separate entries in their order.
    void buyBuilding(int32_t slot, int32_t code) override { bought.emplace_back(slot, code); }
    std::vector<tesk::Vector3f> groundClicks;
    std::vector<std::pair<int32_t, int32_t>> bought;
};

class SceneOperationsTest : public PlaySceneFixture {
protected:
    // The base part runs first, so that the fixture is ready before a scene is constructed. load()
    // is left to the tests that need it.
    void SetUp() override {
        PlaySceneFixture::SetUp();
        scene = std::make_unique<OperationsScene>(nullptr, kLocationGrandFarm);
    }
    // The scene goes first, while the profile is still there for it. The switch returns to 0
    // because one test below sets it to 1, and the next test would otherwise start with its
    // tutorial off.
    void TearDown() override {
        scene.reset();
        profile->setTutorialOff(0);
    }
    // Counts the recorded HUD calls that start with the prefix: rfind with position 0 can match at
    // the very beginning alone. As it is a prefix, "tut1_6" would also count a longer name such as
    // "tut1_60".
    size_t count(const std::string& prefix) const {
        size_t n = 0;
        for (const std::string& call : scene->menu().calls) {
            n += call.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }

    std::unique_ptr<OperationsScene> scene;
};

// The second call brings a text and another target, 1010 instead of 1000, and still adds nothing:
// the name decides whether an arrow is up. To point a name at something else, a caller has to hide
// it first.
TEST_F(SceneOperationsTest, ANameAlreadyShownKeepsItsArrow) {
    scene->showArrow("tut1_6", "", 1000, 330, 150);
    scene->showArrow("tut1_6", "$tutorial_1_2", 1010, 330, 150);
    EXPECT_EQ(count("addWorldArrow tut1_6"), 1u);
    EXPECT_EQ(count("addControlArrow"), 0u);
    EXPECT_TRUE(scene->isArrowShown("tut1_6"));
    scene->hideArrow("tut1_6");
    EXPECT_FALSE(scene->isArrowShown("tut1_6"));
}

// A control arrow with a text becomes two notes: the arrow under its own name with an empty text,
// and the text under that name plus "_text", at 400 120 instead of the 330 150 passed in. Hiding
// the arrow leaves the text standing, so a lesson has to hide both names.
TEST_F(SceneOperationsTest, ShopCloseArrowWithTextIsTwoNotesHiddenApart) {
    scene->showArrow("tut2_arrow17", "$tutorial_2_4", 1030, 330, 150);
    // The double space is the empty text between the name and the target.
    EXPECT_TRUE(scene->menu().called("addControlArrow tut2_arrow17  1030 330 150"));
    EXPECT_TRUE(scene->menu().called("addControlArrow tut2_arrow17_text $tutorial_2_4 1030 400 120"));
    scene->hideArrow("tut2_arrow17");
    EXPECT_FALSE(scene->isArrowShown("tut2_arrow17"));
    EXPECT_TRUE(scene->isArrowShown("tut2_arrow17_text"));
    scene->hideArrow("tut2_arrow17_text");
    EXPECT_FALSE(scene->isArrowShown("tut2_arrow17_text"));
}

// Both requests name a number one below the registered building's code, 120 for 121 and 115 for
// 116. The building in slot 5 gets its arrow on side 2, while the one in slot 8 gets none. A
// target without a building, 999, is passed over in the same quiet way, so a caller learns of it
// through isArrowShown.
TEST_F(SceneOperationsTest, BuildingArrowSideFollowsTheFarmSlot) {
    scene->registerBuilding(std::make_unique<Building>(121, 1, 8, profile));
    scene->showArrow("bakery", "", 120, 330, 150);
    EXPECT_FALSE(scene->isArrowShown("bakery"));
    scene->registerBuilding(std::make_unique<Building>(116, 1, 5, profile));
    scene->showArrow("dryer", "", 115, 330, 140);
    EXPECT_TRUE(scene->menu().called("addEntityArrow dryer  side 2 330 140"));
    scene->showArrow("nothing", "", 999, 330, 150);
    EXPECT_FALSE(scene->isArrowShown("nothing"));
}

// A negative cap is stored as 0. Extending the medal times adds the same amount to both limits:
// 1000 and 2000 with 500 more become 1500 and 2500.
TEST_F(SceneOperationsTest, ComboCapAndMedalTimes) {
    scene->setComboCap(-5);
    EXPECT_EQ(scene->getComboCap(), 0);
    scene->setComboCap(19);
    EXPECT_EQ(scene->getComboCap(), 19);
    scene->setComboPoints(19);
    EXPECT_EQ(scene->getComboPoints(), 19.0f);
    scene->setGoldTime(1000);
    scene->setSilverTime(2000);
    scene->extendMedalTimes(500);
    EXPECT_EQ(scene->getGoldTime(), 1500);
    EXPECT_EQ(scene->getSilverTime(), 2500);
}

// With no tutorial set up the purchase passes. Once level index 1's tutorial is active, the same
// purchase is refused because its step waits for something else, while the truck's sale money and
// the bonus still come in: the step holds back neither of these two kinds of income.
TEST_F(SceneOperationsTest, ARunningTutorialLetsThroughOnlyTheMoneyItsStepWaitsFor) {
    EXPECT_TRUE(scene->approveMoneyChange(-20, kMoneyAnimalPurchase, 1)) << "no tutorial runs yet";
    profile->setTutorialOff(0);
    scene->getTutorial()->setupHelpNotifications(1);
    ASSERT_TRUE(scene->getTutorial()->isActive());
    EXPECT_FALSE(scene->approveMoneyChange(-20, kMoneyAnimalPurchase, 1));
    EXPECT_TRUE(scene->approveMoneyChange(40, kMoneyTruckLoadSold, 0));
    EXPECT_TRUE(scene->approveMoneyChange(20, kMoneyBonus, 0));
}

// Reads the results from the meter itself and not from the scene's getters. Points can be set
// while the decay is frozen, and releasing the pause thaws it again.
TEST_F(SceneOperationsTest, ComboCallsReachTheLevelsComboMeter) {
    scene->setComboDecayPaused(true);
    EXPECT_TRUE(scene->comboMeter().isDecayFrozen());
    scene->setComboPoints(12);
    EXPECT_EQ(scene->comboMeter().getPoints(), 12.0f);
    scene->setComboDecayPaused(false);
    EXPECT_FALSE(scene->comboMeter().isDecayFrozen());
}

// Slot 4 holds 110 and slot 11 holds 145. Asking for 111 reaches slot 4, but 146 finds nothing,
// since the code before it sits in slot 11, outside the searched range. 999 matches no slot and is
// dropped without a request. The upgrade asks for the code after the one it is given, so 111 leads
// to 112 in the same slot.
TEST_F(SceneOperationsTest, BuyBuildingByIdSearchesFarmSlotsOneToTen) {
    profile->addBuilding(110, 1, 4, 0);
    profile->addBuilding(145, 1, 11, 0);
    scene->buyBuildingById(146);
    scene->buyBuildingById(999);
    EXPECT_TRUE(scene->bought.empty());
    // The recorder makes no purchase, so slot 4 still holds 110 when the upgrade is asked for; the
    // request for 112 does not depend on the first call having changed the farm.
    scene->buyBuildingById(111);
    scene->upgradeBuildingById(111);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{4, 111}, {4, 112}};
    EXPECT_EQ(scene->bought, expected);
}

// Zero and negative counts click nowhere. For a count of 4 the exact places are left open, and the
// points have to lie within the field rectangle, its edges included.
TEST_F(SceneOperationsTest, PlantGrassClicksTheFieldCountTimes) {
    scene->plantGrass(0);
    scene->plantGrass(-1);
    EXPECT_TRUE(scene->groundClicks.empty());
    scene->plantGrass(4);
    // Asserted before the loop, which would pass without checking anything if the list were empty.
    ASSERT_EQ(scene->groundClicks.size(), 4u);
    const tesk::Rect field = scene->getFieldRect();
    for (const tesk::Vector3f& point : scene->groundClicks) {
        EXPECT_GE(point.x, field.left);
        EXPECT_LE(point.x, field.right);
        EXPECT_GE(point.y, field.top);
        EXPECT_LE(point.y, field.bottom);
    }
}

// Opening the shop for sale has to empty the truck, enter the selling status and raise event 8;
// closing it then leads to the closing status. Level, storage, price and stock are prepared so
// that the loading succeeds, and the ASSERT makes sure that there is a load to take off.
TEST_F(SceneOperationsTest, OpenShopForSaleUnloadsTheTruckFirst) {
    profile->setTransportLevel(ProfileManager::kTruck, 1);
    profile->setStorageLevel(4);
    profile->setPrice(301, 5);
    profile->setItemCount(301, 5);
    scene->loadTransport(ProfileManager::kTruck, 301, 2);
    ASSERT_FALSE(profile->isTransportEmpty(ProfileManager::kTruck));
    // The shop is still closed at this point, yet its lists have already been filled.
    EXPECT_TRUE(scene->menu().called("fillShopLists"));
    // Added after the loading, so that the one firing counted below can come from openShop alone.
    GameTrigger* opened = scene->triggers().addTrigger("opened", 8, 0, 0, tesk::Variable(0));
    scene->openShop(1);
    EXPECT_TRUE(profile->isTransportEmpty(ProfileManager::kTruck));
    EXPECT_EQ(scene->getStatus(), GAME_STATUS_SHOP_SELL);
    EXPECT_EQ(opened->fired, 1);
    scene->closeShop();
    EXPECT_EQ(scene->getStatus(), GAME_STATUS_SHOP_SELL_CLOSE);
}

// Sending an empty truck does nothing and leaves the shop open. With two pieces of 301 on board,
// the same call starts the trip and moves the shop to its closing status. The loading has to
// follow openShop here, because opening the shop for sale empties the truck.
TEST_F(SceneOperationsTest, SendingFromTheOpenShopClosesItAsItsButtonDoes) {
    profile->setTransportLevel(ProfileManager::kTruck, 1);
    profile->setStorageLevel(4);
    profile->setPrice(301, 5);
    profile->setItemCount(301, 5);
    scene->openShop(1);
    scene->sendTransport(ProfileManager::kTruck);
    EXPECT_EQ(scene->getStatus(), GAME_STATUS_SHOP_SELL) << "nothing loaded, nothing sent";
    scene->loadTransport(ProfileManager::kTruck, 301, 2);
    scene->sendTransport(ProfileManager::kTruck);
    EXPECT_EQ(scene->getStatus(), GAME_STATUS_SHOP_SELL_CLOSE);
    EXPECT_TRUE(scene->isTripRunning());
}

// A click made on the player's behalf has to reach the triggers that the player's own click would,
// or the lesson waiting on it would stay where it is. The stock is filled beforehand so that the
// click can also start production, and both events are checked after the one call.
TEST_F(SceneOperationsTest, TheTutorialsBuildingClickIsHeardAsThePlayers) {
    // The shape of level 2's wait: the mixer clicked, with its level's parameter of at least 1.
    GameTrigger* mixer = scene->triggers().addTrigger("mixer", GameTriggers::kEventBuildingClicked,
                                                      GameTriggers::kGreaterOrEqual, 111, tesk::Variable(1));
    GameTrigger* started = scene->triggers().addTrigger("started", GameTriggers::kEventProductionStarted,
                                                        GameTriggers::kEqual, 111, tesk::Variable(0));
    profile->setStorageLevel(4);
    profile->setItemCount(301, 5);
    profile->setItemCount(400, 100);
    scene->registerBuilding(std::make_unique<Building>(111, 1, 4, profile));
    scene->clickBuilding(111);
    EXPECT_EQ(mixer->fired, 1);
    EXPECT_EQ(started->fired, 1);
    EXPECT_EQ(started->resultA.getInt(), 1) << "the mixer's level parameter";
}

// The egg is placed first because a mole thief needs a product to carry. hitMoles fires the moles
// event and leaves one hit to go, and driveOffMoles uses up the rest. On a mole with 0 hits left
// both calls must keep its state, or its way off would begin anew.
TEST_F(SceneOperationsTest, MoleHitsCountAndSpareABeatenMole) {
    Item* egg = scene->registerItem(std::make_unique<Item>(301, profile));
    egg->setPosition(-50.0f, 0.0f, 0.0f);
    scene->spawnMoleThief(1, 0);
    ASSERT_EQ(scene->getMolesAndTargets().size(), 1u);
    // static_cast is not checked at run time; it holds because the list has a single entry, and
    // spawnMoleThief put it there.
    const auto& mole = static_cast<const Mole&>(*scene->getMolesAndTargets().front());
    GameTrigger* hit = scene->triggers().addTrigger("hit", GameTriggers::kEventMoles, GameTriggers::kEqual, 1,
                                                    tesk::Variable(0));
    scene->hitMoles();
    EXPECT_EQ(hit->fired, 1);
    EXPECT_EQ(mole.getHitsLeft(), 1);
    scene->driveOffMoles();
    EXPECT_EQ(mole.getHitsLeft(), 0);
    const int32_t state = mole.getState();
    scene->driveOffMoles();
    scene->hitMoles();
    EXPECT_EQ(mole.getState(), state) << "a beaten mole is not sent off again";
}

// What a lesson's watch finds on the field besides its event: counts and loads reached, the
// product laid, the mole, owl or bear it waits on gone, the truck on its way; a timer, a click or
// a shop opening leave nothing behind.
TEST_F(SceneOperationsTest, AWatchHoldsWhenWhatItWaitsForIsSoOnTheField) {
    // A row gives the watch, the change made to the field, and whether the watch holds before and
    // after that change. The rows share one scene and one profile, so what a row did is still
    // there for the rows after it.
    struct Case {
        const char* what;
        int32_t event, op, value, argument;
        std::function<void()> change;  // from not holding to holding, or the reverse
        bool before, after;
    };
    profile->resetLevelState();  // the truck at home, whatever an earlier test sent
    profile->setStorageLevel(4);
    profile->setTransportLevel(1, 1);
    // The order of the rows matters. The stock of 402 rises to 3 and then to 5, so "at most 4"
    // holds with 3 and stops holding with 5. The load of 302 goes on before transport 1 is sent.
    // The mole that one row brings in is beaten by the next and removed by the one after that.
    const std::vector<Case> cases = {
        {"water drawn", 1, GameTriggers::kGreaterOrEqual, 402, 1, [this] { profile->setItemCount(402, 3); }, false,
         true},
        {"water used", 1, GameTriggers::kLessOrEqual, 402, 4, [this] { profile->setItemCount(402, 5); }, true, false},
        {"the mixer built", 1, GameTriggers::kGreaterOrEqual, 111, 1,
         [this] { scene->registerBuilding(std::make_unique<Building>(111, 1, 4, profile)); }, false, true},
        {"beaten eggs on the truck", 9, GameTriggers::kGreaterOrEqual, 302, 1,
         [this] {
             // Both calls go to the profile and not through the scene's loadTransport, so the
             // watch has to find the load in the stored state.
             profile->setItemCount(302, 2);
             profile->addTransportLoad(1, 302);
         },
         false, true},
        {"truck sent", 8, GameTriggers::kGreaterOrEqual, 4, 0, [this] { profile->sendTransport(1); }, false, true},
        {"milk laid", 2, GameTriggers::kGreaterOrEqual, 303, 1,
         [this] { scene->registerItem(std::make_unique<Item>(303, profile)); }, false, true},
        {"a mole to hit",
         4, GameTriggers::kEqual, 1, 0,
         [this] {
             // The product has to lie there before the thief comes. With no mole on the field the
             // watch held, as a hit could not happen and waiting for it would be in vain; with a
             // mole to hit it stops holding.
             scene->registerItem(std::make_unique<Item>(301, profile))->setPosition(-50.0f, 0.0f, 0.0f);
             scene->spawnMoleThief(1, 0);
         },
         true, false},
        {"the hit mole beaten", 4, GameTriggers::kEqual, 1, 0, [this] { scene->driveOffMoles(); }, false, true},
        {"the beaten mole still there", 4, GameTriggers::kEqual, 2, 0, [this] { scene->getMolesAndTargets().front()->Die(); },
         false, false},
        {"an owl to click", 5, GameTriggers::kLessOrEqual, 13, 0, [this] { scene->spawnOwl(); }, true, false},
        {"a bear to catch", 6, GameTriggers::kLessOrEqual, 1, 0, [this] { scene->spawnBear(); }, true, false},
        {"a timer", 0, GameTriggers::kGreaterOrEqual, 0, 0, [] {}, false, false},
        {"a building's click", 17, GameTriggers::kGreaterOrEqual, 111, 1, [] {}, false, false},
        {"a shop opened", 8, GameTriggers::kEqual, 0, 0, [] {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same watch is evaluated on both sides of the change. Its fired count is not looked
        // at, since watchHolds answers from how things stand at the moment.
        const GameTrigger* watch =
            scene->triggers().addTrigger(c.what, c.event, c.op, c.value, tesk::Variable(c.argument));
        EXPECT_EQ(scene->watchHolds(*watch), c.before);
        c.change();
        EXPECT_EQ(scene->watchHolds(*watch), c.after);
    }
}

// The lock has an owner. lockCamera can release a lock taken by requestCameraLock, but a request
// to release does not undo lockCamera(true). A new requestCameraLock(true) takes the lock over as
// owner 1, and from then on its own release works again.
TEST_F(SceneOperationsTest, TheTutorialTakesTheCameraLockOver) {
    scene->requestCameraLock(true);
    EXPECT_TRUE(scene->isCameraLocked());
    scene->lockCamera(false);
    EXPECT_FALSE(scene->isCameraLocked());
    scene->lockCamera(true);
    scene->requestCameraLock(false);
    EXPECT_TRUE(scene->isCameraLocked());
    scene->requestCameraLock(true);
    EXPECT_EQ(scene->getCameraLockOwner(), 1);
    scene->requestCameraLock(false);
    EXPECT_FALSE(scene->isCameraLocked());
}

// The flag given with the text picks the status: true for the dialogue that freezes the game,
// false for the one that does not, and the HUD receives it as 1 or 0. The second half follows the
// screen effect that comes with an arrow on a button.
TEST_F(SceneOperationsTest, DialogueAndScreenEffect) {
    scene->showTutorialText("$tutorial_1_1", true);
    EXPECT_EQ(scene->getStatus(), GAME_STATUS_TUTORIAL_DIALOG);
    scene->showTutorialText("$tutorial_1_2", false);
    EXPECT_EQ(scene->getStatus(), GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ);
    EXPECT_TRUE(scene->menu().called("showTutorialDialog $tutorial_1_2 0"));
    // One click is queued, and reading it uses it up, so a single click cannot acknowledge two
    // steps.
    scene->menu().nextClicks = 1;
    EXPECT_TRUE(scene->consumeNextClick());
    EXPECT_FALSE(scene->consumeNextClick());

    scene->stopScreenEffect();
    EXPECT_EQ(scene->getScreenEffectState(), 0);
    scene->showArrow("tut4_arrow10", "", 1011, 330, 150);
    EXPECT_EQ(scene->getScreenEffectState(), 0) << "no button on screen, no effect";
    // Frees the name, because a name already shown would keep its old arrow and the next showArrow
    // would do nothing.
    scene->hideArrow("tut4_arrow10");
    // Once control 1011 has a rectangle, the same call starts the effect. Hiding the arrows then
    // leads to state 6 and not straight to 0, so the effect winds down over its duration of 1000.
    scene->menu().controlRects[1011] = tesk::Rect(100.0f, 200.0f, 140.0f, 240.0f);
    scene->showArrow("tut4_arrow10", "", 1011, 330, 150);
    EXPECT_EQ(scene->getScreenEffectState(), 1);
    EXPECT_EQ(scene->getScreenEffectDuration(), 1000);
    scene->hideAllArrows();
    EXPECT_EQ(scene->getScreenEffectState(), 6);
    EXPECT_EQ(scene->getScreenEffectDuration(), 1000);
}

// The tutorial object exists after either load; the switch decides whether it is active. Switched
// off, it leaves lock 0 clear, so the farm can be used from the start.
TEST_F(SceneOperationsTest, FirstLevelLoadStartsItsTutorialUnlessSwitchedOff) {
    scene->load();
    ASSERT_NE(scene->getTutorial(), nullptr);
    EXPECT_TRUE(scene->getTutorial()->isActive());
    // One play scene at a time: each holds the scene's content group.
    scene.reset();
    // Has to be set ahead of load(), which is where the tutorial is started.
    profile->setTutorialOff(1);
    scene = std::make_unique<OperationsScene>(nullptr, kLocationGrandFarm);
    scene->load();
    EXPECT_FALSE(scene->getTutorial()->isActive());
    EXPECT_TRUE(scene->isLockClear(0));
}

// The first level's hen is placed by its script while the level loads: with the tutorial on,
// inside the field's band that the dialogue leaves free, whatever the random placement.
TEST_F(SceneOperationsTest, TheFirstLevelsHenStartsClearOfTheTutorialsDialogue) {
    // One seed might place the hen well by luck, so twelve are tried. The seed is set after the
    // old scene is gone and before the new one is built, so that no random number is drawn in
    // between.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        scene.reset();
        tesk::Random::getInstance()->seed(seed);
        scene = std::make_unique<OperationsScene>(nullptr, kLocationGrandFarm);
        scene->load();
        ASSERT_TRUE(scene->getTutorial()->isActive());
        const tesk::Rect field = scene->getFieldRect();
        // Without an animal the loop below would check nothing and still pass.
        ASSERT_FALSE(scene->getCreatures().empty());
        for (const Creature* animal : scene->getCreatures()) {
            EXPECT_GE(animal->getPosition().y, field.top) << "seed " << seed;
            EXPECT_LE(animal->getPosition().y, field.bottom) << "seed " << seed;
        }
    }
}

// With nothing lying on the field the call leaves no mole for target 12 to point at; with an egg
// in place the same call does. Target 11 finds nothing even then, and its arrow is dropped.
TEST_F(SceneOperationsTest, AMoleThiefNeedsAProductToCarry) {
    scene->spawnMoleThief(1, 0);
    scene->showArrow("mole", "", 12, 330, 150);
    EXPECT_FALSE(scene->isArrowShown("mole"));
    Item* egg = scene->registerItem(std::make_unique<Item>(301, profile));
    egg->setPosition(-50.0f, 0.0f, 0.0f);
    scene->spawnMoleThief(1, 0);
    scene->showArrow("mole", "", 12, 330, 150);
    EXPECT_TRUE(scene->isArrowShown("mole"));
    scene->showArrow("helmet", "", 11, 330, 150);
    EXPECT_FALSE(scene->isArrowShown("helmet"));
}

// Grass, or a product already on its way to the storage, would leave the thief with nothing to
// carry: it would go at once, and the lessons on hitting it would wait for ever.
TEST_F(SceneOperationsTest, TheMoleThiefTakesAProductLyingOnTheField) {
    // The grass and the collected 301 are registered ahead of the 302, so a thief that simply took
    // the first item in the list would fail this test.
    scene->registerItem(std::make_unique<Item>(401, profile))->setPosition(-150.0f, 0.0f, 0.0f);
    Item* collected = scene->registerItem(std::make_unique<Item>(301, profile));
    collected->setPosition(-100.0f, 0.0f, 0.0f);
    collected->pickUp(Item::kCollectedByPlayer, false);
    Item* lying = scene->registerItem(std::make_unique<Item>(302, profile));
    lying->setPosition(-50.0f, 0.0f, 0.0f);
    scene->spawnMoleThief(1, 0);
    ASSERT_EQ(scene->getMolesAndTargets().size(), 1u);
    EXPECT_EQ(static_cast<const Mole&>(*scene->getMolesAndTargets().front()).getCarried(), lying);
}

// Just above the roof: the models stand on z, so their height is their z extent.
TEST_F(SceneOperationsTest, TheTrucksArrowStandsAboveIt) {
    // The level is chosen before load(), which brings in the truck and the location model read
    // below.
    profile->setCurrentLevel("2_fresh_eggs");
    scene->load();
    ASSERT_NE(scene->getCar(), nullptr);
    const tesk::MOTag* home = scene->getLocationModel()->getTag("tag_car");
    ASSERT_NE(home, nullptr);
    scene->showArrow("truck", "", 200, 330, 150);
    const NotifyControl* arrow = scene->menu().findNotification("truck");
    ASSERT_NE(arrow, nullptr);
    EXPECT_FLOAT_EQ(arrow->getPosition().x, home->position.x);
    EXPECT_FLOAT_EQ(arrow->getPosition().y, home->position.y);
    // The height is the tag's own z, the truck's z extent and a gap of 10, so a taller model lifts
    // its arrow with it.
    EXPECT_FLOAT_EQ(arrow->getPosition().z, home->position.z + scene->getCar()->getMaxSizeZ() + 10.0f);
}

// A refused arrow does not occupy its name, so "owl" can be asked for again once the owl is there.
// The owl's arrow leaves the screen effect off, while the ashberry's starts it without a button
// rectangle being set.
TEST_F(SceneOperationsTest, OwlAndAshberryArrows) {
    scene->showArrow("owl", "$tutorial_3_5", 13, 330, 150);
    EXPECT_FALSE(scene->isArrowShown("owl"));
    scene->spawnOwl();
    scene->showArrow("owl", "$tutorial_3_5", 13, 330, 150);
    EXPECT_TRUE(scene->menu().called("addEntityArrow owl $tutorial_3_5 side 2 330 150"));
    EXPECT_EQ(scene->getScreenEffectState(), 0);
    scene->spawnAshberry();
    scene->showArrow("tut3_arrow24_x", "", 17, 330, 150);
    EXPECT_TRUE(scene->isArrowShown("tut3_arrow24_x"));
    EXPECT_EQ(scene->getScreenEffectState(), 1);
}

TEST_F(SceneOperationsTest, TheOwlFliesToItsPerchAndTheAshberryFliesInToItsRest) {
    scene->spawnOwl();
    ASSERT_EQ(scene->getMolesAndTargets().size(), 1u);
    Entity& owl = *scene->getMolesAndTargets().back();
    const tesk::Vector3f start(1400.0f, 489.0f, 230.0f);
    const tesk::Vector3f perch(650.0f, -71.5f, 117.5f);
    owl.update();
    owl.draw(true);
    // After one frame the owl is 9 units from its start, which gives both the place it left from
    // and its speed.
    EXPECT_NEAR(tesk::Vector3f::distance(owl.getPosition(), start), 9.0f, 0.01f)
        << "it sets off from the start";
    // From start to perch is about 943 units, or 105 frames at 9 a frame, so 120 more frames are
    // enough to arrive.
    for (int frame = 0; frame < 120; ++frame) {
        owl.update();
        owl.draw(true);
    }
    EXPECT_LE(tesk::Vector3f::distance(owl.getPosition(), perch), 12.0f);

    // The ashberry sets off on the owl's way in, nearer; it is where it is drawn (the lesson's
    // arrow follows it there), and a click finds it where it flies.
    scene->spawnAshberry();
    // The newest entity stands at the back of the list, behind the owl.
    Entity& ashberry = *scene->getMolesAndTargets().back();
    const tesk::Vector3f rest(843.0f, 230.0f, 160.0f);
    // The model is drawn 50 above the point where clicks are taken: at rest it stands at z 210,
    // while its pick circle stays at 160.
    const tesk::Vector3f raise(0.0f, 0.0f, 50.0f);
    // Returns a default vector unless there is exactly one circle, so a missing or doubled circle
    // fails the position checks below.
    const auto pickedAt = [&ashberry] {
        std::vector<PickCircle> circles;
        ashberry.collectPickCircles(circles);
        return circles.size() == 1 ? tesk::Vector3f(circles[0].x, circles[0].y, circles[0].z) : tesk::Vector3f();
    };
    ashberry.update();
    ashberry.draw(true);
    const tesk::Vector3f first = ashberry.getModel()->transform.getTranslation();
    const tesk::Vector3f setOff(1065.0f, 334.0f, 188.0f);
    EXPECT_NEAR(tesk::Vector3f::distance(first, setOff), 9.0f, 0.01f);
    EXPECT_EQ(ashberry.getPosition(), first);
    EXPECT_NEAR(tesk::Vector3f::distance(pickedAt(), first - raise), 0.0f, 0.01f);
    int frames = 1;
    // The comparison is exact, so the last step has to land on the goal and not swing around it.
    // The way from the start to the raised rest is about 246 units, or 28 steps of 9, within the
    // bounds below. The limit of 200 ends the loop if it does not land.
    while (ashberry.getModel()->transform.getTranslation() != rest + raise && frames < 200) {
        ashberry.update();
        ashberry.draw(true);
        ++frames;
    }
    EXPECT_GT(frames, 25) << "about 260 units at 9 a frame";
    EXPECT_LT(frames, 35);
    EXPECT_EQ(ashberry.getModel()->transform.getTranslation(), rest + raise);
    ashberry.update();
    ashberry.draw(true);
    EXPECT_EQ(ashberry.getModel()->transform.getTranslation(), rest + raise) << "and stays";
    EXPECT_EQ(ashberry.getPosition(), rest + raise);
    EXPECT_EQ(pickedAt(), rest);
}

TEST_F(SceneOperationsTest, TheFieldOpensWhenTheTutorialEndsMidLevel) {
    profile->setCurrentLevel("2_fresh_eggs");
    scene->load();
    ASSERT_TRUE(scene->getTutorial()->isActive());
    // The top edge while the dialogue's band is kept free. A plain frame must not move it, and the
    // end of the tutorial has to give the 350 units back.
    const float banded = scene->getFieldRect().top;
    scene->getTutorial()->update(GAME_STATUS_PLAY);
    EXPECT_EQ(scene->getFieldRect().top, banded);
    // The waiting skip click ends the tutorial in the next update; the update before it, without a
    // click, left it running.
    scene->menu().skipClicks = 1;
    scene->getTutorial()->update(GAME_STATUS_PLAY);
    ASSERT_FALSE(scene->getTutorial()->isActive());
    EXPECT_EQ(scene->getFieldRect().top, banded - 350.0f);
    // Esc in the sale no longer pauses as it does while a tutorial runs.
    scene->setStatus(GAME_STATUS_SHOP_SELL);
    // The key code sits in the upper 16 bits of the first argument. Both pause statuses are ruled
    // out below, so a pause still on its way in would be noticed too.
    scene->onKeyUp(27u << 16, 0, 0);
    EXPECT_NE(scene->getStatus(), GAME_STATUS_PAUSE);
    EXPECT_NE(scene->getStatus(), GAME_STATUS_TO_PAUSE);
}

// The same two calls put up an arrow on the farm. In town spawnOwl brings no owl, so target 13 has
// nothing to point at. The farm scene is released before the new one is built.
TEST_F(SceneOperationsTest, TheOwlStaysAwayFromTown) {
    scene.reset();
    scene = std::make_unique<OperationsScene>(nullptr, kLocationTown);
    scene->spawnOwl();
    scene->showArrow("owl", "", 13, 330, 150);
    EXPECT_FALSE(scene->isArrowShown("owl"));
}

// Right after load() the tutorial is active but lock 3 is still open. The first update sets it,
// and isLocked and isLockClear then have to give opposite answers.
TEST_F(SceneOperationsTest, TheHudSeesTheTutorialsLocks) {
    profile->setCurrentLevel("2_fresh_eggs");
    scene->load();
    ASSERT_TRUE(scene->getTutorial()->isActive());
    EXPECT_TRUE(scene->isUnlocked(3));
    scene->getTutorial()->update(GAME_STATUS_PLAY);
    EXPECT_TRUE(scene->isLocked(3));
    EXPECT_FALSE(scene->isLockClear(3));
}

}  // namespace
}  // namespace vek::test
