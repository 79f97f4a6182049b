// What a lesson keeps closed stays closed on the field, for the player's clicks where things
// show and for the farm's own spawner: the tutorial's locks are the one store that the HUD, the
// shop, the field's input and the ambient targets all read. On the fourth level (the town: the
// truck, the plane, the well, the storage and the mixer) held at its first step, which locks
// everything, with the game's HUD.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hud/GameMenu.h"
#include "model/Building.h"
#include "model/Item.h"
#include "model/Mole.h"
#include "tutorial/TutorialRun.h"

namespace vek::test {
namespace {

constexpr int32_t kWater = 402;
constexpr int32_t kEgg = 301;

class LessonLocksTest : public TutorialRunTest {
protected:
    void SetUp() override {
        TutorialRunTest::SetUp();
        open(TutorialLevel{"4_market_day", 3, 15}, true);
        hands = std::make_unique<LessonFollower>(*scene, *PlayEnvironment::get().renderer, [this] { frame(); });
        ASSERT_NO_FATAL_FAILURE(reachStep(1));
        // Held at the step: its trigger gone, the lesson waits with everything locked.
        scene->tutorialTriggers().removeTrigger("tut4_1");
        ASSERT_EQ(scene->getStatus(), GAME_STATUS_PLAY);
    }
    int32_t buildingId(int32_t block) const {
        for (const auto& building : scene->getBuildings()) {
            if (building->getType() - building->getType() % 5 == block) {
                return static_cast<int32_t>(building->getPickId());
            }
        }
        return -1;
    }
    bool isWorking(int32_t block) const {
        for (const auto& building : scene->getBuildings()) {
            if (building->getType() - building->getType() % 5 == block) {
                return building->isWorking();
            }
        }
        return false;
    }
    size_t notices() const {
        GameMenu& menu = *scene->getMenu();
        return menu.notifications().size() + menu.hints().size();
    }
    size_t fieldItems(int32_t type) const {
        size_t count = 0;
        for (const auto& item : scene->getItems()) {
            count += item->getType() == type ? 1 : 0;
        }
        return count;
    }

    std::unique_ptr<LessonFollower> hands;
};

TEST_F(LessonLocksTest, ThePlayersClicksOnTheFieldDoNothingALessonKeepsClosed) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::function<bool()> click;
        std::function<bool()> acted;
    };
    Mole* thief = nullptr;
    const std::vector<Case> cases = {
        {"plants grass", [] {}, [&] { return hands->clickGround({0.0f, 0.0f, 0.0f}); },
         [&] { return fieldItems(401) != 0 || profile->getItemCount(kWater) != 5; }},
        {"opens the storage", [] {}, [&] { return hands->clickThing(buildingId(105)); },
         [&] { return scene->getStatus() != GAME_STATUS_PLAY; }},
        {"opens the truck's sale", [] {}, [&] { return hands->clickThing(1); },
         [&] { return scene->getStatus() != GAME_STATUS_PLAY; }},
        {"opens the plane's purchase", [] {}, [&] { return hands->clickThing(2); },
         [&] { return scene->getStatus() != GAME_STATUS_PLAY; }},
        {"refills the dry well", [&] { profile->setItemCount(kWater, 0); },
         [&] { return hands->clickThing(buildingId(100)); }, [&] { return isWorking(100); }},
        {"starts the mixer", [&] { profile->setItemCount(kEgg, 3); }, [&] { return hands->clickThing(buildingId(110)); },
         [&] { return isWorking(110) || profile->getItemCount(kEgg) != 3; }},
        {"hits a mole",
         [&] {
             scene->layProduct(kEgg, {-100.0f, 0.0f, 0.0f});
             thief = scene->spawnMoleOnFirstItem(0);
             for (int i = 0; i < 40; ++i) {
                 frame();
             }
         },
         [&] { return thief != nullptr && hands->clickThing(static_cast<int32_t>(thief->getPickId())); },
         [&] { return thief->getHitsLeft() != 2; }},
    };
    for (const Case& each : cases) {
        each.prepare();
        const size_t before = notices();
        ASSERT_TRUE(each.click()) << "the player found nothing to click to try: " << each.what;
        for (int i = 0; i < 4; ++i) {
            frame();
        }
        EXPECT_FALSE(each.acted()) << "a locked click " << each.what;
        EXPECT_EQ(notices(), before) << "a notice after the locked click that " << each.what;
        EXPECT_EQ(scene->getTutorial()->getStep(), 1);
    }
}

TEST_F(LessonLocksTest, NoAmbientTargetComesWhileALessonKeepsThemAway) {
    for (int i = 0; i < 800; ++i) {  // 40 s; one comes every 10 s or so when free
        frame();
    }
    for (const auto& entity : scene->getMolesAndTargets()) {
        EXPECT_NE(entity->getKind(), Entity::kShooting);
    }
}

}  // namespace
}  // namespace vek::test
