#pragma once
// A shipped level played to its goals by the automated player on the real play scene, HUD,
// content and level script, headless, on the test's clock at 50 ms a frame; what the run came
// to, for the test's assertions and the levels table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Random.h"
#include "model/Entity.h"
#include "model/Goal.h"
#include "model/LevelInfo.h"
#include "support/LevelPlayer.h"
#include "tutorial/TutorialRun.h"

namespace vek::test {

// The player acts again after this many frames (a quick player), or twenty seconds later.
constexpr int kQuickPace = kQuickFrames;
constexpr int kSlowPace = kSlowFrames;

struct LevelOutcome {
    int32_t lid = 0;
    std::string name;
    bool finished = false;
    uint32_t timeMs = 0;
    uint32_t goldMs = 0;
    uint32_t silverMs = 0;
    int32_t money = 0;
    int32_t medal = 0;
    // The goals not reached, as "egg 3/12", and the player's last action.
    std::string goalsLeft;
    std::string lastAction;
};

class LevelRun : public TutorialRunTest {
protected:
    // Plays the level from its load to its goals, or for twice its silver time; `pace` is the
    // frames between the player's actions while a lesson runs.
    LevelOutcome playLevel(const LevelInfo& level, bool tutorial, int pace) {
        profile->resetProgress();
        profile->setTutorialOff(tutorial ? 0 : 1);
        // The same run every time: the level's own seed.
        tesk::Random::getInstance()->seed(static_cast<uint32_t>(level.lid));
        open(TutorialLevel{level.name.c_str(), level.index, 0}, true);
        LevelOutcome outcome;
        outcome.lid = level.lid;
        outcome.name = level.name;
        if (scene == nullptr) {
            return outcome;
        }
        LevelPlayer player(*scene, *PlayEnvironment::get().renderer, [this] { frame(); });
        scene->follower = &player.lessons();
        const uint32_t silver = static_cast<uint32_t>(scene->getSilverTime());
        const int frames = static_cast<int>(2 * std::max<uint32_t>(silver, 60000) / kFrameMs);
        // The pace is the lessons' (a slow reader takes twenty seconds over each text and each thing
        // they ask); once they are over, the player gets on with the goals.
        int used = 0;
        while (used < frames && scene->getTutorial()->isActive() && !scene->isLevelFinished()) {
            player.play(pace, pace);
            used += pace;
        }
        outcome.finished = player.play(kQuickPace, std::max(0, frames - used));
        scene->follower = nullptr;
        const uint32_t levelClock = tesk::Timer::getInstance()->clock(tesk::Timer::kLevelClock).total;
        outcome.timeMs = levelClock - static_cast<uint32_t>(scene->getLevelStartTime());
        outcome.goldMs = static_cast<uint32_t>(scene->getGoldTime());
        outcome.silverMs = static_cast<uint32_t>(scene->getSilverTime());
        outcome.money = profile->getMoney();
        outcome.medal = outcome.finished ? profile->getLastMedal() : 0;
        outcome.lastAction = player.lastAction() + " in status " + std::to_string(scene->getStatus());
        for (const Goal& goal : profile->getGoals()) {
            if (goal.reached == 0) {
                outcome.goalsLeft += (outcome.goalsLeft.empty() ? "" : ", ") + std::to_string(goal.uid) + " " +
                                     std::to_string(goal.progress) + "/" + std::to_string(goal.target);
            }
        }
        return outcome;
    }
};

}  // namespace vek::test
