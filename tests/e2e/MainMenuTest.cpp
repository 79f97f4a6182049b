// The real game on a private X server: through the logos and the loading window to the main
// menu, a new player made with the mouse and the keyboard whose new game starts, and a second
// start that offers to continue and ends through the exit question.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

// The first start runs the hardware test, which takes long under a software renderer.
constexpr int kMenuPatienceMs = 120000;
constexpr int kMenuStepMs = 20000;
constexpr const char* kMainMenuState = "Screen state 8";

using Driver = PictureDriver;

bool logHasErrors(const std::string& log) {
    return log.find("class=\"error\"") != std::string::npos;
}

TEST(MainMenuTest, ANewPlayerIsMadeInTheMainMenuAndTheNextStartOffersToContinue) {
    tesk::test::PrivateXServer server;
    if (!server.running()) {
        GTEST_SKIP() << "no Xvfb to run an X server";
    }
    const std::map<std::string, std::string> onX11{{"SDL_VIDEODRIVER", "x11"}};
    tesk::test::TempDir runtime("runtime");
    GameProcess game(runtime.path());
    ASSERT_TRUE(game.start({}, onX11));
    // The loading window while the start-up load runs (the hardware test keeps it up).
    ASSERT_TRUE(game.waitForLog("Screen state 7", kMenuPatienceMs)) << game.log();
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const platform::PrivateXServer::WindowId window = server.findWindow("TeskWnd");
    ASSERT_NE(0u, window);
    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(Driver(server, window).savePng("screenshots/loading.png"));
    ASSERT_TRUE(game.waitForLog(kMainMenuState, kMenuPatienceMs)) << game.log();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Driver driver(server, window);
    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(driver.savePng("screenshots/main_menu.png"));

    // Without a player "new_game" asks for a name; the default name is replaced by a typed one.
    driver.click(0.3203125f + 0.082f, 0.7013889f + 0.052f);
    for (int i = 0; i < 8; ++i) {
        driver.key("BackSpace");
    }
    for (const char* letter : {"A", "n", "n"}) {
        driver.key(letter);
    }
    EXPECT_TRUE(driver.savePng("screenshots/new_player.png"));
    driver.click(0.3f + 0.4f * 0.5f, 0.34f + 0.32f * 0.8f);   // "button-player-small-create"
    driver.click(0.3f + 0.4f * 0.28f, 0.34f + 0.52f * 0.47f);  // "button-player-male"
    EXPECT_TRUE(driver.savePng("screenshots/gender.png"));
    driver.click(0.3f + 0.4f * 0.5f, 0.34f + 0.52f * 0.885f);  // "button-player-gender-ok"
    driver.click(0.22f + 0.56f * 0.5f, 0.34f + 0.52f * 0.47f);  // "button-custom-2"
    EXPECT_TRUE(driver.savePng("screenshots/outfit.png"));
    driver.click(0.22f + 0.56f * 0.5f, 0.34f + 0.52f * 0.885f);  // "button-player-custom-ok"
    // The new game's first story loads behind the loading window, which waits for a key.
    ASSERT_TRUE(game.waitForLog("Screen state 5", kMenuStepMs)) << game.log();
    ASSERT_TRUE(game.signal(SIGTERM));
    EXPECT_EQ(0, game.waitExit(kMenuStepMs));
    const std::string log = game.log();
    EXPECT_FALSE(logHasErrors(log)) << log;

    {
        vek::ProfileManager profile;
        profile.initialize(game.profileFolder());
        ASSERT_NE(nullptr, profile.getCurrentProfile()) << "lastprofile names the new player";
        EXPECT_EQ(u"ann", profile.getCurrentProfile()->name);
        EXPECT_EQ(1, profile.getCharacter()) << "a boy in the second outfit";
    }

    std::filesystem::remove(game.profileFolder() + "/game.html");
    // The second start goes through the logos quickly (no hardware test) and offers to continue.
    ASSERT_TRUE(game.start({}, onX11));
    ASSERT_TRUE(game.waitForLog(kMainMenuState, kMenuPatienceMs)) << game.log();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const platform::PrivateXServer::WindowId again = server.findWindow("TeskWnd");
    Driver second(server, again);
    EXPECT_TRUE(second.savePng("screenshots/main_menu_continue.png"));
    second.click(0.515625f + 0.14f, 0.7013889f + 0.052f);  // "profile"
    EXPECT_TRUE(second.savePng("screenshots/players.png"));
    second.click(0.3f + 0.4f * 0.74f, 0.34f + 0.62f * 0.91f);  // "button-player-cancel"
    second.key("Escape");
    EXPECT_TRUE(second.savePng("screenshots/exit_question.png"));
    second.click(0.3f + 0.4f * 0.275f, 0.3f + 0.4f * 0.79f);  // "button-ok-confirmation"
    EXPECT_EQ(0, game.waitExit(kMenuStepMs));
    EXPECT_FALSE(logHasErrors(game.log())) << game.log();
}

}  // namespace
}  // namespace quorlund::test
