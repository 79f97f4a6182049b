// How the real game ends when it cannot run or is asked to stop.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "GameProcess.h"
#include "ProgramFolder.h"
#include "support/TempDir.h"

namespace quorlund::test {
namespace {

// Starts the game as a child process and judges it by its exit code and log alone: a start with an
// unknown video driver must fail with code 1, and a start stuck in an endless script must still
// end with code 0 on a signal. The limit is in milliseconds; a start's long steps do not count
// against it.
constexpr int kEndingStartMs = 20000;

TEST(EngineEndsTest, WithoutAVideoDriverTheGameSaysSoAndEndsWithAnErrorCode) {
    tesk::test::TempDir runtime("runtime");
    GameProcess game(runtime.path());
    ASSERT_TRUE(game.start({}, {{"SDL_VIDEODRIVER", "no-such-driver"}}));
    EXPECT_EQ(1, game.waitExit(kEndingStartMs));
    const std::string log = game.log();
    EXPECT_NE(std::string::npos, log.find("No usable video driver")) << log;
    EXPECT_EQ(std::string::npos, log.find("DeviceManager window:")) << "no window is tried:\n" << log;
}

TEST(EngineEndsTest, APricesScriptThatNeverReturnsStillEndsOnATerminationRequest) {
    ProgramFolder program;
    program.replaceContent("store/scripts/prices.lua",
                           "LOGWARN(\"prices: counting for ever\")\nprices = {}\nwhile true do end\n");
    // Each signal gets a fresh process with its own profile folder, so the first round's log lines
    // cannot satisfy the second.
    for (const int number : {SIGTERM, SIGINT}) {
        tesk::test::TempDir runtime("runtime");
        GameProcess game(runtime.path());
        game.setProgram(program.program());
        ASSERT_TRUE(game.start({}));
        // The script logs this just before its loop; a signal sent earlier could miss the loop
        // altogether.
        ASSERT_TRUE(game.waitForLog("prices: counting for ever", kEndingStartMs)) << game.log();
        ASSERT_TRUE(game.signal(number));
        // The watch's grace is under 3 s; more here only for a busy machine.
        EXPECT_EQ(0, game.waitExit(10000)) << "signal " << number << "\n" << game.logTail();
        EXPECT_NE(std::string::npos,
                  game.log().find("the prices script 'store/scripts/prices.lua' had not returned"))
            << "signal " << number << "\n"
            << game.logTail();
    }
}

}  // namespace
}  // namespace quorlund::test
