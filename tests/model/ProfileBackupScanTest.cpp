// A profile whose file is gone while its backup is still there is found at the next start.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/ProfileManager.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

class ProfileBackupScanTest : public testing::Test {
protected:
    void SetUp() override {
        ProfileManager profile;
        profile.initialize(folder);
        ASSERT_TRUE(profile.createProfile(u"Ann"));
        ASSERT_TRUE(profile.save());
        ASSERT_TRUE(profile.save());
        ASSERT_TRUE(fs::exists(path + ".bak"));
        fs::remove(path);
    }
    tesk::test::TempDir dir{"profiles"};
    std::string folder = dir / "Quorlund";
    std::string path = folder + "/users/" + std::to_string(MultiProfile::profileId(u"Ann")) + ".sav";
};

TEST_F(ProfileBackupScanTest, TheScanRestoresItFromItsBackupAndSaysSo) {
    tesk::test::CapturedLog log;
    ProfileManager profile;
    profile.initialize(folder);
    ASSERT_EQ(profile.getProfileCount(), 1u) << log.entries();
    ASSERT_NE(profile.getCurrentProfile(), nullptr);
    EXPECT_EQ(profile.getCurrentProfile()->name, tesk::WString(u"Ann"));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_NE(log.entries().find("is missing; its backup is read"), std::string::npos) << log.entries();
    EXPECT_NE(log.entries().find("was restored from its backup"), std::string::npos) << log.entries();
}

TEST_F(ProfileBackupScanTest, WhenTheRestoreCannotBeWrittenItIsStillListedFromTheBackup) {
    // Nothing can be written under the profile's name: its temporary name is taken by a folder.
    fs::create_directories(path + ".tmp");
    tesk::test::CapturedLog log;
    ProfileManager profile;
    profile.initialize(folder);
    EXPECT_EQ(profile.getProfileCount(), 1u) << log.entries();
    EXPECT_TRUE(fs::exists(path + ".bak")) << "the backup is never given up";
    EXPECT_NE(log.entries().find("is read from its backup but could not be restored"), std::string::npos)
        << log.entries();
}

}  // namespace
}  // namespace vek
