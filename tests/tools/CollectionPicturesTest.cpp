// The collection pictures carry no names: the screens print a piece's and a set's name from the
// string table beside the picture, so a word painted into the picture would be a second name
// that no translation reaches. Under a card's piece and under a badge's piece lies one plain
// colour.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Canvas.h"
#include "HudPictures.h"

namespace quorlund::pictures {
namespace {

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
    EXPECT_EQ(badges, 17);
    EXPECT_EQ(cards, 2 * 85) << "each piece found and not yet found";
}

}  // namespace
}  // namespace quorlund::pictures
