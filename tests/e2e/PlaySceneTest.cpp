// The real game playing the first level straight away through the start-level seam.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GameProcess.h"
#include "support/TempDir.h"

namespace quorlund::test {
namespace {

constexpr int kRunMs = 60000;

TEST(PlaySceneTest, TheFirstLevelPlaysAtTheGrandFarmWithACleanLog) {
    tesk::test::TempDir runtime("runtime");
    GameProcess game(runtime.path());
    ASSERT_TRUE(game.start({"--level", "4_market_day"},
                           {{"QUORLUND_START_LEVEL", "1_warm_welcome"}, {"QUORLUND_QUIT_AFTER_FRAMES", "20"}}));
    EXPECT_EQ(0, game.waitExit(kRunMs));
    const std::string log = game.log();
    EXPECT_NE(log.find("Level '1_warm_welcome' plays at location 1"), std::string::npos) << log;
    EXPECT_NE(log.find("First frame drawn"), std::string::npos) << log;
    // The engine's start-up diagnostics are warnings; the level's load must add none.
    const size_t loads = log.find("Level '1_warm_welcome' loads");
    ASSERT_NE(loads, std::string::npos) << log;
    const size_t plays = log.find("plays at location", loads);
    EXPECT_EQ(logEntries(log.substr(loads, plays - loads), "warning"), "");
    EXPECT_EQ(logEntries(log, "error"), "");
}

TEST(PlaySceneTest, ALevelNameOutsideTheDatabaseStartsNoLevel) {
    tesk::test::TempDir runtime("runtime");
    GameProcess game(runtime.path());
    ASSERT_TRUE(game.start({}, {{"QUORLUND_START_LEVEL", "../../etc/passwd"}, {"QUORLUND_QUIT_AFTER_FRAMES", "5"}}));
    EXPECT_EQ(0, game.waitExit(kRunMs));
    const std::string log = game.log();
    EXPECT_NE(log.find("No level '../../etc/passwd' in the level database"), std::string::npos) << log;
    EXPECT_EQ(log.find("plays at location"), std::string::npos);
}

}  // namespace
}  // namespace quorlund::test
