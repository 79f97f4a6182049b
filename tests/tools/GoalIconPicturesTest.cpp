// The item icons of goods, money and animals, the goals strip's pictures: the strip draws each 128 px
// square, centred on its slot, at every window size; what they paint stays inside the strip (84 px
// tall on a 1280 x 720 window, its shortest among the offered sizes) and inside a slot (105 px
// wide on a 1024 x 768 window, its narrowest).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"
#include "HudPictures.h"

namespace quorlund::pictures {
namespace {

constexpr int kQuad = 128;
constexpr int kShortestStrip = 84;
constexpr int kNarrowestSlot = 105;

TEST(GoalIconPicturesTest, EveryItemIconPaintsInsideTheGoalsStrip) {
    std::vector<PictureRecipe> recipes = goodsPictures();
    for (PictureRecipe& recipe : creaturePictures()) {
        recipes.push_back(std::move(recipe));
    }
    int icons = 0;
    for (const PictureRecipe& recipe : recipes) {
        if (recipe.path.find("/icons/drop/item_") == std::string::npos &&
            recipe.path.find("/icons/creatures/") == std::string::npos) {
            continue;
        }
        ++icons;
        ASSERT_EQ(recipe.width, kQuad) << recipe.path;
        ASSERT_EQ(recipe.height, kQuad) << recipe.path;
        Canvas canvas(recipe.width, recipe.height);
        recipe.paint(canvas);
        int top = kQuad, bottom = -1, left = kQuad, right = -1;
        for (int y = 0; y < kQuad; ++y) {
            for (int x = 0; x < kQuad; ++x) {
                if ((canvas.pixel(x, y) >> 24) > 0) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        ASSERT_GE(bottom, 0) << recipe.path << " paints nothing";
        EXPECT_GE(top, (kQuad - kShortestStrip) / 2) << recipe.path << " rises above the strip";
        EXPECT_LT(bottom, (kQuad + kShortestStrip) / 2) << recipe.path << " reaches below the strip";
        EXPECT_GE(left, (kQuad - kNarrowestSlot) / 2) << recipe.path << " reaches into the slot on the left";
        EXPECT_LT(right, (kQuad + kNarrowestSlot) / 2)
            << recipe.path << " reaches into the slot on the right";
    }
    EXPECT_EQ(icons, 35) << "the 24 goods, the money and the 10 animals";
}

}  // namespace
}  // namespace quorlund::pictures
