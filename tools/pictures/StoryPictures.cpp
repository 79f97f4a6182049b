#include "StoryPictures.h"

#include <cmath>

namespace quorlund::pictures {

namespace {

// Marks pressed into the ground: dark earth, no outline (they lie flat and fade).
constexpr uint32_t kPrint = 0xC0503A28u;

}  // namespace

std::vector<PictureRecipe> storyPictures() {
    return {
        // The sole points up the picture (toward v = 0), the heel below.
        {"store/textures/footprint/npc_trail.png", 64, 64,
         [](Canvas& c) {
             c.ellipse(32, 22, 12, 17, kPrint);
             c.ellipse(32, 50, 10, 10, kPrint);
         }},
        {"store/textures/footprint/chicken_trail.png", 64, 64,
         [](Canvas& c) {
             c.line({32, 52}, {32, 14}, 5.0f, kPrint);
             c.line({32, 44}, {14, 18}, 5.0f, kPrint);
             c.line({32, 44}, {50, 18}, 5.0f, kPrint);
             c.line({32, 52}, {32, 60}, 4.0f, kPrint);
         }},
        // Tread bars across the track; the picture repeats along v.
        {"store/textures/car_trail.png", 64, 64,
         [](Canvas& c) {
             c.rect(4, 0, 60, 64, 0x90503A28u);
             for (int i = 0; i < 4; ++i) {
                 const float y = 4.0f + 16.0f * static_cast<float>(i);
                 c.polygon({{6, y}, {30, y + 6}, {58, y}, {58, y + 7}, {30, y + 13}, {6, y + 7}}, 0xD0402E20u);
             }
         }},
    };
}

}  // namespace quorlund::pictures
