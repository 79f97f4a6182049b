// A save stopped at any of its steps, as a kill stops it: the profile still loads, with its old
// or its new content, and a backup that existed before the save is still there, a file of its
// own, so that damage to the profile's file is not damage to its backup.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/ProfileArchive.h"
#include "model/ProfileContainer.h"
#include "model/ProfileManager.h"
#include "model/SafeFileWriter.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

// Damage written into the file where it lies (a media error, a tool that edits in place): every
// other name of the same file shows it too.
void flipByteInPlace(const std::string& path) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(file) << path;
    file.seekg(40);
    const char byte = static_cast<char>(file.get() ^ 0x20);
    file.seekp(40);
    file.put(byte);
}

// The file behind a name: its device and inode, and when it was written.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    int64_t writtenNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return {};
    }
    return {info.st_dev, info.st_ino, int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// Sets the writer's step hook for one scope.
class StepHookScope {
public:
    explicit StepHookScope(SafeFileWriter::StepHook hook) { SafeFileWriter::setStepHook(std::move(hook)); }
    ~StepHookScope() { SafeFileWriter::setStepHook(nullptr); }
    StepHookScope(const StepHookScope&) = delete;
    StepHookScope& operator=(const StepHookScope&) = delete;
};

class ProfileSaveStopTest : public testing::Test {
protected:
    std::unique_ptr<ProfileManager> open(const std::string& folder) {
        auto profile = std::make_unique<ProfileManager>();
        profile->initialize(folder);
        return profile;
    }
    static std::string annPath(const std::string& folder) {
        return folder + "/users/" + std::to_string(MultiProfile::profileId(u"Ann")) + ".sav";
    }
    // Ann with character 1, saved when she is created and, for a backup, once more.
    void saveAnn(const std::string& folder, bool withBackup) {
        auto profile = open(folder);
        profile->setCharacter(1);
        ASSERT_TRUE(profile->createProfile(u"Ann"));
        if (withBackup) {
            ASSERT_TRUE(profile->save());
        }
        ASSERT_EQ(withBackup, fs::exists(SafeFileWriter::backupPath(annPath(folder))));
    }
    // Ann saved with a backup, then a save of character 4 stopped after `stop` of its steps.
    void stopSaveOfAnn(const std::string& folder, bool withBackup, size_t stop) {
        saveAnn(folder, withBackup);
        auto profile = open(folder);
        profile->setCharacter(4);
        size_t passed = 0;
        StepHookScope hook([&passed, stop](SafeFileWriter::Step) { return passed++ < stop; });
        profile->save();
    }
    // Every file left in the users folder that is a temporary name of a write.
    static std::vector<std::string> temporaryFiles(const std::string& folder) {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder + "/users")) {
            const std::string name = entry.path().filename().string();
            if (name.ends_with(SafeFileWriter::kTempSuffix)) {
                found.push_back(name);
            }
        }
        return found;
    }

    tesk::test::TempDir dir{"savestop"};
};

TEST_F(ProfileSaveStopTest, ASaveStoppedAtAnyStepLeavesTheProfileAndItsBackup) {
    // The steps a whole save of a profile that has a backup passes, in order.
    std::vector<SafeFileWriter::Step> steps;
    {
        const std::string folder = dir / "whole";
        saveAnn(folder, true);
        auto profile = open(folder);
        StepHookScope hook([&steps](SafeFileWriter::Step step) {
            steps.push_back(step);
            return true;
        });
        ASSERT_TRUE(profile->save());
    }
    ASSERT_FALSE(steps.empty());

    for (const bool withBackup : {true, false}) {
        for (size_t stop = 0; stop < steps.size(); ++stop) {
            const std::string what =
                std::string(withBackup ? "with" : "without") + " a backup, stopped at step " + std::to_string(stop);
            const std::string folder = dir / ((withBackup ? "b" : "n") + std::to_string(stop));
            const std::string path = annPath(folder);
            stopSaveOfAnn(folder, withBackup, stop);
            // The moment of the kill: the files as the next start finds them.
            if (steps[stop] == SafeFileWriter::Step::BackupWritten) {
                ProfileArchive copy;
                EXPECT_TRUE(loadProfileFile(copy, SafeFileWriter::backupTempPath(path)))
                    << what << ": the backup's copy is whole once it is said to be written";
            }
            const bool backedUp = fs::exists(SafeFileWriter::backupPath(path));
            EXPECT_TRUE(backedUp || !withBackup) << what;
            if (backedUp) {
                ProfileArchive backup;
                EXPECT_TRUE(loadProfileFile(backup, SafeFileWriter::backupPath(path))) << what;
                EXPECT_FALSE(fs::equivalent(path, SafeFileWriter::backupPath(path))) << what << ": one file";

                // The same kill, then damage to the profile's file in place: the backup restores it.
                const std::string damaged = dir / ((withBackup ? "db" : "dn") + std::to_string(stop));
                stopSaveOfAnn(damaged, withBackup, stop);
                flipByteInPlace(annPath(damaged));
                tesk::test::CapturedLog log;
                auto profile = open(damaged);
                ASSERT_EQ(profile->getProfileCount(), 1u) << what << ", damaged\n" << log.entries();
                EXPECT_EQ(profile->getCharacter(), 1) << what << ", damaged: the profile before the save";
                EXPECT_EQ(log.count("was restored from its backup"), 1u) << what << "\n" << log.entries();
            }
            ProfileArchive file;
            ASSERT_TRUE(loadProfileFile(file, path)) << what;

            tesk::test::CapturedLog log;
            {
                auto profile = open(folder);
                ASSERT_EQ(profile->getProfileCount(), 1u) << what << "\n" << log.entries();
                EXPECT_TRUE(profile->isProfileLoaded()) << what;
                EXPECT_FALSE(profile->isDamaged()) << what;
                const int character = profile->getCharacter();
                EXPECT_TRUE(character == 1 || character == 4) << what << ": character " << character;
                EXPECT_TRUE(temporaryFiles(folder).empty()) << what << ": the load clears what the kill left";
                profile->setCharacter(5);
                ASSERT_TRUE(profile->save()) << what;
            }
            EXPECT_EQ(log.entries().find("class=\"error\""), std::string::npos) << what << "\n" << log.entries();
            EXPECT_EQ(log.entries().find("class=\"warning\""), std::string::npos) << what << "\n" << log.entries();
            EXPECT_TRUE(fs::exists(SafeFileWriter::backupPath(path))) << what;
            EXPECT_TRUE(temporaryFiles(folder).empty()) << what;
            EXPECT_EQ(open(folder)->getCharacter(), 5) << what;
        }
    }
}

TEST_F(ProfileSaveStopTest, ABackupThatIsTheProfileUnderASecondNameBecomesAFileOfItsOwn) {
    const std::string folder = dir / "linked";
    const std::string path = annPath(folder);
    const std::string backup = SafeFileWriter::backupPath(path);
    saveAnn(folder, true);
    // The two names on one file, as a save that kept its backup as a link leaves them when it is
    // killed between keeping the backup and replacing the file (and as `ln -f` does).
    fs::remove(backup);
    fs::create_hard_link(path, backup);
    {
        tesk::test::CapturedLog log;
        auto profile = open(folder);
        EXPECT_EQ(profile->getCharacter(), 1);
        EXPECT_FALSE(fs::equivalent(path, backup)) << "the load makes the backup a file of its own";
        ProfileArchive copy;
        EXPECT_TRUE(loadProfileFile(copy, backup));
        EXPECT_TRUE(temporaryFiles(folder).empty());
        EXPECT_EQ(log.entries().find("class=\"error\""), std::string::npos) << log.entries();
        EXPECT_EQ(log.entries().find("class=\"warning\""), std::string::npos) << log.entries();
    }
    // Two files: a load leaves the backup as it is.
    const FileIdentity kept = identityOf(backup);
    open(folder);
    EXPECT_EQ(identityOf(backup), kept) << "a load that finds two files changes nothing";

    flipByteInPlace(path);
    tesk::test::CapturedLog log;
    auto profile = open(folder);
    ASSERT_EQ(profile->getProfileCount(), 1u) << log.entries();
    EXPECT_TRUE(profile->isDamaged());
    EXPECT_EQ(profile->getCharacter(), 1) << "restored from the backup";
    EXPECT_EQ(log.count("was restored from its backup"), 1u) << log.entries();
    EXPECT_FALSE(fs::equivalent(path, backup));
}

// Makes a folder read-only for one scope.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string folder) : folder_(std::move(folder)) {
        fs::permissions(folder_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    ~ReadOnlyFolder() { fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    // False when a file can be made in it all the same (a user whom permissions do not bind).
    bool holds() const {
        const std::string probe = folder_ + "/probe";
        std::ofstream out(probe);
        if (!out) {
            return true;
        }
        out.close();
        fs::remove(probe);
        return false;
    }

private:
    std::string folder_;
};

TEST_F(ProfileSaveStopTest, ABackupThatCannotBeMadeAFileOfItsOwnIsReportedOnceAndTheProfileLoads) {
    const std::string folder = dir / "readonly";
    const std::string path = annPath(folder);
    const std::string backup = SafeFileWriter::backupPath(path);
    saveAnn(folder, true);
    fs::remove(backup);
    fs::create_hard_link(path, backup);
    const ReadOnlyFolder readOnly(folder + "/users");
    if (!readOnly.holds()) {
        GTEST_SKIP() << "this user may write into a read-only folder";
    }
    // Each start: the scan and the load both read the profile.
    for (int start = 1; start <= 2; ++start) {
        tesk::test::CapturedLog log;
        auto profile = open(folder);
        EXPECT_TRUE(profile->isProfileLoaded()) << start;
        EXPECT_EQ(profile->getCharacter(), 1) << start;
        EXPECT_EQ(log.count("class=\"warning\"") + log.count("class=\"error\""), 1u) << start << "\n"
                                                                                     << log.entries();
        EXPECT_EQ(log.count(SafeFileWriter::backupTempPath(path)), 1u) << start << "\n" << log.entries();
        EXPECT_EQ(log.count("making the backup a file of its own failed"), 1u) << start << "\n"
                                                                               << log.entries();
        EXPECT_EQ(log.count("the profile loads anyway"), 1u) << start << "\n" << log.entries();
        EXPECT_TRUE(fs::equivalent(path, backup)) << start;
    }
}

}  // namespace
}  // namespace vek
