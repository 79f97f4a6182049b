// How the real game ends when it cannot run or is asked to stop.
#include <gtest/gtest.h>

#include <string>

#include "GameProcess.h"
#include "support/TempDir.h"

namespace quorlund::test {
namespace {

constexpr int kStartMs = 20000;

TEST(EngineEndsTest, WithoutAVideoDriverTheGameSaysSoAndEndsWithAnErrorCode) {
    tesk::test::TempDir runtime("runtime");
    GameProcess game(runtime.path());
    ASSERT_TRUE(game.start({}, {{"SDL_VIDEODRIVER", "no-such-driver"}}));
    EXPECT_EQ(1, game.waitExit(kStartMs));
    const std::string log = game.log();
    EXPECT_NE(std::string::npos, log.find("No usable video driver")) << log;
    EXPECT_EQ(std::string::npos, log.find("DeviceManager window:")) << "no window is tried:\n" << log;
}

}  // namespace
}  // namespace quorlund::test
