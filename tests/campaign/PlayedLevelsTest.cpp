// Every shipped level played by the automated player, tutorial off, to all its goals within its
// silver time; and the five teaching levels with their lessons on, by a quick player and by one
// who takes twenty seconds over everything. Each level prints its row of the levels table (the
// player's time, the medal times, the money at the end) as it is played.
#include <gtest/gtest.h>

#include <cstdio>

#include "campaign/LevelRun.h"
#include "model/ProfileManager.h"

namespace vek::test {
namespace {

// The levels are played in this many parts, each its own test, so that a busy machine runs them
// side by side and none of them comes near the test command's time limit.
constexpr int32_t kParts = 8;

std::string minutes(uint32_t ms) {
    char text[16];
    std::snprintf(text, sizeof(text), "%u:%02u", ms / 60000, ms / 1000 % 60);
    return text;
}

void printRow(const LevelOutcome& outcome) {
    std::printf("| %d | %s | %s | %s | %s | %d |\n", outcome.lid, outcome.name.c_str(),
                outcome.finished ? minutes(outcome.timeMs).c_str() : "not won", minutes(outcome.goldMs).c_str(),
                minutes(outcome.silverMs).c_str(), outcome.money);
    std::fflush(stdout);
}

void expectWon(const LevelOutcome& outcome) {
    EXPECT_TRUE(outcome.finished && outcome.timeMs <= outcome.silverMs)
        << "level " << outcome.lid << " " << outcome.name << (outcome.finished ? " won" : " not won") << " at "
        << minutes(outcome.timeMs) << " (silver " << minutes(outcome.silverMs) << "), goals left [" << outcome.goalsLeft
        << "], last action: " << outcome.lastAction;
}

class PlayedLevelsTest : public LevelRun, public ::testing::WithParamInterface<int32_t> {};

TEST_P(PlayedLevelsTest, EveryLevelIsWonWithinItsSilverTime) {
    int32_t played = 0;
    for (const LevelInfo* level : profile->getAllLevels()) {
        if (level->lid % kParts != GetParam()) {
            continue;
        }
        const LevelOutcome outcome = playLevel(*level, false, kQuickPace);
        printRow(outcome);
        expectWon(outcome);
        ++played;
    }
    EXPECT_GT(played, 0) << "no shipped level in this part";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, PlayedLevelsTest, ::testing::Range(0, kParts),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return "Part" + std::to_string(info.param);
                         });

class TaughtLevelsTest : public LevelRun, public ::testing::WithParamInterface<PacedLevel> {};

TEST_P(TaughtLevelsTest, ThePlayerFollowsTheLessonsAndReachesTheGoals) {
    const auto& [tutorial, pace] = GetParam();
    const LevelInfo* level = profile->getLevelByName(tutorial.name);
    ASSERT_NE(level, nullptr);
    const LevelOutcome outcome = playLevel(*level, true, pace);
    printRow(outcome);
    EXPECT_TRUE(outcome.finished) << "level " << outcome.lid << " not won at " << minutes(outcome.timeMs)
                                  << ", goals left [" << outcome.goalsLeft << "], last action: " << outcome.lastAction;
    // The medal times allow for reading each lesson: a player who takes their time over every
    // text and every thing asked still wins gold.
    EXPECT_LE(outcome.timeMs, outcome.goldMs) << "level " << outcome.lid << " won at " << minutes(outcome.timeMs)
                                              << ", after its gold time " << minutes(outcome.goldMs);
    EXPECT_FALSE(scene->getTutorial()->isActive()) << "the lessons stopped at step " << scene->getTutorial()->getStep();
}

INSTANTIATE_TEST_SUITE_P(ShippedTutorials, TaughtLevelsTest, pacedLevels(), pacedLevelName);

}  // namespace
}  // namespace vek::test
