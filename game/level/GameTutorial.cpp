/*
 * Runs the scripted lessons of five levels and, while no lesson is active, shows the queued
 * first-time help notes. Each update runs at most one row of the level's step table, then the
 * level's arrow function with the number of the row just passed, then the scene's own
 * processStatus. Rows meet the game through locks, texts and named triggers. The shared state is
 * step_: the arrow functions, replayArrows and isActionAllowed go by the same row numbers, so a
 * row put in or taken out shifts them all. setupHelpNotifications comes first on a level, as it
 * resets step_ and arms the help triggers that return through onTrigger.
 */
#include "level/GameTutorial.h"

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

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
    // Doubles as the key: setup adds the trigger under this name and onTrigger finds the row by it
    // again. It has to start with "help", the prefix by which setupHelpNotifications clears the
    // triggers of the level before.
    const char* name;
    int32_t flag;  // 0: a follow-up
    // These four go to addTrigger unchanged. With kTimer the value is a time in milliseconds,
    // which is why the follow-up rows carry kHelpDelayMs.
    int32_t event;
    int32_t op;
    int32_t value;
    int32_t argument;
    const char* followUp;  // armed on firing instead of a note
    // Picks both the text and the arrow of the note. A row with a flag but neither a follow-up nor
    // a note, such as the bear's, only marks its hint as shown when it fires.
    int32_t note;          // 0: none
};

// Keep the size equal to the number of rows. One row too few still compiles, and the zero-filled
// row would give onTrigger a null name to compare with.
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
    // Indexed by note number, with slot 0 as filler. Note 3, the cat's, gives 14, the flag of
    // "help_notification_cat_wait". The follow-up's own flag is 0, so without this table the
    // "_wait" row would stay unmarked and bring the same note again on a later level.
    static constexpr std::array<int32_t, 7> kFlags = {0, 11, 13, 14, 15, 17, 18};
    return note >= 1 && note <= 6 ? kFlags[static_cast<size_t>(note)] : 0;
}

// Notes 1 to 6 point at the same id their "_wait" row watches for: note 2 gives 7, as the sheep
// row does. Notes 7 to 20 point one below the id in their row: the dryer's trigger watches 116 and
// note 7 points at 115. A new note needs its entry here as well as its row.
int32_t noteArrowTarget(int32_t note) {
    static constexpr std::array<int32_t, 21> kTargets = {
        kNoTarget, 2, 7, 6, 3, 10, 11, 115, 120, 125, 135, 140, 150, 130, 155, 175, 180, 145, 165, 160, 170};
    if (note == 43) {
        return 1302;
    }
    return note >= 1 && note <= 20 ? kTargets[static_cast<size_t>(note)] : kNoTarget;
}

// Used twice for each note: as it stands it names the arrow, and with a "$" in front it is the key
// of the text.
std::string noteName(int32_t note) {
    return "description_" + std::to_string(note);
}

// The lessons go on in the shop, its closing screens and the tutorial dialogs as well as in play.
// In another status the step machine stands still: no row runs, and neither a next nor a skip
// click is consumed.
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

// Both references are kept for the life of the object, so the scene and the profile have to
// outlive it.
GameTutorial::GameTutorial(ITutorial& scene, ProfileManager& profile) : scene_(scene), profile_(profile) {}

// Indexes count from zero, so 6 is the level whose functions are called level 7. A level added
// here also needs a case in update, or its tutorial would be active with no steps to end it, and
// one in replayArrows, which counts levels from one.
bool GameTutorial::isTutorialLevel(int32_t levelIndex) {
    return levelIndex == 0 || levelIndex == 1 || levelIndex == 2 || levelIndex == 3 || levelIndex == 6;
}

// Brings the tutorial back to its first row, whatever state the last level left it in. Both
// trigger prefixes are removed before new ones are added, so a restarted level does not begin with
// triggers that fired in the run before.
void GameTutorial::setupHelpNotifications(int32_t levelIndex) {
    clearLocks();
    // The shop's close button is locked for the whole process: a player who left level 7 (or
    // started it again) while its shop lesson held it would find it locked in every later shop.
    LockedControls::getInstance()->unlockShopClose();
    step_ = 0;
    active_ = true;
    noteShown_ = false;
    levelIndex_ = levelIndex;
    GameTriggers& triggers = scene_.tutorialTriggers();
    triggers.removeByPrefix("tut");
    triggers.removeByPrefix("help");
    // Hints and tutorial are separate settings: with hints off no help trigger is armed, yet the
    // lessons of a tutorial level still run.
    if (!profile_.areHintsOff()) {
        for (const HelpRow& row : kHelpRows) {
            // Flag 0 marks the six follow-ups, which armHelpFollowUp adds later. Armed here, their
            // timers would bring the notes whether or not the animal or mole had come.
            if (row.flag == 0 || profile_.isHintShown(row.flag)) {
                continue;
            }
            triggers.addTrigger(row.name, row.event, row.op, row.value, tesk::Variable(row.argument));
            triggers.setHandler(row.name, this);
        }
    }
    // From here on active_ decides which half of update runs. The profile gets the same value, and
    // both finish and end take the two back together.
    active_ = isTutorialLevel(levelIndex) && !profile_.isTutorialOff();
    profile_.setTutorialActive(active_);
}

// Each path through here, the step machines' included, calls processStatus exactly once. Keep it
// so when adding a branch: without the call the scene's own work for that update is left out, and
// with two it is done twice.
void GameTutorial::update(int32_t status) {
    // Notes are shown only while no lesson is active. A help trigger that fires during a lesson
    // still queues its note, which then waits until the tutorial has finished or been skipped.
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

// What a step's actions may touch.
struct StepContext {
    // runStep builds this anew for each row and passes it in, so the actions capture neither scene
    // nor profile. That lets the static step tables serve any GameTutorial, including one made
    // after the first is gone.
    GameTutorial& tutorial;
    ITutorial& scene;
    ProfileManager& profile;
};

// The five machines as tables: each row is one step, as the level's script of lessons reads.
// A row's actions run in order when the machine reaches it; then the row waits for its
// trigger (the next button doing the helping action instead), for a next click, or for
// nothing, and the machine goes on. The last row ends the tutorial.
struct TutorialStep {
    // Actions belong in rows that do not wait. A waiting row is run again at each update until its
    // wait ends, and its actions would be repeated each time; this is why waitFor and acknowledge
    // build rows without any.
    std::vector<std::function<void(const StepContext&)>> actions;
    enum Wait { kNone, kTrigger, kAcknowledge, kLast } wait = kNone;
    // Read only for kTrigger. An earlier row has to arm a trigger of this name, and the name has
    // to start with "tut" so that setup and end can remove it by prefix.
    const char* trigger = nullptr;
    // May be empty. The next click is then consumed without effect and the row goes on waiting.
    std::function<void(ITutorial&)> help;
};

namespace {

using Action = std::function<void(const StepContext&)>;
using Help = std::function<void(ITutorial&)>;

// Sets the whole lock store rather than changing it: all 30 locks are closed, then the listed ones
// opened. A row therefore need not know what the row before left open. The list is copied into a
// vector because the array behind an initializer_list is gone by the time the action runs.
Action lockAllBut(std::initializer_list<int32_t> free) {
    return [open = std::vector<int32_t>(free)](const StepContext& at) {
        for (int32_t i = 0; i < GameLock::kLockCount; ++i) {
            at.tutorial.setLock(i, true);
        }
        for (const int32_t index : open) {
            at.tutorial.setLock(index, false);
        }
    };
}

Action lockAll() {
    return lockAllBut({});
}

// Unlike lockAllBut, this hands the player every control while the tutorial stays active, as level
// 7 does while the plane is away.
Action lockNone() {
    return [](const StepContext& at) { at.tutorial.clearLocks(); };
}

// The hold outlasts its row: it stays until another action changes it. Each table that turns it on
// therefore has to turn it off again before its last row is done.
Action hold(bool on) {
    return [on](const StepContext& at) { at.scene.holdForTutorial(on); };
}

// The tables pair freeze with the wait that follows: a freezing text is followed by acknowledge, a
// text with freeze off by waitFor, because there the player has to act while the text stands. Only
// the pointer to the key is captured, so pass a string literal.
Action text(const char* key, bool freeze = true) {
    return [key, freeze](const StepContext& at) { at.scene.showTutorialText(key, freeze); };
}

// Captures the pointer to the name, not its characters, so the name has to be a literal or live as
// long as the table. The trigger is added when the row runs, not when the table is built.
Action arm(const char* name, int32_t event, int32_t op, int32_t value, int32_t argument) {
    return [=](const StepContext& at) {
        at.scene.tutorialTriggers().addTrigger(name, event, op, value, tesk::Variable(argument));
    };
}

// Whether the armed trigger still waits: neither fired nor already so on the field.
bool awaited(ITutorial& scene, const char* trigger) {
    const GameTrigger* armed = scene.tutorialTriggers().getTrigger(trigger);
    return armed != nullptr && armed->fired == 0 && !scene.watchHolds(*armed);
}

// Actions for a lesson on what the player may already have done: what the trigger watches for
// being so, the lesson does not speak and its wait ends at once.
Action whileAwaited(const char* trigger, std::vector<Action> actions) {
    // Has to come after the arm action of the same trigger in its row. Placed before it, the
    // trigger would not be found and the lesson would be skipped each time.
    return [trigger, actions = std::move(actions)](const StepContext& at) {
        if (!awaited(at.scene, trigger)) {
            return;
        }
        for (const Action& action : actions) {
            action(at);
        }
    };
}

// One of the scene's tutorial operations.
Action act(Help operation) {
    return [operation = std::move(operation)](const StepContext& at) { operation(at.scene); };
}

// A row that takes exactly one update: its actions run and the next row follows at the next
// update. With an empty list it is a pause of one update.
TutorialStep run(std::vector<Action> actions) {
    return TutorialStep{std::move(actions), TutorialStep::kNone, nullptr, nullptr};
}

// Waits for a trigger that an earlier row armed. The help, if given, should bring about what the
// trigger watches for, since the click itself does not move the machine on.
TutorialStep waitFor(const char* trigger, Help help = nullptr) {
    return TutorialStep{{}, TutorialStep::kTrigger, trigger, std::move(help)};
}

TutorialStep acknowledge() {
    return TutorialStep{{}, TutorialStep::kAcknowledge, nullptr, nullptr};
}

// Closes a table. Its actions run before finish clears the locks and the pause, and runMachine
// runs no row after it.
TutorialStep last(std::vector<Action> actions = {}) {
    return TutorialStep{std::move(actions), TutorialStep::kLast, nullptr, nullptr};
}

// Built at the first call and then shared, as are the other four tables. The opening shows the
// pace: row 0 arms a timer of 1000 ms, row 1 waits for it, and row 2 speaks at the update after
// that. The hold set in row 2 lasts through the buying lesson and is lifted in row 16.
const std::vector<TutorialStep>& level1Steps() {
    static const std::vector<TutorialStep> kSteps = {
        /* 0 */ run({lockAll(), arm("tut1_1", kTimer, kAtLeast, 1000, 0)}),
        /* 1 */ waitFor("tut1_1"),
        /* 2 */ run({lockAll(), hold(true), text("$tutorial_1_1")}),
        /* 3 */ acknowledge(),
        /* 4 */ run({lockAllBut({1}), arm("tut1_4", 1, kAtMost, 402, 4), text("$tutorial_1_2", false)}),
        /* 5 */ waitFor("tut1_4", [](ITutorial& scene) { scene.plantGrass(5); }),
        /* 6 */
        run({lockAllBut({16}), act([](ITutorial& scene) { scene.plantGrass(4); }),
             arm("tut1_13", 1, kAtLeast, 402, 1), text("$tutorial_1_3", false)}),
        /* 7 */ waitFor("tut1_13", [](ITutorial& scene) { scene.clickBuilding(101); }),
        /* 8 */
        run({lockAll(), act([](ITutorial& scene) { scene.forceProduce(1); }),
             arm("tut1_17", 1, kAtLeast, 301, 1), text("$tutorial_1_4", false)}),
        /* 9 */ waitFor("tut1_17", [](ITutorial& scene) { scene.collectItems(301); }),
        /* 10 */ run({lockAllBut({5}), arm("tut1_24", 1, kAtLeast, 1, 2), text("$tutorial_1_5", false)}),
        /* 11 */ waitFor("tut1_24", [](ITutorial& scene) { scene.tutorialBuyAnimal(1); }),
        /* 12 */ run({lockAll(), text("$tutorial_1_6")}),
        /* 13 */ acknowledge(),
        /* 14 */
        run({lockAll(), act([](ITutorial& scene) { scene.lockCamera(false); }), text("$tutorial_1_9")}),
        /* 15 */ acknowledge(),
        /* 16 */ run({hold(false)}),
        /* 17 */ last(),
    };
    return kSteps;
}

// The trigger names do not follow the row order and need not, as they are matched as strings; they
// only have to differ within the table. After the truck is sent, row 26 lets 3000 ms pass, row 28
// brings the mole and lets another 1500 ms pass, and only then does row 30 hold the game and
// speak. Each mole lesson holds the game for its text and lets go in the row where the player has
// to hit.
const std::vector<TutorialStep>& level2Steps() {
    static const std::vector<TutorialStep> kSteps = {
        /* 0 */ run({lockAll(), arm("tut2_1", kTimer, kAtLeast, 1000, 0)}),
        /* 1 */ waitFor("tut2_1"),
        /* 2 */
        run({lockAllBut({18}), hold(true), text("$tutorial_2_1", false), arm("tut2_7", 1, kAtLeast, 111, 1)}),
        /* 3 */ waitFor("tut2_7", [](ITutorial& scene) { scene.buyBuildingById(111); }),
        /* 4 */ run({lockAll(), text("$tutorial_2_2")}),
        /* 5 */ acknowledge(),
        /* 6 */
        run({lockAll(), hold(false), act([](ITutorial& scene) { scene.forceProduce(1); }),
             arm("tut2_11", 1, kAtLeast, 301, 1)}),
        /* 7 */ waitFor("tut2_11", [](ITutorial& scene) { scene.collectItems(301); }),
        /* 8 */ run({lockAllBut({2}), arm("tut2_15", 8, kEqual, 0, 0)}),
        /* 9 */ waitFor("tut2_15", [](ITutorial& scene) { scene.openShop(1); }),
        /* 10 */ run({lockAllBut({19}), arm("tut2_17", 8, kEqual, 2, 0)}),
        /* 11 */ waitFor("tut2_17", [](ITutorial& scene) { scene.closeShop(); }),
        /* 12 */
        run({lockAllBut({15}), arm("tut2_21", GameTriggers::kEventBuildingClicked, kAtLeast, 111, 1)}),
        /* 13 */ waitFor("tut2_21", [](ITutorial& scene) { scene.clickBuilding(111); }),
        /* 14 */ run({lockAll(), arm("tut2_23", 2, kAtLeast, 302, 1)}),
        /* 15 */ waitFor("tut2_23", [](ITutorial& scene) { scene.completeProduction(111); }),
        /* 16 */ run({lockAll(), arm("tut2_27", 1, kAtLeast, 302, 1)}),
        /* 17 */ waitFor("tut2_27", [](ITutorial& scene) { scene.collectItems(302); }),
        /* 18 */ run({lockAllBut({3}), arm("tut2_33", 8, kEqual, 0, 0)}),
        /* 19 */ waitFor("tut2_33", [](ITutorial& scene) { scene.openShop(1); }),
        // The beaten eggs take the player's click while their lesson still says what to do with them:
        // a text that froze the shop would drop that click and then leave only its arrow behind.
        /* 20 */
        run({lockAllBut({27}), act([](ITutorial& scene) { scene.selectShopItem(302); }), hold(true),
             text("$tutorial_2_8", false), arm("tut2_22", 9, kAtLeast, 302, 1)}),
        /* 21 */ waitFor("tut2_22", [](ITutorial& scene) { scene.loadTransport(1, 302, 1); }),
        /* 22 */ run({lockAllBut({27}), hold(false)}),
        /* 23 */ run({}),  // the beaten eggs their lesson waited for are on the truck
        /* 24 */ run({lockAllBut({21}), hold(false), arm("tut2_48", 8, kAtLeast, 4, 0)}),
        /* 25 */ waitFor("tut2_48", [](ITutorial& scene) { scene.sendTransport(1); }),
        /* 26 */ run({lockAllBut({21}), arm("tut2_46", kTimer, kAtLeast, 3000, 0)}),
        /* 27 */ waitFor("tut2_46"),
        /* 28 */
        run({lockAll(), act([](ITutorial& scene) { scene.spawnMoleThief(1, 0); }),
             arm("tut2_28n", kTimer, kAtLeast, 1500, 0)}),
        /* 29 */ waitFor("tut2_28n"),
        /* 30 */ run({lockAll(), hold(true), text("$tutorial_2_11")}),
        /* 31 */ acknowledge(),
        /* 32 */ run({lockAllBut({11}), hold(false), arm("tut2_56", 4, kEqual, 1, 0)}),
        /* 33 */ waitFor("tut2_56", [](ITutorial& scene) { scene.hitMoles(); }),
        /* 34 */ run({lockAll(), hold(true), text("$tutorial_2_13")}),
        /* 35 */ acknowledge(),
        /* 36 */ run({lockAllBut({11}), hold(false), arm("tut2_34", 4, kEqual, 2, 0)}),
        /* 37 */ waitFor("tut2_34", [](ITutorial& scene) { scene.driveOffMoles(); }),
        /* 38 */ run({lockAll(), hold(true), text("$tutorial_2_14")}),
        /* 39 */ acknowledge(),
        /* 40 */ run({lockAll(), hold(false)}),
        /* 41 */ last(),
    };
    return kSteps;
}

// Level 3 gives the player what the upgrade its next lesson asks for costs (at least the
// lesson's 200): an upgrade refused for want of money would leave that lesson waiting for ever.
Action topUpMoneyFor(int32_t upgrade) {
    // With 120 in hand and a price of 500 it adds 380. With a price of 150 the floor of 200 counts
    // and it adds 80. A player who already has enough gets nothing, so a replayed level does not
    // pay out each time.
    return [upgrade](const StepContext& at) {
        const int32_t wanted = std::max(kTutorialMoney, at.profile.getPrice(upgrade));
        if (at.profile.getMoney() < wanted) {
            at.profile.addMoney(wanted - at.profile.getMoney(), kMoneyBonus, 0);
        }
    };
}

// Decay is paused and the combo capped at 19 from row 0 until the combo lesson. Row 22 sets the
// points to 19 and lifts the cap, so the single point from row 25's help makes 20. Row 26 lets the
// decay run again. In row 20 lock 13 has already been open for the 2000 ms of row 18, so the bear
// may be dealt with before its lesson; whileAwaited then leaves out hold and text, and row 21
// passes at once. Rows 28 and 30 have to name the same upgrade, 112, or the money would be
// measured by another price.
const std::vector<TutorialStep>& level3Steps() {
    static const std::vector<TutorialStep> kSteps = {
        /* 0 */
        run({lockAll(), act([](ITutorial& scene) { scene.setComboDecayPaused(true); }),
             act([](ITutorial& scene) { scene.setComboCap(19); }), arm("tut3_1", kTimer, kAtLeast, 1000, 0)}),
        /* 1 */ waitFor("tut3_1"),
        /* 2 */ run({lockAll(), hold(true), text("$tutorial_3_1")}),
        /* 3 */ acknowledge(),
        /* 4 */ run({lockAll(), text("$tutorial_3_2")}),
        /* 5 */ acknowledge(),
        /* 6 */ run({lockAllBut({1}), hold(false), arm("tut3_11", 1, kAtMost, 402, 4)}),
        /* 7 */ waitFor("tut3_11", [](ITutorial& scene) { scene.plantGrass(5); }),
        /* 8 */
        run({lockAll(), act([](ITutorial& scene) { scene.plantGrass(4); }),
             act([](ITutorial& scene) { scene.spawnOwl(); }), arm("tut3_12", kTimer, kAtLeast, 1000, 0)}),
        /* 9 */ waitFor("tut3_12"),
        /* 10 */ run({lockAll(), hold(true), text("$tutorial_3_4")}),
        /* 11 */ acknowledge(),
        /* 12 */ run({lockAllBut({12}), hold(false), arm("tut3_17", 5, kAtMost, 13, 0)}),
        /* 13 */ waitFor("tut3_17", [](ITutorial& scene) { scene.hitShootingTargets(); }),
        /* 14 */ run({lockAll(), hold(true), text("$tutorial_3_6")}),
        /* 15 */ acknowledge(),
        /* 16 */ run({lockAll(), act([](ITutorial& scene) { scene.spawnBear(); }), text("$tutorial_3_7")}),
        /* 17 */ acknowledge(),
        /* 18 */ run({lockAllBut({13}), hold(false), arm("tut3_24", kTimer, kAtLeast, 2000, 0)}),
        /* 19 */ waitFor("tut3_24"),
        /* 20 */
        run({lockAllBut({13}), arm("tut3_27", 6, kAtMost, 1, 0),
             whileAwaited("tut3_27", {hold(true), text("$tutorial_3_9", false)})}),
        /* 21 */ waitFor("tut3_27", [](ITutorial& scene) { scene.catchBears(); }),
        /* 22 */
        run({lockAll(), hold(true), act([](ITutorial& scene) { scene.setComboPoints(19); }),
             act([](ITutorial& scene) { scene.setComboCap(0); }), text("$tutorial_3_10")}),
        /* 23 */ acknowledge(),
        // Step 24's trigger fires at the next change of the combo meter.
        /* 24 */
        run({lockAllBut({12}), act([](ITutorial& scene) { scene.lockCamera(true); }),
             act([](ITutorial& scene) { scene.spawnAshberry(); }), hold(false),
             arm("tut3_33", 3, kAtLeast, 0, 20)}),
        /* 25 */ waitFor("tut3_33", [](ITutorial& scene) { scene.tutorialAddComboPoints(1); }),
        /* 26 */
        run({lockAll(), act([](ITutorial& scene) { scene.lockCamera(false); }),
             act([](ITutorial& scene) { scene.setComboDecayPaused(false); }), hold(true)}),
        /* 27 */ run({}),  // one frame's pause before the money arrives
        /* 28 */ run({lockAll(), topUpMoneyFor(112), text("$tutorial_3_12")}),
        /* 29 */ acknowledge(),
        /* 30 */ run({lockAllBut({18}), hold(false), arm("tut3_41", 1, kAtLeast, 112, 1)}),
        /* 31 */ waitFor("tut3_41", [](ITutorial& scene) { scene.upgradeBuildingById(111); }),
        /* 32 */ run({lockAll(), hold(true), text("$tutorial_3_14")}),
        /* 33 */ acknowledge(),
        /* 34 */ last({hold(false)}),
    };
    return kSteps;
}

// Row 7 has no help, so a next click there is consumed and changes nothing; the lesson waits for
// the goods themselves. Row 6 lifts the hold for that time and row 8 puts it back for the
// collecting lesson. Row 10 leaves 1500 ms between the collecting and the closing text.
const std::vector<TutorialStep>& level4Steps() {
    static const std::vector<TutorialStep> kSteps = {
        /* 0 */ run({lockAll(), arm("tut4_1", kTimer, kAtLeast, 1000, 0)}),
        /* 1 */ waitFor("tut4_1"),
        /* 2 */ run({lockAll(), hold(true), text("$tutorial_4_1")}),
        /* 3 */ acknowledge(),
        /* 4 */
        run({lockAllBut({6}), hold(true), text("$tutorial_4_3", false), arm("tut4_10", 1, kAtLeast, 4, 1)}),
        /* 5 */ waitFor("tut4_10", [](ITutorial& scene) { scene.tutorialBuyAnimal(4); }),
        /* 6 */ run({lockAll(), hold(false), arm("tut4_12", 2, kAtLeast, 326, 1)}),
        /* 7 */ waitFor("tut4_12"),
        /* 8 */ run({lockAll(), hold(true), text("$tutorial_4_5", false), arm("tut4_18", 1, kEqual, 326, 1)}),
        /* 9 */ waitFor("tut4_18", [](ITutorial& scene) { scene.collectItems(326); }),
        /* 10 */ run({lockAll(), arm("tut4_20", kTimer, kAtLeast, 1500, 0)}),
        /* 11 */ waitFor("tut4_20"),
        /* 12 */ run({lockAll(), text("$tutorial_4_7")}),
        /* 13 */ acknowledge(),
        /* 14 */ run({lockAll(), hold(false)}),
        /* 15 */ last(),
    };
    return kSteps;
}

// Level 7's shop close button stays locked while the player loads sugar; a click on it points
// at the sugar or at the buy button (GameTutorial::onTrigger).
Action armShopCloseArrows() {
    // These two triggers work beside the table: no row waits for them, and their firing goes to
    // onTrigger through the handler. The button is locked through LockedControls and not through
    // the 30 locks, so neither lockAllBut nor clearLocks opens it again; unlockShopClose has to be
    // called, as row 10, setup and end do.
    return [](const StepContext& at) {
        LockedControls::getInstance()->lockShopClose();
        GameTriggers& triggers = at.scene.tutorialTriggers();
        triggers.addTrigger("tut7_close_arrow", GameTriggers::kEventHudControl, kEqual, 0,
                            tesk::Variable(LockedControls::kShopClose));
        triggers.setHandler("tut7_close_arrow", &at.tutorial);
        triggers.addTrigger("tut7_sugar_arrow", 9, kAtLeast, 308, tesk::Variable(1));
        triggers.setHandler("tut7_sugar_arrow", &at.tutorial);
    };
}

Action unlockShopClose() {
    return [](const StepContext&) { LockedControls::getInstance()->unlockShopClose(); };
}

// The shop's arrows go with the shop's lesson: left behind, they would stand in the next shop
// the player opens.
Action removeShopCloseArrows() {
    // The names have to match those used in armShopCloseArrows and onTrigger. The triggers go
    // before the arrows, so that none is left to put an arrow back.
    return [](const StepContext& at) {
        at.scene.tutorialTriggers().removeTrigger("tut7_close_arrow");
        at.scene.tutorialTriggers().removeTrigger("tut7_sugar_arrow");
        at.scene.hideArrow("tut2_arrow35x");
        at.scene.hideArrow("tut2_arrow36x");
    };
}

// Row 6 arms the shop arrows first and row 10 undoes them before it closes the locks. From row 14
// to row 17 all the locks are open, and isActionAllowed permits everything at steps 15 and 17, the
// two long waits. Row 15 has no help, so a next click cannot bring the plane back sooner; row 17's
// help collects the 308 the table waited for.
const std::vector<TutorialStep>& level7Steps() {
    static const std::vector<TutorialStep> kSteps = {
        /* 0 */ run({lockAll(), arm("tut7_1", kTimer, kAtLeast, 1000, 0)}),
        /* 1 */ waitFor("tut7_1"),
        /* 2 */ run({lockAll(), hold(true), text("$tutorial_7_1")}),
        /* 3 */ acknowledge(),
        /* 4 */ run({lockAllBut({4}), hold(false), arm("tut7_8", 8, kEqual, 1, 0)}),
        /* 5 */ waitFor("tut7_8", [](ITutorial& scene) { scene.openShop(2); }),
        // The sugar and the send button take the player's clicks while the lesson says what to
        // do with them, as in the second level's sale.
        /* 6 */
        run({armShopCloseArrows(), lockAllBut({24, 26, 27, 21}), hold(true), text("$tutorial_7_3", false),
             arm("tut7_12", 8, kEqual, 5, 0)}),
        /* 7 */
        waitFor("tut7_12",
                [](ITutorial& scene) {
                    scene.loadTransport(2, 308, 1);
                    scene.sendTransport(2);
                }),
        /* 8 */ run({lockAllBut({24, 26, 27, 21}), hold(false)}),
        /* 9 */ run({}),  // the plane its lesson waited for is on its way
        /* 10 */
        run({unlockShopClose(), removeShopCloseArrows(), lockAll(),
             arm("tut7_14", kTimer, kAtLeast, 1000, 0)}),
        /* 11 */ waitFor("tut7_14"),
        /* 12 */ run({lockAll(), hold(true), text("$tutorial_7_4")}),
        /* 13 */ acknowledge(),
        // The farm is the player's while the plane is away; the lesson comes back with the goods,
        // which, brought while it runs, wait on the field until they are collected. The farm stays
        // free then too: a full storage takes the sugar only once the truck has made room.
        /* 14 */
        run({lockNone(), hold(false), arm("tut7_15", GameTriggers::kEventFieldProduct, kAtLeast, 308, 1)}),
        /* 15 */ waitFor("tut7_15"),
        /* 16 */ run({arm("tut7_17", 1, kAtLeast, 308, 1)}),
        /* 17 */ waitFor("tut7_17", [](ITutorial& scene) { scene.collectItems(308); }),
        /* 18 */ run({lockAll(), hold(false)}),
        /* 19 */ last(),
    };
    return kSteps;
}

}  // namespace

// Pairs a table with the arrow function written for its row numbers, as the next four do. A table
// with another level's arrows would still compile.
void GameTutorial::updateLevel1() {
    runMachine(level1Steps(), &GameTutorial::showLevel1Arrows);
}
void GameTutorial::updateLevel2() {
    runMachine(level2Steps(), &GameTutorial::showLevel2Arrows);
}
void GameTutorial::updateLevel3() {
    runMachine(level3Steps(), &GameTutorial::showLevel3Arrows);
}
void GameTutorial::updateLevel4() {
    runMachine(level4Steps(), &GameTutorial::showLevel4Arrows);
}
void GameTutorial::updateLevel7() {
    runMachine(level7Steps(), &GameTutorial::showLevel7Arrows);
}

// The arrow function gets step_ - 1, the last row that was passed. When row 4 of level 1 runs,
// step_ becomes 5 and the arrows of row 4 are shown; while row 5 waits, the same call comes at
// each update. The arrow cases are therefore numbered after the row that starts a lesson, not the
// row that waits, and what they do has to bear repeating.
void GameTutorial::runMachine(const std::vector<TutorialStep>& steps, void (GameTutorial::*arrows)(int32_t)) {
    if (!active_) {
        scene_.processStatus();
        return;
    }
    // stop comes first because it may end the tutorial in this very update. No row runs then, and
    // the arrow call below finds active_ false and hides all the arrows.
    if (stop() && step_ >= 0 && static_cast<size_t>(step_) < steps.size()) {
        runStep(steps[static_cast<size_t>(step_)]);
    }
    (this->*arrows)(step_ - 1);
    scene_.processStatus();
}

// Does one row and at most one move of step_. Even if the next row could pass at once, it is
// looked at only in the next update, so the arrow function sees each row number in turn and misses
// no hide.
void GameTutorial::runStep(const TutorialStep& step) {
    const StepContext context{*this, scene_, profile_};
    for (const Action& action : step.actions) {
        action(context);
    }
    switch (step.wait) {
        case TutorialStep::kNone:
            ++step_;
            break;
        case TutorialStep::kTrigger:
            waitForTrigger(step.trigger, step.help);
            break;
        case TutorialStep::kAcknowledge:
            waitForAcknowledge();
            break;
        case TutorialStep::kLast:
            finish();
            break;
    }
}

// After finish or end, active_ is already false when this is called, so the check on top clears
// the arrows whatever the step. Each case first hides the arrow of the lesson before, then shows
// its own; row numbers without a case leave the arrows as they are.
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

// An arrow stays until a later case hides it. The one shown at row 32 lasts through both mole
// lessons, with the text of row 34 between them, until row 38.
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
            show("tut12_arrow6", 301, "$tutorial_2_7");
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
            show("tut2_arrow14x", 302, "$tutorial_2_10");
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

// The arrow of row 2 stays through two texts and goes at row 6. The arrow of row 28 is up while
// its text is read and through the wait for the upgrade, until row 32.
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
            // Asked afresh at each update of the wait. If the trigger already holds, the lesson
            // was silent as well, and an arrow would point at nothing being taught.
            if (awaited(scene_, "tut3_27")) {
                show("tut3_arrow23", 5);
            }
            break;
        case 22:
            hide("tut3_arrow23");
            break;
        case 24:
            show("tut3_arrow24_x", 17, "$tutorial_3_11");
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

// Row 10 takes the arrow down before its pause of 1500 ms, so nothing points at the field between
// the collecting and the closing text.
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

// The two arrows inside the shop lesson are not listed here. They depend on clicks and on what the
// plane holds, not on the row, so onTrigger shows them.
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
        case 16:
            show("tut7_arrow16", 308, "$tutorial_7_5");
            break;
        case 18:
            hide("tut7_arrow16");
            break;
        case 19:
            scene_.hideAllArrows();
            break;
        default:
            break;
    }
}

// Rebuilds the arrows by running all the passed rows again in order, so that shows and hides
// cancel out. In level 1 with step_ at 5, row 2 shows "tut1_2", then row 4 hides it and shows
// "tut1_6", which alone remains. Level 7's shop arrows are not part of this; they return when one
// of their triggers next fires. The number counts from one, unlike levelIndex_.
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
    scene_.hideAllArrows();
    if (!active_) {
        return;
    }
    for (int32_t step = 0; step < step_; ++step) {
        (this->*arrows)(step);
    }
}

// Answers from levelIndex_ and step_ alone and does not look at active_, so the answer has a
// meaning only while a tutorial runs. The steps named are the waiting rows: in level 2 the
// purchase of 111 passes at step 3, where "tut2_7" is awaited. Such a step allows its own action
// only and refuses even the two that are allowed at the end. Level 3 has no case and so allows
// everything.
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
            if (step_ == 7) {
                return action == kMoneyPlaneLoadPaid;
            }
            // The plane is away, or its goods wait on the field: the farm is the player's.
            if (step_ == 15 || step_ == 17) {
                return true;
            }
            break;
        default:
            return true;
    }
    return action == kMoneyTruckLoadSold || action == kMoneyBonus;
}

// Receives the triggers whose handler was set to this object: the help rows and level 7's two shop
// triggers. Triggers armed by the arm action are not given this handler; waitForTrigger polls them
// instead.
void GameTutorial::onTrigger(GameTrigger& trigger) {
    if (trigger.name == "tut7_close_arrow") {
        // The player may click the locked button again and again, so the trigger is made ready for
        // the next click before anything else. The sugar trigger is not rearmed and does its work
        // once.
        trigger.rearm();
        trigger.resultB.clear();
        const bool empty = profile_.isTransportEmpty(ProfileManager::kPlane);
        // An empty plane gets the arrow to the sugar, a loaded one the arrow to the buy button.
        // The isArrowShown checks keep repeated clicks from starting an arrow that is already up.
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
        // The sugar is in: the lesson points at what is left to do rather than at nothing.
        if (!scene_.isArrowShown("tut2_arrow36x")) {
            show("tut2_arrow36x", 1031);
        }
        return;
    }
    for (const HelpRow& row : kHelpRows) {
        if (trigger.name != row.name) {
            continue;
        }
        // The "_wait" row's hint is not marked yet, only once its follow-up fires. If the level
        // ends within those 2000 ms, the row is armed again on the next level and the note is not
        // lost.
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

// Returns false once the tutorial has been ended, true to let the current row run. A skip click
// turns the tutorial off in the profile too, so later levels start without lessons. The second
// test catches the setting being turned off elsewhere while a lesson runs.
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

// Alternates between two states. With no note up it takes the first of the queue, holds the game
// and shows text and arrow; note 7 gives the text "$description_7" and an arrow to 115. With a
// note up it waits for the next click and then undoes the hold and the arrow. It returns after
// either, so a second queued note appears at the next call at the earliest.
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

// A trigger that has not fired still ends the wait if its condition already holds, as when the
// player did the thing before the lesson asked for it. A name that was not armed leaves the row
// waiting, so the arming row has to come first.
void GameTutorial::waitForTrigger(const char* name, const std::function<void(ITutorial&)>& help) {
    const GameTrigger* trigger = scene_.tutorialTriggers().getTrigger(name);
    if (trigger != nullptr && (trigger->fired != 0 || scene_.watchHolds(*trigger))) {
        ++step_;
        return;
    }
    // The next button does the thing for the player; the trigger then fires by the game's
    // own events. A click while nothing can help is dropped, so it cannot answer a later text.
    if (scene_.consumeNextClick() && help) {
        help(scene_);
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

// The regular end, reached through the table's last row. The rows before have already lifted what
// they set, so only the locks, the pause and the active marks are cleared here.
void GameTutorial::finish() {
    clearLocks();
    active_ = false;
    profile_.setTutorialActive(false);
    scene_.clearTutorialPause();
    scene_.onTutorialEnded();
    // Moves past the last row, so that the table's end check in runMachine would find no row to
    // run.
    ++step_;
}

// The early end, which may come at any row. Unlike finish, it also has to remove the armed "tut"
// triggers, lift the hold and hide the arrows, because the rows that would do so are not reached.
// Help triggers are left armed, so notes still come after a skipped tutorial. A lasting effect
// added to a table has to be undone here as well as in its own row.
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
    // Told last, when locks, hold and arrows are already cleared, so the scene takes over with the
    // tutorial's state undone.
    scene_.onTutorialEnded();
}

// The hint counts as shown from the moment it is queued, not when the note appears. The profile is
// thus up to date even if the note has to wait behind a lesson or other notes.
void GameTutorial::queueNote(int32_t note, int32_t hintFlag) {
    noteQueue_.push_back(note);
    profile_.setHintShown(hintFlag);
}

// The delay starts here, when the "_wait" trigger fires, not at the start of the level. The
// handler has to be set again for the new trigger, or its firing would not reach onTrigger and no
// note would be queued.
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
