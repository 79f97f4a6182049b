// Every test process gets a fresh profile folder and headless drivers, so tests never touch
// a player's real profiles and need no screen or sound card.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/ProcessEnd.h"
#include "support/TempDir.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    tesk::test::TempDir appData("appdata");
    setenv("APPDATA", appData.path().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const int result = RUN_ALL_TESTS();
    // Environments shared by a program's tests live to its end, sound thread included.
    tesk::ProcessEnd::runStopSteps();
    return result;
}
