// A termination request ends the game even while a script never returns.
#include "platform/TerminationWatch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/ProcessEnd.h"
#include "platform/Video.h"
#include "script/LuaState.h"

namespace platform {
namespace {

// Asks this process to end after a moment, as Ctrl+C or kill would.
void requestTerminationSoon(int number) {
    std::thread([number] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::kill(::getpid(), number);
    }).detach();
}

TEST(TerminationWatchDeathTest, AScriptThatNeverReturnsStillEndsOnARequest) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int number : {SIGTERM, SIGINT}) {
        EXPECT_EXIT(
            {
                // The video system takes these signals over first, as in the game.
                if (!Video::start()) {
                    tesk::ProcessEnd::now(9);
                }
                TerminationWatch::install([] { tesk::ProcessEnd::now(0); }, 200);
                requestTerminationSoon(number);
                Diluculum::LuaState lua;
                lua.runString("local x = 0 while true do x = x + 1 end");
                tesk::ProcessEnd::now(8);
            },
            testing::ExitedWithCode(0), "")
            << "signal " << number;
    }
}

// A script's background job starts the game with Ctrl+C ignored: it must stay so, and a kill
// must still end the game.
TEST(TerminationWatchDeathTest, AnInheritedIgnoreOfCtrlCIsKeptAndAKillStillEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static std::atomic<bool> killed{false};
            ::signal(SIGINT, SIG_IGN);
            if (!Video::start()) {
                tesk::ProcessEnd::now(9);
            }
            TerminationWatch::install([] { tesk::ProcessEnd::now(killed ? 0 : 7); }, 200);
            ::kill(::getpid(), SIGINT);
            // Many times the grace: an end through the watch would have come by now.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            killed = true;
            requestTerminationSoon(SIGTERM);
            std::this_thread::sleep_for(std::chrono::seconds(30));
            tesk::ProcessEnd::now(8);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform
