#pragma once
// The base of every 3-D game scene: the level's status stack, whose top is the current status,
// the level start time and the medal times. Every change of the current status stops or
// restarts the engine's world and level clocks, so that modal windows freeze the farm and the
// level timer. The stack is never empty. Main thread only.
#include <cstdint>
#include <deque>

#include "level/GameStatus.h"

namespace vek {

class GameController {
public:
    GameController();
    virtual ~GameController() = default;
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    // The game actions the HUD and the shop ask for; the play scene carries them out.
    virtual void buyAnimal(int32_t type) {}
    virtual void buyBuilding(int32_t slot, int32_t code) {}
    virtual void upgradeTransport(int32_t kind, int32_t level) {}
    virtual void notifyNoMoney() {}

    GameStatus getStatus() const { return static_cast<GameStatus>(statuses_.back()); }
    // Replaces the current status under the pause and tutorial rules, then adjusts the clocks.
    void setStatus(GameStatus status);
    // Pushes a copy of the current status.
    void pushStatus();
    // Back to the status below the current one; a pop of the last status is refused (logged).
    void popStatus();
    // The stack becomes one GAME_STATUS_TO_OPEN.
    void resetStatus();
    bool isModalStatus() const { return isModal(getStatus()); }
    static bool isModal(int32_t status);
    // The enumerator's name; "" outside 0..39.
    static const char* statusName(int32_t status);

    // The stack itself: the menus overwrite its last element directly where they must.
    std::deque<int32_t>& statusStack() { return statuses_; }
    int32_t getLevelStartTime() const { return levelStartTime_; }
    void setLevelStartTime(int32_t ms) { levelStartTime_ = ms; }
    bool isTutorialPaused() const { return tutorialPause_ != 0; }
    void clearTutorialPause() { tutorialPause_ = 0; }

    // Medal times in milliseconds of level time, set by the level script.
    int32_t getGoldTime() const { return goldTime_; }
    int32_t getSilverTime() const { return silverTime_; }
    void setGoldTime(int32_t ms) { goldTime_ = ms; }
    void setSilverTime(int32_t ms) { silverTime_ = ms; }
    bool isLevelFinished() const { return levelFinished_ != 0; }
    void setLevelFinished(bool finished) { levelFinished_ = finished ? 1 : 0; }

private:
    // Stops or restarts the world and level clocks for the current status.
    void applyClockRule();

    int32_t levelStartTime_ = 0;
    std::deque<int32_t> statuses_;
    uint8_t tutorialPause_ = 0;
    int32_t savedStatus_ = GAME_STATUS_NONE;
    int32_t goldTime_ = 0;
    int32_t silverTime_ = 0;
    uint8_t levelFinished_ = 0;
};

}  // namespace vek
