// The real game on a private X server, a level started again as a player does it: from the pause
// menu (Esc, "Restart", the question's "OK") and from the results' "Play again", each followed by
// the goals pop-up and a few seconds of play at the window. A small window keeps the software
// renderer's frames cheap.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "GameProcess.h"
#include "PictureDriver.h"
#include "ProgramFolder.h"
#include "model/ProfileManager.h"
#include "screens/PlanetMenuScreen.h"
#include "support/PrivateXServer.h"
#include "support/TempDir.h"

namespace quorlund::test {
namespace {

constexpr int kRestartMainMenuMs = 120000;
// Generous: a busy two-core machine draws a frame in software in tens of milliseconds.
constexpr int kRestartStepMs = 60000;

std::string screenLine(int state) { return "Screen state " + std::to_string(state) + "\n"; }

void pauseFor(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool waitForRestart(const std::function<bool()>& condition, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) {
            return true;
        }
        pauseFor(250);
    }
    return false;
}

class RestartLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.running()) {
            GTEST_SKIP() << "no Xvfb to run an X server";
        }
        std::filesystem::create_directories("screenshots");
    }

    // A returning player past the first level, the tutorial off, at the second level.
    bool savePlayer() {
        vek::ProfileManager profile;
        profile.initialize(game.profileFolder());
        if (!profile.createProfile(u"rita")) {
            return false;
        }
        profile.setCurrentLevel("1_warm_welcome");
        profile.levelCompleted(60000, 2);
        profile.setCurrentLevel("2_fresh_eggs");
        profile.setTutorialOff(1);
        profile.setHintShown(vek::PlanetMenuScreen::kFlagGuideDone);
        return profile.save();
    }

    // The level's screen has come for the count-th time: its goals pop-up shows, and its "OK"
    // starts play.
    bool passGoals(PictureDriver& driver, int count) {
        waitForRestart([&] { return game.countInLog(screenLine(13)) >= count || !game.isRunning(); }, kRestartStepMs);
        if (game.countInLog(screenLine(13)) < count || !game.isRunning()) {
            return false;
        }
        // The pop-up grows in over the level's first frames, which a busy machine draws slowly.
        if (!waitForRestart([&] { return showsGoalsPopup(driver); }, kRestartStepMs)) {
            return false;
        }
        driver.clickAfterRest(0.5f, 0.79f);  // "goals-button-ok"
        return true;
    }

    // A few seconds of play at the window: the game goes on drawing new pictures and stays up.
    void playOn(PictureDriver& driver, const std::string& picture) {
        std::vector<uint8_t> last = driver.rgba();
        int changes = 0;
        for (int i = 0; i < 12; ++i) {
            pauseFor(500);
            std::vector<uint8_t> now = driver.rgba();
            changes += now != last ? 1 : 0;
            last = std::move(now);
        }
        EXPECT_TRUE(game.isRunning()) << game.logTail();
        EXPECT_GE(changes, 3) << "the farm moves on at the window";
        EXPECT_TRUE(driver.savePng(picture));
    }

    tesk::test::PrivateXServer server;
    tesk::test::TempDir runtime{"runtime"};
    GameProcess game{runtime.path()};
};

TEST_F(RestartLevelTest, ALevelStartsAgainFromThePauseMenuAndFromPlayAgain) {
    ASSERT_TRUE(savePlayer());
    ProgramFolder program;
    game.setProgram(program.program());
    ASSERT_TRUE(game.start({"--resolution", "800x600"}, {{"SDL_VIDEODRIVER", "x11"}}));
    ASSERT_TRUE(game.waitForLog(screenLine(8), kRestartMainMenuMs)) << "no main menu\n" << game.logTail();
    pauseFor(1500);
    PictureDriver driver(server, server.findWindow("TeskWnd"));
    driver.click(0.40625f + 0.09f, 0.6875f + 0.066f);  // "continue_game"
    ASSERT_TRUE(game.waitForLog(screenLine(9), kRestartStepMs)) << "continue did not reach the hub\n" << game.logTail();
    pauseFor(1500);
    driver.click(0.03f + 0.047f, 0.36f + 0.083f);  // "quest_1"
    ASSERT_TRUE(passGoals(driver, 1)) << "the level did not start\n" << game.logTail();
    pauseFor(2000);

    // Esc, the pause menu's "Restart", the question's "OK".
    driver.key("Escape");
    pauseFor(1500);
    EXPECT_TRUE(driver.savePng("screenshots/restart_pause.png"));
    driver.click(0.5f, 0.12f + 0.76f * 0.4025f);  // "button-menu-restart"
    pauseFor(1500);
    EXPECT_TRUE(driver.savePng("screenshots/restart_question.png"));
    driver.click(0.18f + 0.64f * 0.3f, 0.28f + 0.44f * 0.785f);  // "button-ok-confirmation"
    ASSERT_TRUE(passGoals(driver, 2)) << "the restart from the pause menu did not show the level again ("
                                      << (game.isRunning() ? "running" : "ended") << ")\n"
                                      << game.logTail();
    playOn(driver, "screenshots/restart_after_pause.png");

    // The developer panel's "skip level" reaches every goal; the results' "Play again". The
    // marker comes only now, so that the pictures before show no developer overlay.
    program.allowDeveloperPanel();
    driver.key("F1");
    pauseFor(1000);
    driver.click(0.8f + 0.18f * 0.5f, 0.12f + 0.6f * 0.08f);  // "cheats-skip-level"
    driver.key("F1");
    pauseFor(6000);
    EXPECT_TRUE(driver.savePng("screenshots/restart_results.png"));
    driver.click(0.18f + 0.64f * 0.3f, 0.12f + 0.76f * 0.905f);  // "results-button-restart"
    ASSERT_TRUE(passGoals(driver, 3)) << "\"Play again\" did not show the level again ("
                                      << (game.isRunning() ? "running" : "ended") << ")\n"
                                      << game.logTail();
    playOn(driver, "screenshots/restart_after_play_again.png");

    ASSERT_TRUE(game.signal(SIGTERM));
    EXPECT_EQ(0, game.waitExit(kRestartStepMs)) << game.logTail();
    const std::string log = game.log();
    const size_t menu = log.find(screenLine(8));
    EXPECT_EQ("", logEntries(log.substr(menu), "warning") + logEntries(log.substr(menu), "error"));
}

}  // namespace
}  // namespace quorlund::test
