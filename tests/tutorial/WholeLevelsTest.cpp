// Each shipped tutorial level from its load to the tutorial's end on the real scene, content
// and level script. A player at the game's own HUD follows the lessons as they show, their
// texts and their arrows, quickly or slowly. With the recording HUD, a player answers each
// waiting step with the dialogue's next button, which does the thing for them; the game's own
// events do the rest. The first level is also played by the player's own clicks on the screen.
// The engine clock is in the test's hand and every frame is 50 ms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gui/Label.h"
#include "hud/Hint.h"
#include "hud/LockedControls.h"
#include "model/Building.h"
#include "model/Item.h"
#include "model/TypeCodes.h"
#include "tutorial/TutorialRun.h"

namespace vek::test {
namespace {

class WholeLevelsTest : public TutorialRunTest,
                        public ::testing::WithParamInterface<PacedLevel> {};

TEST_P(WholeLevelsTest, RunsFromLoadThroughEveryStepToItsEnd) {
    const auto& [level, patience] = GetParam();
    open(level);
    GameTutorial& tutorial = *scene->getTutorial();
    ASSERT_TRUE(tutorial.isActive());
    const float bandedTop = scene->getFieldRect().top;

    playThrough(patience);
    std::vector<int32_t> expected;
    for (int32_t s = 1; s <= level.lastStep + 1; ++s) {
        expected.push_back(s);
    }
    EXPECT_EQ(reached, expected) << "stuck at step " << tutorial.getStep() << " in status "
                                 << scene->getStatus();
    expectEnded(bandedTop);
}

// Every arrow the level's lessons ask for points at something the scene or the HUD really
// built for that level: a control of the HUD or the shop by its name, an entity, a world point.
// An arrow whose target is missing shows nothing, and the lesson has nothing to point the
// player at.
TEST_P(WholeLevelsTest, EveryArrowOfTheLessonsFindsItsTarget) {
    const auto& [level, patience] = GetParam();
    open(level);
    GameTutorial& tutorial = *scene->getTutorial();
    playThrough(patience);
    EXPECT_FALSE(tutorial.isActive());
    EXPECT_FALSE(scene->arrowsAsked.empty());
    std::vector<std::string> missing;
    for (const std::string& asked : scene->arrowsAsked) {
        if (scene->arrowsShown.count(asked) == 0) {
            missing.push_back(asked);
        }
    }
    EXPECT_TRUE(missing.empty()) << "never shown: " << ::testing::PrintToString(missing);
}

// The first level as the player plays it, every thing by a click where it stands on the
// screen: the dialogue's own next button after each text, the field, the dry well, the egg and
// the HUD's chicken button.
TEST_F(TutorialRunTest, TheFirstLevelByThePlayersOwnClicks) {
    open(TutorialLevel{"1_warm_welcome", 0, 17});
    scene->menu().realNextButton = true;
    GameTutorial& tutorial = *scene->getTutorial();
    const float bandedTop = scene->getFieldRect().top;
    int32_t step = tutorial.getStep();
    int idle = 0;
    int plantings = 0;
    for (int i = 0; i < kFrameLimit && tutorial.isActive(); ++i) {
        if (scene->getStatus() == GAME_STATUS_GOALS_SCREEN) {
            continuePastGoals();
        } else if (++idle % kQuickFrames == 0) {
            switch (step) {
                case 3:
                case 13:
                case 15:
                    clickControl(findBelow(scene->menu().menus().getWindow("cutscene"), "cutscene-next"));
                    break;
                case 5:
                    // Grass around the field's middle, where the marker shows, until the well is dry.
                    clickWorld({-120.0f + 60.0f * static_cast<float>(plantings++ % 5), 0.0f, 0.0f});
                    break;
                case 7:
                    // The dry well, where it shows beside the dialogue.
                    for (const auto& building : scene->getBuildings()) {
                        if (building->getType() == 101) {
                            clickVisiblePart(*building);
                        }
                    }
                    break;
                case 9:
                    if (!scene->getItems().empty()) {
                        clickWorld(scene->getItems().back()->getPosition());
                    }
                    break;
                case 11:
                    clickControl(scene->menu().hud("buy-chicken"));
                    break;
                default:
                    break;
            }
        }
        frame();
        if (tutorial.getStep() != step) {
            step = tutorial.getStep();
            idle = 0;
        }
    }
    std::vector<int32_t> expected;
    for (int32_t s = 1; s <= 18; ++s) {
        expected.push_back(s);
    }
    EXPECT_EQ(reached, expected) << "stuck at step " << tutorial.getStep() << " in status "
                                 << scene->getStatus();
    EXPECT_GE(plantings, 1);
    expectEnded(bandedTop);
}

// The second level's first lesson points at the board of the mixer's site, from its left.
TEST_F(TutorialRunTest, TheSecondLevelPointsAtTheMixersSiteBoard) {
    open(TutorialLevel{"2_fresh_eggs", 1, 41});
    ASSERT_NO_FATAL_FAILURE(reachStep(3));
    frame();
    ASSERT_TRUE(scene->isArrowShown("tut2_arrow5"));
    const NotifyControl* arrow = scene->menu().findNotification("tut2_arrow5");
    ASSERT_NE(arrow->getArrow(), nullptr);
    EXPECT_TRUE(arrow->getArrow()->isVisible());
    tesk::GUI::Control* board = scene->menu().hud("board_replace_4_111");
    ASSERT_NE(board, nullptr);
    const tesk::Rect site = board->GetAbsoluteRect();
    const tesk::Rect pointer = arrow->getArrow()->GetAbsoluteRect();
    EXPECT_LE(pointer.right, site.left);
    EXPECT_GE(pointer.right, site.left - 51.0f) << "no farther than its bob";
    const float middle = (pointer.top + pointer.bottom) / 2.0f;
    EXPECT_GT(middle, site.top);
    EXPECT_LT(middle, site.bottom);
}

// The board of the second level's first lesson answers a player who reads it before answering,
// the pointer resting on it: on its OK or its X for longer than an untouched board stays open,
// or on the board until it would have turned back, then opened again and its OK read first.
TEST_F(TutorialRunTest, TheSecondLevelsBoardAnswersAPlayerWhoRestsOnIt) {
    constexpr int kSeconds = 1000 / kFrameMs;
    const struct {
        const char* what;
        int restOnBoard;  // frames on the open board's middle before its answer is read
        bool reopen;      // the board is clicked again after that rest
        const char* answer;
        int restOnAnswer;  // frames on the answer before the click
    } cases[] = {
        {"OK read for 7 s", 0, false, "accept", 7 * kSeconds},
        {"X read for 7 s", 0, false, "cancel", 7 * kSeconds},
        {"board read for 15 s, opened again, OK read for 7 s", 15 * kSeconds, true, "accept", 7 * kSeconds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reached.clear();
        open(TutorialLevel{"2_fresh_eggs", 1, 41}, true);
        ASSERT_NO_FATAL_FAILURE(reachStep(3));
        const int32_t money = profile->getMoney();
        GameMenu& menu = *scene->getMenu();
        tesk::GUI::Control* body = menu.hud("building_set_4_111_confirm");
        tesk::GUI::Control* answer = menu.hud((std::string("building_set_4_111_") + c.answer).c_str());
        ASSERT_NE(body, nullptr);
        ASSERT_NE(answer, nullptr);
        const auto restOn = [this](tesk::GUI::Control* control, int frames) {
            const tesk::Rect at = control->GetAbsoluteRect();
            scene->onPointerMove(static_cast<int32_t>((at.left + at.right) / 2.0f),
                                 static_cast<int32_t>((at.top + at.bottom) / 2.0f));
            for (int i = 0; i < frames; ++i) {
                frame();
            }
        };
        restOn(body, kSeconds);
        clickControl(body);
        frame();
        restOn(body, c.restOnBoard);
        if (c.reopen) {
            clickControl(body);
            frame();
        }
        ASSERT_TRUE(answer->isVisible()) << "the board shows its OK and X";
        restOn(answer, c.restOnAnswer);
        EXPECT_TRUE(answer->isVisible()) << "the board still shows its OK and X under the resting pointer";
        clickControl(answer);
        for (int i = 0; i < 5; ++i) {
            frame();
        }
        if (std::string(c.answer) == "accept") {
            EXPECT_EQ(profile->getMoney(), money - profile->getPrice(111)) << "the mixer is paid";
            EXPECT_GT(scene->getTutorial()->getStep(), 3) << "the lesson goes on";
        } else {
            EXPECT_EQ(profile->getMoney(), money);
            EXPECT_FALSE(answer->isVisible()) << "the board is back to its price";
            EXPECT_EQ(menu.getConfirmingBoard(), 0u);
        }
    }
}

// The second level's two lessons on the mole thief wait for hits however long the player
// takes: the thief stays for them, where any other mole leaves with its product after five
// seconds, and a lesson would then wait for a hit that can't come. The hits are the
// dialogue's next button's, which hit as the player's do.
TEST_F(TutorialRunTest, TheSecondLevelsMoleWaitsForItsHits) {
    open(TutorialLevel{"2_fresh_eggs", 1, 41});
    GameTutorial& tutorial = *scene->getTutorial();
    ASSERT_NO_FATAL_FAILURE(reachStep(33, [](int32_t) { return true; }));
    for (const int32_t lesson : {33, 37}) {
        for (int i = 0; i < 200; ++i) {  // ten seconds without a hit
            frame();
        }
        ASSERT_EQ(tutorial.getStep(), lesson);
        const auto moles = std::count_if(scene->getMolesAndTargets().begin(), scene->getMolesAndTargets().end(),
                                         [](const auto& entity) { return entity->getKind() == Entity::kMole; });
        ASSERT_EQ(moles, 1) << "the thief left before the lesson at step " << lesson;
        // The hit (or the knock-out), its text, and the player reads it and goes on.
        ASSERT_NO_FATAL_FAILURE(reachStep(lesson + 3, [](int32_t) { return true; }));
    }
    EXPECT_TRUE(scene->getMolesAndTargets().empty()) << "knocked out";
}

// In the second level's sale, the shop comes back under the lesson's words after a pause, with
// the beaten eggs' row chosen again: the sale chooses it at each opening for its first few steps.
TEST_F(TutorialRunTest, TheSecondLevelsSaleChoosesTheBeatenEggsAgainAfterAPause) {
    open(TutorialLevel{"2_fresh_eggs", 1, 41});
    ASSERT_NO_FATAL_FAILURE(reachStep(21, [](int32_t) { return true; }));
    const auto chosen = [this] {
        return std::count(scene->menu().calls.begin(), scene->menu().calls.end(), "selectShopItem 302");
    };
    for (int i = 0; i < 20; ++i) {
        frame();
    }
    ASSERT_EQ(scene->getStatus(), GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ);
    const auto before = chosen();
    for (int i = 0; i < 2; ++i) {  // Esc pauses the lesson's shop; Esc again goes back to it
        scene->onKeyUp(27u << 16, 0, 0);
        frame();
    }
    for (int i = 0; i < 20; ++i) {
        frame();
    }
    // The lesson speaks again over its shop, with the beaten eggs chosen.
    EXPECT_EQ(scene->getStatus(), GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ);
    EXPECT_TRUE(scene->menu().isShopShown());
    EXPECT_EQ(chosen() - before, 1);
    EXPECT_EQ(scene->getTutorial()->getStep(), 21);
}

// The mole lessons never wait on a thief that is gone: knocked out before the second lesson
// watched for it, or off the field some other way, at either lesson.
TEST_F(TutorialRunTest, TheSecondLevelsMoleLessonsGoOnWhenTheThiefIsGone) {
    for (const int32_t gone : {33, 35}) {
        SCOPED_TRACE(gone);
        reached.clear();
        open(TutorialLevel{"2_fresh_eggs", 1, 41});
        GameTutorial& tutorial = *scene->getTutorial();
        ASSERT_NO_FATAL_FAILURE(reachStep(gone, [gone](int32_t step) { return step != gone; }));
        ASSERT_EQ(scene->getMolesAndTargets().size(), 1u);
        scene->getMolesAndTargets().front()->Die();
        ASSERT_NO_FATAL_FAILURE(reachStep(40, [](int32_t step) { return step == 35 || step == 39; }));
        EXPECT_TRUE(tutorial.isActive());
        EXPECT_TRUE(scene->getMolesAndTargets().empty());
    }
}

// The third level's lesson on the mixer's upgrade gives what the upgrade costs: with less money
// than that when the lesson comes, the player still buys it where the arrow points.
TEST_F(TutorialRunTest, TheThirdLevelsUpgradeLessonGivesWhatTheUpgradeCosts) {
    open(TutorialLevel{"3_milk_for_the_village", 2, 34}, true);
    LessonFollower player(*scene, *PlayEnvironment::get().renderer, [this] { frame(); });
    followTo(player, kQuickFrames, 27);
    ASSERT_EQ(scene->getTutorial()->getStep(), 27);
    profile->addMoney(150 - profile->getMoney(), 6, 0);
    ASSERT_EQ(profile->getMoney(), 150);
    followTo(player, kQuickFrames, 35);
    EXPECT_FALSE(scene->getTutorial()->isActive()) << "stuck at step " << scene->getTutorial()->getStep();
    EXPECT_TRUE(std::any_of(scene->getBuildings().begin(), scene->getBuildings().end(),
                            [](const auto& building) { return building->getLevelCode() == 112; }))
        << "the mixer's second level";
}

// The fourth level's lesson on pigs is done by the player's own click on the HUD's pig
// button, which the dialogue's portrait beside the text must leave free, with the arrow that
// points at it. One message speaks: the lesson's box says what to do, and the arrow's own words
// wait while it does.
TEST_F(TutorialRunTest, TheFourthLevelsPigIsBoughtByTheHudsButton) {
    open(TutorialLevel{"4_market_day", 3, 15});
    GameTutorial& tutorial = *scene->getTutorial();
    ASSERT_NO_FATAL_FAILURE(reachStep(5, [](int32_t step) { return step == 3; }));
    for (int i = 0; i < 40; ++i) {
        frame();
    }
    tesk::GUI::Control* button = scene->menu().hud("buy-pig");
    ASSERT_NE(button, nullptr);
    const tesk::Rect pig = button->GetAbsoluteRect();
    tesk::GUI::Control* portrait = findBelow(scene->menu().menus().getWindow("cutscene"), "cutscene-icon");
    ASSERT_NE(portrait, nullptr);
    ASSERT_TRUE(portrait->isVisible()) << "the robot speaks the lesson";
    const NotifyControl* arrow = scene->menu().findNotification("tut4_arrow10");
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(arrow->getArrow(), nullptr);
    Hint* words = arrow->getHint();
    ASSERT_NE(words, nullptr) << "the arrow's text";
    EXPECT_FALSE(words->isVisible()) << "a second message beside the lesson's";
    EXPECT_TRUE(scene->menu().isDialogShown());
    EXPECT_EQ(scene->menu().getLessonKey(), "$tutorial_4_3");
    const tesk::Rect face = portrait->GetAbsoluteRect();
    for (const tesk::Rect& kept : {pig, arrow->getArrow()->GetAbsoluteRect()}) {
        const bool apart = kept.bottom <= face.top || kept.top >= face.bottom || kept.right <= face.left ||
                           kept.left >= face.right;
        EXPECT_TRUE(apart) << "under the portrait: " << kept.left << "," << kept.top << " " << kept.right << ","
                           << kept.bottom;
    }
    clickControl(button);
    for (int i = 0; i < 40 && tutorial.getStep() == 5; ++i) {
        frame();
    }
    EXPECT_GT(tutorial.getStep(), 5) << "the pig was not bought";
}

// The fourth level after its pig: the dim around the animal buttons fades at once, the greyed
// pig button a new player tries again says nothing about money (420 in hand, a pig costs 80),
// and the brown egg's lesson follows in seconds, not half a minute of a locked farm.
TEST_F(TutorialRunTest, TheFourthLevelGoesOnFromThePigToTheBrownEgg) {
    open(TutorialLevel{"4_market_day", 3, 15}, true);
    LessonFollower player(*scene, *PlayEnvironment::get().renderer, [this] { frame(); });
    followTo(player, kQuickFrames, 6);
    GameTutorial& tutorial = *scene->getTutorial();
    ASSERT_EQ(tutorial.getStep(), 6) << "the pig was not bought";
    ASSERT_GT(profile->getMoney(), profile->getPrice(kUidPig));
    for (int i = 0; i < 40; ++i) {
        frame();
    }
    EXPECT_EQ(scene->getScreenEffectState(), 0) << "still dimmed two seconds after the pig, at step "
                                                 << tutorial.getStep();
    tesk::GUI::Control* pig = scene->getMenu()->hud("buy-pig");
    ASSERT_NE(pig, nullptr);
    if (tutorial.getStep() < 8) {
        EXPECT_FALSE(pig->isEnabled()) << "the lesson holds the buttons";
        clickControl(pig);
        frame();
        EXPECT_FALSE(scene->isArrowShown("notify_no_money_arrow")) << "a lock is not a want of money";
        EXPECT_EQ(scene->getMenu()->findHint("notify_no_money"), nullptr);
    }
    const int32_t waited = 10 * 1000 / kFrameMs;
    for (int i = 0; i < waited && tutorial.getStep() < 8; ++i) {
        frame();
    }
    EXPECT_GE(tutorial.getStep(), 8) << "no brown egg ten seconds after the pig";
}

// In the seventh level's shop a click on the locked close button points at the sugar's row
// while the plane is empty, and at the send button once sugar is loaded.
TEST_F(TutorialRunTest, TheSeventhLevelsShopPointsAtTheSugarThenAtTheSendButton) {
    open(TutorialLevel{"7_sugar_by_air", 6, 19});
    GameTutorial& tutorial = *scene->getTutorial();
    ASSERT_NO_FATAL_FAILURE(reachStep(7, [](int32_t) { return true; }));
    frame();
    auto pointsAt = [&](const char* arrowName, const char* control) {
        const NotifyControl* arrow = scene->menu().findNotification(arrowName);
        ASSERT_NE(arrow, nullptr) << arrowName;
        ASSERT_NE(arrow->getArrow(), nullptr);
        EXPECT_TRUE(arrow->getArrow()->isVisible());
        tesk::GUI::Control* target = scene->menu().find("shop", control);
        ASSERT_NE(target, nullptr) << control;
        const tesk::Rect at = target->GetAbsoluteRect();
        const tesk::Rect pointer = arrow->getArrow()->GetAbsoluteRect();
        const float middle = (pointer.top + pointer.bottom) / 2.0f;
        EXPECT_GT(middle, at.top) << arrowName;
        EXPECT_LT(middle, at.bottom) << arrowName;
        EXPECT_LE(std::min(std::abs(pointer.left - at.right), std::abs(pointer.right - at.left)), 51.0f)
            << arrowName << " beside " << control;
    };
    clickControl(scene->menu().find("shop", "shop_window-close"));
    frame();
    EXPECT_EQ(tutorial.getStep(), 7) << "the shop stays open";
    pointsAt("tut2_arrow35x", "item_308");
    // A bag of sugar into the plane, as the row's click puts it there.
    scene->loadTransport(2, 308, 1);
    frame();
    clickControl(scene->menu().find("shop", "shop_window-close"));
    frame();
    EXPECT_FALSE(scene->isArrowShown("tut2_arrow35x"));
    pointsAt("tut2_arrow36x", "button_shop_buy");
}

// The sugar a player buys in the seventh level's lesson lands while the player looks elsewhere:
// the lesson comes back to point at it, and it waits on the field, unspoilt, until it is
// collected. Nothing the player paid for is lost.
TEST_F(TutorialRunTest, TheSeventhLevelsSugarWaitsOnTheFieldUntilItIsCollected) {
    open(TutorialLevel{"7_sugar_by_air", 6, 19});
    GameTutorial& tutorial = *scene->getTutorial();
    ASSERT_NO_FATAL_FAILURE(reachStep(7, [](int32_t) { return true; }));
    // Six bags by six clicks on the sugar's row.
    for (int bag = 0; bag < 6; ++bag) {
        clickControl(scene->menu().find("shop", "item_308"));
        frame();
    }
    ASSERT_EQ(profile->getTransportLoadCount(2, 308), 6);
    const int32_t money = profile->getMoney();
    clickControl(scene->menu().find("shop", "button_shop_buy"));
    frame();
    ASSERT_FALSE(profile->isTransportReady(2)) << "the plane is on its way";
    // The player reads what comes next and then looks elsewhere for forty seconds: the plane's
    // trip and the ten seconds a product lies on the field before it spoils, twice over.
    for (int i = 0; i < 40 * 1000 / static_cast<int>(kFrameMs); ++i) {
        const bool waitsForNext = scene->menu().isTutorialDialogShown() && scene->menu().isNextShown();
        scene->menu().nextClicks = waitsForNext && i % 40 == 39 ? 1 : 0;
        frame();
    }
    scene->menu().nextClicks = 0;
    EXPECT_EQ(profile->getMoney(), money - 6 * profile->getPrice(308)) << "six bags paid";
    std::vector<Item*> sugar;
    for (const auto& item : scene->getItems()) {
        if (item->getType() == 308 && !item->isDead() && item->isPickable()) {
            sugar.push_back(item.get());
        }
    }
    EXPECT_EQ(sugar.size(), 6u) << "the sugar lies on the field";
    EXPECT_TRUE(tutorial.isActive());
    EXPECT_TRUE(scene->isArrowShown("tut7_arrow16")) << "the lesson points at the sugar";
    // Each bag clicked in turn; the notes that open once the lesson ends are read and closed.
    for (int frames = 0; frames < 200; ++frames) {
        const auto lying =
            std::find_if(sugar.begin(), sugar.end(), [](const Item* bag) { return bag->isPickable(); });
        if (lying == sugar.end()) {
            break;
        }
        if (scene->menu().isTutorialDialogShown()) {
            scene->menu().nextClicks = 1;
        } else {
            clickWorld((*lying)->getPosition());
        }
        frame();
        scene->menu().nextClicks = 0;
    }
    for (int i = 0; i < 40; ++i) {
        frame();
    }
    EXPECT_EQ(profile->getItemCount(308), 6) << "every bag in the storage";
    EXPECT_FALSE(tutorial.isActive()) << "the lesson ends once the sugar is in";
}

// A storage filled while the plane is away refuses the sugar; the lesson that points at the
// sugar leaves the truck to the player, which makes the room.
TEST_F(TutorialRunTest, TheSeventhLevelsSugarLessonLeavesAFullStorageTheTruck) {
    open(TutorialLevel{"7_sugar_by_air", 6, 19});
    ASSERT_NO_FATAL_FAILURE(reachStep(7, [](int32_t) { return true; }));
    ASSERT_NO_FATAL_FAILURE(reachStep(14, [](int32_t step) { return step == 7 || step == 13; }));
    while (profile->addItem(kUidFirstProduct)) {
    }
    ASSERT_NO_FATAL_FAILURE(reachStep(17));
    for (const auto& item : scene->getItems()) {
        if (item->getType() == 308 && item->isPickable()) {
            clickWorld(item->getPosition());
            frame();
            break;
        }
    }
    EXPECT_EQ(profile->getItemCount(308), 0) << "the full storage takes no sugar";
    ASSERT_EQ(scene->getTutorial()->getStep(), 17);
    clickWorld(scene->getFarmTag(ProfileManager::kTruck)->position);
    frame();
    EXPECT_EQ(scene->getStatus(), GAME_STATUS_SHOP_SELL) << "the truck's shop opens";
}

// A player who leaves the seventh level while its shop lesson holds the close button, or
// starts it again there, finds a shop that closes in the next level and in the new start.
TEST_F(TutorialRunTest, TheSeventhLevelsLockedShopCloseStaysInItsLesson) {
    for (const char* next : {"2_fresh_eggs", "7_sugar_by_air"}) {
        SCOPED_TRACE(next);
        open(TutorialLevel{"7_sugar_by_air", 6, 19});
        ASSERT_NO_FATAL_FAILURE(reachStep(9, [](int32_t) { return true; }));
        ASSERT_TRUE(LockedControls::getInstance()->isLocked(LockedControls::kShopClose));
        const LevelInfo* record = profile->getLevelByName(next);
        ASSERT_NE(record, nullptr);
        open(TutorialLevel{next, record->index, 0});
        EXPECT_FALSE(LockedControls::getInstance()->isLocked(LockedControls::kShopClose));
    }
}

// A new player at the game's HUD who does what each lesson shows, its next buttons and its
// arrows, finishes every lesson, acting quickly or ten seconds apart: no lesson waits on
// something the level lost meanwhile (the hens starving while the ground stays locked, the
// mole's product) or on something that came before the lesson watched for it.
class FollowedLessonsTest : public TutorialRunTest,
                            public ::testing::WithParamInterface<PacedLevel> {};

TEST_P(FollowedLessonsTest, APlayerWhoFollowsTheLessonsFinishesEveryOne) {
    const auto& [level, patience] = GetParam();
    open(level, true);
    GameTutorial& tutorial = *scene->getTutorial();
    const float bandedTop = scene->getFieldRect().top;
    LessonFollower player(*scene, *PlayEnvironment::get().renderer, [this] { frame(); });
    followTo(player, patience, level.lastStep + 1);
    std::vector<int32_t> expected;
    for (int32_t s = 1; s <= level.lastStep + 1; ++s) {
        expected.push_back(s);
    }
    EXPECT_EQ(reached, expected) << "stuck at step " << tutorial.getStep() << " in status " << scene->getStatus()
                                 << " after " << player.lastAction();
    expectEnded(bandedTop);
}

INSTANTIATE_TEST_SUITE_P(ShippedTutorials, FollowedLessonsTest, pacedLevels(), pacedLevelName);
INSTANTIATE_TEST_SUITE_P(ShippedTutorials, WholeLevelsTest, pacedLevels(), pacedLevelName);

}  // namespace
}  // namespace vek::test
