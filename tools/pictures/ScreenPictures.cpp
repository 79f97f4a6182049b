/*
 * Builds the recipes for two logos, a set of 640 x 360 farm landscapes and the player's looks. One
 * landscape painter serves all the loading pictures, driven by a table row of colours, a night
 * flag and a season. The looks are painted twice, alone as an icon and over one of those
 * landscapes. Painting happens later than the building of the list, so table rows and loop values
 * are copied into the painters.
 */
#include "ScreenPictures.h"

#include <cmath>
#include <string>

#include "IconPen.h"

namespace quorlund::pictures {

namespace {

constexpr uint32_t kOutline = 0xFF2B1A0E;

// The studio mark: a kestrel's head in a ring, with the studio's name under it.
void kestrinLogo(Canvas& c) {
    // Across, the mark follows the canvas width; down, it uses fixed pixels, so the lettering at
    // 270 and 304 relies on the 330 px height given in the recipe.
    const float cx = c.width() / 2.0f;
    c.ellipse(cx, 120, 92, 92, 0xFFE9A93A);
    c.ellipse(cx, 120, 76, 76, 0xFFFFF3D6);
    // Head and beak.
    c.ellipse(cx - 6, 124, 46, 40, 0xFF9A6336);
    c.polygon({{cx + 30, 108}, {cx + 70, 124}, {cx + 30, 138}}, 0xFFF5C932);
    c.polygon({{cx + 52, 124}, {cx + 70, 124}, {cx + 56, 140}}, 0xFF5B3A1E);
    c.ellipse(cx + 14, 112, 9, 9, 0xFFFFFFFF);
    c.ellipse(cx + 16, 112, 5, 5, 0xFF1A1A1A);
    // The falcon's moustache stripe.
    c.polygon({{cx + 4, 124}, {cx + 14, 124}, {cx + 6, 156}, {cx - 4, 156}}, 0xFF3A2410);
    // The outline comes before the lettering, so the words are drawn without a band around them.
    c.outline(4, kOutline);
    const float width = Canvas::textWidth("KESTRIN", 52, true);
    c.text("KESTRIN", cx - width / 2, 270, 52, 0xFF5B3A1E, true);
    const float subWidth = Canvas::textWidth("entertainment", 24);
    c.text("entertainment", cx - subWidth / 2, 304, 24, 0xFFE9A93A);
}

// The engine's mark: a cog with the engine's name.
void teskLogo(Canvas& c) {
    const float cx = c.width() / 2.0f;
    const float cy = 110;
    // Ten round teeth, 36 degrees apart, sit on a circle of radius 78. With a radius of 16 they
    // span 62 to 94 from the centre, so the disc of radius 74 painted next hides their inner parts
    // and joins them into a cog.
    for (int tooth = 0; tooth < 10; ++tooth) {
        const float a = tooth * 3.14159265f / 5.0f;
        const float x = cx + std::cos(a) * 78;
        const float y = cy + std::sin(a) * 78;
        c.ellipse(x, y, 16, 16, 0xFF5DAA3C);
    }
    c.ellipse(cx, cy, 74, 74, 0xFF5DAA3C);
    c.ellipse(cx, cy, 30, 30, 0xFF2F6B25);
    c.outline(4, kOutline);
    const std::string made = "made with the tesk engine";
    c.text(made, cx - Canvas::textWidth(made, 30, true) / 2, 262, 30, 0xFF2F6B25, true);
}

// One landscape. The name is the file name without its ending, and season also serves as an index
// into the leaf colours, so it must stay within 0 to 2.
struct Scene {
    const char* name;
    uint32_t skyTop, skyBottom, farHill, nearHill, sun;
    bool night;
    int season;  // 0 summer, 1 autumn, 2 winter
};

// A farm under the sky: hills, a barn, a fence and trees, tinted by time of day and season.
void farmScene(Canvas& c, const Scene& s) {
    // Sky, hills and tree positions scale with the canvas, but the barn, the crowns and the fence
    // spacing are in fixed pixels chosen for one size; another canvas size would change how they
    // sit together.
    const float w = c.width();
    const float h = c.height();
    c.gradient(0, 0, w, h, s.skyTop, s.skyBottom);
    c.ellipse(w * 0.8f, h * 0.2f, 34, 34, s.sun);
    if (s.night) {
        // The stars are scattered by remainders instead of random numbers, so the picture comes
        // out the same on each run. On a 640 x 360 canvas star 7 lands at x 679 - 640 = 39 and y
        // 371 - 2 * 162 = 47. The height stays within the top 45 percent.
        for (int i = 0; i < 30; ++i) {
            const float x = std::fmod(i * 97.0f, w);
            const float y = std::fmod(i * 53.0f, h * 0.45f);
            c.ellipse(x, y, 1.6f, 1.6f, 0xFFFFF8E6);
        }
    }
    // Clouds.
    for (int i = 0; i < 3; ++i) {
        const float x = w * (0.15f + 0.3f * i);
        const float y = h * (0.14f + 0.05f * (i % 2));
        // The first byte is the alpha, so night clouds are much fainter than day ones.
        const uint32_t cloud = s.night ? 0x60FFFFFF : 0xE0FFFFFF;
        c.ellipse(x, y, 46, 16, cloud);
        c.ellipse(x + 24, y - 8, 28, 16, cloud);
    }
    c.ellipse(w * 0.25f, h * 0.95f, w * 0.55f, h * 0.42f, s.farHill);
    c.ellipse(w * 0.85f, h * 1.0f, w * 0.5f, h * 0.45f, s.farHill);
    // The near hill is centred below the canvas and just its cap shows: 1.25 - 0.55 puts its top
    // at 0.7 of the height. It goes over the two far hills.
    c.ellipse(w * 0.5f, h * 1.25f, w * 0.8f, h * 0.55f, s.nearHill);
    // Barn.
    const float bx = w * 0.62f;
    const float by = h * 0.62f;
    c.rect(bx, by, bx + 110, by + 80, 0xFFD63A2F);
    c.polygon({{bx - 10, by}, {bx + 55, by - 44}, {bx + 120, by}}, 0xFF8E1F1A);
    c.rect(bx + 38, by + 36, bx + 72, by + 80, 0xFFF2E3C0);
    c.line({bx + 38, by + 36}, {bx + 72, by + 80}, 3, 0xFF8E1F1A);
    c.line({bx + 72, by + 36}, {bx + 38, by + 80}, 3, 0xFF8E1F1A);
    // Trees.
    const uint32_t leaves[3] = {0xFF2F6B25, 0xFFF08A24, 0xFFF4F1EA};
    for (int i = 0; i < 3; ++i) {
        const float tx = w * (0.12f + 0.14f * i);
        const float ty = h * (0.66f + 0.04f * i);
        c.rect(tx - 5, ty, tx + 5, ty + 40, 0xFF5B3A1E);
        // The crown is painted after the trunk and covers its upper end.
        c.ellipse(tx, ty - 8, 28, 30, leaves[s.season]);
    }
    // Fence.
    for (int i = 0; i < 8; ++i) {
        const float fx = w * 0.05f + i * 34;
        c.rect(fx, h * 0.86f, fx + 6, h * 0.95f, 0xFFD9C38A);
    }
    // The rail ends flush with the last of the eight posts: seven steps of 34 plus the post's
    // width of 6. Changing the number of posts or their spacing means changing this sum too.
    c.rect(w * 0.05f, h * 0.88f, w * 0.05f + 7 * 34 + 6, h * 0.895f, 0xFFD9C38A);
    c.outline(2, kOutline);
}

// The six looks of the player character: a round face with hair and a hat by outfit, drawn in
// a 128 x 128 box whose top-left corner is (ox, oy), scaled by k.
}  // namespace

std::vector<PictureRecipe> screenPictures() {
    std::vector<PictureRecipe> pictures;
    pictures.push_back({"store/textures/ui/uilogo/logo_kestrin.png", 400, 330, kestrinLogo});
    pictures.push_back({"store/textures/ui/uilogo/logo_tesk.png", 460, 290, teskLogo});

    const Scene scenes[] = {
        {"loading_picture", 0xFF5FA8E8, 0xFFCDE8F7, 0xFF6FBF4A, 0xFF4E9A30, 0xFFFFE36E, false, 0},
        {"loading_level_1", 0xFF3F7FD0, 0xFFF7D9A8, 0xFF7DBB50, 0xFF5DAA3C, 0xFFFFC94A, false, 0},
        {"loading_level_2", 0xFF8FC7F0, 0xFFE8F4FA, 0xFF9BD46A, 0xFF6FAE45, 0xFFFFF3B0, false, 0},
        {"loading_level_2_5", 0xFF2C3E7A, 0xFF8A6FB0, 0xFF3F6B4A, 0xFF2F5A30, 0xFFF4F1EA, true, 0},
        {"loading_level_3", 0xFFE9A93A, 0xFFF7E0B0, 0xFFB9A040, 0xFF8B7A2A, 0xFFF08A24, false, 1},
        {"loading_level_5", 0xFF6F9FC8, 0xFFDDE6EE, 0xFFE8EEF2, 0xFFD0DCE6, 0xFFFFFFFF, false, 2},
        {"loading_level_6", 0xFF4E8ACF, 0xFFC9E4F2, 0xFF8BC75C, 0xFF4E8A2F, 0xFFFFE36E, false, 0},
        {"loading_level_7", 0xFFD9704A, 0xFFF2C47A, 0xFFA08A40, 0xFF7D6A30, 0xFFF5C932, false, 1},
        {"loading_level_8", 0xFF1E2A5A, 0xFF4A5A9A, 0xFF2F4A3A, 0xFF203A28, 0xFFF2E3C0, true, 2},
        {"loading_level_9", 0xFF7AB8E8, 0xFFF2F7FA, 0xFFC8D8E0, 0xFFAFC4D0, 0xFFFFFFFF, false, 2},
        {"loading_level_12", 0xFF5FA8E8, 0xFFF7E8C8, 0xFF9BD46A, 0xFF5DAA3C, 0xFFF08A24, false, 1},
        {"loading_level_13", 0xFF3A6FC4, 0xFFB8D8F0, 0xFF6FAE45, 0xFF2F6B25, 0xFFFFE36E, false, 0},
        {"loading_level_14", 0xFF2A2050, 0xFFB05A6A, 0xFF5A4A3A, 0xFF3A2E22, 0xFFF5C932, true, 1},
        {"loading_level_15", 0xFFF2A0B4, 0xFFFFF3D6, 0xFF9BD46A, 0xFF6FAE45, 0xFFFFE36E, false, 0},
    };
    // The row is captured by value since the table is local; its name points at a string literal,
    // which outlives the call.
    for (const Scene& scene : scenes) {
        pictures.push_back({std::string("store/textures/ui/loadings/") + scene.name + ".png", 640, 360,
                            [scene](Canvas& c) { farmScene(c, scene); }});
    }
    // The order must match the outfit numbers that paintPlayerLook takes, because the index names
    // the file and picks the clothes.
    const char* outfits[3] = {"farmer", "hawaii", "cowboy"};
    for (int female = 0; female < 2; ++female) {
        for (int outfit = 0; outfit < 3; ++outfit) {
            const std::string look = std::string(female ? "female_" : "male_") + outfits[outfit];
            pictures.push_back({"store/textures/ui/icons/characters/" + look + ".png", 128, 128,
                                [female, outfit](Canvas& c) {
                                    IconPen pen(c);
                                    paintPlayerLook(pen, female != 0, outfit);
                                    c.outline(3, kOutline);
                                }});
            // The loading picture of the player's own farm shows the player's look over it.
            const Scene farm = scenes[6];
            // The backdrop is picked by position: index 6 is the "loading_level_6" row, since a
            // row for 2_5 makes up for the absent 4. A row inserted or removed above it would
            // change the farm shown here.
            pictures.push_back({"store/textures/ui/loadings/loading_level_0_" + look + ".png", 640, 360,
                                [farm, female, outfit](Canvas& c) {
                                    farmScene(c, farm);
                                    // The look fills a 256 px square from (60, 100) to (316, 356),
                                    // at the lower left and just inside the 360 px height.
                                    IconPen pen(c, 60, 100, 256);
                                    paintPlayerLook(pen, female != 0, outfit);
                                    c.outline(3, kOutline);
                                }});
        }
    }
    return pictures;
}

}  // namespace quorlund::pictures
