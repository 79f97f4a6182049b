// The child-process harness itself, over a small script that stands in for the game: it writes
// its log page as the game does, so that the waits can be checked against known moments.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "GameProcess.h"
#include "core/AppData.h"
#include "support/TempDir.h"

namespace quorlund::test {
namespace {

// A stand-in game: after `startSeconds` it logs its first frame, 0.2 s later the main menu's
// screen, then idles until a termination request ends it with code 0; a non-zero `code` ends
// it with that code before its first frame.
std::string standInGame(const tesk::test::TempDir& folder, const std::string& startSeconds, int code = 0) {
    const std::string path = folder / "game.sh";
    std::ofstream script(path);
    script << "#!/bin/sh\n"
           << "log=\"$APPDATA/" << tesk::AppData::kProductPath << "/game.html\"\n"
           << "mkdir -p \"$(dirname \"$log\")\"\n"
           << "trap 'kill $idle 2>/dev/null; exit 0' TERM\n"
           << "sleep " << startSeconds << "\n"
           << "[ " << code << " -ne 0 ] && exit " << code << "\n"
           << "printf '<li class=\"info\">StartGame::startGame() First frame drawn\\n</li>\\n' >> \"$log\"\n"
           << "sleep 0.2\n"
           << "printf '<li class=\"info\">Screen state 8\\n</li>\\n' >> \"$log\"\n"
           << "sleep 60 </dev/null >/dev/null 2>&1 & idle=$!\n"
           << "wait\n";
    script.close();
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

// A start slower than a wait's time does not use that time up: it counts from the first frame.
TEST(GameProcessTest, AWaitBegunBeforeTheFirstFrameCountsFromIt) {
    tesk::test::TempDir folder("standin");
    tesk::test::TempDir runtime("runtime");
    GameProcess game(runtime.path());
    game.setProgram(standInGame(folder, "1.5"));
    ASSERT_TRUE(game.start({}));
    EXPECT_TRUE(game.waitForLog("Screen state 8", 1000)) << game.log();

    // Once the game draws, a wait counts from its call.
    EXPECT_FALSE(game.waitForLog("Screen state 9", 300));

    ASSERT_TRUE(game.signal(SIGTERM));
    EXPECT_EQ(0, game.waitExit(5000));
}

// A game that ends in its start, seen by a running check first, keeps its exit code for the wait.
TEST(GameProcessTest, AnEndSeenWhileAskingWhetherItRunsKeepsItsExitCode) {
    tesk::test::TempDir folder("standin");
    tesk::test::TempDir runtime("runtime");
    GameProcess game(runtime.path());
    game.setProgram(standInGame(folder, "0", 3));
    ASSERT_TRUE(game.start({}));
    while (game.isRunning()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(3, game.waitExit(100));
}

}  // namespace
}  // namespace quorlund::test
