// The real game playing one level through the start-level seam: the start-up load runs as usual
// and the level comes where the main menu would, at the window as a player sees it.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "GameProcess.h"
#include "PictureDriver.h"
#include "model/ProfileManager.h"
#include "support/PrivateXServer.h"
#include "support/TempDir.h"

namespace quorlund::test {
namespace {

// Generous: a busy two-core machine runs the start-up load and the level's in software.
constexpr int kRunMs = 120000;

std::string stateLine(int state) {
    return "Screen state " + std::to_string(state) + "\n";
}

// A returning player: the hardware test, which takes long under a software renderer, runs only
// at a first start.
bool saveReturningPlayer(const GameProcess& game) {
    std::filesystem::create_directories(game.profileFolder());
    vek::ProfileManager profile;
    profile.initialize(game.profileFolder());
    return profile.createProfile(u"Ann") && profile.save();
}

TEST(PlaySceneTest, TheFirstLevelPlaysAtTheGrandFarmWithACleanLog) {
    tesk::test::TempDir runtime("runtime");
    GameProcess game(runtime.path());
    ASSERT_TRUE(saveReturningPlayer(game));
    ASSERT_TRUE(game.start({"--level", "4_market_day"}, {{"QUORLUND_START_LEVEL", "1_warm_welcome"}}));
    ASSERT_TRUE(game.waitForLog("Level '1_warm_welcome' plays at location 1", kRunMs)) << game.logTail();
    ASSERT_TRUE(game.signal(SIGTERM));
    EXPECT_EQ(0, game.waitExit(kRunMs));
    const std::string log = game.log();
    EXPECT_NE(log.find("First frame drawn"), std::string::npos) << log;
    // The start-up load ran, and the level took the main menu's place.
    EXPECT_NE(log.find("After the start-up load"), std::string::npos) << log;
    EXPECT_EQ(log.find(stateLine(8)), std::string::npos) << log;
    EXPECT_NE(log.find(stateLine(13), log.find("Level '1_warm_welcome' loads")), std::string::npos) << log;
    // The engine's start-up diagnostics are warnings; the level's load must add none.
    const size_t loads = log.find("Level '1_warm_welcome' loads");
    ASSERT_NE(loads, std::string::npos) << log;
    const size_t plays = log.find("plays at location", loads);
    EXPECT_EQ(logEntries(log.substr(loads, plays - loads), "warning"), "");
    EXPECT_EQ(logEntries(log, "error"), "");
}

bool waitForGoals(const PictureDriver& driver, bool shown, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (showsGoalsPopup(driver) == shown) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return false;
}

// The level at the window, not the main menu over it: its goals pop-up shows, and the player's
// "OK" reaches it and closes it. A small window on a private X server.
TEST(PlaySceneTest, TheLevelSeamShowsItsLevelAtTheWindowAndTakesItsClicks) {
    tesk::test::PrivateXServer server;
    if (!server.running()) {
        GTEST_SKIP() << "no Xvfb to run an X server";
    }
    tesk::test::TempDir runtime("runtime");
    GameProcess game(runtime.path());
    ASSERT_TRUE(saveReturningPlayer(game));
    ASSERT_TRUE(game.start({"--resolution", "640x400"},
                           {{"SDL_VIDEODRIVER", "x11"}, {"QUORLUND_START_LEVEL", "1_warm_welcome"}}));
    ASSERT_TRUE(game.waitForLog("Level '1_warm_welcome' plays at location 1", kRunMs)) << game.logTail();
    const platform::PrivateXServer::WindowId window = server.findWindow("TeskWnd");
    ASSERT_NE(0u, window);
    PictureDriver driver(server, window);
    std::filesystem::create_directories("screenshots");
    const bool goals = waitForGoals(driver, true, kRunMs);
    EXPECT_TRUE(driver.savePng("screenshots/level_seam_goals.png"));
    ASSERT_TRUE(goals) << "the level's goals at the window (screenshots/level_seam_goals.png)";
    driver.clickAfterRest(0.5f, 0.79f);  // "OK"
    const bool closed = waitForGoals(driver, false, kRunMs);
    EXPECT_TRUE(driver.savePng("screenshots/level_seam_field.png"));
    EXPECT_TRUE(closed) << "the click reached the level (screenshots/level_seam_field.png)";
    ASSERT_TRUE(game.signal(SIGTERM));
    EXPECT_EQ(0, game.waitExit(kRunMs));
    EXPECT_EQ(game.log().find(stateLine(8)), std::string::npos) << "no main menu";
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
