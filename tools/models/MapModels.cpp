#include "MapModels.h"

#include <cmath>
#include <string>

#include "Palette.h"

namespace quorlund::models {

namespace {

// The island's grass lies at this height; spots and landmarks stand on it.
constexpr float kGroundTop = 8.0f;
// Trees of the play scenes are about 200 units tall; on the map they stand a fifth of that.
constexpr float kTreeScale = 0.2f;

Part part(Shape shape, Vector3f size, Vector3f position, int colour, int segments = 8,
          Vector3f rotation = {}) {
    Part value;
    value.shape = shape;
    value.size = size;
    value.position = position;
    value.rotation = rotation;
    value.colour = colour;
    value.segments = segments;
    return value;
}

struct Spot {
    const char* tag;
    float x;
    float y;
};

// Where the nine level givers stand: their portraits and level grids are placed over these.
// Three rows, so that the grids of full rows (five columns of three rows for the town's and the
// village's givers) stay on a 4:3 screen, apart from one another, from the portraits below, from
// the map's buttons in the bottom corners and from its help along the top.
constexpr Spot kSpots[] = {
    {"tag_grandpa", -230, 203}, {"tag_grandma", -60, 204}, {"tag_helper_1", 168, 186},
    {"tag_elder", -290, 6},     {"tag_confect", -14, 41},  {"tag_mayor", 176, 46},
    {"tag_chef", -83, -209},    {"tag_trader", -139, -240}, {"tag_alien", 283, -173},
};

std::vector<Part> landmark(int icon) {
    std::vector<Part> parts;
    switch (icon) {
        case 1: {  // the windmill of the grand farm
            const Vector3f at(-170, 300, kGroundTop + 20);
            parts.push_back(part(Shape::Cylinder, {26, 26, 50}, at + Vector3f(0, 0, 25), Palette::kWall, 8));
            parts.push_back(part(Shape::Cone, {32, 32, 20}, at + Vector3f(0, 0, 60), Palette::kRoof, 8));
            parts.push_back(
                part(Shape::Box, {4, 70, 8}, at + Vector3f(0, -16, 44), Palette::kWood, 8, {45, 0, 0}));
            parts.push_back(
                part(Shape::Box, {4, 70, 8}, at + Vector3f(0, -16, 44), Palette::kWood, 8, {-45, 0, 0}));
            break;
        }
        case 2: {  // the village well and its roof
            const Vector3f at(-370, -170, kGroundTop);
            parts.push_back(part(Shape::Cylinder, {30, 30, 16}, at + Vector3f(0, 0, 8), Palette::kStone, 10));
            parts.push_back(part(Shape::Box, {4, 4, 36}, at + Vector3f(-13, 0, 18), Palette::kWood));
            parts.push_back(part(Shape::Box, {4, 4, 36}, at + Vector3f(13, 0, 18), Palette::kWood));
            parts.push_back(part(Shape::Cone, {44, 30, 16}, at + Vector3f(0, 0, 42), Palette::kRoof, 4));
            break;
        }
        case 3: {  // the town tower
            const Vector3f at(300, 300, kGroundTop + 18);
            parts.push_back(part(Shape::Box, {30, 30, 80}, at + Vector3f(0, 0, 40), Palette::kStone));
            parts.push_back(part(Shape::Cone, {40, 40, 34}, at + Vector3f(0, 0, 97), Palette::kSlate, 4));
            parts.push_back(part(Shape::Cylinder, {12, 3, 12}, at + Vector3f(0, -16, 64), Palette::kWhite, 10,
                                 {90, 0, 0}));
            break;
        }
        default: {  // a bed of flowers by the player's farm
            const Vector3f at(0, -235, kGroundTop);
            const int colours[] = {Palette::kRed, Palette::kYellow, Palette::kPink, Palette::kLilac,
                                   Palette::kWhite};
            for (int i = 0; i < 10; ++i) {
                const float a = static_cast<float>(i) * 0.63f;
                const float r = 10.0f + 6.0f * static_cast<float>(i % 3);
                parts.push_back(part(Shape::Sphere, {9, 9, 9},
                                     at + Vector3f(r * std::cos(a), r * std::sin(a), 5), colours[i % 5], 6));
            }
            break;
        }
    }
    return parts;
}

ModelDescription ground() {
    ModelDescription model;
    model.file = "map_ground.mob";
    model.mesh = "ground";
    // The beach, the grass on it and a few low hills.
    model.parts.push_back(part(Shape::Cylinder, {960, 740, 18}, {0, 20, -7}, Palette::kSand, 28));
    model.parts.push_back(part(Shape::Cylinder, {900, 680, 20}, {0, 20, -2}, Palette::kMeadow, 28));
    model.parts.push_back(part(Shape::Sphere, {220, 160, 50}, {-170, 300, 0}, Palette::kLightGreen, 12));
    model.parts.push_back(part(Shape::Sphere, {200, 150, 44}, {230, 300, 0}, Palette::kLightGreen, 12));
    model.parts.push_back(part(Shape::Sphere, {160, 120, 30}, {-320, 0, 0}, Palette::kGreen, 10));
    // A road past every spot, and a stone circle under each giver.
    for (size_t i = 0; i + 1 < std::size(kSpots); ++i) {
        const Vector3f a(kSpots[i].x, kSpots[i].y, kGroundTop);
        const Vector3f b(kSpots[i + 1].x, kSpots[i + 1].y, kGroundTop);
        const Vector3f d = b - a;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        const float heading = std::atan2(d.y, d.x) * 57.29578f;
        model.parts.push_back(
            part(Shape::Box, {length, 12, 2}, (a + b) * 0.5f, Palette::kRoad, 4, {0, 0, heading}));
    }
    for (const Spot& spot : kSpots) {
        model.parts.push_back(
            part(Shape::Cylinder, {56, 56, 4}, {spot.x, spot.y, kGroundTop + 1}, Palette::kStone, 14));
        model.tags.push_back({spot.tag, {spot.x, spot.y, kGroundTop + 4}});
    }
    for (int icon = 1; icon <= 4; ++icon) {
        model.extraMeshes.push_back({"planet_icon_" + std::to_string(icon), landmark(icon)});
    }
    // Trees: the number picks the tree model; the north-east wears winter, the west autumn.
    struct TreeAt {
        const char* season;
        int kind;
        float x;
        float y;
    };
    const TreeAt trees[] = {
        {"", 1, -370, 140},         {"", 3, -320, 270},         {"", 2, -60, 320},         {"", 1, 90, 320},
        {"winter_", 4, 340, 230},   {"winter_", 4, 385, 90},    {"winter_", 2, 370, -40},  {"", 3, 10, 110},
        {"autumn_", 1, -385, -110}, {"autumn_", 3, -270, -250}, {"autumn_", 2, -20, -150}, {"", 1, 280, -230},
        {"", 2, 330, -130},         {"autumn_", 4, -380, 40},
    };
    int index = 0;
    for (const TreeAt& tree : trees) {
        Tag tag;
        tag.name =
            "tag_planet_tree_" + std::to_string(tree.kind) + "_" + tree.season + std::to_string(++index);
        tag.position = {tree.x, tree.y, kGroundTop};
        tag.scale = {kTreeScale, kTreeScale, kTreeScale};
        model.tags.push_back(tag);
    }
    return model;
}

ModelDescription wave() {
    ModelDescription model;
    model.file = "map_wave.mob";
    model.mesh = "sea";
    model.parts.push_back(part(Shape::Box, {5000, 4000, 2}, {0, 600, -16}, Palette::kWater));
    // Crests: long white strips in rows that roll toward the island and back.
    for (int i = 0; i < 16; ++i) {
        const float x = -900.0f + 120.0f * static_cast<float>(i % 8) + (i / 8) * 60.0f;
        const float y =
            i < 8 ? -330.0f - 40.0f * static_cast<float>(i % 3) : 460.0f + 30.0f * static_cast<float>(i % 3);
        model.parts.push_back(
            part(Shape::Box, {90, 6, 2}, {x + (i % 2 ? 900.0f : 0.0f), y, -14}, Palette::kWhite));
    }
    PervertexAnimation roll;
    roll.name = "process";
    roll.file = "map_wave.mobva";
    roll.duration = 4.0f;
    roll.frameRate = 12;
    for (int i = 1; i <= 16; ++i) {
        const float toward = i <= 8 ? 24.0f : -24.0f;
        const float phase = 0.25f * static_cast<float>(i % 4);
        roll.tracks.push_back(
            {i,
             {Key{0.0f, {}, {0, 0, 0}, {1, 1, 1}}, Key{1.0f + phase, {}, {12, toward, 1}, {1.3f, 1, 1}},
              Key{3.0f, {}, {0, toward * 0.3f, 0}, {0.8f, 1, 1}}}});
    }
    model.morphs.push_back(roll);
    return model;
}

}  // namespace

std::vector<ModelDescription> mapModels() {
    return {ground(), wave()};
}

}  // namespace quorlund::models
