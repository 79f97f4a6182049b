/*
 * Tests the list of profiles on disk: creating, selecting and deleting them, and which files under
 * users count as profiles. Opening a new ProfileManager over the same folder shows what was really
 * written, with lastprofile naming the profile to select. Three tests need a folder that cannot be
 * written; they run their checks in a child process through EXPECT_EXIT, because dropped
 * capabilities and changed mounts would otherwise stay with the rest of the program. The child
 * prints its log and gives its verdict as the exit code.
 */
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "model/ProfileManager.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

// Makes this process subject to file permissions even when it runs as root (as CI may), by
// giving up the capabilities that override them. For a death test's child only.
bool obeyFilePermissions() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 of the call describes 64 capabilities in two structs of 32 bits each, so the array
    // needs both. The three bits cleared below have numbers under 32 and lie in data[0].
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) {
        return false;
    }
    const uint32_t overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    data[0].effective &= ~overrides;
    // Clearing the permitted set as well means the capabilities cannot be switched on again later
    // in this process.
    data[0].permitted &= ~overrides;
    return syscall(SYS_capset, &header, data) == 0;
}

// Binds folder over itself read-only in a mount namespace of this process's own, as a read-only
// medium would hold the profiles. False where the system lets us make none. For a child only.
bool mountReadOnly(const std::string& folder) {
    // The order matters, and the first failure ends the chain. The new namespace comes first, then
    // all its mounts are made private so that nothing below spreads to the rest of the system. The
    // folder is bound to itself to become a mount of its own, and only the remount makes it
    // read-only, since a first bind ignores that flag.
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

// Whether mountReadOnly works here, tried in a child of its own.
bool canMountReadOnly(const std::string& folder) {
    const pid_t child = fork();
    if (child == 0) {
        // _exit leaves at once, without the exit handlers and buffered output the child inherited
        // from the test program.
        _exit(mountReadOnly(folder) ? 0 : 1);
    }
    int status = 0;
    // child > 0 comes first because fork returns -1 on failure, and waitpid would take -1 to mean
    // whichever child ends next.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whether a start over folder reads the profile "Ann".
bool loadsAnn(const std::string& folder) {
    ProfileManager profile;
    profile.initialize(folder);
    return profile.isProfileLoaded() && profile.getPlayerName() == u"Ann";
}

class ProfileListTest : public testing::Test {
protected:
    std::unique_ptr<ProfileManager> open() {
        auto profile = std::make_unique<ProfileManager>();
        profile->initialize(folder);
        return profile;
    }
    tesk::test::TempDir dir{"profiles"};
    std::string folder = dir / "deep/chain/Quorlund";
};

TEST_F(ProfileListTest, AMissingFolderChainIsCreated) {
    auto profile = open();
    // initialize makes the whole chain down to users, before there is a profile to put in it.
    EXPECT_TRUE(fs::is_directory(folder + "/users"));
    EXPECT_EQ(profile->getProfileCount(), 0u);
    EXPECT_FALSE(profile->isProfileLoaded());
    EXPECT_TRUE(profile->createProfile(u"Bea"));
    // createProfile writes the file by itself; no save was called.
    EXPECT_TRUE(fs::exists(profile->profilePath(MultiProfile::profileId(u"Bea"))));
}

TEST_F(ProfileListTest, CreationRefusals) {
    auto profile = open();
    for (int n = 0; n < 10; ++n) {
        ASSERT_TRUE(profile->createProfile(u"Player " + std::u16string(1, u'0' + n))) << n;
    }
    struct Case {
        std::u16string name;
        const char* message;
    };
    // The list is full in all three cases, yet the first two names get their own messages, so the
    // empty name and the duplicate are tested before the limit of ten.
    for (const Case& c : {Case{u"", "Empty profile name"}, Case{u"Player 3", "Profile already exist"},
                          Case{u"Eleventh", "Maximum profiles count reached"}}) {
        tesk::test::CapturedLog log;
        EXPECT_FALSE(profile->createProfile(c.name));
        EXPECT_NE(log.entries().find(c.message), std::string::npos) << c.message;
    }
    EXPECT_EQ(profile->getProfileCount(), 10u);
    EXPECT_EQ(open()->getProfileCount(), 10u) << "all ten were saved";
}

TEST_F(ProfileListTest, IdAndFileDependOnlyOnTheName) {
    EXPECT_EQ(MultiProfile::profileId(u"Ann"), MultiProfile::profileId(u"Ann"));
    EXPECT_NE(MultiProfile::profileId(u"Ann"), MultiProfile::profileId(u"ann"));
    EXPECT_EQ(MultiProfile::profileId(u""), 0u);
    auto profile = open();
    ASSERT_TRUE(profile->createProfile(u"Ann"));
    EXPECT_EQ(profile->getCurrentProfile()->path,
              folder + "/users/" + std::to_string(MultiProfile::profileId(u"Ann")) + ".sav");
}

TEST_F(ProfileListTest, LastProfileSelectsTheCurrentOne) {
    {
        auto profile = open();
        ASSERT_TRUE(profile->createProfile(u"Ann"));
        ASSERT_TRUE(profile->createProfile(u"Bob"));
    }
    // Bob was created last and so became the current profile, which lastprofile remembers across
    // the restart.
    EXPECT_EQ(open()->getPlayerName(), u"Bob");

    // The file holds the path of a profile, here one that does not exist.
    std::ofstream(folder + "/lastprofile", std::ios::trunc) << folder << "/users/404.sav";
    auto profile = open();
    ASSERT_EQ(profile->getProfileCount(), 2u);
    EXPECT_EQ(profile->getCurrentProfile(), profile->getProfile(0)) << "a missing profile: the first one";

    fs::remove(folder + "/lastprofile");
    // Two separate managers are opened here, so the names are compared; their entries are
    // different objects.
    EXPECT_EQ(open()->getCurrentProfile()->name, open()->getProfile(0)->name);
}

TEST_F(ProfileListTest, DeletingTheCurrentProfile) {
    auto profile = open();
    ASSERT_TRUE(profile->createProfile(u"Ann"));
    ASSERT_TRUE(profile->createProfile(u"Bob"));
    ASSERT_TRUE(profile->createProfile(u"Cy"));
    // Copies the path, because the entry goes away with the profile.
    const std::string bobPath = profile->findProfileByName(u"Bob")->path;
    profile->selectProfile(profile->findProfileByName(u"Bob"));
    // Bob stands between the two others, so the checks below also show that the rest keep their
    // order and that no other profile is selected in his place.
    profile->deleteProfile(MultiProfile::profileId(u"Bob"));
    EXPECT_EQ(profile->getCurrentProfile(), nullptr);
    EXPECT_FALSE(fs::exists(bobPath));
    ASSERT_EQ(profile->getProfileCount(), 2u);
    EXPECT_EQ(profile->getProfile(0)->name, u"Ann");
    EXPECT_EQ(profile->getProfile(1)->name, u"Cy");
    profile->deleteProfile(12345);
    EXPECT_EQ(profile->getProfileCount(), 2u);
    EXPECT_FALSE(profile->save());
}

TEST_F(ProfileListTest, OurOwnTemporaryAndBackupFilesAreNoProfiles) {
    {
        auto profile = open();
        ASSERT_TRUE(profile->createProfile(u"Ann"));
        ASSERT_TRUE(profile->save());
    }
    const std::string path = folder + "/users/" + std::to_string(MultiProfile::profileId(u"Ann")) + ".sav";
    // The temporary file is a complete copy of a good profile, so its content would pass as one;
    // only its name can keep it out of the list. The backup is there because save was the second
    // write after createProfile.
    fs::copy_file(path, path + ".tmp");
    ASSERT_TRUE(fs::exists(path + ".bak"));
    tesk::test::CapturedLog log;
    auto profile = open();
    EXPECT_EQ(profile->getProfileCount(), 1u);
    EXPECT_FALSE(profile->isDamaged());
}

TEST_F(ProfileListTest, AReadOnlyProfileFolderIsReportedByItsOwnError) {
    // The threadsafe style starts the test program anew for the child and runs this test again up
    // to EXPECT_EXIT, so the setup above that point happens in the child as well.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The execute bits stay, so paths through the folder can still be looked up and only creating,
    // renaming and removing entries in it fail.
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    // A read-only folder without its users folder; and one whose writable users folder holds a
    // damaged profile, which cannot be set aside.
    const std::string bare = folder + "/bare";
    const std::string damaged = folder + "/damaged-profile";
    fs::create_directories(bare);
    fs::create_directories(damaged + "/users");
    std::ofstream(damaged + "/users/1.sav") << "not a profile";
    fs::permissions(bare, readOnly);
    fs::permissions(damaged, readOnly);
    // Exit code 2 means that the child could not give up its capabilities, 1 that a check failed,
    // and 0 that the save was refused and both messages name the folder with its real cause. A
    // later "No such file" would hide that cause, so it counts as a failure too.
    EXPECT_EXIT(
        {
            tesk::test::CapturedLog log;
            if (!obeyFilePermissions()) {
                std::cerr << "capabilities not dropped\n";
                std::exit(2);
            }
            ProfileManager first;
            first.initialize(bare);
            const bool saved = first.createProfile(u"Ann");
            ProfileManager second;
            second.initialize(damaged);
            const std::string entries = log.entries();
            std::cerr << entries;
            const bool named = entries.find("ProfileManager::save() Can't create folder '" + bare +
                                            "/users': Permission denied") != std::string::npos &&
                               entries.find("MultiProfile::setAside() Can't create folder '" + damaged +
                                            "/damaged': Permission denied") != std::string::npos;
            std::exit(!saved && named && entries.find("No such file") == std::string::npos ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // Gives the permissions back, as an ordinary user could not delete what lies in a read-only
    // folder.
    fs::permissions(bare, fs::perms::owner_all);
    fs::permissions(damaged, fs::perms::owner_all);
}

// A kill during a save leaves an empty temporary file beside the profile; the profile's next
// load removes it and reads the profile as it was.
TEST_F(ProfileListTest, TheNextLoadRemovesTheTemporaryFileOfASaveThatWasCutOff) {
    {
        auto profile = open();
        ASSERT_TRUE(profile->createProfile(u"Ann"));
    }
    const std::string path = folder + "/users/" + std::to_string(MultiProfile::profileId(u"Ann")) + ".sav";
    std::ofstream(path + ".tmp").close();
    tesk::test::CapturedLog log;
    auto profile = open();
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_TRUE(profile->isProfileLoaded());
    EXPECT_EQ(profile->getPlayerName(), u"Ann");
    EXPECT_FALSE(profile->isDamaged());
    // The scan passes over the temporary file and the load removes it, so the removal is reported
    // once.
    EXPECT_EQ(log.count("ProfileManager::load() Removed '" + path + ".tmp'"), 1u) << log.entries();
}

// On a read-only profile folder a load only reads: it writes no last-profile file, and a damaged
// profile that cannot be moved away is reported once, though the scan and the load both read
// it, and is read from its backup.
TEST_F(ProfileListTest, ALoadFromAReadOnlyFolderWritesNothingAndReportsOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string path;
    {
        auto profile = open();
        ASSERT_TRUE(profile->createProfile(u"Ann"));
        ASSERT_TRUE(profile->save()) << "a second save keeps the first as the backup";
        path = profile->getCurrentProfile()->path;
    }
    ASSERT_TRUE(fs::exists(path + ".bak"));
    // Only the profile itself is overwritten; the backup next to it stays readable.
    std::ofstream(path, std::ios::trunc) << "not a profile any more";
    // With no lastprofile on disk, a load that recorded its selection would have to write the
    // file, and the failure would show in the log.
    fs::remove(folder + "/lastprofile");
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec;
    // Both folders are closed: moving the damaged file away needs write permission in users, and
    // making the damaged folder needs it one level up.
    fs::permissions(folder + "/users", readOnly);
    fs::permissions(folder, readOnly);
    EXPECT_EXIT(
        {
            tesk::test::CapturedLog log;
            if (!obeyFilePermissions()) {
                std::cerr << "capabilities not dropped\n";
                std::exit(2);
            }
            const bool ann = loadsAnn(folder);
            std::cerr << log.entries();
            const bool once = log.count("Profile '" + path + "' is corrupted") == 1 &&
                              log.count("Profile '" + path + "' loading failed") == 1 &&
                              log.count("MultiProfile::setAside() Can't create folder") == 1 &&
                              log.count("could not be restored") == 1;
            std::exit(ann && once && log.count("lastprofile") == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    fs::permissions(folder, fs::perms::owner_all);
    fs::permissions(folder + "/users", fs::perms::owner_all);
}

// On a read-only medium there is no temporary file to remove, and a load says nothing of one
// (the removal of a missing name fails there before the name is looked up).
TEST_F(ProfileListTest, ALoadFromAReadOnlyMountSpeaksOfNoTemporaryFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    {
        auto profile = open();
        ASSERT_TRUE(profile->createProfile(u"Ann"));
        ASSERT_TRUE(profile->save());
    }
    // Tried in a child of its own, so this process keeps its mounts. The question has to be
    // settled here, because a skip reported inside the EXPECT_EXIT child would not reach this
    // test.
    if (!canMountReadOnly(folder)) {
        GTEST_SKIP() << "no mount namespace for a read-only mount on this system";
    }
    // The child mounts the folder for itself, and the mount goes away with its namespace when the
    // child ends, so nothing has to be put back. Capabilities need not be dropped here, as a
    // read-only mount refuses writes from root as well.
    EXPECT_EXIT(
        {
            tesk::test::CapturedLog log;
            if (!mountReadOnly(folder)) {
                std::cerr << "no read-only mount\n";
                std::exit(2);
            }
            const bool ann = loadsAnn(folder);
            std::cerr << log.entries();
            const bool quiet = log.count("class=\"warning\"") == 0 && log.count("class=\"error\"") == 0;
            std::exit(ann && quiet ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(ProfileListTest, ANewProfileStartsClean) {
    auto profile = open();
    ASSERT_TRUE(profile->createProfile(u"Ann"));
    profile->unlockAchievement(3);
    profile->setHintsOff(1);
    profile->setCurrentLevel("1_warm_welcome");
    profile->levelCompleted(1000, 1);
    // Bob is created in the manager that still holds Ann's progress, so createProfile has to reset
    // the settings and levels in memory; otherwise her achievement and her won level would pass to
    // him. Only level 1 is open at the start.
    ASSERT_TRUE(profile->createProfile(u"Bob"));
    EXPECT_FALSE(profile->isAchievementUnlocked(3));
    EXPECT_FALSE(profile->areHintsOff());
    EXPECT_FALSE(profile->getLevelByLid(1)->isCompleted());
    EXPECT_TRUE(profile->getLevelByLid(1)->isUnlocked());
    EXPECT_FALSE(profile->getLevelByLid(2)->isUnlocked());
}

}  // namespace
}  // namespace vek
