// The icon tables: ids to file names with their edge cases, and every picture any table can
// return exists in the built store and decodes.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "HudFixture.h"
#include "graphics/Texture.h"
#include "gui/Image.h"
#include "hud/IconTables.h"

namespace vek::test {
namespace {

// Checks the icon tables in two ways: as plain functions from an id to a path or an atlas cell,
// and through the content manager, where each path has to give a picture. The first two tests need
// no set-up. The store tests build on HudTest, whose texture loader decodes a picture for its size
// without a device and returns null when it is absent or unreadable. A non-null texture therefore
// proves that the file is there and decodes.
const std::string kUi = "store/textures/ui/";

TEST(IconTablesTest, IdsGiveTheirFiles) {
    struct Case {
        const char* what;
        std::function<std::string(int)> table;
        int id;
        std::string path;  // relative to the ui folder; "" for no picture
    };
    // The cases sit on the edges of the id ranges. Buildings and transport run in fives, a site
    // and four levels, with the site sharing the picture of level 1: 108 is 100 + 5 + 3, level 3
    // of the second building. Collection pieces run five to a set from 1, so piece 38 is the third
    // of set 8.
    const Case cases[] = {
        {"chicken", itemIconPath, 1, "icons/creatures/chicken"},
        {"mole with a helmet", itemIconPath, 11, "icons/creatures/mole_helmet"},
        {"no creature 8", itemIconPath, 8, ""},
        {"well site", itemIconPath, 100, "icons/buildings/well_1"},
        {"well level 1", itemIconPath, 101, "icons/buildings/well_1"},
        {"storage level 3", itemIconPath, 108, "icons/buildings/storage_3"},
        {"grill level 4", itemIconPath, 184, "icons/buildings/grill_4"},
        {"beyond the buildings", itemIconPath, 185, ""},
        {"truck site", itemIconPath, 200, "icons/transport/car_1"},
        {"truck level 1", itemIconPath, 201, "icons/transport/car_1"},
        {"plane site", itemIconPath, 205, "icons/transport/plane_1"},
        {"plane level 1", itemIconPath, 206, "icons/transport/plane_1"},
        {"plane level 4", itemIconPath, 209, "icons/transport/plane_4"},
        {"eggs", itemIconPath, 301, "icons/drop/item_chicken"},
        {"306 shares the egg", itemIconPath, 306, "icons/drop/item_chicken"},
        {"grilled", itemIconPath, 325, "icons/drop/item_grill"},
        {"326", itemIconPath, 326, ""},
        {"money", itemIconPath, 400, "icons/drop/item_money"},
        {"410", itemIconPath, 410, ""},
        {"mayor", itemIconPath, 506, "hint/npc_mayor"},
        {"alien", itemIconPath, 509, "hint/npc_alien"},
        {"player look", itemIconPath, 510, ""},
        {"helper", itemIconPath, 516, "icons/helper"},
        {"speaker 3", npcPortraitPath, 3, ""},
        {"speaker 6", npcPortraitPath, 6, "icons/cutscene/npc_major"},
        {"speaker 10", npcPortraitPath, 10, "icons/cutscene/npc_helper_2"},
        {"speaker 19", npcPortraitPath, 19, ""},
        {"trophy 0", achievementIconPath, 0, "icons/achievements/airborne"},
        {"trophy 33", achievementIconPath, 33, "icons/achievements/zoos_best_friend"},
        {"trophy 34", achievementIconPath, 34, ""},
        {"grey trophy", achievementIconDisabledPath, 12, "icons/achievements/hard_choises_disabled"},
        {"grey trophy -1", achievementIconDisabledPath, -1, ""},
        {"set 1", collectionSetIconPath, 1, "icons/collection/set/resources"},
        {"set 17", collectionSetIconPath, 17, "icons/collection/set/fisher"},
        {"set 0", collectionSetIconPath, 0, ""},
        {"piece 1", collectionItemIconPath, 1, "icons/collection/resources_coal"},
        {"piece 5 ends set 1", collectionItemIconPath, 5, "icons/collection/resources_stone"},
        {"piece 6 opens set 2", collectionItemIconPath, 6, "icons/collection/supermarket_cheese"},
        {"piece 85", collectionItemIconPath, 85, "icons/collection/fisher_bait"},
        {"piece 86", collectionItemIconPath, 86, ""},
        {"grey piece", collectionItemIconDisabledPath, 38, "icons/collection_disabled/cook_hat"},
        {"big bear", creatureBigIconPath, 5, "icons/creatures_big/bear"},
        {"big 8", creatureBigIconPath, 8, ""},
        {"big building", creatureBigIconPath, 101, ""},
    };
    for (const Case& c : cases) {
        // An id without a picture must give an empty string, not the bare folder, since callers
        // test for emptiness.
        EXPECT_EQ(c.table(c.id), c.path.empty() ? "" : kUi + c.path) << c.what;
    }
}

TEST(IconTablesTest, CharacterAtlasCells) {
    int column = 0;
    int row = 0;
    // Columns and rows count from 1. The cell comes back through the references, and the result
    // says whether the code has one.
    ASSERT_TRUE(npcAtlasCell(501, column, row));
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 3);
    ASSERT_TRUE(npcAtlasCell(516, column, row));
    EXPECT_EQ(column, 2);
    EXPECT_EQ(row, 4);
    ASSERT_TRUE(npcAtlasCell(kGrandmaAtlasCode, column, row));
    EXPECT_EQ(column, 3);
    EXPECT_EQ(row, 3);
    // 500 and 518 lie just outside the accepted codes on either side.
    EXPECT_FALSE(npcAtlasCell(500, column, row));
    EXPECT_FALSE(npcAtlasCell(518, column, row));
}

class IconTablesStoreTest : public HudTest {};

// Run from the build folder: the pictures are the generated ones.
TEST_F(IconTablesStoreTest, EveryPictureATableCanReturnLoads) {
    std::set<std::string> paths;
    // Runs from below the first valid id to past the last, so the gaps and ends of each table are
    // walked too.
    for (int id = -1; id <= 520; ++id) {
        for (const std::string& path :
             {itemIconPath(id), npcPortraitPath(id), achievementIconPath(id), achievementIconDisabledPath(id),
              collectionSetIconPath(id), collectionItemIconPath(id), collectionItemIconDisabledPath(id),
              creatureBigIconPath(id)}) {
            if (!path.empty()) {
                paths.insert(path);
            }
        }
    }
    paths.insert(kNpcAtlas);
    // The set keeps each file once, so shared pictures do not add up; the sum is 404. For
    // instance, 68 is 17 buildings of four levels, and again 34 trophies in colour and grey; 170
    // is 85 pieces in both forms; the last 1 is the character atlas. A new icon must be added
    // here.
    EXPECT_EQ(paths.size(), 10u + 10 + 68 + 8 + 25 + 9 + 1 + 17 + 68 + 17 + 170 + 1);
    for (const std::string& path : paths) {
        tesk::Texture* texture = tesk::ContentManager::getInstance()->LoadTexture2D(path, false);
        // Ends the test at the first picture that fails, naming its path.
        ASSERT_NE(texture, nullptr) << path;
        EXPECT_GT(texture->getWidth(), 0) << path;
    }
    EXPECT_NE(getItemIcon(301), nullptr);
    // Both ids map to the same path, so the same pointer shows that the cache goes by path and not
    // by id.
    EXPECT_EQ(getItemIcon(301), getItemIcon(306)) << "one picture, cached once";
    EXPECT_EQ(getItemIcon(8), nullptr);
    EXPECT_EQ(getNpcPortrait(3), nullptr);
}

TEST_F(IconTablesStoreTest, CharacterCellsCutTheAtlas) {
    tesk::GUI::Image image("face", nullptr);
    setNpcIcon(505, &image);  // column 3, row 2 of a 512-px atlas
    ASSERT_TRUE(image.has_texture());
    const auto uv = image.get_textureCoords();
    // Corner 1 is the top left and corner 3 the bottom right. Cells are 128 pixels wide and count
    // from 1, so column 3 spans 256 to 384 and row 2 spans 128 to 256.
    EXPECT_FLOAT_EQ(uv[1].x, 0.5f);   // top-left: 256 / 512
    EXPECT_FLOAT_EQ(uv[1].y, 0.25f);  // 128 / 512
    EXPECT_FLOAT_EQ(uv[3].x, 0.75f);  // bottom-right
    EXPECT_FLOAT_EQ(uv[3].y, 0.5f);

    tesk::GUI::Image other("other", nullptr);
    // Both calls go to one fresh image, so a texture set by either of them would show.
    setNpcIcon(500, &other);
    setNpcIcon(518, &other);
    EXPECT_FALSE(other.has_texture()) << "codes outside 501 to 517 set nothing";
}

}  // namespace
}  // namespace vek::test
