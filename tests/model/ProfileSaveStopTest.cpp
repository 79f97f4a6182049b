// A save stopped at any of its steps, as a kill stops it: the profile still loads, with its old
// or its new content, and a backup that existed before the save is still there.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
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
            saveAnn(folder, withBackup);
            {
                auto profile = open(folder);
                profile->setCharacter(4);
                size_t passed = 0;
                StepHookScope hook([&passed, stop](SafeFileWriter::Step) { return passed++ < stop; });
                profile->save();
            }
            // The moment of the kill: the files as the next start finds them.
            const bool backedUp = fs::exists(SafeFileWriter::backupPath(path));
            EXPECT_TRUE(backedUp || !withBackup) << what;
            if (backedUp) {
                ProfileArchive backup;
                EXPECT_TRUE(loadProfileFile(backup, SafeFileWriter::backupPath(path))) << what;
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

}  // namespace
}  // namespace vek
