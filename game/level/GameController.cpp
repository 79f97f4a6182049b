/*
 * Keeps a stack of level statuses and lets its top decide whether the world and level clocks run.
 * setStatus replaces the top, pushing an extra entry only when a pause begins over running play,
 * and popStatus uncovers what was below. After either change applyClockRule sets the clocks. A
 * pause over a tutorial dialogue is remembered apart from the stack, in tutorialPause_ and
 * savedStatus_.
 */
#include "level/GameController.h"

#include "core/Log.h"
#include "core/Timer.h"

namespace vek {

namespace {

bool isTutorialDialog(int32_t status) {
    return status == GAME_STATUS_TUTORIAL_DIALOG || status == GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ;
}

}  // namespace

GameController::GameController() {
    // One entry from the start, because the other methods call back(), which is undefined on an
    // empty deque.
    statuses_.push_back(GAME_STATUS_TO_OPEN);
}

bool GameController::isModal(int32_t status) {
    switch (status) {
        case GAME_STATUS_PAUSE:
        case GAME_STATUS_OPTIONS:
        case GAME_STATUS_CONFIRM_EXIT:
        case GAME_STATUS_CONFIRM_RESTART:
        case GAME_STATUS_TUTORIAL_DIALOG:
            return true;
        default:
            // The ranges rest on the order of the enumerators: a status inserted between their
            // ends becomes modal as well.
            return (status >= GAME_STATUS_HELP && status <= GAME_STATUS_COLLECTIONS_SCREEN) ||
                   (status >= GAME_STATUS_GOALS_SCREEN && status <= GAME_STATUS_SHOP_BUY);
    }
}

const char* GameController::statusName(int32_t status) {
    static const char* const kNames[kGameStatusCount] = {
        "GAME_STATUS_NONE",
        "GAME_STATUS_TO_OPEN",
        "GAME_STATUS_TO_BEGIN",
        "GAME_STATUS_TO_PLAY",
        "GAME_STATUS_TO_FINISH",
        "GAME_STATUS_TO_EXIT",
        "GAME_STATUS_TO_RESTART",
        "GAME_STATUS_PLAY",
        "GAME_STATUS_TO_PAUSE",
        "GAME_STATUS_PAUSE",
        "GAME_STATUS_UNPAUSE",
        "GAME_STATUS_OPTIONS",
        "GAME_STATUS_TO_HELP_ANIMALS",
        "GAME_STATUS_TO_HELP_ACHIEVE",
        "GAME_STATUS_HELP",
        "GAME_STATUS_HELP_ANIMALS",
        "GAME_STATUS_HELP_ACHIEVE",
        "GAME_STATUS_RESULTS_SCREEN",
        "GAME_STATUS_ACHIEVES_SCREEN",
        "GAME_STATUS_COLLECTIONS_SCREEN_OPEN",
        "GAME_STATUS_COLLECTIONS_SCREEN",
        "GAME_STATUS_COLLECTIONS_SCREEN_APPLY",
        "GAME_STATUS_GOALS_SCREEN",
        "GAME_STATUS_GOALS_PAUSE",
        "GAME_STATUS_GOALS_SCREEN_CONTINUE",
        "GAME_STATUS_SHOP_STORAGE",
        "GAME_STATUS_SHOP_SELL",
        "GAME_STATUS_SHOP_BUY",
        "GAME_STATUS_SHOP_SELL_CLOSE",
        "GAME_STATUS_SHOP_BUY_CLOSE",
        "GAME_STATUS_EXIT",
        "GAME_STATUS_RESTART",
        "GAME_STATUS_IN_RESTART",
        "GAME_STATUS_CONFIRM_GOALS_EXIT",
        "GAME_STATUS_CONFIRM_EXIT",
        "GAME_STATUS_CONFIRM_RESTART",
        "GAME_STATUS_CONFIRM_TUTORIAL_RESTART",
        "GAME_STATUS_START_GAME_AFTER_CUT_SCENE",
        "GAME_STATUS_TUTORIAL_DIALOG",
        "GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ",
    };
    // The names are indexed by value, so their order must follow the enumerators.
    return status >= 0 && status < kGameStatusCount ? kNames[status] : "";
}

void GameController::setStatus(GameStatus status) {
    int32_t next = status;
    const int32_t current = statuses_.back();
    if (isTutorialDialog(next)) {
        tutorialPause_ = 0;
    }
    // Remembers which of the two dialogues was interrupted, so that a later request for play can
    // bring it back.
    if (isTutorialDialog(current) && next == GAME_STATUS_PAUSE) {
        tutorialPause_ = 1;
        savedStatus_ = current;
    }
    if (next == GAME_STATUS_PLAY && tutorialPause_ != 0) {
        // The interrupted tutorial dialogue comes back instead of play.
        statuses_.back() = savedStatus_;
        // The flag stays set after the return; a new tutorial status, a level start or
        // clearTutorialPause clears it.
        applyClockRule();
        return;
    }
    // From play, [PLAY] becomes [PLAY, TO_PAUSE]: the copy pushed here is overwritten below. From
    // options, help or a confirmation the top turns straight into PAUSE and the stack doesn't
    // grow.
    if (next == GAME_STATUS_TO_PAUSE) {
        if ((current >= GAME_STATUS_OPTIONS && current <= GAME_STATUS_HELP_ACHIEVE) ||
            (current >= GAME_STATUS_CONFIRM_EXIT && current <= GAME_STATUS_CONFIRM_TUTORIAL_RESTART)) {
            next = GAME_STATUS_PAUSE;
        } else if (current == GAME_STATUS_CONFIRM_GOALS_EXIT) {
            next = GAME_STATUS_CONFIRM_GOALS_EXIT;
        } else {
            // The pause sits on top of what was running; popping it returns there.
            statuses_.push_back(current);
        }
    }
    statuses_.back() = next;
    if (next == GAME_STATUS_TO_BEGIN || next == GAME_STATUS_RESTART) {
        // Level time is measured from this reading, taken before the clock rule below can start or
        // stop the clock.
        levelStartTime_ =
            static_cast<int32_t>(tesk::Timer::getInstance()->clock(tesk::Timer::kLevelClock).total);
        tutorialPause_ = 0;
    }
    applyClockRule();
}

void GameController::pushStatus() {
    // The copy leaves the current status, and so the clocks, unchanged; the next setStatus
    // overwrites it and keeps the original below.
    statuses_.push_back(statuses_.back());
}

void GameController::popStatus() {
    if (statuses_.size() <= 1) {
        tesk::Log::warning("GameController::popStatus() The last status %s can't be popped\n",
                           statusName(statuses_.back()));
        return;
    }
    statuses_.pop_back();
    applyClockRule();
}

void GameController::resetStatus() {
    // Empty only until the next line; the clocks and the tutorial flag are left as they are.
    statuses_.clear();
    statuses_.push_back(GAME_STATUS_TO_OPEN);
}

void GameController::applyClockRule() {
    tesk::Timer* timer = tesk::Timer::getInstance();
    const int32_t current = statuses_.back();
    if (isModal(current)) {
        timer->stop(tesk::Timer::kWorldClock);
        timer->stop(tesk::Timer::kLevelClock);
        return;
    }
    timer->start(tesk::Timer::kWorldClock);
    // A dialogue that doesn't freeze the farm lets the world clock run but leaves the level clock
    // as it was: stopped if a modal status came before, running if play did.
    if (!isTutorialDialog(current)) {
        timer->start(tesk::Timer::kLevelClock);
    }
}

}  // namespace vek
