#pragma once
// The tutorial of a play scene: in the five teaching levels (indexes 0, 1, 2, 3, 6) a step
// machine locks the farm and the HUD except what the player must touch next, shows a dialogue
// text, points arrows at the target and waits for the player (or for the dialogue's next
// button, which does the thing for them). In every other level it shows the first-time help
// notes once per profile. Its lock bytes (GameLock) are what the HUD, the shop and the scene
// test. Every effect goes through the scene's ITutorial and its trigger table; the scene and
// the profile are borrowed and must outlive it. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "level/GameLock.h"
#include "model/ITriggerHandler.h"

namespace vek {

class ITutorial;
class ProfileManager;
struct TutorialStep;

class GameTutorial : public ITriggerHandler, public GameLock {
public:
    GameTutorial(ITutorial& scene, ProfileManager& profile);

    // Level load and restart: frees the locks, removes the "tut" and "help" triggers, arms the
    // help notes the profile has not seen and starts the level's machine when it teaches.
    void setupHelpNotifications(int32_t levelIndex);
    // The scene's per-frame tutorial step for its current status; always ends with the
    // scene's status step.
    void update(int32_t status);

    // One frame of a level's machine (see update for when the scene runs them).
    void updateLevel1();
    void updateLevel2();
    void updateLevel3();
    void updateLevel4();
    void updateLevel7();
    // The arrows that belong to one finished step.
    void showLevel1Arrows(int32_t step);
    void showLevel2Arrows(int32_t step);
    void showLevel3Arrows(int32_t step);
    void showLevel4Arrows(int32_t step);
    void showLevel7Arrows(int32_t step);
    // After a resize: the arrows of every finished step again (level number 1, 2, 3, 4, 7); with
    // no tutorial running, or for another level, no arrows.
    void replayArrows(int32_t levelNumber);

    // Whether a money change of that action (ProfileManager::addMoney reasons) and type code
    // may happen now; asked only while the tutorial is active.
    bool isActionAllowed(int32_t action, int32_t code) const;
    void onTrigger(GameTrigger& trigger) override;
    // Ends a running tutorial when the player confirmed the skip or switched tutorials off;
    // returns whether it is still active.
    bool stop();
    // Shows the queued help notes one at a time, each until its next click.
    void showNextNotification();

    // A lock byte, or for GameLock::kTutorialRunning whether the tutorial runs.
    bool isLocked(int32_t index) const { return index == kTutorialRunning ? active_ : getLock(index); }
    bool isActive() const { return active_; }
    int32_t getStep() const { return step_; }
    int32_t getLevelIndex() const { return levelIndex_; }
    bool isNoteShown() const { return noteShown_; }
    const std::deque<int32_t>& getNoteQueue() const { return noteQueue_; }

    static bool isTutorialLevel(int32_t levelIndex);

private:
    // One frame of a level's machine: its current step, then the arrows of the step done.
    void runMachine(const std::vector<TutorialStep>& steps, void (GameTutorial::*arrows)(int32_t));
    void runStep(const TutorialStep& step);
    // A trigger wait: advances once the trigger fired; a next click runs help instead.
    void waitForTrigger(const char* name, const std::function<void(ITutorial&)>& help);
    void waitForAcknowledge();
    void showText(const char* key, bool freeze = true);
    void finish();
    void end();
    void queueNote(int32_t note, int32_t hintFlag);
    void armHelpFollowUp(const char* name);
    void show(const char* name, int32_t target, const char* text = "", int32_t period = 150);
    void hide(const char* name);

    ITutorial& scene_;
    ProfileManager& profile_;
    bool active_ = true;
    int32_t step_ = 0;
    int32_t levelIndex_ = -1;
    bool noteShown_ = false;
    int32_t note_ = 0;
    std::deque<int32_t> noteQueue_;
};

}  // namespace vek
