// The real game, started headless from the build folder.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "model/ProfileManager.h"
#include "support/PrivateXServer.h"
#include "support/TempDir.h"

namespace quorlund::test {
namespace {

// The longest wait, in milliseconds, both for the first frame and for a copy to exit.
constexpr int kStartMs = 20000;
constexpr const char* kFirstFrame = "First frame drawn";
// Environment variable that makes a copy end by itself after the given number of frames, so a test
// that sets it needs no signal.
constexpr const char* kQuitAfterFrames = "QUORLUND_QUIT_AFTER_FRAMES";

// The window size the device manager logs when it opens the window: "WxH", or "" when absent.
std::string windowSize(const std::string& log) {
    // The match points into log, so the size is copied out as a string before returning.
    std::smatch match;
    static const std::regex pattern("DeviceManager window: (\\d+x\\d+) and native");
    return std::regex_search(log, match, pattern) ? match[1].str() : "";
}

// An empty log passes this check too, so the tests pair it with a search for text that has to be
// there.
bool hasErrors(const std::string& log) {
    return log.find("class=\"error\"") != std::string::npos;
}

// The signal is sent only after the first frame is logged, so the close reaches a running loop and
// not a game still starting up.
TEST(StartupTest, TheGameRunsFramesAndAWindowCloseEndsItWithCodeZero) {
    tesk::test::TempDir runtime("runtime");
    // Declared after its runtime folder and so destroyed before it; the other tests keep the same
    // order.
    GameProcess game(runtime.path());
    ASSERT_TRUE(game.start({}));
    ASSERT_TRUE(game.waitForLog(kFirstFrame, kStartMs)) << game.log();
    ASSERT_TRUE(game.isRunning()) << "the loop goes on after the first frame";
    // SDL turns the termination request into the window's close message.
    ASSERT_TRUE(game.signal(SIGTERM));
    EXPECT_EQ(0, game.waitExit(kStartMs));
    const std::string log = game.log();
    EXPECT_FALSE(hasErrors(log)) << log;
    EXPECT_EQ(std::string::npos, log.find("did not end within")) << "the frame loop itself ended it:\n"
                                                                 << log;
    EXPECT_NE("", windowSize(log)) << log;
    EXPECT_NE(std::string::npos, log.find("d3dpp.Windowed:false")) << "a new player starts in full screen";
    EXPECT_EQ(std::string::npos, log.find("Execution finished.")) << log;
}

TEST(StartupTest, ASecondCopyEndsAtOnceAndTheFirstKeepsRunning) {
    tesk::test::TempDir runtime("runtime");
    GameProcess first(runtime.path());
    ASSERT_TRUE(first.start({}));
    ASSERT_TRUE(first.waitForLog(kFirstFrame, kStartMs)) << first.log();

    // The same user starts it again: same profile folder, same lock.
    const std::string before = first.log();
    // Sharing the runtime folder makes this the second copy, and sharing APPDATA points it at the
    // first copy's log, so a page started afresh would show up below.
    GameProcess second(runtime.path());
    ASSERT_TRUE(second.start({}, {{"APPDATA", first.appData()}}));
    EXPECT_EQ(0, second.waitExit(kStartMs));
    const std::string after = first.log();
    // The old text must still open the log. The first copy may have added lines meanwhile, so the
    // two are not compared for equality.
    EXPECT_EQ(0u, after.find(before)) << "the running copy's log page is left as it was:\n" << after;
    EXPECT_EQ(std::string::npos, after.find("Execution finished.")) << after;

    EXPECT_TRUE(first.isRunning());
    ASSERT_TRUE(first.signal(SIGINT));
    EXPECT_EQ(0, first.waitExit(kStartMs));
    EXPECT_FALSE(hasErrors(first.log())) << first.log();
}

TEST(StartupTest, ASecondCopyBringsTheFirstCopysWindowToTheFront) {
    // Raising a window can only be seen on a server that keeps a stacking order, so both copies
    // run on a private X server. It is declared first and so outlives the objects for the
    // processes that draw on it.
    tesk::test::PrivateXServer server;
    if (!server.running()) {
        GTEST_SKIP() << "no Xvfb to run an X server";
    }
    const std::map<std::string, std::string> onX11{{"SDL_VIDEODRIVER", "x11"}};
    tesk::test::TempDir runtime("runtime");
    GameProcess first(runtime.path());
    ASSERT_TRUE(first.start({}, onX11));
    ASSERT_TRUE(first.waitForLog(kFirstFrame, kStartMs)) << first.log();
    const auto game = server.findWindow("TeskWnd");
    ASSERT_NE(0u, game) << "the game's window carries its class";
    // The cover has to be on top before the second copy starts; otherwise the last check would
    // pass without anything having been raised.
    const auto cover = server.makeWindow("Other", "cover", 0, 0, 1024, 768);
    ASSERT_EQ(cover, server.topWindow());

    // This copy shares the lock folder but is not given the first one's APPDATA, so its own log
    // can be checked for being empty.
    GameProcess second(runtime.path());
    ASSERT_TRUE(second.start({}, onX11));
    EXPECT_EQ(0, second.waitExit(kStartMs));
    EXPECT_EQ("", second.log()) << "a second copy writes no log page";
    server.sync();
    EXPECT_EQ(game, server.topWindow());

    EXPECT_TRUE(first.isRunning());
    ASSERT_TRUE(first.signal(SIGTERM));
    EXPECT_EQ(0, first.waitExit(kStartMs));
    EXPECT_FALSE(hasErrors(first.log())) << first.log();
}

TEST(StartupTest, TheSavedFullScreenChoiceOfTheLastPlayerIsApplied) {
    tesk::test::TempDir runtime("runtime");
    GameProcess game(runtime.path());
    std::filesystem::create_directories(game.profileFolder());
    {
        // The profile is written before the game starts, and the manager goes out of scope first.
        // Windowed is the opposite of what a new player gets, so the game cannot pass by ignoring
        // the saved choice.
        vek::ProfileManager profile;
        profile.initialize(game.profileFolder());
        ASSERT_TRUE(profile.createProfile(u"Ann"));
        profile.setFullScreen(0);
        ASSERT_TRUE(profile.save());
    }
    ASSERT_TRUE(game.start({}, {{kQuitAfterFrames, "2"}}));
    EXPECT_EQ(0, game.waitExit(kStartMs));
    const std::string log = game.log();
    EXPECT_NE(std::string::npos, log.find("d3dpp.Windowed:true")) << log;
    EXPECT_FALSE(hasErrors(log)) << log;
}

// A single number gives both sides, so 1024 becomes 1024x1024. An option without its value, or one
// the game does not know, leaves the size as it was.
TEST(StartupTest, TheResolutionOptionSetsTheWindowSizeAndOtherOptionsChangeNothing) {
    struct Case {
        std::vector<std::string> args;
        std::string size;  // "" for the size the game chooses without options
    };
    // The case without options must stay first, because its size is what the cases with an empty
    // size are compared with.
    const std::vector<Case> cases = {
        {{}, ""},
        {{"--resolution", "1024x768"}, "1024x768"},
        {{"--resolution", "1024"}, "1024x1024"},
        {{"--resolution", "800x600", "--opengl", "--level", "x", "--unknown"}, "800x600"},
        {{"--opengl", "--level", "x", "--unknown", "--no-log"}, ""},
        {{"--resolution"}, ""},
    };
    // The copies run side by side, each with its own lock folder so that none is the second.
    std::vector<std::unique_ptr<tesk::test::TempDir>> runtimes;
    // Declared after the runtime folders so that the games are destroyed before the folders they
    // use.
    std::vector<std::unique_ptr<GameProcess>> games;
    for (const Case& c : cases) {
        runtimes.push_back(std::make_unique<tesk::test::TempDir>("runtime"));
        games.push_back(std::make_unique<GameProcess>(runtimes.back()->path()));
        ASSERT_TRUE(games.back()->start(c.args, {{kQuitAfterFrames, "2"}}));
    }
    // Filled in the order of the cases, so one index serves the cases, the games and the sizes.
    // The games were all started in the loop above, and here they are waited for one by one.
    std::vector<std::string> sizes;
    for (size_t i = 0; i < cases.size(); ++i) {
        std::string line;
        for (const std::string& arg : cases[i].args) {
            line += arg + " ";
        }
        EXPECT_EQ(0, games[i]->waitExit(kStartMs)) << line;
        const std::string log = games[i]->log();
        EXPECT_FALSE(hasErrors(log)) << line << log;
        EXPECT_NE(std::string::npos, log.find(kFirstFrame)) << line << log;
        sizes.push_back(windowSize(log));
    }
    const std::string usual = sizes[0];
    // Without this check, a log line that no longer matches the pattern would give empty sizes
    // that equal each other and pass.
    ASSERT_NE("", usual);
    for (size_t i = 1; i < cases.size(); ++i) {
        std::string line;
        for (const std::string& arg : cases[i].args) {
            line += arg + " ";
        }
        EXPECT_EQ(cases[i].size.empty() ? usual : cases[i].size, sizes[i]) << line;
    }
}

}  // namespace
}  // namespace quorlund::test
