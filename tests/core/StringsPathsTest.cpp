/*
 * Checks the path and file helpers, which accept both kinds of slash, and the small system helpers
 * for folders, waiting and clearing memory. The file tests work in temporary folders. Environment
 * variables and the current directory belong to the whole process, so the tests that change them
 * put them back.
 */
#include "core/Paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace tesk {
namespace {

TEST(Paths, GetDirectorySplitsOnEitherSlash) {
    // The cut comes after the last slash of either kind, and that slash stays in the result.
    // Without a slash there is no directory part.
    const std::pair<const char*, const char*> cases[] = {
        {"a/b\\c.txt", "a/b\\"},
        {"a\\b/c.txt", "a\\b/"},
        {"c.txt", ""},
        {"", ""},
        {"store/gui/", "store/gui/"},
        {"/x", "/"},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(expected, getDirectory(path)) << path;
        EXPECT_EQ(expected, getDirectory(std::string(path))) << path;
    }
    EXPECT_EQ("", getDirectory(static_cast<const char*>(nullptr)));
}

TEST(Paths, ToBackslashes) {
    EXPECT_EQ("store\\gui\\vek.moss", toBackslashes("store/gui/vek.moss"));
    EXPECT_EQ("a\\b", toBackslashes("a\\b"));
}

TEST(Paths, FileExistsAndDeleteFileAcceptBothSlashes) {
    test::TempDir dir("paths");
    std::filesystem::create_directory(dir / "sub");
    const std::string file = dir / "sub/profile.dat";
    std::ofstream(file) << "data";
    // On Linux a backslash is an ordinary character in a file name, so this path is found only if
    // the helpers convert it first.
    const std::string windowsForm = dir.path() + "\\sub\\profile.dat";

    EXPECT_TRUE(fileExists(file));
    EXPECT_TRUE(fileExists(windowsForm));
    EXPECT_TRUE(fileExists(dir / "sub"));
    EXPECT_FALSE(fileExists(dir / "missing.dat"));

    EXPECT_FALSE(deleteFile(dir / "sub"));  // folders are not files
    EXPECT_TRUE(deleteFile(windowsForm));
    EXPECT_FALSE(fileExists(file));
    // Deleting a file that is already gone reports false.
    EXPECT_FALSE(deleteFile(file));
}

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string, because the setenv below may invalidate the pointer from
            // getenv.
            old_ = old;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that was not set before is removed again and not left empty, which is why old_ is
    // optional.
    ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object. The tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Paths, TempPathEndsWithASlash) {
    {
        // A missing slash is added, one already there is not doubled, and without the variable the
        // result is /tmp/.
        ScopedVariable env("TMPDIR", "/var/tmp/quorlund");
        EXPECT_EQ("/var/tmp/quorlund/", getTempPath());
    }
    {
        ScopedVariable env("TMPDIR", "/var/tmp/");
        EXPECT_EQ("/var/tmp/", getTempPath());
    }
    {
        ScopedVariable env("TMPDIR", nullptr);
        EXPECT_EQ("/tmp/", getTempPath());
    }
}

TEST(Paths, ModuleDirectoryHoldsTheRunningProgram) {
    const std::string folder = getModuleDirectory();
    ASSERT_FALSE(folder.empty());
    // Unlike getTempPath, this folder comes without a slash at its end, so callers add their own.
    EXPECT_NE('/', folder.back());
    // Ties the test to the name of its program: it has to be built as test_core.
    EXPECT_TRUE(fileExists(folder + "/test_core"));
}

TEST(Paths, CurrentDirectory) {
    test::TempDir dir("cwd");
    const std::string before = getCurrentDirectory();
    ASSERT_EQ(0, chdir(dir.path().c_str()));
    // The system reports the current directory with links resolved, so the expected path must be
    // resolved too.
    EXPECT_EQ(std::filesystem::canonical(dir.path()).string(), getCurrentDirectory());
    // Goes back before dir is destroyed, so that later tests do not start in its folder.
    ASSERT_EQ(0, chdir(before.c_str()));
}

TEST(Paths, SleepWaitsAtLeastTheTime) {
    const auto start = std::chrono::steady_clock::now();
    sleepMilliseconds(20);
    // Only the lower limit is checked, since the system may wake a thread later than asked.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

TEST(Paths, ZeroMemory) {
    unsigned char block[6] = {1, 2, 3, 4, 5, 6};
    // Clears the middle four bytes, so the first and last show whether it wrote outside its range.
    zeroMemory(block + 1, 4);
    EXPECT_EQ((std::vector<unsigned char>{1, 0, 0, 0, 0, 6}), std::vector<unsigned char>(block, block + 6));
}

}  // namespace
}  // namespace tesk
