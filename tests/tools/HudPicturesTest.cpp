// The HUD's picture families: every picture paints something inside its frame with the dark
// outline at its edge, paths are unique, and contact sheets of every family are written into
// the build folder for a person to look at ("hud_sheet_<family>.png").
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Canvas.h"
#include "ContactSheet.h"
#include "HubPictures.h"
#include "HudPictures.h"
#include "IconPen.h"
#include "IngamePictures.h"
#include "Palette.h"
#include "PngWriter.h"

namespace quorlund::pictures {
namespace {

struct Family {
    const char* name;
    std::vector<PictureRecipe> (*pictures)();
};

const Family kFamilies[] = {{"creatures", creaturePictures},     {"goods", goodsPictures},
                            {"buildings", buildingPictures},     {"characters", characterPictures},
                            {"achievements", achievementPictures}, {"collections", collectionPictures},
                            {"hints", hintPictures}};

// Families drawn on a contact sheet only: the HUD's own pictures and the help book's pages, which
// are pictures of scenes rather than icons.
const Family kSheetOnly[] = {{"ingame", ingamePictures}, {"help", hubPictures}};

uint32_t alpha(uint32_t argb) { return argb >> 24; }

// A picture of any family by its path, painted and scaled into a square of the given side.
Canvas paintedAt(const std::string& path, int side) {
    Canvas square(side, side);
    for (const Family& family : kFamilies) {
        for (const PictureRecipe& recipe : family.pictures()) {
            if (recipe.path == path) {
                contact::thumbnail(square, contact::painted(recipe), 0, 0, side);
                return square;
            }
        }
    }
    for (const PictureRecipe& recipe : ingamePictures()) {
        if (recipe.path == path) {
            contact::thumbnail(square, contact::painted(recipe), 0, 0, side);
            return square;
        }
    }
    ADD_FAILURE() << "no picture " << path;
    return square;
}

TEST(HudPicturesTest, EveryPictureIsPaintedOutlinedAndNamedOnce) {
    std::set<std::string> paths;
    for (const Family& family : kFamilies) {
        for (const PictureRecipe& recipe : family.pictures()) {
            EXPECT_TRUE(paths.insert(recipe.path).second) << "painted twice: " << recipe.path;
            EXPECT_EQ(recipe.path.rfind("store/textures/ui/", 0), 0u) << recipe.path;
            Canvas canvas(recipe.width, recipe.height);
            recipe.paint(canvas);
            int inked = 0;
            int dark = 0;
            for (int y = 0; y < canvas.height(); ++y) {
                for (int x = 0; x < canvas.width(); ++x) {
                    const uint32_t p = canvas.pixel(x, y);
                    inked += alpha(p) > 200 ? 1 : 0;
                    const int lightness = int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
                    dark += alpha(p) > 200 && lightness < 200 ? 1 : 0;
                }
            }
            const int area = canvas.width() * canvas.height();
            EXPECT_GT(inked, area / 10) << recipe.path << " is nearly empty";
            EXPECT_GT(dark, 0) << recipe.path << " has no dark outline";
        }
    }
    EXPECT_GT(paths.size(), 400u);
}

// A level's medal is one picture wherever it shows, the level map's hint and the goals and
// results boards alike, and no trophy looks like it: a trophy is won for a deed, a medal for
// the time a level took.
TEST(HudPicturesTest, ALevelsMedalIsOnePictureEverywhereAndNoTrophyLooksLikeIt) {
    constexpr int kSide = 64;
    constexpr double kOnePicture = 0.1;
    for (const std::string medal : {"gold", "silver"}) {
        const std::vector<bool> map =
            contact::inkShape(paintedAt("store/textures/ui/hints/" + medal + "_cup.png", kSide), 0, 0, kSide);
        const std::vector<bool> boards = contact::inkShape(
            paintedAt("store/textures/ui/timer_" + medal + "_small.png", kSide), 0, 0, kSide);
        EXPECT_LT(contact::shapeDifference(map, boards), kOnePicture)
            << "the map's " << medal << " medal and the boards' are different pictures";
        for (const PictureRecipe& trophy : achievementPictures()) {
            const std::vector<bool> shape = contact::inkShape(paintedAt(trophy.path, kSide), 0, 0, kSide);
            EXPECT_GE(contact::shapeDifference(map, shape), kOnePicture)
                << trophy.path << " looks like the " << medal << " medal of a level";
        }
    }
}

// The farm keeps, counts and sells a bear only once it is caught: its item picture (the shop, the
// storage's chart, the goals) shows it in its box of planks, while the animal book's large
// picture shows the bear free.
TEST(HudPicturesTest, TheCaughtBearIsPicturedInItsBox) {
    const uint32_t plank = ink::palette(quorlund::models::Palette::kPlank);
    const auto plankShare = [plank](const Canvas& picture, int left, int top, int side) {
        int planks = 0;
        for (int y = top; y < top + side; ++y) {
            for (int x = left; x < left + side; ++x) {
                planks += picture.pixel(x, y) == plank ? 1 : 0;
            }
        }
        return double(planks) / double(side * side);
    };
    EXPECT_GT(plankShare(paintedAt("store/textures/ui/icons/creatures/bear.png", 128), 0, 0, 128), 0.05);
    EXPECT_EQ(plankShare(paintedAt("store/textures/ui/icons/creatures_big/bear.png", 128), 0, 0, 128), 0.0);
    for (const PictureRecipe& recipe : goodsPictures()) {
        if (recipe.path == "store/textures/ui/icons/items_storage.png") {
            EXPECT_GT(plankShare(contact::painted(recipe), 0, 4 * 48, 48), 0.1) << "the storage chart's bear";
        }
    }
}

TEST(HudPicturesTest, ContactSheetsOfEveryFamily) {
    constexpr int kCell = 112;
    constexpr int kLabel = 16;
    constexpr int kColumns = 10;
    std::vector<Family> families(std::begin(kFamilies), std::end(kFamilies));
    families.insert(families.end(), std::begin(kSheetOnly), std::end(kSheetOnly));
    for (const Family& family : families) {
        const std::vector<PictureRecipe> pictures = family.pictures();
        const int rows = int(pictures.size() + kColumns - 1) / kColumns;
        Canvas sheet(kColumns * kCell, rows * (kCell + kLabel));
        sheet.fill(0xFF7FA36A);  // a field green, as the HUD sees them over the farm
        for (size_t i = 0; i < pictures.size(); ++i) {
            const PictureRecipe& recipe = pictures[i];
            const Canvas picture = contact::painted(recipe);
            const int left = int(i % kColumns) * kCell;
            const int top = int(i / kColumns) * (kCell + kLabel);
            contact::thumbnail(sheet, picture, left + 4, top + 2, kCell - 8);
            std::string name = recipe.path.substr(recipe.path.find_last_of('/') + 1);
            name = name.substr(0, name.size() - 4);
            sheet.text(name.substr(0, 18), float(left + 3), float(top + kCell + kLabel - 4), 10, 0xFF000000);
        }
        const std::string file = std::string("hud_sheet_") + family.name + ".png";
        EXPECT_TRUE(quorlund::models::PngWriter::write(file, sheet.width(), sheet.height(), sheet.rgba())) << file;
    }
}

}  // namespace
}  // namespace quorlund::pictures
