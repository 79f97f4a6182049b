#include "level/GameTutorial.h"

#include <array>
#include <string>

#include "core/Variable.h"
#include "hud/LockedControls.h"
#include "level/GameStatus.h"
#include "level/ITutorial.h"
#include "model/GameTrigger.h"
#include "model/GameTriggers.h"
#include "model/MoneyReason.h"
#include "model/ProfileManager.h"

namespace vek {

namespace {

constexpr int32_t kTimer = GameTriggers::kEventTime;
constexpr int32_t kEqual = GameTriggers::kEqual;
constexpr int32_t kAtMost = GameTriggers::kLessOrEqual;
constexpr int32_t kAtLeast = GameTriggers::kGreaterOrEqual;
constexpr int32_t kNoTarget = -1;
// A "_wait" help trigger brings its note this long after the animal or mole appeared.
constexpr int32_t kHelpDelayMs = 2000;
constexpr int32_t kTutorialMoney = 200;

// One first-time help note: the trigger that brings it, the hint flag that keeps it from
// coming twice, and what its firing does. Rows without a flag are the "_wait" follow-ups,
// armed only when their "_wait" row fires.
struct HelpRow {
    const char* name;
    int32_t flag;  // 0: a follow-up
    int32_t event;
    int32_t op;
    int32_t value;
    int32_t argument;
    const char* followUp;  // armed on firing instead of a note
    int32_t note;          // 0: none
};

constexpr std::array<HelpRow, 30> kHelpRows = {{
    {"help_notification_bear", 10, 1, kAtLeast, 5, 1, nullptr, 0},
    {"help_notification_pig", 12, 1, kAtLeast, 4, 1, nullptr, 0},
    {"help_notification_cow_wait", 11, 1, kAtLeast, 2, 1, "help_notification_cow", 0},
    {"help_notification_sheep_wait", 13, 1, kAtLeast, 7, 1, "help_notification_sheep", 0},
    {"help_notification_cat_wait", 14, 1, kAtLeast, 6, 1, "help_notification_cat", 0},
    {"help_notification_dog_wait", 15, 1, kAtLeast, 3, 1, "help_notification_dog", 0},
    {"help_notification_mole_low", 16, 2, kAtLeast, 9, 1, nullptr, 0},
    {"help_notification_mole_mid_wait", 17, 2, kAtLeast, 10, 1, "help_notification_mole_mid", 0},
    {"help_notification_mole_hard_wait", 18, 2, kAtLeast, 11, 1, "help_notification_mole_hard", 0},
    {"help_notification_cow", 0, kTimer, kAtLeast, kHelpDelayMs, 0, nullptr, 1},
    {"help_notification_sheep", 0, kTimer, kAtLeast, kHelpDelayMs, 0, nullptr, 2},
    {"help_notification_cat", 0, kTimer, kAtLeast, kHelpDelayMs, 0, nullptr, 3},
    {"help_notification_dog", 0, kTimer, kAtLeast, kHelpDelayMs, 0, nullptr, 4},
    {"help_notification_mole_mid", 0, kTimer, kAtLeast, kHelpDelayMs, 0, nullptr, 5},
    {"help_notification_mole_hard", 0, kTimer, kAtLeast, kHelpDelayMs, 0, nullptr, 6},
    {"help_notification_dryer", 19, 1, kAtLeast, 116, 1, nullptr, 7},
    {"help_notification_bakery", 20, 1, kAtLeast, 121, 1, nullptr, 8},
    {"help_notification_confect", 21, 1, kAtLeast, 126, 1, nullptr, 9},
    {"help_notification_separator", 22, 1, kAtLeast, 136, 1, nullptr, 10},
    {"help_notification_butter", 23, 1, kAtLeast, 141, 1, nullptr, 11},
    {"help_notification_cheese", 24, 1, kAtLeast, 151, 1, nullptr, 12},
    {"help_notification_butchery", 25, 1, kAtLeast, 131, 1, nullptr, 13},
    {"help_notification_sausage", 26, 1, kAtLeast, 156, 1, nullptr, 14},
    {"help_notification_smoke", 27, 1, kAtLeast, 176, 1, nullptr, 15},
    {"help_notification_grill", 28, 1, kAtLeast, 181, 1, nullptr, 16},
    {"help_notification_spinner", 29, 1, kAtLeast, 146, 1, nullptr, 17},
    {"help_notification_weaver", 30, 1, kAtLeast, 166, 1, nullptr, 18},
    {"help_notification_paint", 31, 1, kAtLeast, 161, 1, nullptr, 19},
    {"help_notification_studio", 32, 1, kAtLeast, 171, 1, nullptr, 20},
    // The start of level 8, where boards first offer another kind of building.
    {"help_notification_replace", 34, GameTriggers::kEventLevel, kEqual, 0, 8, nullptr, 43},
}};

// The follow-up rows carry the flag of their "_wait" row.
int32_t followUpFlag(int32_t note) {
    static constexpr std::array<int32_t, 7> kFlags = {0, 11, 13, 14, 15, 17, 18};
    return note >= 1 && note <= 6 ? kFlags[static_cast<size_t>(note)] : 0;
}

int32_t noteArrowTarget(int32_t note) {
    static constexpr std::array<int32_t, 21> kTargets = {
        kNoTarget, 2, 7, 6, 3, 10, 11, 115, 120, 125, 135, 140, 150, 130, 155, 175, 180, 145, 165, 160, 170};
    if (note == 43) {
        return 1302;
    }
    return note >= 1 && note <= 20 ? kTargets[static_cast<size_t>(note)] : kNoTarget;
}

std::string noteName(int32_t note) {
    return "description_" + std::to_string(note);
}

bool isTutorialStatus(int32_t status) {
    switch (status) {
        case GAME_STATUS_PLAY:
        case GAME_STATUS_SHOP_STORAGE:
        case GAME_STATUS_SHOP_SELL:
        case GAME_STATUS_SHOP_BUY:
        case GAME_STATUS_SHOP_SELL_CLOSE:
        case GAME_STATUS_SHOP_BUY_CLOSE:
        case GAME_STATUS_TUTORIAL_DIALOG:
        case GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ:
            return true;
        default:
            return false;
    }
}

}  // namespace

GameTutorial::GameTutorial(ITutorial& scene, ProfileManager& profile) : scene_(scene), profile_(profile) {}

bool GameTutorial::isTutorialLevel(int32_t levelIndex) {
    return levelIndex == 0 || levelIndex == 1 || levelIndex == 2 || levelIndex == 3 || levelIndex == 6;
}

void GameTutorial::setupHelpNotifications(int32_t levelIndex) {
    clearLocks();
    step_ = 0;
    active_ = true;
    noteShown_ = false;
    levelIndex_ = levelIndex;
    GameTriggers& triggers = scene_.tutorialTriggers();
    triggers.removeByPrefix("tut");
    triggers.removeByPrefix("help");
    if (!profile_.areHintsOff()) {
        for (const HelpRow& row : kHelpRows) {
            if (row.flag == 0 || profile_.isHintShown(row.flag)) {
                continue;
            }
            triggers.addTrigger(row.name, row.event, row.op, row.value, tesk::Variable(row.argument));
            triggers.setHandler(row.name, this);
        }
    }
    active_ = isTutorialLevel(levelIndex) && !profile_.isTutorialOff();
    profile_.setTutorialActive(active_);
}

void GameTutorial::update(int32_t status) {
    if (!active_) {
        if (status == GAME_STATUS_PLAY || status == GAME_STATUS_TUTORIAL_DIALOG) {
            showNextNotification();
        }
        scene_.processStatus();
        return;
    }
    if (!isTutorialStatus(status)) {
        scene_.processStatus();
        return;
    }
    switch (levelIndex_) {
        case 0:
            updateLevel1();
            break;
        case 1:
            updateLevel2();
            break;
        case 2:
            updateLevel3();
            break;
        case 3:
            updateLevel4();
            break;
        case 6:
            updateLevel7();
            break;
        default:
            scene_.processStatus();
            break;
    }
}

void GameTutorial::updateLevel1() {
    runMachine(&GameTutorial::level1Step, &GameTutorial::showLevel1Arrows);
}
void GameTutorial::updateLevel2() {
    runMachine(&GameTutorial::level2Step, &GameTutorial::showLevel2Arrows);
}
void GameTutorial::updateLevel3() {
    runMachine(&GameTutorial::level3Step, &GameTutorial::showLevel3Arrows);
}
void GameTutorial::updateLevel4() {
    runMachine(&GameTutorial::level4Step, &GameTutorial::showLevel4Arrows);
}
void GameTutorial::updateLevel7() {
    runMachine(&GameTutorial::level7Step, &GameTutorial::showLevel7Arrows);
}

void GameTutorial::runMachine(void (GameTutorial::*steps)(), void (GameTutorial::*arrows)(int32_t)) {
    if (!active_) {
        scene_.processStatus();
        return;
    }
    if (stop()) {
        (this->*steps)();
    }
    (this->*arrows)(step_ - 1);
    scene_.processStatus();
}

void GameTutorial::level1Step() {
    switch (step_) {
        case 0:
            lockAll();
            arm("tut1_1", kTimer, kAtLeast, 1000, 0);
            ++step_;
            break;
        case 1:
            waitForTrigger("tut1_1");
            break;
        case 2:
            lockAll();
            scene_.holdForTutorial(true);
            showText("$tutorial_1_1");
            ++step_;
            break;
        case 3:
            waitForAcknowledge();
            break;
        case 4:
            lockAllBut({1});
            arm("tut1_4", 1, kAtMost, 402, 4);
            showText("$tutorial_1_2", false);
            ++step_;
            break;
        case 5:
            waitForTrigger("tut1_4", [this] { scene_.plantGrass(5); });
            break;
        case 6:
            lockAllBut({16});
            scene_.plantGrass(4);
            arm("tut1_13", 1, kAtLeast, 402, 1);
            showText("$tutorial_1_3", false);
            ++step_;
            break;
        case 7:
            waitForTrigger("tut1_13", [this] { scene_.clickBuilding(101); });
            break;
        case 8:
            lockAll();
            scene_.forceProduce(1);
            arm("tut1_17", 1, kAtLeast, 301, 1);
            showText("$tutorial_1_4", false);
            ++step_;
            break;
        case 9:
            waitForTrigger("tut1_17", [this] { scene_.collectItems(301); });
            break;
        case 10:
            lockAllBut({5});
            arm("tut1_24", 1, kAtLeast, 1, 2);
            showText("$tutorial_1_5", false);
            ++step_;
            break;
        case 11:
            waitForTrigger("tut1_24", [this] { scene_.tutorialBuyAnimal(1); });
            break;
        case 12:
            lockAll();
            showText("$tutorial_1_6");
            ++step_;
            break;
        case 13:
        case 15:
            waitForAcknowledge();
            break;
        case 14:
            lockAll();
            scene_.lockCamera(false);
            showText("$tutorial_1_9");
            ++step_;
            break;
        case 16:
            scene_.holdForTutorial(false);
            ++step_;
            break;
        case 17:
            finish();
            break;
        default:
            break;
    }
}

void GameTutorial::level2Step() {
    switch (step_) {
        case 0:
            lockAll();
            arm("tut2_1", kTimer, kAtLeast, 1000, 0);
            ++step_;
            break;
        case 1:
            waitForTrigger("tut2_1");
            break;
        case 2:
            lockAllBut({18});
            scene_.holdForTutorial(true);
            showText("$tutorial_2_1", false);
            arm("tut2_7", 1, kAtLeast, 111, 1);
            ++step_;
            break;
        case 3:
            waitForTrigger("tut2_7", [this] { scene_.buyBuildingById(111); });
            break;
        case 4:
            lockAll();
            showText("$tutorial_2_2");
            ++step_;
            break;
        case 5:
        case 21:
        case 31:
        case 35:
        case 39:
            waitForAcknowledge();
            break;
        case 6:
            lockAll();
            scene_.holdForTutorial(false);
            scene_.forceProduce(1);
            arm("tut2_11", 1, kAtLeast, 301, 1);
            ++step_;
            break;
        case 7:
            waitForTrigger("tut2_11", [this] { scene_.collectItems(301); });
            break;
        case 8:
            lockAllBut({2});
            arm("tut2_15", 8, kEqual, 0, 0);
            ++step_;
            break;
        case 9:
            waitForTrigger("tut2_15", [this] { scene_.openShop(1); });
            break;
        case 10:
            lockAllBut({19});
            arm("tut2_17", 8, kEqual, 2, 0);
            ++step_;
            break;
        case 11:
            waitForTrigger("tut2_17", [this] { scene_.closeShop(); });
            break;
        case 12:
            lockAllBut({15});
            arm("tut2_21", GameTriggers::kEventBuildingClicked, kAtLeast, 111, 1);
            ++step_;
            break;
        case 13:
            waitForTrigger("tut2_21", [this] { scene_.clickBuilding(111); });
            break;
        case 14:
            lockAll();
            arm("tut2_23", 2, kAtLeast, 302, 1);
            ++step_;
            break;
        case 15:
            waitForTrigger("tut2_23", [this] { scene_.completeProduction(111); });
            break;
        case 16:
            lockAll();
            arm("tut2_27", 1, kAtLeast, 302, 1);
            ++step_;
            break;
        case 17:
            waitForTrigger("tut2_27", [this] { scene_.collectItems(302); });
            break;
        case 18:
            lockAllBut({3});
            arm("tut2_33", 8, kEqual, 0, 0);
            ++step_;
            break;
        case 19:
            waitForTrigger("tut2_33", [this] { scene_.openShop(1); });
            break;
        case 20:
            lockAll();
            scene_.selectShopItem(302);
            scene_.holdForTutorial(true);
            showText("$tutorial_2_8");
            ++step_;
            break;
        case 22:
            lockAllBut({27});
            scene_.holdForTutorial(false);
            arm("tut2_22", 9, kAtLeast, 302, 1);
            ++step_;
            break;
        case 23:
            waitForTrigger("tut2_22", [this] { scene_.loadTransport(1, 302, 1); });
            break;
        case 24:
            lockAllBut({21});
            scene_.holdForTutorial(false);
            arm("tut2_48", 8, kAtLeast, 4, 0);
            ++step_;
            break;
        case 25:
            waitForTrigger("tut2_48", [this] { scene_.sendTransport(1); });
            break;
        case 26:
            lockAllBut({21});
            arm("tut2_46", kTimer, kAtLeast, 3000, 0);
            ++step_;
            break;
        case 27:
            waitForTrigger("tut2_46");
            break;
        case 28:
            lockAll();
            scene_.spawnMoleThief(1, 0);
            arm("tut2_28n", kTimer, kAtLeast, 1500, 0);
            ++step_;
            break;
        case 29:
            waitForTrigger("tut2_28n");
            break;
        case 30:
            lockAll();
            scene_.holdForTutorial(true);
            showText("$tutorial_2_11");
            ++step_;
            break;
        case 32:
            lockAllBut({11});
            scene_.holdForTutorial(false);
            arm("tut2_56", 4, kEqual, 1, 0);
            ++step_;
            break;
        case 33:
            waitForTrigger("tut2_56", [this] { scene_.hitMoles(); });
            break;
        case 34:
            lockAll();
            scene_.holdForTutorial(true);
            showText("$tutorial_2_13");
            ++step_;
            break;
        case 36:
            lockAllBut({11});
            scene_.holdForTutorial(false);
            arm("tut2_34", 4, kEqual, 2, 0);
            ++step_;
            break;
        case 37:
            waitForTrigger("tut2_34", [this] { scene_.driveOffMoles(); });
            break;
        case 38:
            lockAll();
            scene_.holdForTutorial(true);
            showText("$tutorial_2_14");
            ++step_;
            break;
        case 40:
            lockAll();
            scene_.holdForTutorial(false);
            ++step_;
            break;
        case 41:
            finish();
            break;
        default:
            break;
    }
}

void GameTutorial::level3Step() {
    switch (step_) {
        case 0:
            lockAll();
            scene_.setComboDecayPaused(true);
            scene_.setComboCap(19);
            arm("tut3_1", kTimer, kAtLeast, 1000, 0);
            ++step_;
            break;
        case 1:
            waitForTrigger("tut3_1");
            break;
        case 2:
            lockAll();
            scene_.holdForTutorial(true);
            showText("$tutorial_3_1");
            ++step_;
            break;
        case 3:
        case 5:
        case 11:
        case 15:
        case 17:
        case 23:
        case 29:
        case 33:
            waitForAcknowledge();
            break;
        case 4:
            lockAll();
            showText("$tutorial_3_2");
            ++step_;
            break;
        case 6:
            lockAllBut({1});
            scene_.holdForTutorial(false);
            arm("tut3_11", 1, kAtMost, 402, 4);
            ++step_;
            break;
        case 7:
            waitForTrigger("tut3_11", [this] { scene_.plantGrass(5); });
            break;
        case 8:
            lockAll();
            scene_.plantGrass(4);
            scene_.spawnOwl();
            arm("tut3_12", kTimer, kAtLeast, 1000, 0);
            ++step_;
            break;
        case 9:
            waitForTrigger("tut3_12");
            break;
        case 10:
            lockAll();
            scene_.holdForTutorial(true);
            showText("$tutorial_3_4");
            ++step_;
            break;
        case 12:
            lockAllBut({12});
            scene_.holdForTutorial(false);
            arm("tut3_17", 5, kAtMost, 13, 0);
            ++step_;
            break;
        case 13:
            waitForTrigger("tut3_17", [this] { scene_.hitShootingTargets(); });
            break;
        case 14:
            lockAll();
            scene_.holdForTutorial(true);
            showText("$tutorial_3_6");
            ++step_;
            break;
        case 16:
            lockAll();
            scene_.spawnBear();
            showText("$tutorial_3_7");
            ++step_;
            break;
        case 18:
            lockAllBut({13});
            scene_.holdForTutorial(false);
            arm("tut3_24", kTimer, kAtLeast, 2000, 0);
            ++step_;
            break;
        case 19:
            waitForTrigger("tut3_24");
            break;
        case 20:
            lockAllBut({13});
            scene_.holdForTutorial(true);
            showText("$tutorial_3_9", false);
            arm("tut3_27", 6, kAtMost, 1, 0);
            ++step_;
            break;
        case 21:
            waitForTrigger("tut3_27", [this] { scene_.catchBears(); });
            break;
        case 22:
            lockAll();
            scene_.setComboPoints(19);
            scene_.setComboCap(0);
            showText("$tutorial_3_10");
            ++step_;
            break;
        case 24:
            lockAllBut({12});
            scene_.lockCamera(true);
            scene_.spawnAshberry();
            scene_.holdForTutorial(false);
            // Fires at the next change of the combo meter.
            arm("tut3_33", 3, kAtLeast, 0, 20);
            ++step_;
            break;
        case 25:
            waitForTrigger("tut3_33", [this] { scene_.tutorialAddComboPoints(1); });
            break;
        case 26:
            lockAll();
            scene_.lockCamera(false);
            scene_.setComboDecayPaused(false);
            scene_.holdForTutorial(true);
            ++step_;
            break;
        case 27:
            // One frame's pause before the money arrives.
            ++step_;
            break;
        case 28:
            lockAll();
            if (profile_.getMoney() < kTutorialMoney) {
                profile_.addMoney(kTutorialMoney - profile_.getMoney(), kMoneyBonus, 0);
            }
            showText("$tutorial_3_12");
            ++step_;
            break;
        case 30:
            lockAllBut({18});
            scene_.holdForTutorial(false);
            arm("tut3_41", 1, kAtLeast, 112, 1);
            ++step_;
            break;
        case 31:
            waitForTrigger("tut3_41", [this] { scene_.upgradeBuildingById(111); });
            break;
        case 32:
            lockAll();
            scene_.holdForTutorial(true);
            showText("$tutorial_3_14");
            ++step_;
            break;
        case 34:
            scene_.holdForTutorial(false);
            finish();
            break;
        default:
            break;
    }
}

void GameTutorial::level4Step() {
    switch (step_) {
        case 0:
            lockAll();
            arm("tut4_1", kTimer, kAtLeast, 1000, 0);
            ++step_;
            break;
        case 1:
            waitForTrigger("tut4_1");
            break;
        case 2:
            lockAll();
            scene_.holdForTutorial(true);
            showText("$tutorial_4_1");
            ++step_;
            break;
        case 3:
        case 13:
            waitForAcknowledge();
            break;
        case 4:
            lockAllBut({6});
            scene_.holdForTutorial(true);
            showText("$tutorial_4_3", false);
            arm("tut4_10", 1, kAtLeast, 4, 1);
            ++step_;
            break;
        case 5:
            waitForTrigger("tut4_10", [this] { scene_.tutorialBuyAnimal(4); });
            break;
        case 6:
            lockAll();
            scene_.holdForTutorial(false);
            arm("tut4_12", 2, kAtLeast, 326, 1);
            ++step_;
            break;
        case 7:
            waitForTrigger("tut4_12");
            break;
        case 8:
            lockAll();
            scene_.holdForTutorial(true);
            showText("$tutorial_4_5", false);
            arm("tut4_18", 1, kEqual, 326, 1);
            ++step_;
            break;
        case 9:
            waitForTrigger("tut4_18", [this] { scene_.collectItems(326); });
            break;
        case 10:
            lockAll();
            arm("tut4_20", kTimer, kAtLeast, 1500, 0);
            ++step_;
            break;
        case 11:
            waitForTrigger("tut4_20");
            break;
        case 12:
            lockAll();
            showText("$tutorial_4_7");
            ++step_;
            break;
        case 14:
            lockAll();
            scene_.holdForTutorial(false);
            ++step_;
            break;
        case 15:
            finish();
            break;
        default:
            break;
    }
}

void GameTutorial::level7Step() {
    GameTriggers& triggers = scene_.tutorialTriggers();
    switch (step_) {
        case 0:
            lockAll();
            arm("tut7_1", kTimer, kAtLeast, 1000, 0);
            ++step_;
            break;
        case 1:
            waitForTrigger("tut7_1");
            break;
        case 2:
            lockAll();
            scene_.holdForTutorial(true);
            showText("$tutorial_7_1");
            ++step_;
            break;
        case 3:
        case 7:
        case 13:
        case 15:
            waitForAcknowledge();
            break;
        case 4:
            lockAllBut({4});
            scene_.holdForTutorial(false);
            arm("tut7_8", 8, kEqual, 1, 0);
            ++step_;
            break;
        case 5:
            waitForTrigger("tut7_8", [this] { scene_.openShop(2); });
            break;
        case 6:
            lockAllBut({24, 26, 27, 21});
            scene_.holdForTutorial(true);
            showText("$tutorial_7_3");
            ++step_;
            break;
        case 8:
            LockedControls::getInstance()->lockShopClose();
            lockAllBut({24, 26, 27, 21});
            triggers.addTrigger("tut7_close_arrow", GameTriggers::kEventHudControl, kEqual, 0,
                                tesk::Variable(LockedControls::kShopClose));
            triggers.setHandler("tut7_close_arrow", this);
            arm("tut7_sugar_arrow", 9, kAtLeast, 308, 1);
            triggers.setHandler("tut7_sugar_arrow", this);
            scene_.holdForTutorial(false);
            arm("tut7_12", 8, kEqual, 5, 0);
            ++step_;
            break;
        case 9:
            waitForTrigger("tut7_12", [this] {
                scene_.loadTransport(2, 308, 1);
                scene_.sendTransport(2);
            });
            break;
        case 10:
            LockedControls::getInstance()->unlockShopClose();
            lockAll();
            arm("tut7_14", kTimer, kAtLeast, 1000, 0);
            ++step_;
            break;
        case 11:
            waitForTrigger("tut7_14");
            break;
        case 12:
            lockAll();
            scene_.holdForTutorial(true);
            showText("$tutorial_7_4");
            ++step_;
            break;
        case 14:
            lockAll();
            showText("$tutorial_7_5");
            ++step_;
            break;
        case 16:
            lockAll();
            scene_.holdForTutorial(false);
            ++step_;
            break;
        case 17:
            finish();
            triggers.removeTrigger("tut7_close_arrow");
            triggers.removeTrigger("tut7_sugar_arrow");
            break;
        default:
            break;
    }
}

void GameTutorial::showLevel1Arrows(int32_t step) {
    if (!active_) {
        scene_.hideAllArrows();
        return;
    }
    switch (step) {
        case 2:
            show("tut1_2", 1);
            break;
        case 4:
            hide("tut1_2");
            show("tut1_6", 1000);
            break;
        case 6:
            hide("tut1_6");
            show("tut1_12", 100);
            break;
        case 8:
            hide("tut1_12");
            show("tut1_17", 301);
            break;
        case 10:
            hide("tut1_17");
            show("tut1_24", 1010);
            break;
        case 12:
            scene_.stopScreenEffect();
            hide("tut1_24");
            break;
        case 17:
            scene_.hideAllArrows();
            break;
        default:
            break;
    }
}

void GameTutorial::showLevel2Arrows(int32_t step) {
    if (!active_) {
        scene_.hideAllArrows();
        return;
    }
    switch (step) {
        case 2:
            show("tut2_arrow5", 1301);
            break;
        case 4:
            hide("tut2_arrow5");
            break;
        case 6:
            show("tut12_arrow6", 301);
            break;
        case 8:
            hide("tut12_arrow6");
            show("tut2_arrow8", 105, "$tutorial_2_3", 130);
            break;
        case 10:
            hide("tut2_arrow8");
            show("tut2_arrow17", 1030, "$tutorial_2_4");
            break;
        case 12:
            hide("tut2_arrow17");
            hide("tut2_arrow17_text");
            show("tut2_arrow19", 110, "$tutorial_2_5");
            break;
        case 14:
            hide("tut2_arrow19");
            break;
        case 16:
            hide("tut2_arrow19");
            show("tut2_arrow14x", 302);
            break;
        case 18:
            hide("tut2_arrow14x");
            show("tut2_arrow31", 200, "$tutorial_2_6");
            break;
        case 20:
            show("tut2_arrow35", 1041);
            hide("tut2_arrow31");
            break;
        case 24:
            hide("tut2_arrow35");
            show("tut2_arrow46", 1031, "$tutorial_2_9");
            break;
        case 26:
            hide("tut2_arrow35");
            hide("tut2_arrow46");
            hide("tut2_arrow46_text");
            break;
        case 32:
            show("tut2_arrow56", 12, "$tutorial_2_12");
            break;
        case 38:
            hide("tut2_arrow56");
            break;
        case 41:
            scene_.hideAllArrows();
            break;
        default:
            break;
    }
}

void GameTutorial::showLevel3Arrows(int32_t step) {
    if (!active_) {
        scene_.hideAllArrows();
        return;
    }
    switch (step) {
        case 2:
            show("tut3_arrow5", 1020);
            break;
        case 6:
            hide("tut3_arrow5");
            show("tut3_arrow10", 1000, "$tutorial_3_3");
            break;
        case 8:
            hide("tut3_arrow10");
            break;
        case 12:
            show("tut3_arrow15", 13, "$tutorial_3_5");
            break;
        case 14:
            hide("tut3_arrow15");
            break;
        case 20:
            show("tut3_arrow23", 5);
            break;
        case 24:
            show("tut3_arrow24_x", 17);
            break;
        case 26:
            scene_.stopScreenEffect();
            hide("tut3_arrow24_x");
            break;
        case 28:
            show("tut3_arrow39", 1300, "$tutorial_3_13", 70);
            break;
        case 32:
            hide("tut3_arrow39");
            break;
        case 34:
            scene_.hideAllArrows();
            break;
        default:
            break;
    }
}

void GameTutorial::showLevel4Arrows(int32_t step) {
    if (!active_) {
        scene_.hideAllArrows();
        return;
    }
    switch (step) {
        case 4:
            show("tut4_arrow10", 1011, "$tutorial_4_4");
            break;
        case 6:
            scene_.stopScreenEffect();
            hide("tut4_arrow10");
            break;
        case 8:
            show("tut4_arrow16", 326, "$tutorial_4_6");
            break;
        case 10:
            hide("tut4_arrow16");
            break;
        case 15:
            scene_.hideAllArrows();
            break;
        default:
            break;
    }
}

void GameTutorial::showLevel7Arrows(int32_t step) {
    if (!active_) {
        scene_.hideAllArrows();
        return;
    }
    switch (step) {
        case 4:
            show("tut7_arrow6", 205, "$tutorial_7_2");
            break;
        case 6:
            hide("tut7_arrow6");
            break;
        case 17:
            scene_.hideAllArrows();
            break;
        default:
            break;
    }
}

void GameTutorial::replayArrows(int32_t levelNumber) {
    void (GameTutorial::*arrows)(int32_t) = nullptr;
    switch (levelNumber) {
        case 1:
            arrows = &GameTutorial::showLevel1Arrows;
            break;
        case 2:
            arrows = &GameTutorial::showLevel2Arrows;
            break;
        case 3:
            arrows = &GameTutorial::showLevel3Arrows;
            break;
        case 4:
            arrows = &GameTutorial::showLevel4Arrows;
            break;
        case 7:
            arrows = &GameTutorial::showLevel7Arrows;
            break;
        default:
            scene_.hideAllArrows();
            return;
    }
    if (!active_) {
        return;
    }
    scene_.hideAllArrows();
    for (int32_t step = 0; step < step_; ++step) {
        (this->*arrows)(step);
    }
}

bool GameTutorial::isActionAllowed(int32_t action, int32_t code) const {
    switch (levelIndex_) {
        case 0:
            if (step_ == 7) {
                return action == kMoneyProductionFee;
            }
            if (step_ == 11) {
                return action == kMoneyAnimalPurchase && code == 1;
            }
            break;
        case 1:
            if (step_ == 3) {
                return action == kMoneyBuildingPurchase && code == 111;
            }
            break;
        case 3:
            if (step_ == 5) {
                return action == kMoneyAnimalPurchase && code == 4;
            }
            break;
        case 6:
            if (step_ == 9) {
                return action == kMoneyPlaneLoadPaid;
            }
            break;
        default:
            return true;
    }
    return action == kMoneyTruckLoadSold || action == kMoneyBonus;
}

void GameTutorial::onTrigger(GameTrigger& trigger) {
    if (trigger.name == "tut7_close_arrow") {
        trigger.rearm();
        trigger.resultB.clear();
        const bool empty = profile_.isTransportEmpty(ProfileManager::kPlane);
        if (!empty && !scene_.isArrowShown("tut2_arrow36x")) {
            show("tut2_arrow36x", 1031);
            hide("tut2_arrow35x");
        } else if (empty && !scene_.isArrowShown("tut2_arrow35x")) {
            show("tut2_arrow35x", 1042);
        }
        return;
    }
    if (trigger.name == "tut7_sugar_arrow") {
        if (scene_.isArrowShown("tut2_arrow35x")) {
            hide("tut2_arrow35x");
        }
        return;
    }
    for (const HelpRow& row : kHelpRows) {
        if (trigger.name != row.name) {
            continue;
        }
        if (row.followUp != nullptr) {
            armHelpFollowUp(row.followUp);
        } else if (row.note != 0) {
            queueNote(row.note, row.flag != 0 ? row.flag : followUpFlag(row.note));
        } else {
            profile_.setHintShown(row.flag);
        }
        return;
    }
}

bool GameTutorial::stop() {
    if (scene_.consumeSkipClick()) {
        profile_.setTutorialOff(1);
        end();
        return false;
    }
    if (!isTutorialLevel(levelIndex_) || !profile_.isTutorialOff()) {
        return true;
    }
    end();
    return false;
}

void GameTutorial::showNextNotification() {
    if (noteShown_) {
        if (scene_.consumeNextClick()) {
            scene_.holdForTutorial(false);
            noteShown_ = false;
            hide(noteName(note_).c_str());
        }
        return;
    }
    if (noteQueue_.empty()) {
        return;
    }
    note_ = noteQueue_.front();
    noteQueue_.pop_front();
    scene_.holdForTutorial(true);
    showText(("$" + noteName(note_)).c_str());
    scene_.enableDialogWindow(true);
    noteShown_ = true;
    const int32_t target = noteArrowTarget(note_);
    if (target != kNoTarget) {
        show(noteName(note_).c_str(), target);
    }
}

void GameTutorial::lockAll() {
    for (int32_t i = 0; i < kLockCount; ++i) {
        setLock(i, true);
    }
}

void GameTutorial::lockAllBut(std::initializer_list<int32_t> free) {
    lockAll();
    for (const int32_t index : free) {
        setLock(index, false);
    }
}

void GameTutorial::arm(const char* name, int32_t event, int32_t op, int32_t value, int32_t argument) {
    scene_.tutorialTriggers().addTrigger(name, event, op, value, tesk::Variable(argument));
}

void GameTutorial::waitForTrigger(const char* name, const Step& help) {
    const GameTrigger* trigger = scene_.tutorialTriggers().getTrigger(name);
    if (trigger != nullptr && trigger->fired != 0) {
        ++step_;
        return;
    }
    // The next button does the thing for the player; the trigger then fires by the game's
    // own events. A click while nothing can help is dropped, so it cannot answer a later text.
    if (scene_.consumeNextClick() && help) {
        help();
    }
}

void GameTutorial::waitForAcknowledge() {
    if (scene_.consumeNextClick()) {
        ++step_;
    }
}

void GameTutorial::showText(const char* key, bool freeze) {
    scene_.showTutorialText(key, freeze);
}

void GameTutorial::finish() {
    clearLocks();
    active_ = false;
    profile_.setTutorialActive(false);
    scene_.clearTutorialPause();
    scene_.onTutorialEnded();
    ++step_;
}

void GameTutorial::end() {
    active_ = false;
    profile_.setTutorialActive(false);
    scene_.tutorialTriggers().removeByPrefix("tut");
    scene_.clearTutorialPause();
    scene_.holdForTutorial(false);
    scene_.hideAllArrows();
    clearLocks();
    // Lift what the level's own later steps would have lifted: level 3's frozen, capped combo
    // meter and level 7's locked shop close button.
    if (levelIndex_ == 2) {
        scene_.setComboDecayPaused(false);
        scene_.setComboCap(0);
    }
    if (levelIndex_ == 6) {
        LockedControls::getInstance()->unlockShopClose();
    }
    scene_.onTutorialEnded();
}

void GameTutorial::queueNote(int32_t note, int32_t hintFlag) {
    noteQueue_.push_back(note);
    profile_.setHintShown(hintFlag);
}

void GameTutorial::armHelpFollowUp(const char* name) {
    GameTriggers& triggers = scene_.tutorialTriggers();
    triggers.addTrigger(name, kTimer, kAtLeast, kHelpDelayMs, tesk::Variable(0));
    triggers.setHandler(name, this);
}

void GameTutorial::show(const char* name, int32_t target, const char* text, int32_t period) {
    scene_.showArrow(name, text, target, 330, period);
}

void GameTutorial::hide(const char* name) {
    scene_.hideArrow(name);
}

}  // namespace vek
