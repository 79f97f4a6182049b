#include "LocationModels.h"

#include <cmath>

#include "ModelCatalogue.h"
#include "Palette.h"
#include "PersonLook.h"
#include "RobotFigure.h"

namespace quorlund::models {

namespace {

constexpr const char* kAutumnPalette = "store/textures/models/palette_autumn.png";
constexpr const char* kWinterPalette = "store/textures/models/palette_winter.png";

Part part(Shape shape, Vector3f size, Vector3f position, int colour, Vector3f rotation = {}, int segments = 8,
          int joint = -1) {
    Part value;
    value.shape = shape;
    value.size = size;
    value.position = position;
    value.rotation = rotation;
    value.colour = colour;
    value.joint = joint;
    value.segments = segments;
    return value;
}

Key key(float time, Vector3f rotation, Vector3f offset = {}) {
    return Key{time, rotation, offset};
}

// A walk's keys out, then the same way back, facing about, and a second's turn on the spot to face
// the way it set out: the walk ends where and as it began. Headings are z rotations.
std::vector<Key> thereAndBack(const std::vector<Key>& there) {
    constexpr float kTurn = 1.0f;
    const float end = there.back().time;
    std::vector<Key> keys = there;
    for (auto out = there.rbegin(); out != there.rend(); ++out) {
        const float about = out->rotation.z > 0.0f ? out->rotation.z - 180.0f : out->rotation.z + 180.0f;
        keys.push_back(key(2.0f * end + kTurn - out->time, {0, 0, about}, out->offset));
    }
    keys.push_back(key(2.0f * end + 2.0f * kTurn, there.front().rotation, there.front().offset));
    return keys;
}

enum class Place { Town, GrandFarm, PlayerFarm, Village };

const char* stemOf(Place place) {
    switch (place) {
        case Place::Town: return "game_town";
        case Place::GrandFarm: return "game_grand_farm";
        case Place::PlayerFarm: return "game_player_farm";
        case Place::Village: return "game_village";
    }
    return "";
}

// The season whose tree material a location's env-tree tags name.
const char* seasonOf(Place place) {
    switch (place) {
        case Place::Town: return "winter";
        case Place::PlayerFarm: return "summer";
        default: return "autumn";
    }
}

// A house of the background: walls, a pitched roof and a door.
void addHouse(std::vector<Part>& parts, Vector3f at, Vector3f size, int wall, int roof, float turn = 0.0f) {
    parts.push_back(part(Shape::Box, size, {at.x, at.y, size.z * 0.5f}, wall, {0, 0, turn}));
    parts.push_back(part(Shape::Cone, {size.x * 1.25f, size.y * 1.25f, size.z * 0.8f},
                         {at.x, at.y, size.z + size.z * 0.4f}, roof, {0, 0, 45.0f + turn}, 4));
    parts.push_back(part(Shape::Box, {size.x * 0.22f, 2.0f, size.z * 0.5f},
                         {at.x, at.y - size.y * 0.5f - 0.5f, size.z * 0.25f}, Palette::kDarkBrown, {0, 0, turn}));
}

// A low fence along a straight line, posts every 60 units.
void addFence(std::vector<Part>& parts, Vector3f from, Vector3f to) {
    const Vector3f d = to - from;
    const float length = d.length();
    const int posts = static_cast<int>(length / 60.0f);
    const float angle = std::atan2(d.y, d.x) * 57.29578f;
    for (int i = 0; i <= posts; ++i) {
        const Vector3f p = from + d * (static_cast<float>(i) / static_cast<float>(posts));
        parts.push_back(part(Shape::Box, {5, 5, 22}, {p.x, p.y, 11}, Palette::kBrown));
    }
    const Vector3f mid = from + d * 0.5f;
    parts.push_back(part(Shape::Box, {length, 2.5f, 3}, {mid.x, mid.y, 16}, Palette::kBrown, {0, 0, angle}));
    parts.push_back(part(Shape::Box, {length, 2.5f, 3}, {mid.x, mid.y, 8}, Palette::kBrown, {0, 0, angle}));
}

ModelDescription location(Place place) {
    ModelDescription model;
    model.file = std::string(stemOf(place)) + ".mob";
    model.mesh = "ground";
    const bool town = place == Place::Town;
    const int meadow = town ? Palette::kSnow : Palette::kMeadow;
    std::vector<Part>& p = model.parts;
    // The land, the fenced field and the road the truck takes.
    // The land ends inside the sky box, whose hills close the view.
    p.push_back(part(Shape::Plane, {5400, 5400, 0}, {0, 0, -1}, meadow));
    p.push_back(part(Shape::Box, {1000, 960, 2}, {0, -170, 0}, town ? Palette::kGrey : Palette::kSoil));
    p.push_back(part(Shape::Box, {140, 3200, 2}, {kTruckHome.x, 200, 0.2f}, Palette::kRoad));
    addFence(p, {-500, -650, 0}, {500, -650, 0});
    addFence(p, {-500, -650, 0}, {-500, 310, 0});
    addFence(p, {500, -650, 0}, {500, 310, 0});
    // Houses beyond the field, by location.
    switch (place) {
        case Place::Town:
            for (int i = 0; i < 7; ++i) {
                addHouse(p, {-900.0f + i * 300.0f, 1100.0f + (i % 2) * 160.0f, 0}, {180, 140, 160 + (i % 3) * 60.0f},
                         i % 2 == 0 ? Palette::kWall : Palette::kGrey, i % 3 == 0 ? Palette::kRoof : Palette::kDarkGrey);
            }
            p.push_back(part(Shape::Cylinder, {60, 60, 420}, {-260, 1500, 210}, Palette::kWall, {}, 10));
            p.push_back(part(Shape::Cone, {90, 90, 160}, {-260, 1500, 500}, Palette::kRoof, {}, 10));
            break;
        case Place::GrandFarm:
            addHouse(p, {-200, 700, 0}, {320, 200, 170}, Palette::kRed, Palette::kDarkGrey);
            addHouse(p, {280, 760, 0}, {220, 180, 140}, Palette::kWall, Palette::kRoof);
            p.push_back(part(Shape::Cylinder, {90, 90, 260}, {-470, 720, 130}, Palette::kGrey, {}, 12));
            p.push_back(part(Shape::Sphere, {92, 92, 70}, {-470, 720, 260}, Palette::kDarkGrey, {}, 12));
            break;
        case Place::PlayerFarm:
            addHouse(p, {-150, 720, 0}, {260, 180, 150}, Palette::kWall, Palette::kRoof);
            addHouse(p, {260, 700, 0}, {180, 160, 120}, Palette::kRed, Palette::kDarkGrey);
            p.push_back(part(Shape::Cylinder, {420, 260, 2}, {-1100, 300, 0.5f}, Palette::kWater, {}, 16));
            break;
        case Place::Village:
            for (int i = 0; i < 4; ++i) {
                addHouse(p, {-600.0f + i * 380.0f, 900.0f + (i % 2) * 120.0f, 0}, {200, 160, 130},
                         Palette::kWall, i % 2 == 0 ? Palette::kRoof : Palette::kBrown, (i - 1.5f) * 6.0f);
            }
            p.push_back(part(Shape::Cylinder, {500, 300, 2}, {1200, 500, 0.5f}, Palette::kWater, {}, 16));
            break;
    }
    // Building sites: a back row of five, two on each side; storage and well in front.
    const Vector3f sites[9] = {{-380, 230, 0}, {-190, 250, 0}, {0, 250, 0}, {190, 250, 0}, {380, 230, 0},
                               {-400, -60, 0}, {400, -60, 0},  {-400, -300, 0}, {400, -300, 0}};
    for (int i = 0; i < 9; ++i) {
        model.tags.push_back({"tag_buildings_" + std::to_string(i + 1), sites[i]});
    }
    model.tags.push_back({"tag_storage", {360, -520, 0}});
    model.tags.push_back({"tag_well", {-360, -520, 0}});
    model.tags.push_back({"tag_car", kTruckHome});
    model.tags.push_back({"tag_plane", kPlaneHome});
    const Vector3f vane = place == Place::Town ? Vector3f(-260, 1500, 580)
                          : place == Place::GrandFarm ? Vector3f(-200, 700, 300)
                          : place == Place::PlayerFarm ? Vector3f(-150, 720, 270)
                                                       : Vector3f(-600, 900, 240);
    model.tags.push_back({"tag_vane", vane});
    // Trees around the field: the tag names the season and the env-tree model (1..4). The two
    // on the left of the field stand aside of the line from the view to the plane's place, so
    // that no crown hides the plane at any window size, and out of the player's farm's pond.
    // A tree's place also decides where its fruit hangs, and so the level's run of chances.
    const Vector3f trees[12] = {{-650, -500, 0}, {-745, -150, 0}, {-1000, -20, 0}, {-560, 500, 0},
                                {650, 420, 0},   {-900, 650, 0},  {900, 650, 0},  {-1100, -200, 0},
                                {1100, -50, 0},  {0, 560, 0},     {-380, 520, 0}, {460, 560, 0}};
    for (int i = 0; i < 12; ++i) {
        model.tags.push_back({"tag_env_tree_" + std::string(seasonOf(place)) + "_" + std::to_string(i % 4 + 1) +
                                  "_" + std::to_string(i + 1),
                              trees[i]});
    }
    for (int i = 0; i < 8; ++i) {
        const float a = -0.4f + 0.25f * static_cast<float>(i);
        model.tags.push_back({"tag_planet_tree_" + std::to_string(i + 1),
                              {2000.0f * std::sin(a) * 1.2f, 1600.0f + 500.0f * std::cos(a * 3.0f), 0}});
    }
    return model;
}

// The walkers' paths: two joints that walk along the back of the field and rest, then walk the
// same way back and turn to face the way they set out, so that the walk starts again where it
// ended (a walk ending elsewhere showed the walker jump across the farm); the tags "tag_npc_1"
// and "tag_npc_2" follow them. Played once per walk ("process"). The second comes down beside
// the truck's road, never through the truck.
ModelDescription crowdPath(Place place) {
    ModelDescription model;
    const std::string stem = std::string(stemOf(place)) + "_anim_npc";
    model.file = stem + ".mob";
    model.mesh = "path";
    const Vector3f second(kTruckHome.x + 80.0f, 380, 0);
    model.joints = {{"root", -1, {0, 0, 0}}, {"npc_1", 0, {-620, -620, 0}}, {"npc_2", 0, second}};
    // A marker under the ground keeps the model drawable; it is never seen.
    model.parts = {part(Shape::Box, {1, 1, 1}, {0, 0, -50}, Palette::kBlack, {}, 8, 0)};
    model.tags = {{"tag_npc_1", {-620, -620, 0}, 1}, {"tag_npc_2", second, 2}};
    SkeletalAnimation walk;
    walk.name = "process";
    walk.file = stem + ".mobsa";
    walk.frameRate = 10;
    walk.cyclic = false;
    // Along the front fence and up the side, or down beside the road and along the front; the
    // heading turns with the path (z rotation: -90 walks along +x, 0 along +y, 90 along -x, 180
    // along -y). The rest at 12.8 s is the game's.
    walk.tracks = {
        {1, thereAndBack({key(0, {0, 0, -90}), key(12.8f, {0, 0, -90}, {1000, 0, 0}), key(15, {0, 0, 0}, {1100, 60, 0}),
                          key(26, {0, 0, 0}, {1100, 700, 0}), key(30, {0, 0, 0}, {1100, 760, 0})})},
        {2, thereAndBack({key(0, {0, 0, 180}), key(12.8f, {0, 0, 180}, {0, -900, 0}), key(15, {0, 0, 90}, {-80, -980, 0}),
                          key(26, {0, 0, 90}, {-1100, -980, 0}), key(30, {0, 0, 90}, {-1180, -980, 0})})},
    };
    walk.duration = walk.tracks.front().keys.back().time;
    model.animations = {walk};
    return model;
}

// Four tree shapes: round, tall, twin and pine; leaves sway in "process"; twelve fruit tags.
ModelDescription tree(const std::string& family, int kind, const std::string& material) {
    ModelDescription model;
    model.file = family + "_" + std::to_string(kind) + ".mob";
    model.mesh = "tree";
    model.material = material;
    const float h = kind == 2 ? 220.0f : kind == 4 ? 200.0f : 160.0f;
    model.parts.push_back(part(Shape::Cylinder, {18, 18, h * 0.55f}, {0, 0, h * 0.275f}, Palette::kBark, {}, 7));
    switch (kind) {
        case 1:
            model.parts.push_back(part(Shape::Sphere, {120, 120, 100}, {0, 0, h * 0.7f}, Palette::kLeaf, {}, 9));
            model.parts.push_back(part(Shape::Sphere, {70, 70, 60}, {25, -30, h * 0.85f}, Palette::kLeafLight, {}, 8));
            break;
        case 2:
            model.parts.push_back(part(Shape::Sphere, {80, 80, 150}, {0, 0, h * 0.72f}, Palette::kLeaf, {}, 9));
            model.parts.push_back(part(Shape::Sphere, {50, 50, 80}, {-10, -25, h * 0.85f}, Palette::kLeafLight, {}, 8));
            break;
        case 3:
            model.parts.push_back(part(Shape::Sphere, {90, 90, 80}, {-35, 0, h * 0.7f}, Palette::kLeaf, {}, 9));
            model.parts.push_back(part(Shape::Sphere, {90, 90, 85}, {40, 10, h * 0.76f}, Palette::kLeafLight, {}, 9));
            break;
        default:
            model.parts.push_back(part(Shape::Cone, {120, 120, 100}, {0, 0, h * 0.5f}, Palette::kLeaf, {}, 9));
            model.parts.push_back(part(Shape::Cone, {90, 90, 80}, {0, 0, h * 0.75f}, Palette::kLeafLight, {}, 9));
            break;
    }
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 0.5236f;
        model.tags.push_back({"tag_fruit_" + std::to_string(i + 1),
                              {52.0f * std::cos(a), 52.0f * std::sin(a), h * (0.6f + 0.1f * static_cast<float>(i % 3))}});
    }
    PervertexAnimation sway;
    sway.name = "process";
    sway.file = family + "_" + std::to_string(kind) + ".mobva";
    sway.duration = 4.0f;
    sway.frameRate = 8;
    sway.tracks = {{1, {key(0, {0, 0, 0}), key(2, {2.5f, 1.5f, 0}, {2, 0, 0}), key(4, {0, 0, 0})}},
                   {2, {key(0, {0, 0, 0}), key(2, {-2, 2, 0}, {-2, 1, 0}), key(4, {0, 0, 0})}}};
    model.morphs = {sway};
    return model;
}

// The weather vane on a roof: a post, an arrow and a rooster turning slowly ("process").
ModelDescription vane() {
    ModelDescription model;
    model.file = "env_vane.mob";
    model.mesh = "vane";
    model.parts = {
        part(Shape::Cylinder, {3, 3, 60}, {0, 0, 30}, Palette::kDarkGrey, {}, 6),
        part(Shape::Box, {50, 3, 3}, {0, 0, 50}, Palette::kDarkGrey),
        part(Shape::Cone, {10, 10, 12}, {25, 0, 50}, Palette::kDarkGrey, {0, 90, 0}, 4),
        part(Shape::Box, {4, 22, 16}, {-20, 0, 58}, Palette::kDarkGrey),
        part(Shape::Sphere, {6, 6, 6}, {0, 0, 62}, Palette::kYellow, {}, 6),
    };
    PervertexAnimation turn;
    turn.name = "process";
    turn.file = "env_vane.mobva";
    turn.duration = 8.0f;
    turn.frameRate = 8;
    turn.tracks = {{1, {key(0, {0, 0, 0}), key(4, {0, 0, 40}), key(8, {0, 0, 0})}},
                   {2, {key(0, {0, 0, 0}, {0, 0, 0}), key(4, {0, 0, 40}, {-6, 16, 0}), key(8, {0, 0, 0})}},
                   {3, {key(0, {0, 0, 0}), key(4, {0, 0, 40}, {5, -13, 0}), key(8, {0, 0, 0})}}};
    model.morphs = {turn};
    return model;
}

// The walker's click effect: a ring of yellow sparks growing and rising ("process").
ModelDescription npcClick() {
    ModelDescription model;
    model.file = "effect_npc_click.mob";
    model.mesh = "sparks";
    PervertexAnimation burst;
    burst.name = "process";
    burst.file = "effect_npc_click.mobva";
    burst.duration = 0.8f;
    burst.frameRate = 20;
    burst.cyclic = false;
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 0.785f;
        const Vector3f dir(std::cos(a), std::sin(a), 0);
        model.parts.push_back(part(Shape::Sphere, {4, 4, 4}, dir * 8.0f + Vector3f(0, 0, 40),
                                   i % 2 == 0 ? Palette::kYellow : Palette::kWhite, {}, 6));
        burst.tracks.push_back({i, {key(0, {}), key(0.8f, {0, 0, 90}, dir * 30.0f + Vector3f(0, 0, 25))}});
    }
    model.morphs = {burst};
    return model;
}

// A walking character of the field: a simple rigged figure dressed as its look says, with
// "idle", "walk" and its own gestures. A robot wears the robot helpers' orange tin figure instead.
struct Person {
    std::string name;  // after "npc_"
    float height;      // scale of the figure
    std::vector<std::string> gestures;
    bool robot = false;
};

enum Joint { kHips, kChest, kHead, kLegL, kLegR, kArmL, kArmR };

// One gesture by name: what the arms, head and hips do.
SkeletalAnimation gesture(const std::string& person, const std::string& name) {
    SkeletalAnimation a;
    a.name = name;
    a.file = "npc_" + person + "_" + name + ".mobsa";
    a.duration = 1.2f;
    a.frameRate = 20;
    if (name == "happy" || name == "fly") {
        a.tracks = {{kArmL, {key(0, {}), key(0.3f, {0, -150, 0}), key(0.6f, {0, -120, 0}), key(0.9f, {0, -150, 0})}},
                    {kArmR, {key(0, {}), key(0.3f, {0, 150, 0}), key(0.6f, {0, 120, 0}), key(0.9f, {0, 150, 0})}},
                    {kHips, {key(0, {}), key(0.3f, {}, {0, 0, 8}), key(0.6f, {}), key(0.9f, {}, {0, 0, 8})}}};
    } else if (name == "glasses" || name == "scratch" || name == "pipe" || name == "smoke") {
        a.tracks = {{kArmR, {key(0, {}), key(0.4f, {-120, 30, 0}), key(0.8f, {-125, 25, 0}), key(1.2f, {})}},
                    {kHead, {key(0, {}), key(0.6f, {8, 0, 0}), key(1.2f, {})}}};
    } else if (name == "stomp") {
        a.tracks = {{kLegR, {key(0, {}), key(0.3f, {-40, 0, 0}), key(0.5f, {}), key(0.8f, {-40, 0, 0}), key(1.0f, {})}},
                    {kArmL, {key(0, {}), key(0.5f, {0, -40, 0}), key(1.2f, {})}}};
    } else if (name == "pocket") {
        a.tracks = {{kArmL, {key(0, {}), key(0.5f, {20, 20, 0}), key(1.2f, {})}},
                    {kArmR, {key(0, {}), key(0.5f, {20, -20, 0}), key(1.2f, {})}}};
    } else if (name == "tilt" || name == "look" || name == "gape") {
        a.tracks = {{kHead, {key(0, {}), key(0.4f, {0, 20, 25}), key(0.8f, {0, -10, -25}), key(1.2f, {})}},
                    {kChest, {key(0, {}), key(0.6f, {6, 0, 0}), key(1.2f, {})}}};
    } else {
        // Talking and the scarf: the hands move in front of the chest, the head nods.
        a.tracks = {{kArmL, {key(0, {}), key(0.3f, {-50, 0, 20}), key(0.6f, {-30, 0, 10}), key(0.9f, {-50, 0, 20}), key(1.2f, {})}},
                    {kArmR, {key(0, {}), key(0.4f, {-40, 0, -20}), key(0.8f, {-60, 0, -10}), key(1.2f, {})}},
                    {kHead, {key(0, {}), key(0.3f, {6, 0, 0}), key(0.6f, {}), key(0.9f, {6, 0, 0}), key(1.2f, {})}}};
    }
    return a;
}

// A person's body, clothes, hair and hat on the people's skeleton, as the person's look says.
std::vector<Part> dressed(const PersonLook& look, float k) {
    const float head = 15;
    const float headZ = 78 * k;
    const float crown = headZ + 8;
    std::vector<Part> parts = {
        look.skirt ? part(Shape::Cone, {26, 20, 34 * k}, {0, 0, 46 * k}, look.bottom, {}, 10, kHips)
                   : part(Shape::Cylinder, {20, 14, 16 * k}, {0, 0, 42 * k}, look.bottom, {}, 8, kHips),
        part(Shape::Cylinder, {15, 12, 20 * k}, {0, 0, 60 * k}, look.top, {}, 8, kChest),
        part(Shape::Sphere, {head, head, 16}, {0, 0, headZ}, look.skin, {}, 10, kHead),
        part(Shape::Sphere, {2, 2, 2}, {-3.5f, -7, 79 * k}, Palette::kBlack, {}, 6, kHead),
        part(Shape::Sphere, {2, 2, 2}, {3.5f, -7, 79 * k}, Palette::kBlack, {}, 6, kHead),
        part(Shape::Cylinder, {5, 5, 30 * k}, {-5, 0, 20 * k}, look.skirt ? look.skin : look.bottom, {}, 6, kLegL),
        part(Shape::Cylinder, {5, 5, 30 * k}, {5, 0, 20 * k}, look.skirt ? look.skin : look.bottom, {}, 6, kLegR),
        part(Shape::Box, {6, 9, 4}, {-5, -2, 2}, Palette::kDarkBrown, {}, 8, kLegL),
        part(Shape::Box, {6, 9, 4}, {5, -2, 2}, Palette::kDarkBrown, {}, 8, kLegR),
        // Sleeves of the top, and the hands.
        part(Shape::Cylinder, {4.5f, 4.5f, 20 * k}, {-13, 0, 57 * k}, look.top, {}, 6, kArmL),
        part(Shape::Cylinder, {4.5f, 4.5f, 20 * k}, {13, 0, 57 * k}, look.top, {}, 6, kArmR),
        part(Shape::Sphere, {5, 5, 5}, {-13, 0, 46 * k}, look.skin, {}, 6, kArmL),
        part(Shape::Sphere, {5, 5, 5}, {13, 0, 46 * k}, look.skin, {}, 6, kArmR),
    };
    switch (look.hairdo) {
        case Hairdo::Bald:
            // A fringe of hair round the back of the head, below a bare crown.
            parts.push_back(part(Shape::Sphere, {head + 1, head + 1, 7}, {0, 3, headZ - 1}, look.hair, {}, 8, kHead));
            break;
        case Hairdo::Bun:
            parts.push_back(part(Shape::Sphere, {16, 16, 8}, {0, 3, 82 * k}, look.hair, {}, 8, kHead));
            parts.push_back(part(Shape::Sphere, {8, 8, 8}, {0, 5, crown + 1}, look.hair, {}, 8, kHead));
            break;
        case Hairdo::Long:
            parts.push_back(part(Shape::Sphere, {16, 16, 8}, {0, 3, 82 * k}, look.hair, {}, 8, kHead));
            parts.push_back(part(Shape::Box, {head, 5, head * 1.1f}, {0, 5, headZ - head * 0.3f}, look.hair, {}, 8, kHead));
            break;
        case Hairdo::Short:
        case Hairdo::Spiky:
            parts.push_back(part(Shape::Sphere, {16, 16, 8}, {0, 3, 82 * k}, look.hair, {}, 8, kHead));
            break;
    }
    if (look.beard) {
        parts.push_back(part(Shape::Sphere, {11, 6, 9}, {0, -5.5f, headZ - 5}, look.hair, {}, 8, kHead));
    }
    if (look.moustache) {
        parts.push_back(part(Shape::Box, {8, 2, 2}, {0, -7.6f, headZ - 2}, look.hair, {}, 8, kHead));
    }
    if (look.dungarees) {
        parts.push_back(part(Shape::Box, {11, 2, 11 * k}, {0, -6.5f, 58 * k}, look.bottom, {}, 8, kChest));
        parts.push_back(part(Shape::Box, {2, 13, 2}, {-4.5f, 0, 66 * k}, look.bottom, {}, 8, kChest));
        parts.push_back(part(Shape::Box, {2, 13, 2}, {4.5f, 0, 66 * k}, look.bottom, {}, 8, kChest));
        parts.push_back(part(Shape::Sphere, {2, 2, 2}, {-4, -7.6f, 62 * k}, Palette::kYellow, {}, 6, kChest));
        parts.push_back(part(Shape::Sphere, {2, 2, 2}, {4, -7.6f, 62 * k}, Palette::kYellow, {}, 6, kChest));
    }
    if (look.antennae) {
        for (const float side : {-1.0f, 1.0f}) {
            parts.push_back(part(Shape::Cylinder, {1.5f, 1.5f, 10}, {side * 4, 0, crown + 3}, look.skin, {0, side * 20, 0},
                                 6, kHead));
            parts.push_back(part(Shape::Sphere, {3.5f, 3.5f, 3.5f}, {side * 5.8f, 0, crown + 8}, Palette::kRed, {}, 6, kHead));
        }
    }
    const std::vector<Part> hat = headwearParts(look.hat, look.hatColour, look.hatBand, head, crown, kHead);
    parts.insert(parts.end(), hat.begin(), hat.end());
    return parts;
}

// A robot on the people's skeleton, as tall as a person with a hat: the walkers' clips and the
// cut scenes' own clips for it play on it unchanged.
std::vector<Part> robotParts(const Person& who) {
    const float k = who.height;
    return robotFigure({.legTop = 36 * k, .neck = 72 * k, .shoulder = 66 * k, .legX = 5,
                        .bodyWidth = 24, .armLength = 24 * k, .headHeight = 15, .antenna = 6,
                        .tin = Palette::kOrange, .limbs = Palette::kDarkGrey, .trim = Palette::kCharcoal,
                        .lamps = Palette::kCyan, .hands = Palette::kGrey, .bulb = Palette::kGreen});
}

ModelDescription person(const Person& who) {
    ModelDescription model;
    model.file = "npc_" + who.name + ".mob";
    model.mesh = who.name;
    model.material = ModelCatalogue::kSkinnedMaterial;
    const float k = who.height;
    model.joints = {{"hips", -1, {0, 0, 38 * k}},     {"chest", kHips, {0, 0, 52 * k}}, {"head", kChest, {0, 0, 72 * k}},
                    {"leg_l", kHips, {-5, 0, 36 * k}}, {"leg_r", kHips, {5, 0, 36 * k}}, {"arm_l", kChest, {-11, 0, 66 * k}},
                    {"arm_r", kChest, {11, 0, 66 * k}}};
    model.parts = who.robot ? robotParts(who) : dressed(*personLook(who.name), k);
    // The trader digs with a shovel held at the right hand.
    if (who.name == "trader") {
        model.tags.push_back({"tag_shovel", {13, -2, 45 * k}, kArmR});
    }
    SkeletalAnimation walk;
    walk.name = "walk";
    walk.file = "npc_" + who.name + "_walk.mobsa";
    walk.duration = 0.9f;
    walk.frameRate = 24;
    walk.tracks = {{kLegL, {key(0, {25, 0, 0}), key(0.45f, {-25, 0, 0})}},
                   {kLegR, {key(0, {-25, 0, 0}), key(0.45f, {25, 0, 0})}},
                   {kArmL, {key(0, {-20, 0, 0}), key(0.45f, {20, 0, 0})}},
                   {kArmR, {key(0, {20, 0, 0}), key(0.45f, {-20, 0, 0})}},
                   {kHips, {key(0, {}, {0, 0, 0}), key(0.225f, {}, {0, 0, 1.5f}), key(0.45f, {}), key(0.675f, {}, {0, 0, 1.5f})}}};
    SkeletalAnimation idle;
    idle.name = "idle";
    idle.file = "npc_" + who.name + "_idle.mobsa";
    idle.duration = 3.0f;
    idle.frameRate = 12;
    idle.tracks = {{kHead, {key(0, {}), key(1.0f, {0, 0, 20}), key(2.0f, {0, 0, -15}), key(2.6f, {})}},
                   {kChest, {key(0, {}), key(1.5f, {3, 0, 0})}}};
    model.animations = {walk, idle};
    for (const std::string& name : who.gestures) {
        model.animations.push_back(gesture(who.name, name));
    }
    return model;
}

// The walkers of the level bands: the farm helper (robot 2) first, then the story's characters.
std::vector<Person> walkers() {
    return {
        {"helper_2", 1.0f, {"happy"}, true},
        {"grandma", 0.95f, {"glasses", "talk_1"}},
        {"grandpa", 1.0f, {"scratch", "talk_2"}},
        {"trader", 1.0f, {"pocket", "gape"}},
        {"cook", 1.05f, {"scarf", "stomp"}},
        {"mayor", 1.1f, {"look"}},
        {"confect", 1.0f, {"talk_1", "stomp"}},
        {"elder", 0.95f, {"smoke", "pipe"}},
        {"alien", 0.9f, {"fly", "tilt"}},
    };
}

}  // namespace

std::vector<ModelDescription> locationModels() {
    std::vector<ModelDescription> all;
    for (Place place : {Place::Town, Place::GrandFarm, Place::PlayerFarm, Place::Village}) {
        all.push_back(location(place));
        all.push_back(crowdPath(place));
    }
    for (int kind = 1; kind <= 4; ++kind) {
        all.push_back(tree("env_tree", kind, "env_tree.mom"));
        all.push_back(tree("planet_tree", kind, "planet_tree.mom"));
    }
    all.push_back(vane());
    all.push_back(npcClick());
    for (const Person& who : walkers()) {
        all.push_back(person(who));
    }
    return all;
}

std::vector<std::pair<std::string, MaterialWriter>> locationMaterials() {
    std::vector<std::pair<std::string, MaterialWriter>> all;
    const std::pair<const char*, const char*> seasons[] = {
        {"", ModelCatalogue::kPaletteFile}, {"_autumn", kAutumnPalette}, {"_winter", kWinterPalette}};
    for (const auto& [suffix, picture] : seasons) {
        MaterialWriter material;
        material.textures.push_back({"diffuse", picture, "clamp", false});
        all.push_back({std::string("env_tree") + suffix + ".mom", material});
        all.push_back({std::string("planet_tree") + suffix + ".mom", material});
    }
    return all;
}

std::vector<std::pair<std::string, std::vector<std::pair<int, uint32_t>>>> seasonalPalettes() {
    return {
        {kAutumnPalette, {{Palette::kLeaf, 0xD9762B}, {Palette::kLeafLight, 0xF0B23A}}},
        {kWinterPalette, {{Palette::kLeaf, 0xDCE8EF}, {Palette::kLeafLight, 0xFFFFFF}}},
    };
}

}  // namespace quorlund::models
