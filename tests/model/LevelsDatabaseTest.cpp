/*
 * Loads level lists from XML text and checks the records, lookups, unlocking and merging of
 * LevelsDatabase. A file is merged by level name: new names are appended with the next index,
 * while known ones keep their saved fields and progress but take the file's giver. Completion is a
 * flag on the record, and updateUnlocks must run afterwards to open the levels that depend on it.
 * The last test puts the real level file through the same path.
 */
#include <gtest/gtest.h>

#include <fcntl.h>

#include "model/LevelsDatabase.h"
#include "resource/ResourceData.h"
#include "support/CapturedLog.h"

namespace vek {
namespace {

// Lids run 1, 3, 2, 4 in the document, so a mix-up of lid and index shows. The capital in
// "Grandma", the stray note element, the unknown lid 99 and the scene "scene_moon" are odd on
// purpose: the merge has to accept them all.
constexpr const char* kLevels = R"(<levels>
  <level lid="1" name="a_first" giver="granddad" scene="scene_player_farm" time="2.30" localizedName="$a"/>
  <level lid="3" name="c_third" giver="Grandma" scene="scene_village" time="0.45">
    <require><level name="a_first" lid="1"/><note/><level name="b_second" lid="2"/></require>
  </level>
  <level lid="2" name="b_second" giver="grandma" scene="scene_grand_farm">
    <require><level name="a_first" lid="1"/></require>
  </level>
  <level lid="4" name="d_fourth" giver="grandma" scene="scene_moon">
    <require><level lid="99"/></require>
  </level>
</levels>)";

// Wraps the text as a resource held in memory, so no file is opened; the path is just its name.
// Returns false when the database refuses the content.
bool merge(LevelsDatabase& database, const char* text) {
    tesk::ResourceData resource("store/levels.xml", std::string(text));
    return database.updateData(resource);
}

TEST(LevelsDatabaseTest, RecordsFromTheFile) {
    LevelsDatabase database;
    ASSERT_TRUE(merge(database, kLevels));
    ASSERT_EQ(database.getLevelCount(), 4u);
    const LevelInfo* first = database.getLevelByName("a_first");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->index, 0);
    // Times are written as minutes.seconds and stored in milliseconds less one: "2.30" is 150 s,
    // so 150000 - 1. Likewise "0.45" gives 44999, and a missing time stays 0.
    EXPECT_EQ(first->time, 149999u);
    EXPECT_EQ(first->giver, 0);
    EXPECT_EQ(first->localizedName, "$a");
    EXPECT_TRUE(first->isUnlocked());
    const LevelInfo* third = database.getLevelByName("c_third");
    EXPECT_EQ(third->index, 1) << "indexes follow the document order";
    EXPECT_EQ(third->time, 44999u);
    EXPECT_EQ(third->giver, -1) << "givers are matched with case";
    // The note element between the two requirements is skipped and takes no place in the list.
    ASSERT_EQ(third->requirements.size(), 2u);
    EXPECT_EQ(third->requirements[1].lid, 2);
    EXPECT_EQ(database.getLevelByName("b_second")->time, 0u);
    EXPECT_FALSE(third->isUnlocked());
    // The running index is the one the next new level will get, here 4 after indexes 0 to 3.
    EXPECT_EQ(database.getRunningIndex(), 4);
}

TEST(LevelsDatabaseTest, LookupsAndLocations) {
    LevelsDatabase database;
    ASSERT_TRUE(merge(database, kLevels));
    EXPECT_EQ(database.getIndexByName("b_second"), 2);
    EXPECT_STREQ(database.getNameByIndex(1), "c_third");
    EXPECT_EQ(database.getNameByIndex(9), nullptr);
    EXPECT_EQ(database.getLevelByLid(4)->name, "d_fourth");
    EXPECT_EQ(database.getIndexByName("nothing"), -1);
    // Expected locations in document order. The unknown scene of the fourth level gives
    // kLocationNone, as does an index out of range below.
    const int locations[] = {LevelsDatabase::kLocationPlayerFarm, LevelsDatabase::kLocationVillage,
                             LevelsDatabase::kLocationGrandFarm, LevelsDatabase::kLocationNone};
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(database.getLocationByIndex(index), locations[index]) << index;
    }
    EXPECT_EQ(database.getLocationByIndex(17), LevelsDatabase::kLocationNone);
    std::vector<int> lids;
    for (const LevelInfo* level : database.getLevelsByGiver(1)) {
        lids.push_back(level->lid);
    }
    // Lid 3 is missing because its giver, "Grandma", matched nothing and was stored as -1.
    EXPECT_EQ(lids, (std::vector<int>{2, 4}));
    EXPECT_TRUE(database.getAvailableLevelsByGiver(1).empty());
    EXPECT_EQ(database.getLastUnlockedLevel()->lid, 1);
}

TEST(LevelsDatabaseTest, FinishingUnlocksByRequirement) {
    LevelsDatabase database;
    ASSERT_TRUE(merge(database, kLevels));
    database.getLevelByLid(1)->flags |= LevelInfo::kCompleted;
    // Setting the flag opens nothing by itself; this call compares the requirements with the
    // completed levels.
    database.updateUnlocks();
    EXPECT_TRUE(database.getLevelByLid(2)->isUnlocked());
    EXPECT_TRUE(database.getLevelByLid(3)->isUnlocked()) << "either requirement opens it";
    EXPECT_FALSE(database.getLevelByLid(4)->isUnlocked()) << "an unknown lid is ignored";
    std::vector<int> open;
    // Lid 1 is unlocked too, but a completed level no longer counts as open. Lid 2 comes before 3
    // although the document has them the other way round.
    for (const LevelInfo* level : database.getOpenLevels()) {
        open.push_back(level->lid);
    }
    EXPECT_EQ(open, (std::vector<int>{2, 3}));
    EXPECT_EQ(database.getLastUnlockedLevel()->lid, 3);
    database.resetProgress();
    EXPECT_EQ(database.getOpenLevels().size(), 1u);
}

TEST(LevelsDatabaseTest, MergingKeepsProgressAndAddsNewLevels) {
    LevelsDatabase database;
    ASSERT_TRUE(merge(database, kLevels));
    database.getLevelByLid(1)->bestTime = 5000;
    // The record is found by its name, so the different lid and time in this file do not create a
    // second level or overwrite the first.
    ASSERT_TRUE(merge(database, R"(<levels><level lid="7" name="a_first" giver="pet" time="9.00"/>
        <level lid="5" name="e_fifth"/></levels>)"));
    const LevelInfo* first = database.getLevelByName("a_first");
    EXPECT_EQ(first->bestTime, 5000u);
    EXPECT_TRUE(first->isUnlocked());
    EXPECT_EQ(first->lid, 1) << "saved fields stay";
    EXPECT_EQ(first->time, 149999u) << "saved fields stay";
    EXPECT_EQ(first->localizedName, "$a") << "saved fields stay";
    EXPECT_EQ(first->giver, 2) << "the giver is the file's: the map offers the level where its boards say";
    EXPECT_EQ(database.getLevelByName("e_fifth")->index, 4);
    // Having no requirements is not enough to open a level: e_fifth lists none and still starts
    // locked.
    EXPECT_FALSE(database.getLevelByName("e_fifth")->isUnlocked());

    // A saved level that no merged file named is kept aside; a later file that names it again
    // gives it back with its progress, under the file's giver.
    std::vector<std::unique_ptr<LevelInfo>> saved;
    saved.push_back(
        std::make_unique<LevelInfo>(LevelInfo{.index = 9, .lid = 9, .name = "z_later", .giver = 0}));
    // The best time has to be set before the move below, which hands the records to the database
    // and leaves this vector without them.
    saved.back()->bestTime = 7000;
    // The second argument is one past the saved index 9, in line with how the running index is
    // kept.
    database.replaceLevels(std::move(saved), 10);
    ASSERT_EQ(database.getLevelByName("z_later"), nullptr);
    ASSERT_TRUE(merge(database, R"(<levels><level lid="9" name="z_later" giver="alien"/></levels>)"));
    const LevelInfo* later = database.getLevelByName("z_later");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->bestTime, 7000u);
    EXPECT_EQ(later->giver, 8);
}

TEST(LevelsDatabaseTest, UnreadableFilesAreRefused) {
    LevelsDatabase database;
    tesk::test::CapturedLog log;
    // Built from a name alone, this resource has no content to read.
    tesk::ResourceData missing("store/levels.xml");
    EXPECT_FALSE(database.updateData(missing));
    EXPECT_NE(log.entries().find("LevelsDatabase::updateData() Level Database not opened"),
              std::string::npos);
    // Well-formed XML without a level element is refused just like the cut-off text after it, and
    // neither leaves a record behind.
    EXPECT_FALSE(merge(database, "<levels><other/></levels>"));
    EXPECT_FALSE(merge(database, "<levels><level"));
    EXPECT_EQ(database.getLevelCount(), 0u);
}

TEST(LevelsDatabaseTest, TheShippedLevelFileLoadsWithoutWarnings) {
    tesk::test::CapturedLog log;
    LevelsDatabase database;
    // The path is relative, so the result depends on the working directory. The flag 0 opens the
    // file for reading.
    const int fd = ::open("store/levels.xml", 0);
    ASSERT_GE(fd, 0) << "run from the build folder";
    tesk::ResourceData resource("store/levels.xml", fd);
    ASSERT_TRUE(database.updateData(resource));
    EXPECT_EQ(database.getIndexByName("1_warm_welcome"), 0);
    EXPECT_GE(database.getLevelCount(), 3u);
    // A misspelled giver or scene, or a missing time, does not make the merge fail; it shows up as
    // -1, kLocationNone or 0. Each level therefore has to be looked at here.
    for (const LevelInfo* level : database.getAllLevels()) {
        EXPECT_GE(level->giver, 0) << level->name;
        EXPECT_NE(database.getLocationByIndex(level->index), LevelsDatabase::kLocationNone) << level->name;
        EXPECT_GT(level->time, 0u) << level->name;
    }
    EXPECT_EQ(log.entries().find("warning"), std::string::npos) << log.entries();
    EXPECT_EQ(log.entries().find("error"), std::string::npos) << log.entries();
}

}  // namespace
}  // namespace vek
