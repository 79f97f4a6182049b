// The collection pictures: each piece is drawn as what its name says, and so as none of the goods
// a level makes, nor as another piece; no name is painted in, since the screens print a piece's
// and a set's name from the string table beside the picture, and a word in the picture would be a
// second name that no translation reaches. The pieces are laid out under their English names on
// "collection_pieces_sheet.png" in the build folder for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Canvas.h"
#include "ContactSheet.h"
#include "HudPictures.h"
#include "IconPen.h"
#include "PngWriter.h"
#include "core/Utf.h"
#include "hud/IconTables.h"
#include "model/TextKeys.h"
#include "support/ShippedTexts.h"

namespace quorlund::pictures {
namespace {

constexpr int kCollectionSets = 17;
constexpr int kPiecesPerSet = 5;

// The colours inside a box given in the 100-unit design square of a 128-pixel picture.
std::set<uint32_t> coloursIn(const Canvas& canvas, float left, float top, float right, float bottom) {
    const float k = float(canvas.width()) / 100.0f;
    std::set<uint32_t> colours;
    for (int y = int(top * k); y < int(bottom * k); ++y) {
        for (int x = int(left * k); x < int(right * k); ++x) {
            colours.insert(canvas.pixel(x, y));
        }
    }
    return colours;
}

// A drawing alone on a clear square, as the goods' and the pieces' painters make it, as its pixels.
std::vector<uint32_t> drawingOf(const std::function<void(IconPen&)>& paint) {
    constexpr int kSide = 64;
    Canvas canvas(kSide, kSide);
    IconPen pen(canvas);
    paint(pen);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            pixels.push_back(canvas.pixel(x, y));
        }
    }
    return pixels;
}

// The share of the pixels either drawing inks that the other leaves clear or inks in another
// colour: 0 for one picture drawn twice.
double pictureDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int either = 0;
    int differ = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const uint32_t p = a[i], q = b[i];
        const bool inkedP = (p >> 24) > 128, inkedQ = (q >> 24) > 128;
        if (!inkedP && !inkedQ) {
            continue;
        }
        ++either;
        int distance = 0;
        for (int shift : {16, 8, 0}) {
            distance += std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF));
        }
        differ += inkedP != inkedQ || distance > 90 ? 1 : 0;
    }
    return either == 0 ? 0.0 : double(differ) / double(either);
}

TEST(CollectionPicturesTest, NoNameIsPaintedUnderAPieceOrABadge) {
    int cards = 0;
    int badges = 0;
    for (const PictureRecipe& recipe : collectionPictures()) {
        Canvas canvas(recipe.width, recipe.height);
        recipe.paint(canvas);
        const bool badge = recipe.path.find("/collection/set/") != std::string::npos;
        // A badge's ring below its piece; a card's strip below its piece.
        const std::set<uint32_t> strip =
            badge ? coloursIn(canvas, 44.0f, 85.0f, 56.0f, 92.0f) : coloursIn(canvas, 16.0f, 85.0f, 84.0f, 89.0f);
        EXPECT_EQ(strip.size(), 1u) << recipe.path << " paints something under its piece";
        ++(badge ? badges : cards);
    }
    EXPECT_EQ(badges, kCollectionSets);
    EXPECT_EQ(cards, 2 * kCollectionSets * kPiecesPerSet) << "each piece found and not yet found";
}

// A piece that borrows a good's picture says it is that good ("Pork chops" drawn as the pig's
// pork, "Threads" as the spinner's spool); two pieces drawn alike say they are one thing.
TEST(CollectionPicturesTest, EveryPieceIsDrawnAsItselfNotAsAGoodOrAnotherPiece) {
    constexpr double kOnePicture = 0.25;
    std::vector<int> goods;
    for (int uid = 301; uid <= 325; ++uid) {
        goods.push_back(uid);
    }
    goods.push_back(400);
    std::vector<std::vector<uint32_t>> pieces;
    for (int set = 0; set < kCollectionSets; ++set) {
        for (int piece = 0; piece < kPiecesPerSet; ++piece) {
            pieces.push_back(drawingOf([set, piece](IconPen& p) { paintCollectionPieceAlone(p, set, piece); }));
        }
    }
    std::vector<std::vector<uint32_t>> goodDrawings;
    for (int uid : goods) {
        goodDrawings.push_back(drawingOf([uid](IconPen& p) { paintGood(p, uid); }));
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string piece = vek::collectionItemIconPath(int(i) + 1);
        for (size_t g = 0; g < goods.size(); ++g) {
            EXPECT_GE(pictureDifference(pieces[i], goodDrawings[g]), kOnePicture)
                << piece << " is drawn as the good " << vek::itemIconPath(goods[g]);
        }
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            EXPECT_GE(pictureDifference(pieces[i], pieces[j]), kOnePicture)
                << piece << " and " << vek::collectionItemIconPath(int(j) + 1) << " are one picture";
        }
    }
}

// Every piece's card, as the game's icon table finds it for the piece, under the English name
// the collections screen prints beside it.
TEST(CollectionPicturesTest, ContactSheetOfEveryPieceUnderItsName) {
    const std::map<std::string, std::string> texts = vek::test::shippedEnglishTexts();
    ASSERT_FALSE(texts.empty()) << "store/strings/English.txt not found from the test's folder";
    std::map<std::string, const PictureRecipe*> byPath;
    const std::vector<PictureRecipe> pictures = collectionPictures();
    for (const PictureRecipe& recipe : pictures) {
        byPath[recipe.path] = &recipe;
    }
    constexpr int kCell = 120;
    constexpr int kLabel = 18;
    Canvas sheet(kPiecesPerSet * kCell, kCollectionSets * (kCell + kLabel));
    sheet.fill(0xFFF3E3C0);
    for (int piece = 1; piece <= kCollectionSets * kPiecesPerSet; ++piece) {
        const std::string path = vek::collectionItemIconPath(piece) + ".png";
        const auto found = byPath.find(path);
        ASSERT_NE(found, byPath.end()) << "no picture " << path;
        std::string key = tesk::toNarrowString(vek::collectionPieceKey(piece));
        key = key.substr(1);
        const auto name = texts.find(key);
        ASSERT_NE(name, texts.end()) << key << " has no English name";
        const int left = ((piece - 1) % kPiecesPerSet) * kCell;
        const int top = ((piece - 1) / kPiecesPerSet) * (kCell + kLabel);
        contact::thumbnail(sheet, contact::painted(*found->second), left + 6, top + 2, kCell - 12);
        sheet.text(name->second, float(left + 4), float(top + kCell + kLabel - 5), 12, 0xFF000000);
    }
    EXPECT_TRUE(quorlund::models::PngWriter::write("collection_pieces_sheet.png", sheet.width(), sheet.height(),
                                                   sheet.rgba()));
}

}  // namespace
}  // namespace quorlund::pictures
