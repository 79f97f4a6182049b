// The level's step on a scene without a loaded level: the status road, pause, shop, results,
// Esc, the medal and the profile's reports.
#include <gtest/gtest.h>

#include "PlayingScene.h"
#include "level/PlayRules.h"
#include "model/Creature.h"
#include "model/Item.h"

namespace vek::test {
namespace {

// Drives the play scene through its status machine by hand: a test sets a status, runs one step
// and reads the next status, the menu's recorded calls or the watched triggers. No level is loaded
// except in the cursor test, so the steps must work on an empty scene.
class StatusStepTest : public PlayingFixture {
protected:
    // Sets the status and runs one step.
    void stepIn(GameStatus status) {
        // The step acts on the status just set and may already have moved on when this returns:
        // TO_PLAY reads as PLAY afterwards.
        scene->setStatus(status);
        scene->update();
    }
    // The key code travels in the upper 16 bits of the first argument, and 27 is Esc. The handler
    // also runs the step, so no update() is needed to see the new status.
    void esc() { scene->onKeyUp(27u << 16, 0, 0); }
};

TEST_F(StatusStepTest, RoadFromOpeningToPlay) {
    scene->resetStatus();
    scene->update();
    EXPECT_EQ(scene->getStatus(), GAME_STATUS_GOALS_SCREEN);
    scene->update();
    EXPECT_TRUE(scene->menu().called("showGoals 1"));
    EXPECT_TRUE(scene->menu().called("showHud 0"));
    stepIn(GAME_STATUS_TO_PLAY);
    EXPECT_EQ(scene->getStatus(), GAME_STATUS_PLAY);
    // Entering play puts all the panels in order whatever was open before: the HUD comes on and
    // the other three go off.
    for (const char* call : {"updateBuyButtons", "showHud 1", "showResults 0", "showShop 0", "showPause 0"}) {
        EXPECT_TRUE(scene->menu().called(call)) << call;
    }
}

TEST_F(StatusStepTest, PauseReturnsToWhatRan) {
    stepIn(GAME_STATUS_PLAY);
    esc();  // 7 -> 8, and the step runs at once: 9
    EXPECT_EQ(scene->getStatus(), GAME_STATUS_PAUSE);
    scene->update();
    EXPECT_TRUE(scene->menu().called("showPause 1"));
    // The pause takes the camera lock and the second Esc gives it back. A lock left behind would
    // freeze the view in play.
    EXPECT_TRUE(scene->isCameraLocked());
    esc();  // 9 -> 10 -> back
    EXPECT_EQ(scene->getStatus(), GAME_STATUS_PLAY);
    EXPECT_TRUE(scene->menu().called("showPause 0"));
    EXPECT_FALSE(scene->isCameraLocked());
}

// A hammer shown over a mole gives way to the default cursor in the menus, the tutorial's texts,
// at the level's end, and in play once the pointer is off the moles.
TEST_F(StatusStepTest, MenusTextsAndTheEndShowTheDefaultCursor) {
    int device = 0;
    platform::Cursor* const arrow = reinterpret_cast<platform::Cursor*>(&device);  // compared only
    scene->deviceCursor = arrow;
    // The first level's lessons keep the moles, and so the hammer, locked.
    profile->setTutorialOff(1);
    scene->load();
    // Switched back only after load(), so that just the loading sees the lessons off and the steps
    // below run with the tutorial on.
    profile->setTutorialOff(0);
    const std::pair<GameStatus, bool> rows[] = {
        {GAME_STATUS_PLAY, true},           {GAME_STATUS_PAUSE, true},
        {GAME_STATUS_OPTIONS, true},        {GAME_STATUS_TO_HELP_ANIMALS, true},
        {GAME_STATUS_TO_HELP_ACHIEVE, true}, {GAME_STATUS_HELP, true},
        {GAME_STATUS_TUTORIAL_DIALOG, true}, {GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ, true},
        {GAME_STATUS_TO_EXIT, true}};
    for (const auto& [status, shown] : rows) {
        scene->setCursorMode(2);
        // Cleared after the hammer mode is set, so that the list holds only what the step itself
        // shows. The comparison below then demands exactly one cursor, not at least one.
        scene->shownCursors.clear();
        stepIn(status);
        EXPECT_EQ(scene->shownCursors, shown ? std::vector<platform::Cursor*>{arrow} : std::vector<platform::Cursor*>{})
            << GameController::statusName(status);
        if (shown) {
            EXPECT_EQ(scene->getCursorMode(), 0) << GameController::statusName(status);
        }
    }
    // A menu status lasts many steps; the cursor is set at its first.
    scene->setCursorMode(1);
    stepIn(GAME_STATUS_PAUSE);
    scene->shownCursors.clear();
    scene->update();
    EXPECT_TRUE(scene->shownCursors.empty());
    // The level's end, as its goals are reached in play.
    scene->setStatus(GAME_STATUS_PLAY);
    scene->setCursorMode(2);
    scene->shownCursors.clear();
    // Called directly with no step after it, so the change from mode 2 to 0 has to come from the
    // finish itself.
    scene->finishLevel();
    EXPECT_EQ(scene->shownCursors, std::vector<platform::Cursor*>{arrow});
    EXPECT_EQ(scene->getCursorMode(), 0);
}

// The lock remembers its owner, and TO_PLAY looks at that before releasing. Owner 1 is a menu's
// lock and is released, though the owner still reads 1 afterwards; owner 2 comes from
// lockCamera(true) and outlives the same step.
TEST_F(StatusStepTest, PlayReleasesAMenusCameraLockButNotTheTutorials) {
    stepIn(GAME_STATUS_OPTIONS);
    EXPECT_TRUE(scene->isCameraLocked());
    stepIn(GAME_STATUS_TO_PLAY);
    EXPECT_FALSE(scene->isCameraLocked());
    EXPECT_EQ(scene->getCameraLockOwner(), 1);
    scene->lockCamera(true);  // the tutorial holds the camera
    stepIn(GAME_STATUS_TO_PLAY);
    EXPECT_TRUE(scene->isCameraLocked());
    EXPECT_EQ(scene->getCameraLockOwner(), 2);
}

// Esc closes either shop and play goes on, while the goals and results screens ignore it. Each
// case resets the status first, so nothing carries over from the case before.
TEST_F(StatusStepTest, EscByStatus) {
    struct Case {
        GameStatus from;
        GameStatus to;
    };
    const Case cases[] = {
        {GAME_STATUS_GOALS_SCREEN, GAME_STATUS_GOALS_SCREEN},
        {GAME_STATUS_SHOP_SELL, GAME_STATUS_PLAY},  // closed to TO_PLAY, which the step plays on
        {GAME_STATUS_SHOP_BUY, GAME_STATUS_PLAY},
        {GAME_STATUS_RESULTS_SCREEN, GAME_STATUS_RESULTS_SCREEN},
    };
    for (const Case& c : cases) {
        scene->resetStatus();
        scene->setStatus(c.from);
        esc();
        EXPECT_EQ(scene->getStatus(), c.to) << c.from;
    }
}

TEST_F(StatusStepTest, ShopClosesWithItsEventsAndTheSendingsInIt) {
    struct Case {
        GameStatus open;
        GameStatus close;
        int shop;
        int closed;
        int sent;
    };
    // For the selling shop, closing raises value 2 of event type 8, and a sending made while it
    // was open raises 4; the buying shop uses 3 and 5.
    const Case cases[] = {
        {GAME_STATUS_SHOP_SELL, GAME_STATUS_SHOP_SELL_CLOSE, 1, 2, 4},
        {GAME_STATUS_SHOP_BUY, GAME_STATUS_SHOP_BUY_CLOSE, 2, 3, 5},
    };
    for (const Case& c : cases) {
        for (const bool sending : {false, true}) {
            // The triggers of the pass before have already fired, so each pass watches with new
            // ones.
            scene->triggers().clear();
            GameTrigger* closed = watch("closed", 8, c.closed);
            GameTrigger* sent = watch("sent", 8, c.sent);
            stepIn(c.open);
            EXPECT_TRUE(scene->menu().called("showShop " + std::to_string(c.shop)));
            if (sending) {
                scene->onTransportSent(c.shop);
            }
            stepIn(c.close);
            // Closing takes two steps: the first stops at TO_PLAY, and only the next one reaches
            // PLAY.
            EXPECT_EQ(scene->getStatus(), GAME_STATUS_TO_PLAY);
            EXPECT_TRUE(closed->fired);
            EXPECT_EQ(sent->fired != 0, sending) << c.close;
            scene->update();
            EXPECT_EQ(scene->getStatus(), GAME_STATUS_PLAY);
        }
    }
}

TEST_F(StatusStepTest, ResultsThenLeaveWithoutAchievements) {
    stepIn(GAME_STATUS_TO_FINISH);
    EXPECT_EQ(scene->getStatus(), GAME_STATUS_RESULTS_SCREEN);
    scene->update();
    EXPECT_TRUE(scene->menu().called("showResults 1"));
    // An achievement reported while the results stand open is added to them at once, without
    // another step.
    scene->onAchievement(3);
    EXPECT_TRUE(scene->menu().called("addAchievementResult 3"));
    stepIn(GAME_STATUS_ACHIEVES_SCREEN);
    EXPECT_TRUE(scene->menu().called("showAchievementsResult"));
}

// The gold time has a grace of one second: with 60000 set, a finish at 61000 ms still earns medal
// 2, and one at 61001 ms drops to 1.
TEST_F(StatusStepTest, MedalAtTheGoldTimeAndOneMillisecondLater) {
    for (const auto& [late, medal] : {std::pair{0u, 2}, std::pair{1u, 1}}) {
        profile->resetProgress();
        profile->setCurrentLevel("1_warm_welcome");
        newScene();
        scene->setGoldTime(60000);
        scene->setSilverTime(90000);
        scene->setStatus(GAME_STATUS_TO_BEGIN);  // the level's start time
        scene->setStatus(GAME_STATUS_PLAY);
        const uint32_t start = static_cast<uint32_t>(scene->getLevelStartTime());
        // Ticks by the difference to the target, so the level time is exact however far the clock
        // has already run.
        tick(start + 61000 + late - levelClock());
        ASSERT_EQ(levelClock() - start, 61000 + late);
        GameTrigger* finished = watch("finished", 11, 2);
        profile->addGoal(301, 1);
        profile->completeAllGoals();
        // The finish is not set by hand: this step finds the goals complete, awards the medal and
        // moves to TO_FINISH. The results open one step later.
        scene->update();
        EXPECT_EQ(scene->getStatus(), GAME_STATUS_TO_FINISH);
        EXPECT_TRUE(scene->isLevelFinished());
        EXPECT_TRUE(finished->fired);
        EXPECT_EQ(profile->getLastMedal(), medal) << late;
        scene->update();
        EXPECT_EQ(scene->getStatus(), GAME_STATUS_RESULTS_SCREEN);
    }
}

TEST_F(StatusStepTest, StorageBonusGrowsEachStepUntilItSettles) {
    profile->setStorageLevel(1);
    const int capacity = profile->getStorageCapacity();
    // With a capacity of 0 the extra would stay 0 and the checks below would prove nothing.
    ASSERT_GT(capacity, 0);
    profile->setExtraStorageCapacity(7);
    scene->update();
    // The extra is worked out anew in each step, so the 7 set by hand is gone when no bonus is
    // active.
    EXPECT_EQ(profile->getExtraStorageCapacity(), 0);
    scene->luaSendGlobalEvent({Diluculum::ScriptValue("BONUS_CERBER"), Diluculum::ScriptValue(0.5)});
    int expected = 0;
    for (int step = 0; step < 40; ++step) {
        scene->update();
        // Each step takes the bonus of the capacity plus the last extra, cut to a whole number. A
        // capacity of 50 gives 25, 37, 43, 46, 48, 49 and then stays at 49, since half of 99 is
        // cut to 49 again.
        expected = static_cast<int>(0.5f * static_cast<float>(capacity + expected));
        EXPECT_EQ(profile->getExtraStorageCapacity(), expected) << "step " << step;
    }
    // Settled just below the storage's own capacity.
    EXPECT_GE(expected, capacity - 1);
    EXPECT_LE(expected, capacity);
}

TEST_F(StatusStepTest, ReportsBecomeTriggerEventsAndEntities) {
    GameTrigger* count = watch("count", 1, 301, tesk::Variable(int32_t{4}));
    GameTrigger* money = watch("money", 12, 120);
    GameTrigger* bonus = watch("bonus", 3, 1);
    GameTrigger* arrived = watch("arrived", 8, 9);
    GameTrigger* returned = watch("returned", 8, 6);
    scene->onItemCountChanged(301, 4);
    scene->onMoneyChanged(120);
    EXPECT_TRUE(scene->approveMoneyChange(20, 6, 0));
    scene->onTransportArrived(2);
    scene->onTransportSent(1);
    EXPECT_TRUE(scene->isTripRunning());
    scene->onTransportReturned(1);
    EXPECT_FALSE(scene->isTripRunning());
    // No update() has run since the reports, so they must fire their triggers by themselves.
    for (GameTrigger* trigger : {count, money, bonus, arrived, returned}) {
        EXPECT_TRUE(trigger->fired) << trigger->name;
    }

    // Two cows sold by truck: the two living ones nearest the end of the list.
    Creature* first = scene->addCreature(Creature::kCow);
    Creature* second = scene->addCreature(Creature::kCow);
    Creature* third = scene->addCreature(Creature::kCow);
    scene->removeEntity(Creature::kCow);
    // The cow removed first is dead but still in the list, so this call has to pass over it to
    // take another.
    scene->removeEntity(Creature::kCow);
    EXPECT_FALSE(first->isDead());
    EXPECT_TRUE(second->isDead());
    EXPECT_TRUE(third->isDead());

    // A product delivered by the plane takes a pick id.
    const size_t before = scene->getItems().size();
    scene->addEntity(305);
    ASSERT_EQ(scene->getItems().size(), before + 1);
    EXPECT_NE(scene->getItems().back()->getPickId(), 0u);
}

}  // namespace
}  // namespace vek::test

namespace vek::test {
namespace {

class RescueTest : public PlayingFixture {
protected:
    void SetUp() override {
        PlayingFixture::SetUp();
        scene->setStatus(GAME_STATUS_PLAY);
        tesk::Timer::getInstance()->start(tesk::Timer::kLevelClock);
        tick(0);
        // Money is changed by an amount, not set: a balance of 100 gets -95 to end at 5, below the
        // 15 checked in the first test.
        profile->addMoney(5 - profile->getMoney(), 6, 0);
        profile->setItemCount(402, 0);
    }
};

TEST_F(RescueTest, WaterComesSevenSecondsAfterTheRuleArms) {
    ASSERT_LT(profile->getMoney(), 15);
    scene->update();  // arms
    // The wait counts from the arming step above: 6980 ms is still too early, and 40 more make
    // 7020, just past the seven seconds.
    tick(6980);
    scene->update();
    EXPECT_EQ(profile->getItemCount(402), 0);
    tick(40);
    scene->update();
    EXPECT_EQ(profile->getItemCount(402), 1);
}

TEST_F(RescueTest, NeverWhileOneGrassLiesOnTheField) {
    scene->registerItem(std::make_unique<Item>(401, profile));
    // Twenty seconds in all, well beyond the seven after which water would otherwise come.
    for (int step = 0; step < 20; ++step) {
        tick(1000);
        scene->update();
    }
    EXPECT_EQ(profile->getItemCount(402), 0);
}

}  // namespace
}  // namespace vek::test

namespace vek::test {
namespace {

class CollectionsStepTest : public PlayingFixture {};

TEST_F(CollectionsStepTest, LongerMedalTimesEachTimeTheApplyStatusIsPassed) {
    profile->setPendingCollection(0, 16);
    profile->activatePendingCollections();
    ASSERT_TRUE(profile->isCollectionActive(16));
    scene->setGoldTime(60000);
    scene->setSilverTime(90000);
    // The times are not reset between passes, so the 10000 ms add up: gold goes from 60000 to
    // 70000 and then 80000.
    for (int pass = 1; pass <= 2; ++pass) {
        scene->setStatus(GAME_STATUS_COLLECTIONS_SCREEN_APPLY);
        scene->update();
        EXPECT_EQ(scene->getStatus(), GAME_STATUS_TO_BEGIN);
        EXPECT_EQ(scene->getGoldTime(), 60000 + 10000 * pass);
        EXPECT_EQ(scene->getSilverTime(), 90000 + 10000 * pass);
    }
}

// With no collection completed here, the opening status goes straight on to TO_BEGIN in one step.
TEST_F(CollectionsStepTest, NoCompleteCollectionGoesOnToPlay) {
    scene->setStatus(GAME_STATUS_COLLECTIONS_SCREEN_OPEN);
    scene->update();
    EXPECT_EQ(scene->getStatus(), GAME_STATUS_TO_BEGIN);
}

}  // namespace
}  // namespace vek::test
