/*
 * Checks where the profile folder is placed and what is reported when it cannot be made. Each test
 * points the environment variables at a temporary or impossible place, then compares the path, the
 * disk or the error number. The variables belong to the whole process, so a scoped helper puts
 * each one back when its block ends.
 */
#include "core/AppData.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/TempDir.h"

namespace tesk {
namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because setenv may invalidate the pointer that getenv returned;
        // had_ tells an unset variable from one set to nothing.
        if (const char* old = std::getenv(name)) {
            old_ = old;
            had_ = true;
        }
        // A null value removes the variable, which is how the tests force the next fallback.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(AppData, CreatesTheWholeChainBelowAppData) {
    test::TempDir dir("appdata");
    ScopedEnv appData("APPDATA", (dir / "deep/er").c_str());
    const std::string folder = AppData::profileFolder();
    EXPECT_EQ(dir / "deep/er/BrannixEntertainment/Kestrin/Quorlund", folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(AppData, FallsBackToXdgThenHome) {
    test::TempDir dir("xdg");
    ScopedEnv appData("APPDATA", nullptr);
    {
        ScopedEnv xdg("XDG_DATA_HOME", dir.path().c_str());
        EXPECT_EQ(dir.path(), AppData::baseFolder());
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ("/home/player/.local/share", AppData::baseFolder());
}

TEST(AppData, UncreatableFolderGivesEmpty) {
    ScopedEnv appData("APPDATA", "/proc/no-such-place");
    EXPECT_EQ("", AppData::profileFolder());
}

// The log reports this number when it cannot make its page, so it must be the real cause.
TEST(AppData, FailureGivesTheSystemsErrorNumber) {
    test::TempDir dir("appdata-file");
    const std::string file = dir / "plain-file";
    std::fclose(std::fopen(file.c_str(), "w"));
    int error = 0;
    {
        ScopedEnv appData("APPDATA", file.c_str());
        EXPECT_EQ("", AppData::profileFolder(error));
        EXPECT_EQ(ENOTDIR, error);
    }
    // With none of the three variables set there is no base folder, and ENOENT replaces the
    // ENOTDIR left in error above.
    ScopedEnv appData("APPDATA", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    EXPECT_EQ("", AppData::profileFolder(error));
    EXPECT_EQ(ENOENT, error);
}

}  // namespace
}  // namespace tesk
