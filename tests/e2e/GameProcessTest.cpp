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

// A stand-in game: after `startSeconds` it logs its first frame, then (when `hardwareSeconds` is
// not empty) a hardware test of that length, 0.2 s later the main menu's screen, then idles until
// a termination request ends it with code 0; a non-zero `code` ends it with that code before its
// first frame.
std::string standInGame(const tesk::test::TempDir& folder, const std::string& startSeconds,
                        const std::string& hardwareSeconds = "", int code = 0) {
    const std::string path = folder / "game.sh";
    const auto line = [](const std::string& text) {
        return "printf '<li class=\"info\">" + text + "\\n</li>\\n' >> \"$log\"\n";
    };
    std::ofstream script(path);
    script << "#!/bin/sh\n"
           << "log=\"$APPDATA/" << tesk::AppData::kProductPath << "/game.html\"\n"
           << "mkdir -p \"$(dirname \"$log\")\"\n"
           << "trap 'kill $idle 2>/dev/null; exit 0' TERM\n"
           << "sleep " << startSeconds << "\n"
           << "[ " << code << " -ne 0 ] && exit " << code << "\n"
           << line("StartGame::startGame() First frame drawn");
    if (!hardwareSeconds.empty()) {
        script << line("Renderer::logDeviceObjects() Before the hardware test") << "sleep " << hardwareSeconds
               << "\n"
               << line("Renderer::logDeviceObjects() After the hardware test");
    }
    script << "sleep 0.2\n"
           << line("UserMenuManager::update() Screen state 8")
           << "sleep 60 </dev/null >/dev/null 2>&1 & idle=$!\n"
           << "wait\n";
    script.close();
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

// A start slower than a wait's time does not use that time up: it counts from the end of the
// start's long steps, the start-up to the first frame and a first start's hardware test.
TEST(GameProcessTest, AWaitBegunBeforeALongStepOfTheStartEndsCountsFromItsEnd) {
    struct Case {
        const char* what;
        const char* startSeconds;
        const char* hardwareSeconds;
    };
    const Case cases[] = {
        {"a slow start-up", "1.5", ""},
        {"a slow hardware test", "0", "1.5"},
    };
    for (const Case& c : cases) {
        tesk::test::TempDir folder("standin");
        tesk::test::TempDir runtime("runtime");
        GameProcess game(runtime.path());
        game.setProgram(standInGame(folder, c.startSeconds, c.hardwareSeconds));
        ASSERT_TRUE(game.start({}));
        EXPECT_TRUE(game.waitForLog("Screen state 8", 1000)) << c.what << "\n" << game.log();
        // Once the steps are over, a wait counts from its call.
        EXPECT_FALSE(game.waitForLog("Screen state 9", 300)) << c.what;
        ASSERT_TRUE(game.signal(SIGTERM));
        EXPECT_EQ(0, game.waitExit(5000)) << c.what;
    }
}

// A game that ends in its start, seen by a running check first, keeps its exit code for the wait.
TEST(GameProcessTest, AnEndSeenWhileAskingWhetherItRunsKeepsItsExitCode) {
    tesk::test::TempDir folder("standin");
    tesk::test::TempDir runtime("runtime");
    GameProcess game(runtime.path());
    game.setProgram(standInGame(folder, "0", "", 3));
    ASSERT_TRUE(game.start({}));
    while (game.isRunning()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(3, game.waitExit(100));
}

}  // namespace
}  // namespace quorlund::test
