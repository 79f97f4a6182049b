/*
 * Follows profiles through save and load cycles of ProfileManager in a temporary folder, from the
 * exact payload bytes to what happens when a file or a save goes wrong. saveAnn writes a profile
 * with known values, several tests then change the bytes on disk, and open starts a new manager
 * that has to cope with them. Changes inside the payload go through loadProfileFile and
 * buildProfileBytes, so that the checksum stays right. Other tests look at how saved progress is
 * joined with the givers and names of the level file.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <tinyxml2.h>

#include "model/ProfileContainer.h"
#include "model/ProfileManager.h"
#include "model/SafeFileWriter.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

size_t filesIn(const std::string& folder) {
    std::error_code error;
    // With an error_code a missing folder counts as 0 files instead of throwing out of the test.
    if (!fs::is_directory(folder, error)) {
        return 0;
    }
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// open stands for one start of the game: a new manager that scans and loads what is on disk. The
// folder chain does not exist at first, so initialize has to make it.
class ProfileFileTest : public testing::Test {
protected:
    std::unique_ptr<ProfileManager> open() {
        auto profile = std::make_unique<ProfileManager>();
        profile->initialize(folder);
        return profile;
    }
    // A profile "Ann" with a bit of everything, saved.
    void saveAnn() {
        auto profile = open();
        // createProfile already writes the file, so the save at the end is the second one and
        // leaves the bare new profile as the backup. A test that wants these settings in the
        // backup has to save once more.
        ASSERT_TRUE(profile->createProfile(u"Ann"));
        profile->setCharacter(4);
        profile->setHintShown(9);
        profile->setHintsOff(1);
        profile->setTutorialOff(1);
        profile->completeTutorialStep(2);
        profile->setPendingCollection(1, 5);
        profile->setAchievementCounter(3, 77);
        profile->unlockAchievement(12);
        // The six numbers differ, so target and position cannot be swapped unnoticed.
        const float target[3] = {1, 2, 3};
        const float position[3] = {4, 5, 6};
        profile->saveCamera(target, position, 0.25f, 3, 0.75f);
        uint8_t features[ProfileManager::kFeatureStateBytes];
        for (int i = 0; i < ProfileManager::kFeatureStateBytes; ++i) {
            features[i] = static_cast<uint8_t>(i);
        }
        profile->setFeatureStates(features);
        profile->setCurrentLevel("1_warm_welcome");
        // levelCompleted takes no level: it books the result for the one set by setCurrentLevel,
        // so the order of the two calls matters. The 2 is read back as gold.
        profile->levelCompleted(150000, 2);
        ASSERT_TRUE(profile->save());
        annPath = profile->getCurrentProfile()->path;
    }

    tesk::test::TempDir dir{"profiles"};
    std::string folder = dir / "a/b/Quorlund";
    std::string annPath;
};

TEST_F(ProfileFileTest, SaveAndLoadGiveBackEveryField) {
    saveAnn();
    auto profile = open();
    ASSERT_TRUE(profile->isProfileLoaded());
    EXPECT_EQ(profile->getPlayerName(), u"Ann");
    EXPECT_EQ(profile->getCharacter(), 4);
    EXPECT_TRUE(profile->isFemaleCharacter());
    EXPECT_TRUE(profile->areHintsOff());
    EXPECT_TRUE(profile->isTutorialOff());
    EXPECT_TRUE(profile->isLevelMapFlagSet(2));
    // Completing step 2 sets flag 2 but counts as one step, so the progress is 1.
    EXPECT_EQ(profile->getTutorialProgress(), 1u);
    EXPECT_EQ(profile->getPendingCollection(1), 5);
    EXPECT_EQ(profile->getAchievementCounter(3), 77);
    EXPECT_TRUE(profile->isAchievementUnlocked(12));
    EXPECT_TRUE(profile->isCameraSaved());
    EXPECT_EQ(profile->getSavedCamera().target[2], 3.0f);
    EXPECT_EQ(profile->getSavedCamera().position[0], 4.0f);
    EXPECT_EQ(profile->getSavedCamera().zoomBlend, 0.25f);
    EXPECT_EQ(profile->getSavedCamera().zoomMode, 3u);
    EXPECT_EQ(profile->getSavedCamera().zoomBlendTarget, 0.75f);
    uint8_t features[ProfileManager::kFeatureStateBytes];
    profile->getFeatureStates(features);
    EXPECT_EQ(features[27], 27);
    EXPECT_EQ(profile->getLaunchCount(), 1u) << "saved 0, +1 for this read";
    const LevelInfo* first = profile->getLevelByName("1_warm_welcome");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isCompleted());
    EXPECT_TRUE(first->hasGold());
    EXPECT_EQ(first->bestTime, 150000u);
    EXPECT_EQ(first->playCount, 1u);
    EXPECT_EQ(first->localizedName, "$level_warm_welcome");
    // Winning level 1 opens level 2 and goes no further.
    EXPECT_TRUE(profile->getLevelByLid(2)->isUnlocked());
    EXPECT_FALSE(profile->getLevelByLid(3)->isUnlocked());
}

TEST_F(ProfileFileTest, EachStartCountsOneLaunch) {
    saveAnn();
    for (uint32_t start = 1; start <= 3; ++start) {
        auto profile = open();
        EXPECT_EQ(profile->getLaunchCount(), start);
        // A load raises the count only in memory; without this save the next start would read the
        // old number and arrive at the same value again.
        ASSERT_TRUE(profile->save());
    }
}

TEST_F(ProfileFileTest, PayloadBytesOfASmallProfile) {
    ProfileManager profile;
    // The qualified calls use MultiProfile's own versions, the first of which hands back the
    // entry. No folder is set up, as this test compares bytes in memory only.
    ProfileEntry* entry = profile.MultiProfile::createProfile(u"Al");
    profile.MultiProfile::selectProfile(entry);
    tinyxml2::XMLDocument xml;
    xml.Parse(R"(<levels><level lid="1" name="L" script="s" scene="c" giver="pet" time="1.05">)"
              R"(<require><level lid="4"/></require></level></levels>)");
    ASSERT_TRUE(profile.updateFromElement(xml.RootElement(), "test"));
    ProfileArchive archive;
    profile.writePayload(archive);

    std::vector<uint8_t> expected;
    auto bytes = [&expected](std::initializer_list<uint8_t> b) { expected.insert(expected.end(), b); };
    // Writes the low byte first, so 64999, which is 0xFDE7, becomes E7 FD 00 00.
    auto u32 = [&expected](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            expected.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    };
    auto f32 = [&u32](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        u32(bits);
    };
    auto repeat = [&expected](size_t n, uint8_t b) { expected.insert(expected.end(), n, b); };
    // The length counts characters, not bytes: a 2 is followed by four bytes. With this name the
    // fixed fields take 370 bytes, and the level record size comes right after them.
    bytes({2, 0, 'A', 0, 'l', 0});                   // name
    f32(0.7f);                                       // music
    f32(1.0f);                                       // sound
    bytes({0, 1});                                   // system cursor, full screen
    u32(0);                                          // launch count
    repeat(28, 255);                                 // feature states
    repeat(6 * 4, 0);                                // camera position and target
    f32(0);                                          // zoom blend
    u32(0);                                          // zoom mode
    f32(0);                                          // zoom blend target
    bytes({0});                                      // camera stored
    u32(2);                                          // character
    repeat(86, 0);                                   // pieces
    repeat(12, 0);                                   // pending collections
    repeat(34, 0);                                   // achievements
    repeat(42, 0);                                   // hints
    repeat(5, 0);                                    // level-map flags
    u32(0);                                          // tutorial progress
    bytes({0, 0});                                   // tutorial off, hints off
    repeat(4, 0);                                    // stage flags
    repeat(92, 0);                                   // achievement counters
    u32(56);                                         // level record size
    u32(1);                                          // level count
    bytes({1, 0, 'L'});                              // key
    u32(0);                                          // index
    bytes({1, 0, 'L', 1, 0, 's', 1, 0, 'c', 0, 0});  // name, script, scene, no localized name
    u32(1);                                          // lid
    u32(2);                                          // giver "pet"
    u32(1);                                          // flags: unlocked
    u32(0);                                          // best time
    // As a float, 1.05 is slightly less than 1.05, so its 5 seconds come out near 4.999995; 60000
    // + 4999.995 is cut to 64999 instead of reaching 65000.
    u32(64999);                                      // 1.05 minutes.seconds, from the single-precision value
    u32(0);                                          // play count
    // The one require element with its one level takes three words: 1, 1 and the lid 4.
    u32(1);                                          // requirements
    u32(1);
    u32(4);
    repeat(80, 0);  // reserved
    EXPECT_EQ(std::vector<uint8_t>(archive.buffer.data(), archive.buffer.data() + archive.buffer.size()),
              expected);
}

TEST_F(ProfileFileTest, DamagedFilesAreSetAsideAndTheBackupTakesOver) {
    saveAnn();
    {
        auto profile = open();
        // Character 1 marks the newer file. Without this extra save the backup would still be the
        // bare profile from createProfile, and the 4 expected below could not come from it.
        profile->setCharacter(1);
        ASSERT_TRUE(profile->save()) << "keeps the first save as the backup";
    }
    ASSERT_TRUE(fs::exists(SafeFileWriter::backupPath(annPath)));
    struct Damage {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> apply;
        const char* message;
    };
    const Damage damages[] = {
        {"flipped byte", [](std::vector<uint8_t>& b) { b[40] ^= 0x20; }, "is corrupted"},
        {"truncated", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }, "is corrupted"},
        {"foreign magic",
         [](std::vector<uint8_t>& b) {
             ProfileArchive archive;
             // Unpacking and rebuilding gives the changed magic a matching checksum; a byte
             // changed in place would be reported as corruption instead.
             ASSERT_TRUE(readProfileBytes(archive, b.data(), b.size(), "ann"));
             archive.header.magic[1] = 'x';
             b = buildProfileBytes(archive);
         },
         "is incorrect"},
    };
    // The rounds build on one another: a load puts the backup in place of the damaged file, and
    // the next round damages that restored copy. The first round therefore starts from character 1
    // and the later ones from 4.
    for (const Damage& damage : damages) {
        std::vector<uint8_t> bytes = fileBytes(annPath);
        const std::vector<uint8_t> backup = fileBytes(SafeFileWriter::backupPath(annPath));
        damage.apply(bytes);
        writeFileBytes(annPath, bytes);
        tesk::test::CapturedLog log;
        auto profile = open();
        EXPECT_TRUE(profile->isDamaged()) << damage.what;
        EXPECT_NE(log.entries().find(damage.message), std::string::npos) << damage.what;
        EXPECT_NE(log.entries().find("restored from its backup"), std::string::npos) << damage.what;
        ASSERT_EQ(profile->getProfileCount(), 1u) << damage.what;
        EXPECT_EQ(profile->getPlayerName(), u"Ann");
        EXPECT_EQ(profile->getCharacter(), 4) << "the backup holds the first save";
        // The bytes are the same to the last one, so the load has not written its raised launch
        // count into the file.
        EXPECT_EQ(fileBytes(annPath), backup) << damage.what;
    }
    EXPECT_EQ(filesIn(folder + "/damaged"), 3u) << "every damaged file is kept";
}

TEST_F(ProfileFileTest, DamagedFileWithoutBackupLeavesTheList) {
    saveAnn();
    std::vector<uint8_t> bytes = fileBytes(annPath);
    bytes[bytes.size() - 1] ^= 1;
    writeFileBytes(annPath, bytes);
    // saveAnn leaves a backup, which would take over here as in the test above.
    fs::remove(SafeFileWriter::backupPath(annPath));
    tesk::test::CapturedLog log;
    auto profile = open();
    EXPECT_TRUE(profile->isDamaged());
    EXPECT_EQ(profile->getProfileCount(), 0u);
    EXPECT_EQ(profile->getCurrentProfile(), nullptr);
    EXPECT_FALSE(profile->save()) << "nothing to overwrite the player's file with";
    EXPECT_FALSE(fs::exists(annPath));
    ASSERT_EQ(filesIn(folder + "/damaged"), 1u);
    EXPECT_EQ(fileBytes(fs::directory_iterator(folder + "/damaged")->path().string()), bytes);
    EXPECT_NE(log.entries().find("loading failed"), std::string::npos);
}

TEST_F(ProfileFileTest, WrongLevelRecordSizeAppliesNothing) {
    saveAnn();
    ProfileArchive archive;
    ASSERT_TRUE(loadProfileFile(archive, annPath));
    // Field 25 sits after the fixed fields; find it by building the same prefix length.
    std::vector<uint8_t> payload(archive.buffer.data(), archive.buffer.data() + archive.buffer.size());
    // Adds up the payload in front of the record size: 2 + 6 is the name Ann with its length, 4 +
    // 4 the two volumes, and so on to the 92 bytes of achievement counters, 372 in total. If the
    // fixed fields change, this sum has to follow; the check below guards it.
    const size_t fixed =
        2 + 6 + 4 + 4 + 2 + 4 + 28 + 24 + 4 + 4 + 4 + 1 + 4 + 86 + 12 + 34 + 42 + 5 + 4 + 2 + 4 + 92;
    ASSERT_EQ(payload[fixed], 56);
    payload[fixed] = 57;
    archive.buffer.assign(payload.data(), payload.size());
    // The rebuilt container has a right checksum, so it opens normally and the refusal can only
    // come from reading the payload.
    writeFileBytes(annPath, buildProfileBytes(archive));
    fs::remove(SafeFileWriter::backupPath(annPath));

    tesk::test::CapturedLog log;
    auto profile = open();
    EXPECT_FALSE(profile->isProfileLoaded());
    // The character stands before the record size in the payload, so applying fields while reading
    // would leave Ann's 4 here. 2 is the value of a new profile.
    EXPECT_EQ(profile->getCharacter(), 2) << "no half-read settings";
    EXPECT_EQ(profile->getCurrentProfile(), nullptr) << "nothing is saved over it";
    EXPECT_FALSE(profile->save());
    EXPECT_NE(log.entries().find("Level record size 57 is not 56"), std::string::npos);
}

TEST_F(ProfileFileTest, InterruptedSaveKeepsThePreviousProfile) {
    saveAnn();
    const std::vector<uint8_t> before = fileBytes(annPath);
    auto profile = open();
    profile->setCharacter(0);
    // The file system refuses to let the temporary file grow past 64 bytes.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // A write over the limit raises SIGXFSZ, which by default ends the process; when it is
    // ignored, the write fails with an error that save can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit goes down, because an unprivileged process could not raise a lowered
    // hard limit again.
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = profile->save();
    // The limit holds for the whole process, so it is lifted before the checks, which may print,
    // and before the signal gets its old handling back.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(fileBytes(annPath), before);
    EXPECT_FALSE(fs::exists(SafeFileWriter::tempPath(annPath)));
    EXPECT_EQ(open()->getCharacter(), 4);
}

// The lids of every giver's levels, giver 0 to 8, in lid order: the grids the level map builds.
std::vector<std::vector<int>> lidsByGiver(const ProfileManager& profile) {
    std::vector<std::vector<int>> grids;
    for (int giver = 0; giver < 9; ++giver) {
        // A giver without levels still gets an empty list, so the position in the outer vector
        // equals the giver.
        std::vector<int>& lids = grids.emplace_back();
        for (const LevelInfo* level : profile.getLevelsByGiver(giver)) {
            lids.push_back(level->lid);
        }
    }
    return grids;
}

TEST_F(ProfileFileTest, AReturningPlayersLevelsStandUnderTheGiversOfTheLevelFile) {
    // A profile as a game whose level file gave levels 6 and 7 to grandma saved it, with the
    // first five levels won and the sixth open.
    constexpr int kGrandma = 1;
    constexpr int kRobot = 2;
    {
        auto profile = open();
        ASSERT_TRUE(profile->createProfile(u"Ann"));
        // The times 100001 to 100005 differ, so a result that lands on the wrong level shows. The
        // fifth win opens level 6 and leaves 7 shut.
        for (int lid = 1; lid <= 5; ++lid) {
            profile->setCurrentLevel(profile->getLevelByLid(lid)->name);
            profile->levelCompleted(100000 + static_cast<uint32_t>(lid), 1);
        }
        for (int lid : {6, 7}) {
            ASSERT_EQ(profile->getLevelByLid(lid)->giver, kRobot) << "the shipped level file's giver";
            // This changes the level inside the manager, so the save below writes giver 1 for
            // levels 6 and 7. On loading, the 2 from the level file has to win over it.
            profile->getLevelByLid(lid)->giver = kGrandma;
        }
        ASSERT_TRUE(profile->getLevelByLid(6)->isUnlocked());
        ASSERT_TRUE(profile->save());
    }

    // The next start.
    auto returning = open();
    ASSERT_TRUE(returning->isProfileLoaded());
    // A manager over a folder without profiles shows the levels as the level file alone gives
    // them.
    ProfileManager fresh;
    fresh.initialize(dir / "nobody");
    EXPECT_EQ(lidsByGiver(*returning), lidsByGiver(fresh))
        << "every grid of the map as the level file gives it";
    std::vector<int> robots;
    for (const LevelInfo* level : returning->getLevelsByGiver(kRobot)) {
        robots.push_back(level->lid);
    }
    EXPECT_EQ(robots, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    for (const LevelInfo* level : returning->getLevelsByGiver(kGrandma)) {
        EXPECT_GT(level->lid, 7) << "no teaching level under grandma";
    }
    // The progress is the profile's.
    for (int lid = 1; lid <= 5; ++lid) {
        const LevelInfo* level = returning->getLevelByLid(lid);
        EXPECT_TRUE(level->isCompleted()) << lid;
        EXPECT_EQ(level->bestTime, 100000u + static_cast<uint32_t>(lid)) << lid;
        EXPECT_EQ(level->playCount, 1u) << lid;
    }
    EXPECT_TRUE(returning->getLevelByLid(6)->isUnlocked());
    EXPECT_FALSE(returning->getLevelByLid(6)->isCompleted());
    EXPECT_FALSE(returning->getLevelByLid(7)->isUnlocked());
}

TEST_F(ProfileFileTest, LevelsOutsideTheLevelFileAreKeptButNotOffered) {
    saveAnn();
    ProfileArchive archive;
    ASSERT_TRUE(loadProfileFile(archive, annPath));
    {
        // Rename one saved level to a name the level file does not have.
        std::vector<uint8_t> payload(archive.buffer.data(), archive.buffer.data() + archive.buffer.size());
        const std::string from = "5_wool_and_wings";
        // The new name must have 16 characters too, because the length stored in front of it is
        // not changed; another size would shift everything behind it.
        ASSERT_EQ(from.size(), 16u);
        std::string text(payload.begin(), payload.end());
        std::string evil = "9_wool_and_wings";
        size_t at;
        // A record holds the name more than once, as its key and as its name, so the search
        // repeats until none is left. It ends because the new text does not contain the old one.
        while ((at = text.find(from)) != std::string::npos) {
            text.replace(at, from.size(), evil);
        }
        archive.buffer.assign(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        writeFileBytes(annPath, buildProfileBytes(archive));
    }
    auto profile = open();
    ASSERT_TRUE(profile->isProfileLoaded());
    EXPECT_EQ(profile->getLevelByName("9_wool_and_wings"), nullptr);
    EXPECT_EQ(profile->getIndexByName("9_wool_and_wings"), -1);
    ASSERT_NE(profile->getLevelByName("5_wool_and_wings"), nullptr) << "merged anew from the level file";
    // With n shipped levels the saved indexes run from 0 to n - 1, and the renamed level still
    // holds one of them, so the level merged anew gets n.
    EXPECT_EQ(profile->getLevelByName("5_wool_and_wings")->index, static_cast<int>(profile->getAllLevels().size()))
        << "after the saved indexes, one for each shipped level";
    ASSERT_TRUE(profile->save());
    ProfileArchive again;
    ASSERT_TRUE(loadProfileFile(again, annPath));
    const std::string text(again.buffer.data(), again.buffer.data() + again.buffer.size());
    EXPECT_NE(text.find("9_wool_and_wings"), std::string::npos) << "kept for a later level file";
}

}  // namespace
}  // namespace vek
