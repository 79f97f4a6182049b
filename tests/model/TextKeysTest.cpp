/*
 * Checks the lookups that turn entity uids, collection ids, collection pieces and achievement ids
 * into text keys. The first two tests pin chosen keys and what comes back at the edges of the
 * number ranges. The last one loads the locale table, selects English and looks up the keys of
 * whole ranges, so a key the table lacks is caught even if no line names it. When ids are added,
 * the edge checks and the loop limits have to move together.
 */
#include <gtest/gtest.h>

#include "model/TextKeys.h"

namespace vek {
namespace {

// Several uids may share one key: 100, 101 and 104 all give the well. A uid without a text gives
// an empty key, both inside the number range (8, 185, 306) and outside it (-1).
TEST(TextKeysTest, TypeCodes) {
    struct Case {
        int uid;
        const char16_t* key;
    };
    for (const Case& c : {Case{1, u"$animal_chicken"},
                          Case{7, u"$animal_sheep"},
                          Case{10, u"$animal_info_mole_mid_head"},
                          Case{101, u"$build_well"},
                          Case{104, u"$build_well"},
                          Case{100, u"$build_well"},
                          Case{184, u"$build_grill"},
                          Case{127, u"$build_confectionery"},
                          Case{203, u"$trans_car"},
                          Case{209, u"$trans_plane"},
                          Case{301, u"$item_chicken"},
                          Case{325, u"$item_grill"},
                          Case{327, u"$item_"},
                          Case{400, u"$item_money"},
                          Case{401, u"$item_food"},
                          Case{402, u"$item_food"},
                          Case{306, u""},
                          Case{8, u""},
                          Case{185, u""},
                          Case{210, u""},
                          Case{-1, u""},
                          Case{517, u""}}) {
        EXPECT_EQ(entityTextKey(c.uid), c.key) << c.uid;
    }
}

// The lookups fail in two ways: a collection or piece number out of range gives "error", an
// achievement out of range gives an empty key. Collections run from 1 to 17, pieces from 1 to 85,
// achievements from 0 to 33.
TEST(TextKeysTest, CollectionsAndAchievements) {
    EXPECT_EQ(collectionAboutKey(11), u"$ideal_farm_collection_about");
    EXPECT_EQ(collectionNameKey(1), u"$collection_resource");
    EXPECT_EQ(collectionNameKey(0), u"error");
    EXPECT_EQ(collectionAboutKey(18), u"error");
    EXPECT_EQ(collectionPieceKey(1), u"$collection_resources_coal");
    EXPECT_EQ(collectionPieceKey(50), u"$collection_houskeeper_cleaner");
    EXPECT_EQ(collectionPieceKey(85), u"$collection_fisher_bait");
    EXPECT_EQ(collectionPieceKey(86), u"error");
    EXPECT_EQ(achievementNameKey(0), u"$ach_airborne");
    EXPECT_EQ(achievementDescriptionKey(33), u"$ach_zoos_best_friend_descr");
    EXPECT_EQ(achievementNameKey(6), u"$ach_entreprneur");
    EXPECT_EQ(achievementNameKey(34), u"");
    EXPECT_EQ(achievementDescriptionKey(-1), u"");
}

}  // namespace
}  // namespace vek

#include "resource/ContentManager.h"
#include "resource/LocaleManager.h"

namespace vek {
namespace {

TEST(TextKeysTest, EveryKeyHasAnEnglishText) {
    tesk::ContentManager content(tesk::ContentManager::Settings{"", nullptr, false});
    tesk::LocaleManager locale;
    // Both steps must succeed before a lookup means anything, so a failure ends the test here
    // instead of reporting the keys one by one.
    ASSERT_TRUE(locale.loadTable(content));
    ASSERT_TRUE(locale.setLanguage("English"));
    std::vector<tesk::WString> keys;
    // This range includes uids that have no text; their empty keys are skipped below.
    for (int uid = 0; uid < 518; ++uid) {
        keys.push_back(entityTextKey(uid));
    }
    // The loops for collections and pieces must stop at the last valid number: "error" is not
    // empty, so it would be looked up as "rror" and fail.
    for (int id = 1; id <= 17; ++id) {
        keys.push_back(collectionAboutKey(id));
        keys.push_back(collectionNameKey(id));
    }
    for (int piece = 1; piece <= 85; ++piece) {
        keys.push_back(collectionPieceKey(piece));
    }
    for (int id = 0; id < 34; ++id) {
        keys.push_back(achievementNameKey(id));
        keys.push_back(achievementDescriptionKey(id));
    }
    for (const tesk::WString& key : keys) {
        // An empty key has no first character to skip, so begin() + 1 would run past its end.
        if (key.empty()) {
            continue;
        }
        // The table is searched without the leading dollar sign: $build_well is looked up as
        // build_well.
        const std::string narrow(key.begin() + 1, key.end());
        // Searching backwards from position 0 can only match at the very start, so npos means the
        // text does not begin with the not-found marker.
        EXPECT_EQ(locale.getString(narrow).rfind("Not_Found:", 0), std::string::npos) << narrow;
    }
}

}  // namespace
}  // namespace vek
