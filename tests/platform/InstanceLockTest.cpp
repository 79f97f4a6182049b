/*
 * Checks a lock that is known by name and backed by a file, from taking it and waiting for it to
 * mapping its name to a path. Each test passes a temporary folder to acquire() or pathFor(), so it
 * never meets a lock held by a real program. The path test also changes XDG_RUNTIME_DIR for the
 * whole process and puts its value back at the end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/InstanceLock.h"
#include "platform/SystemClock.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace platform {
namespace {

TEST(InstanceLockTest, OneHolderAtATimeAndTheLockIsFreeOnceItsHolderEnds) {
    tesk::test::TempDir dir("lock");
    auto first = std::make_unique<InstanceLock>();
    ASSERT_EQ(InstanceLock::Result::Acquired, first->acquire("Global\\VEK", 50, dir.path()));
    EXPECT_TRUE(first->isHeld());

    InstanceLock second;
    const uint32_t start = SystemClock::tickCount();
    EXPECT_EQ(InstanceLock::Result::HeldElsewhere, second.acquire("Global\\VEK", 50, dir.path()));
    // Unsigned subtraction gives the right span even if the tick count wraps past zero between the
    // two readings.
    const uint32_t waited = SystemClock::tickCount() - start;
    EXPECT_GE(waited, 50u) << "the wait lasts its time before giving up";
    // It gives up: a loaded machine may wake it late, but a wait in seconds, not milliseconds,
    // or one that never ends, is far beyond this.
    EXPECT_LT(waited, 10000u);
    EXPECT_FALSE(second.isHeld());

    InstanceLock other;
    // Another name means another file, so this succeeds with no wait while the first lock is still
    // held.
    EXPECT_EQ(InstanceLock::Result::Acquired, other.acquire("Global\\OTHER", 0, dir.path()));

    first.reset();
    // An object whose acquire() ran out of time can be used again once the holder is destroyed.
    EXPECT_EQ(InstanceLock::Result::Acquired, second.acquire("Global\\VEK", 0, dir.path()));
}

TEST(InstanceLockTest, TheNameBecomesAPlainFileInTheRuntimeFolderOrAPerUserOneInTemp) {
    tesk::test::TempDir dir("lock");
    EXPECT_EQ(dir.path() + "/Global_VEK.lock", InstanceLock::pathFor("Global\\VEK", dir.path()));
    // Slashes and backslashes turn into underscores while dots stay, so the parent steps end up as
    // part of one file name inside the folder.
    EXPECT_EQ(dir.path() + "/.._.._etc_passwd.lock", InstanceLock::pathFor("../../etc/passwd", dir.path()));

    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedValue = saved != nullptr ? saved : "";
    setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    EXPECT_EQ(dir.path() + "/Global_VEK.lock", InstanceLock::pathFor("Global\\VEK"));
    unsetenv("XDG_RUNTIME_DIR");
    const std::string temp = InstanceLock::pathFor("Global\\VEK");
    // The user id in the name keeps the locks of different users apart in a temp folder they
    // share.
    EXPECT_NE(std::string::npos, temp.find("Global_VEK-" + std::to_string(::getuid()) + ".lock")) << temp;
    if (saved != nullptr) {
        setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
    }
}

TEST(InstanceLockTest, ALinkInPlaceOfTheLockFileIsNotFollowed) {
    tesk::test::CapturedLog log;
    tesk::test::TempDir dir("lock");
    const std::string target = dir.path() + "/target";
    // The link points to a file that does not exist; opening through it with creation on would
    // make that file, which the exists() check below would notice.
    ASSERT_EQ(0, ::symlink(target.c_str(), (dir.path() + "/Global_VEK.lock").c_str()));
    InstanceLock lock;
    EXPECT_EQ(InstanceLock::Result::Failed, lock.acquire("Global\\VEK", 0, dir.path()));
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_NE(std::string::npos, log.entries().find("InstanceLock::acquire() Can not open"));
}

}  // namespace
}  // namespace platform
