// The in-level menu over the shipped layouts: pointer routing, control events, the frame step,
// boards, the goals and results pop-ups and the questions it asks.
#include <gtest/gtest.h>

#include <cstring>

#include "InGameFixture.h"
#include "gui/Image.h"
#include "gui/List.h"
#include "hud/Hint.h"
#include "hud/IconTables.h"
#include "level/GameStatus.h"
#include "model/TypeCodes.h"

namespace vek::test {
namespace {

using tesk::GUI::Control;

std::u16string localised(const char16_t* key) {
    tesk::GUI::Caption caption;
    caption.set_text(key);
    return caption.get_text() != nullptr ? std::u16string(caption.get_text()) : u"";
}

TEST_F(InGameTest, LoadsEveryWindowWithItsHandlerAndBothHintsHidden) {
    for (const char* window : {"gameplay", "pause", "options", "help", "confirmation"}) {
        EXPECT_NE(menu->hudMenus().findMenu(window), nullptr) << window;
    }
    EXPECT_NE(menu->getPauseUI(), nullptr);
    EXPECT_NE(menu->getOptionsMenu(), nullptr);
    ASSERT_NE(menu->getBoardHint(), nullptr);
    EXPECT_FALSE(menu->getBoardHint()->isVisible());
    EXPECT_FALSE(menu->getHoverHint()->isVisible());
    EXPECT_TRUE(animals->loaded && achievements->loaded && collections->loaded);
    EXPECT_EQ(menu->getPathState(), -2);
    EXPECT_EQ(menu->getCollectionRewards(), 1);
    EXPECT_EQ(localised(u"$exit_confirm"), u"Leave this level? Its progress will be lost.");
    // This fixture has no sound or model loaders; every layout, skin and menu line counts.
    const std::string entries = log.entries();
    for (const char* fault : {"GameMenu::", "Scheme::", "MenuManager::", "SetSkin", "Skin for control", "Hint::"}) {
        EXPECT_EQ(entries.find(fault), std::string::npos) << fault;
    }
}

TEST_F(InGameTest, PointerGoesWhereTheStatusSends) {
    int32_t px = 0, py = 0;
    centreOf(hud("button-pause"), px, py);
    struct Case {
        GameStatus status;
        bool hudReached;  // the pause button hears the click
        FakeBook* book;
    } const cases[] = {
        {GAME_STATUS_PLAY, true, nullptr},
        {GAME_STATUS_TUTORIAL_DIALOG, false, nullptr},
        {GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ, true, nullptr},
        {GAME_STATUS_HELP_ANIMALS, false, animals},
        {GAME_STATUS_HELP_ACHIEVE, false, achievements},
        {GAME_STATUS_COLLECTIONS_SCREEN, false, collections},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        scene.statusStack().back() = c.status;
        callback.events.clear();
        const int before = c.book != nullptr ? c.book->pointers : 0;
        menu->onPointerMove(px, py);
        const bool down = menu->onPointerDown(px, py, 1);
        menu->onPointerUp(px, py, 1);
        const bool clicked = std::find(callback.events.begin(), callback.events.end(), "button-pause 1") !=
                             callback.events.end();
        EXPECT_EQ(clicked, c.hudReached);
        EXPECT_TRUE(down);
        if (c.book != nullptr) {
            EXPECT_EQ(c.book->pointers - before, 3);
        }
    }
    // Off every control in play the scene keeps the pointer.
    scene.statusStack().back() = GAME_STATUS_PLAY;
    EXPECT_FALSE(menu->onPointerDown(640, 400, 1));
    menu->onPointerUp(640, 400, 1);
    // A book that closes itself on a release leads back to the pause menu.
    scene.statusStack().back() = GAME_STATUS_HELP_ANIMALS;
    animals->open = true;
    animals->closeOnUp = true;
    menu->onPointerUp(10, 10, 1);
    EXPECT_EQ(scene.getStatus(), GAME_STATUS_PAUSE);
}

TEST_F(InGameTest, ControlEventsActOnTheirControl) {
    struct Case {
        const char* control;
        int32_t event;
        GameStatus before;
        GameStatus after;
        std::vector<std::string> calls;
        std::function<void()> prepare;
    } const cases[] = {
        {"button-pause", tesk::GUI::kEventClick, GAME_STATUS_PLAY, GAME_STATUS_TO_PAUSE, {}, {}},
        {"buy-cow", tesk::GUI::kEventClick, GAME_STATUS_PLAY, GAME_STATUS_PLAY, {"buyAnimal 2"}, {}},
        // Not yet unlocked: nothing.
        {"buy-pig", tesk::GUI::kEventClick, GAME_STATUS_PLAY, GAME_STATUS_PLAY, {},
         [this] { profile.setPurchaseUnlocked(kUidPig, false); }},
        // Disabled for lack of money: the money notice.
        {"buy-sheep", tesk::GUI::kEventDisabledClick, GAME_STATUS_PLAY, GAME_STATUS_PLAY, {"notifyNoMoney"},
         [this] { profile.setItemCount(400, profile.getPrice(kUidSheep) - 1); }},
        // Greyed by a lesson's lock with the money in hand: nothing said about money.
        {"buy-pig", tesk::GUI::kEventDisabledClick, GAME_STATUS_PLAY, GAME_STATUS_PLAY, {},
         [this] {
             callback.locked.insert(6);
             profile.addMoney(profile.getPrice(kUidPig), 0, 0);
         }},
        {"panel-goals", tesk::GUI::kEventClick, GAME_STATUS_PLAY, GAME_STATUS_GOALS_SCREEN_CONTINUE, {}, {}},
        {"panel-goals", tesk::GUI::kEventClick, GAME_STATUS_PLAY, GAME_STATUS_PLAY, {},
         [this] { callback.locked.insert(0); }},
        {"goals-button-ok", tesk::GUI::kEventClick, GAME_STATUS_GOALS_SCREEN, GAME_STATUS_COLLECTIONS_SCREEN_OPEN, {}, {}},
        {"popup-goals-close", tesk::GUI::kEventClick, GAME_STATUS_GOALS_SCREEN, GAME_STATUS_CONFIRM_GOALS_EXIT, {}, {}},
        {"results-button-ok", tesk::GUI::kEventClick, GAME_STATUS_RESULTS_SCREEN, GAME_STATUS_ACHIEVES_SCREEN, {}, {}},
        // Overwrites the top even where setStatus keeps a tutorial dialogue's status.
        {"results-button-restart", tesk::GUI::kEventClick, GAME_STATUS_TUTORIAL_DIALOG, GAME_STATUS_RESTART, {}, {}},
        // No question asked: the answer does nothing.
        {"button-ok-confirmation", tesk::GUI::kEventClick, GAME_STATUS_PAUSE, GAME_STATUS_PAUSE, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + std::to_string(c.event));
        profile.resetLevelState();
        callback.locked.clear();
        scene.calls.clear();
        if (c.prepare) {
            c.prepare();
        }
        scene.statusStack().back() = c.before;
        Control* control = menu->find("gameplay", c.control);
        if (control == nullptr) {
            control = menu->find("confirmation", c.control);
        }
        ASSERT_NE(control, nullptr);
        menu->onControlEvent(control, c.event, 0, 0, 0);
        EXPECT_EQ(scene.getStatus(), c.after);
        EXPECT_EQ(scene.calls, c.calls);
    }
    click("achievements-popup-close");
    EXPECT_EQ(callback.leaves, 1);
}

TEST_F(InGameTest, QuestionsAskAndTheirAnswersSetTheStatus) {
    scene.statusStack().back() = GAME_STATUS_PAUSE;
    menu->confirmRestart(true);
    EXPECT_EQ(menu->getConfirmationKind(), GameMenu::kConfirmRestart);
    auto* question = dynamic_cast<tesk::GUI::Label*>(menu->find("confirmation", "text-confirmation"));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(std::u16string(question->get_text()), u"Start this level again?");
    menu->onControlEvent(menu->find("confirmation", "button-ok-confirmation"), tesk::GUI::kEventClick, 0, 0, 0);
    EXPECT_EQ(scene.getStatus(), GAME_STATUS_RESTART);

    scene.statusStack().back() = GAME_STATUS_PAUSE;
    menu->confirmExit(true);
    menu->onControlEvent(menu->find("confirmation", "button-cancel-confirmation"), tesk::GUI::kEventClick, 0, 0, 0);
    EXPECT_EQ(scene.getStatus(), GAME_STATUS_TO_PAUSE);
    EXPECT_EQ(menu->getConfirmationKind(), GameMenu::kConfirmNone);

    // Cancelling the tutorial restart switches the tutorial off again.
    profile.setTutorialOff(0);
    menu->confirmTutorialRestart(true);
    EXPECT_EQ(std::u16string(question->get_text()), u"The tutorial is on. Restart the level to follow it?");
    menu->onControlEvent(menu->find("confirmation", "button-cancel-confirmation"), tesk::GUI::kEventClick, 0, 0, 0);
    EXPECT_TRUE(profile.isTutorialOff());
    EXPECT_EQ(scene.getStatus(), GAME_STATUS_OPTIONS);
}

TEST_F(InGameTest, ClockAndMedalTimerFollowTheLevelTime) {
    struct Case {
        uint32_t ms;
        const char16_t* clock;
        int32_t prize;
    } const cases[] = {
        {59 * 60000 + 59000, u"59:59", 2}, {3600000, u"01:00", 2}, {59999, u"00:59", 0},
        {60000, u"01:00", 1},              {119999, u"01:59", 1},   {120000, u"02:00", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        setLevelTime(c.ms);
        frame();
        EXPECT_EQ(text("timer-elapsed"), c.clock);
        EXPECT_EQ(menu->getPrizeKind(), c.prize);
    }
    setLevelTime(1000);
    frame();
    EXPECT_EQ(text("timer-prize"), u"01:00");
    setLevelTime(70000);
    frame();
    EXPECT_EQ(text("timer-prize"), u"02:00");
}

TEST_F(InGameTest, BoardsAreEnabledByMoneyAndTheTransportBoardByItsTrip) {
    profile.addMoney(500, 0, 0);
    tesk::GUI::Window* same = menu->addBoard(3, 111, 0, 0, 0, GameMenu::kBoardUpgrade, profile.getMoney(), false);
    tesk::GUI::Window* dear = menu->addBoard(4, 116, 0, 0, 0, GameMenu::kBoardUpgrade, profile.getMoney() + 1, false);
    profile.setTransportLevel(2, 1);
    tesk::GUI::Window* plane = menu->addBoard(2, 2, 0, 0, 0, GameMenu::kBoardTransport, 10, false);
    ASSERT_TRUE(same && dear && plane);
    frame();
    EXPECT_TRUE(same->isEnabled());
    EXPECT_FALSE(dear->isEnabled());
    EXPECT_TRUE(plane->isEnabled());
    profile.addTransportLoad(2, 308);
    profile.sendTransport(2);
    frame();
    EXPECT_FALSE(plane->isEnabled());
    // A disabled upgrade board the player can afford is no money matter.
    scene.calls.clear();
    menu->onControlEvent(same, tesk::GUI::kEventDisabledClick, 0, 0, 0);
    menu->onControlEvent(dear, tesk::GUI::kEventDisabledClick, 0, 0, 0);
    EXPECT_EQ(scene.calls, std::vector<std::string>{"notifyNoMoney"});
}

TEST_F(InGameTest, BuyButtonsNeedTheirLockOpenAndTheMoney) {
    menu->updateBuyButtons();
    auto* cow = dynamic_cast<tesk::GUI::Button*>(hud("buy-cow"));
    ASSERT_NE(cow, nullptr);
    const std::string price = std::to_string(profile.getPrice(kUidCow));
    EXPECT_EQ(cow->get_caption(), tesk::WString(price.begin(), price.end()));
    profile.addMoney(profile.getPrice(kUidCow), 0, 0);
    frame();
    EXPECT_TRUE(cow->isEnabled());
    callback.locked.insert(7);
    frame();
    EXPECT_FALSE(cow->isEnabled());
}

TEST_F(InGameTest, HoverHintTimeline) {
    menu->setPointerPosition(100, 100);
    menu->beginHoverHint(100, 100);
    menu->getHoverHint()->set_visible(true);
    EXPECT_FALSE(menu->canShowHoverHint());
    // A click hides it for three seconds.
    frame(1000);
    menu->hideHoverHintOnClick();
    EXPECT_FALSE(menu->getHoverHint()->isVisible());
    frame(3000);
    EXPECT_FALSE(menu->getHoverHint()->isVisible());
    frame(1);
    EXPECT_TRUE(menu->getHoverHint()->isVisible());
    // Shown five seconds, it goes and stays away until the pointer moves.
    menu->beginHoverHint(100, 100);
    frame(5001);
    EXPECT_FALSE(menu->getHoverHint()->isVisible());
    EXPECT_TRUE(menu->isHoverSuppressed());
    menu->armHoverHint();
    frame(2000);
    EXPECT_FALSE(menu->canShowHoverHint());
    menu->setPointerPosition(101, 100);
    frame(16);
    EXPECT_FALSE(menu->isHoverSuppressed());
    frame(1000);
    frame(16);
    EXPECT_TRUE(menu->canShowHoverHint());
}

TEST_F(InGameTest, BoardConfirmationMovesFromBoardToBoardAndFallsBack) {
    menu->addBoard(1, 111, 0, 0, 0, GameMenu::kBoardUpgrade, 0, false);
    menu->addBoard(2, 116, 0, 0, 0, GameMenu::kBoardUpgrade, 0, false);
    auto shown = [this](const char* name) {
        Control* found = hud(name);
        return found != nullptr && found->isVisible();
    };
    click("building_set_1_111_confirm");
    EXPECT_TRUE(shown("building_set_1_111_accept"));
    click("building_set_2_116_confirm");
    EXPECT_FALSE(shown("building_set_1_111_accept"));
    EXPECT_TRUE(shown("building_set_2_116_accept"));
    frame(4999);
    EXPECT_TRUE(shown("building_set_2_116_accept"));
    frame(1);
    EXPECT_FALSE(shown("building_set_2_116_accept"));
    EXPECT_EQ(menu->getConfirmingBoard(), 0u);
    click("building_set_2_116_confirm");
    click("building_set_2_116_accept");
    EXPECT_EQ(scene.calls, std::vector<std::string>{"buyBuilding 2 116"});
    // A name without its numbers is logged and ignored.
    tesk::GUI::Button stray("building_set_x_accept", nullptr);
    menu->onControlEvent(&stray, tesk::GUI::kEventClick, 0, 0, 0);
    EXPECT_NE(log.entries().find("Building set arguments can not be parsed."), std::string::npos);
}

// An open board stays open while the pointer rests on it, however long; the five seconds after
// which an unanswered board turns back count from when the pointer leaves it.
TEST_F(InGameTest, AnOpenBoardWaitsForTheRestingPointer) {
    ASSERT_NE(placedBoard(400.0f, 300.0f), nullptr);
    int32_t x = 0, y = 0;
    centreOf(hud("building_set_3_126_confirm"), x, y);
    menu->onPointerMove(x, y);
    click("building_set_3_126_confirm");
    Control* ok = hud("building_set_3_126_accept");
    ASSERT_NE(ok, nullptr);
    for (int i = 0; i < 20; ++i) {
        frame(1000);
    }
    EXPECT_TRUE(ok->isVisible()) << "open after 20 s under the pointer";
    menu->onPointerMove(x, y + 400);
    frame(4999);
    EXPECT_TRUE(ok->isVisible());
    frame(1);
    EXPECT_FALSE(ok->isVisible()) << "back to its price 5 s after the pointer left";
    EXPECT_EQ(menu->getConfirmingBoard(), 0u);
}

// A player who reads the board before answering rests the pointer on its OK: the board's hint
// opens a second later, above and left of the pointer near the window's lower right corner,
// right over the OK. The hint only shows: the press and release still reach the board.
TEST_F(InGameTest, ABoardTakesItsAnswersUnderItsOpenHint) {
    profile.addMoney(5000, 0, 0);
    for (const char* answer : {"accept", "cancel"}) {
        SCOPED_TRACE(answer);
        scene.calls.clear();
        menu->clearWorldItems();
        ASSERT_NE(placedBoard(1100.0f, 560.0f), nullptr);
        int32_t x = 0, y = 0;
        centreOf(hud("building_set_3_126_confirm"), x, y);
        menu->onPointerMove(x, y);
        menu->onPointerDown(x, y, 1);
        menu->onPointerUp(x, y, 1);
        frame();
        Control* button = hud((std::string("building_set_3_126_") + answer).c_str());
        ASSERT_TRUE(button != nullptr && button->isVisible());
        centreOf(button, x, y);
        menu->onPointerMove(x, y);
        frame(1000);
        frame();
        Hint& hint = *menu->getBoardHint();
        ASSERT_TRUE(hint.isVisible());
        // The card opens beside its board; laid over the board's answer here, it still leaves the
        // press and the release to the board.
        const tesk::Rect opened = hint.GetAbsoluteRect();
        const float pixelsPerX = (opened.right - opened.left) / hint.get_width();
        const float pixelsPerY = (opened.bottom - opened.top) / hint.get_height();
        hint.set_x(hint.get_x() + (static_cast<float>(x) - 20.0f - opened.left) / pixelsPerX);
        hint.set_y(hint.get_y() + (static_cast<float>(y) - 20.0f - opened.top) / pixelsPerY);
        const tesk::Rect over = hint.GetAbsoluteRect();
        ASSERT_TRUE(x >= over.left && x < over.right && y >= over.top && y < over.bottom) << "the hint lies over the pointer";
        menu->onPointerDown(x, y, 1);
        menu->onPointerUp(x, y, 1);
        frame();
        if (std::strcmp(answer, "accept") == 0) {
            EXPECT_EQ(scene.calls, std::vector<std::string>{"buyBuilding 3 126"});
        } else {
            EXPECT_TRUE(scene.calls.empty());
            EXPECT_FALSE(button->isVisible()) << "the board is back to its price";
            EXPECT_EQ(menu->getConfirmingBoard(), 0u);
        }
    }
}

// The camera slides the boards as it glides: a board pressed on its OK may have moved from
// under a hand that held still by the release. The press's spot on the board answers; a hand
// that moved off the button keeps its right to change its mind.
TEST_F(InGameTest, ABoardSlidingUnderAStillHandTakesItsClick) {
    profile.addMoney(5000, 0, 0);
    const struct {
        const char* what;
        float slide;   // how far the board slides between press and release
        int32_t hand;  // how far the hand moves
        bool bought;
    } cases[] = {
        {"still board, still hand", 0.0f, 0, true},
        {"board slid past the hand", 30.0f, 0, true},
        {"board slid, the hand trembled", 30.0f, 3, true},
        {"hand moved off the button", 0.0f, 60, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene.calls.clear();
        menu->clearWorldItems();
        tesk::GUI::Window* board = placedBoard(400.0f, 300.0f);
        ASSERT_NE(board, nullptr);
        click("building_set_3_126_confirm");
        frame();
        int32_t x = 0, y = 0;
        centreOf(hud("building_set_3_126_accept"), x, y);
        menu->onPointerMove(x, y);
        menu->onPointerDown(x, y, 1);
        board->set_x(400.0f + c.slide);
        frame();
        menu->onPointerMove(x + c.hand, y);
        menu->onPointerUp(x + c.hand, y, 1);
        frame();
        EXPECT_EQ(!scene.calls.empty() && scene.calls.back() == "buyBuilding 3 126", c.bought);
    }
}

TEST_F(InGameTest, MixerBoardHintShowsItsRecipeASecondLater) {
    profile.setSlotBuilding(3, 111);
    menu->addBoard(3, 112, 0, 0, 0, GameMenu::kBoardUpgrade, 0, false);
    Control* body = hud("building_set_3_112_confirm");
    ASSERT_NE(body, nullptr);
    menu->onControlEvent(body, tesk::GUI::kEventEnter, 1200, 700, 0);
    Hint* hint = menu->getBoardHint();
    EXPECT_EQ(hint->getKind(), kHintShopOneInput);
    EXPECT_EQ(hint->getIcon(1)->get_texture(), getItemIcon(301));
    EXPECT_EQ(hint->getIcon(3)->get_texture(), getItemIcon(302));
    EXPECT_EQ(std::u16string(hint->getText1()->get_text()), u"x 2");
    // Near the bottom-right corner it opens above and left of the pointer.
    EXPECT_LT(hint->get_x(), 1200.0f / 1280.0f);
    EXPECT_LT(hint->get_y(), 700.0f / 720.0f);
    frame(999);
    EXPECT_FALSE(hint->isVisible());
    frame(1);
    EXPECT_TRUE(hint->isVisible());
    menu->onControlEvent(body, tesk::GUI::kEventLeave, 0, 0, 0);
    EXPECT_FALSE(hint->isVisible());
    // The tutorial's lock keeps it away.
    callback.locked.insert(18);
    menu->onControlEvent(body, tesk::GUI::kEventEnter, 100, 100, 0);
    EXPECT_FALSE(menu->isBoardHintArmed());
}

// Every building's card on its site's board shows a picture for each of its inputs and for
// its product, whatever the board hint showed before (the hint is one window reused by every
// board, and it starts as the short production hint without a second input).
TEST_F(InGameTest, EveryRecipeCardShowsAPictureForEachInputAndTheProduct) {
    for (int32_t block = 110; block <= 180; block += 5) {
        SCOPED_TRACE(block);
        const int32_t slot = 3;
        const int32_t uid = block + 1;
        profile.setSlotBuilding(slot, block);
        menu->clearWorldItems();
        menu->addBoard(slot, uid, 0, 0, 0, GameMenu::kBoardReplace, 0, false);
        Control* body = hud(("building_set_3_" + std::to_string(uid) + "_confirm").c_str());
        ASSERT_NE(body, nullptr);
        menu->onControlEvent(body, tesk::GUI::kEventEnter, 100, 100, 0);
        const Hint* hint = menu->getBoardHint();
        const int32_t second = GameMenu::buildingSecondIngredient(uid);
        const struct {
            int index;
            int32_t item;
        } parts[] = {{1, GameMenu::buildingIngredient(uid)}, {2, second}, {3, GameMenu::buildingProduct(uid)}};
        for (const auto& part : parts) {
            if (part.item == 0) {
                continue;
            }
            const tesk::GUI::Image* icon = hint->getIcon(part.index);
            ASSERT_NE(getItemIcon(part.item), nullptr) << part.item << " has no picture";
            EXPECT_EQ(icon->get_texture(), getItemIcon(part.item)) << "icon " << part.index;
            EXPECT_TRUE(icon->isVisible()) << "icon " << part.index << " (" << part.item << ") is hidden";
        }
        EXPECT_EQ(hint->getKind(), second != 0 ? kHintShopTwoInputs : kHintShopOneInput);
        menu->onControlEvent(body, tesk::GUI::kEventLeave, 0, 0, 0);
    }
}

TEST_F(InGameTest, WorldItemsMoveWithTheZoomFromTheirStoredPoint) {
    menu->addBoard(1, 100, 50, 0, 0, GameMenu::kBoardReplace, 0, false);
    menu->addBoard(2, 111, -50, 0, 0, GameMenu::kBoardUpgrade, 0, false);
    menu->addBoard(11, 111, 50, 0, 0, GameMenu::kBoardUpgrade, 0, true);
    menu->addProgressBar("storage", 50, 0, 0, GameMenu::kBarStorage);
    for (int i = 0; i < 2; ++i) {
        menu->layoutWorldItems(1.0f);
    }
    const auto& items = menu->worldItems();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_FLOAT_EQ(items[0].control->get_y(), 100.0f);
    EXPECT_FLOAT_EQ(items[1].control->get_x(), 50.0f);
    EXPECT_FLOAT_EQ(items[1].control->get_z(), 100.0f);
    EXPECT_FLOAT_EQ(items[2].control->get_x(), 50.0f);
    EXPECT_FLOAT_EQ(items[3].control->get_x(), -20.0f);
    menu->layoutWorldItems(0.0f);
    EXPECT_FLOAT_EQ(items[0].control->get_y(), 0.0f);
    EXPECT_FLOAT_EQ(items[3].control->get_x(), 50.0f);
    menu->clearWorldItems();
    EXPECT_TRUE(menu->worldItems().empty());
    EXPECT_EQ(hud("building_set_1_100_confirm"), nullptr);
}

TEST_F(InGameTest, GoalsPopUpNamesTheGiverOfTheLevel) {
    struct Case {
        const char* level;
        const char16_t* key;
    } const cases[] = {
        {"L7", u"$goals_text_kolesik"}, {"L8", u"$goals_text_player"}, {"L20", u"$goals_text_trader"},
    };
    profile.addGoal(301, 10);
    profile.addGoal(302, 5);
    profile.addGoal(kUidMoney, 1500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        profile.setCurrentLevel(c.level);
        menu->showGoals(0);
        menu->showGoals(1);
        EXPECT_EQ(scene.getStatus(), GAME_STATUS_GOALS_SCREEN);
        EXPECT_EQ(text("goals-giver-text"), localised(c.key));
        EXPECT_NE(text("goals-giver-text"), u"");
        EXPECT_EQ(text("goals-time"), u"01:00");
    }
    // Asked twice, the list is built once.
    menu->showGoals(1);
    auto* list = dynamic_cast<tesk::GUI::List*>(hud("goals-list-goals"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetContainer()->children().size(), 3u);
    EXPECT_TRUE(hud("goals-button-ok")->isVisible());
    EXPECT_FALSE(hud("goals-button-continue")->isVisible());
    menu->showGoals(2);
    EXPECT_EQ(scene.getStatus(), GAME_STATUS_GOALS_PAUSE);
    EXPECT_TRUE(hud("goals-button-continue")->isVisible());
    EXPECT_TRUE(hud("popup-goals")->isVisible());
    click("goals-button-continue");
    EXPECT_FALSE(hud("popup-goals")->isVisible());
    EXPECT_EQ(scene.getStatus(), GAME_STATUS_TO_PLAY);
}

// From the HUD's goals panel the pop-up has no close button, drawn frame after frame: its click
// would ask to leave the level. At the level's start it has one again.
TEST_F(InGameTest, GoalsFromTheGoalsPanelHaveNoCloseButton) {
    const auto press = [this](Control* control) {
        int32_t x = 0, y = 0;
        centreOf(control, x, y);
        menu->onPointerMove(x, y);
        menu->onPointerDown(x, y, 1);
        menu->onPointerUp(x, y, 1);
    };
    Control* close = hud("popup-goals-close");
    ASSERT_NE(close, nullptr);
    menu->showGoals(2);
    frame();
    frame();
    EXPECT_FALSE(close->isVisible());
    press(close);
    EXPECT_EQ(scene.getStatus(), GAME_STATUS_GOALS_PAUSE) << "no leave question";

    menu->showGoals(0);
    menu->showGoals(1);
    frame();
    EXPECT_TRUE(close->isVisible());
    press(close);
    EXPECT_EQ(scene.getStatus(), GAME_STATUS_CONFIRM_GOALS_EXIT);
}

TEST_F(InGameTest, ResultsShowTimeMedalAndTheFirstTwoPieces) {
    profile.setCurrentLevel("L3");
    profile.levelCompleted(3725000, 2);
    setLevelTime(3725000);
    menu->addCollectionReward(1);
    menu->addCollectionReward(7);
    menu->addCollectionReward(12);
    EXPECT_EQ(menu->getCollectionRewards(), 4);
    menu->showResults(true);
    EXPECT_EQ(scene.getStatus(), GAME_STATUS_RESULTS_SCREEN);
    EXPECT_EQ(text("results-time"), u"01:02:05");
    EXPECT_EQ(text("results-giver-text"), localised(u"$results_text_kolesik_gold"));
    EXPECT_TRUE(hud("collection-item-1")->isVisible());
    EXPECT_TRUE(hud("collection-item-2")->isVisible());
    EXPECT_FALSE(hud("label-nocollections")->isVisible());
    EXPECT_EQ(dynamic_cast<tesk::GUI::Image*>(hud("collection-item-2"))->get_texture(), getCollectionItemIcon(7));

    menu->showResults(false);
    menu->clearCollectionRewards();
    menu->showResults(true);
    EXPECT_TRUE(hud("label-nocollections")->isVisible());
    EXPECT_TRUE(hud("image-back")->isVisible());
    EXPECT_FALSE(hud("collection-item-1")->isVisible());
}

TEST_F(InGameTest, AchievementsListFillsAndClears) {
    menu->addAchievementResult(0);
    menu->addAchievementResult(5);
    auto* list = dynamic_cast<tesk::GUI::List*>(hud("achievements-list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetContainer()->children().size(), 2u);
    menu->clearAchievementsResult();
    list->GetContainer()->purgeRemoved();
    EXPECT_TRUE(list->GetContainer()->children().empty());
}

TEST_F(InGameTest, TutorialDialogueKeepsARestartOrderedMeanwhile) {
    scene.statusStack().back() = GAME_STATUS_PLAY;
    menu->openTutorialDialog(true);
    menu->showTutorialDialog(u"Hello", true);
    EXPECT_EQ(scene.getStatus(), GAME_STATUS_TUTORIAL_DIALOG);
    EXPECT_TRUE(menu->isTutorialDialogShown());
    // In status 38 a HUD click reaches only the dialogue.
    callback.events.clear();
    click("button-pause");
    EXPECT_TRUE(callback.events.empty());
    scene.statusStack().back() = GAME_STATUS_RESTART;
    menu->openTutorialDialog(false);
    EXPECT_EQ(scene.getStatus(), GAME_STATUS_RESTART);
}

// A lesson that waits for the player to act (no next button) leaves the field under its panel
// to the scene, where the well can lie; its buttons keep the pointer, and a text that waits for
// its next button keeps all of it.
TEST_F(InGameTest, ALessonWaitingForThePlayerLeavesTheFieldUnderItsPanel) {
    scene.statusStack().back() = GAME_STATUS_PLAY;
    menu->openTutorialDialog(true);
    menu->showTutorialDialog(u"The well is dry. Click it to draw water.", false);
    for (int i = 0; i < 200 && (!menu->isDialogShown() || menu->isAnimating()); ++i) {
        frame(33);
    }
    ASSERT_TRUE(menu->isDialogShown());
    ASSERT_EQ(scene.getStatus(), GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ);
    tesk::GUI::Window* dialogue = menu->menus().findMenu("cutscene");
    ASSERT_NE(dialogue, nullptr);
    const auto below = [](tesk::GUI::Container* container, const char* name) {
        tesk::GUI::Control* found = nullptr;
        for (Control* child : container->children()) {
            if (child->IsContainer() && child->GetContainer() != nullptr) {
                found = found != nullptr ? found : child->GetContainer()->findControl(name);
            }
        }
        return found != nullptr ? found : container->findControl(name);
    };
    Control* panel = below(dialogue, "cutscene-windows");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    // The panel's body, left of its text: the scene keeps the pointer.
    const tesk::Rect body = panel->GetAbsoluteRect();
    const auto x = static_cast<int32_t>(body.left + 0.1f * (body.right - body.left));
    const auto y = static_cast<int32_t>((body.top + body.bottom) / 2.0f);
    EXPECT_FALSE(menu->onPointerMove(x, y));
    EXPECT_FALSE(menu->onPointerDown(x, y, 1));
    EXPECT_FALSE(menu->onPointerUp(x, y, 1));
    // Its close button (the tutorial's skip) keeps it.
    menu->enableDialogWindow(false);
    frame(33);
    Control* close = below(dialogue, "cutscene-windows-close");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->isVisible());
    int32_t cx = 0, cy = 0;
    centreOf(close, cx, cy);
    menu->onPointerMove(cx, cy);
    EXPECT_TRUE(menu->onPointerDown(cx, cy, 1));
    menu->onPointerUp(cx, cy, 1);
    // A text that waits for its next button keeps the whole window.
    menu->showTutorialDialog(u"Well done!", true);
    EXPECT_TRUE(menu->onPointerDown(x, y, 1));
    menu->onPointerUp(x, y, 1);
}

}  // namespace
}  // namespace vek::test
