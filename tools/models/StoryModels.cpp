/*
 * Builds the story places out of simple shapes in shared coordinates, with z up and the ground
 * near zero, and gives them tags where other models stand. House and tree helpers append to a
 * place's parts or tags. Movement lives in separate models: walkerPath moves tags and has no mesh,
 * while looping pairs parts with tracks that name them by index. Places, paths and props agree
 * only through repeated coordinates and names, so a moved spot has to be changed in each of them.
 * storyModels gathers the models, and storyMaterials supplies materials under the names that
 * playerFarm gives its buildings.
 */
#include "StoryModels.h"

#include <cmath>
#include <string>

#include "ModelCatalogue.h"
#include "Palette.h"

namespace quorlund::models {

namespace {

// Rotations are in degrees and the position is the centre of the shape, which is why callers lift
// a standing part by half its height. The order in which parts are pushed matters wherever tracks
// refer to them by index.
Part part(Shape shape, Vector3f size, Vector3f position, int colour, Vector3f rotation = {}, int segments = 8) {
    Part value;
    value.shape = shape;
    value.size = size;
    value.position = position;
    value.rotation = rotation;
    value.colour = colour;
    value.segments = segments;
    return value;
}

// The scale defaults to one, not zero, so a key that gives only a rotation or an offset keeps the
// part at its modelled size.
Key key(float time, Vector3f rotation, Vector3f offset = {}, Vector3f scale = {1, 1, 1}) {
    return Key{time, rotation, offset, scale};
}

// Walls stand on z = 0 whatever at.z holds, and the front is the side toward negative y. With a
// height of 180 the wall's centre is at 90, and the roof is 144 high around 252, so it runs from
// the wall top at 180 up to 324.
void addHouse(std::vector<Part>& parts, Vector3f at, Vector3f size, int wall, int roof, float turn = 0.0f) {
    parts.push_back(part(Shape::Box, size, {at.x, at.y, size.z * 0.5f}, wall, {0, 0, turn}));
    parts.push_back(part(Shape::Cone, {size.x * 1.25f, size.y * 1.25f, size.z * 0.8f},
                         {at.x, at.y, size.z + size.z * 0.4f}, roof, {0, 0, 45.0f + turn}, 4));
    // The door is half as high as the wall and centred at a quarter of it, so it reaches the
    // ground. Its centre lies 0.5 in front of the wall and it is 2 thick, so it stands 1.5 proud
    // and is not buried in the wall.
    parts.push_back(part(Shape::Box, {size.x * 0.22f, 2.0f, size.z * 0.5f},
                         {at.x, at.y - size.y * 0.5f - 0.5f, size.z * 0.25f}, Palette::kDarkBrown, {0, 0, turn}));
    // Two windows either side of the door.
    for (float side : {-0.3f, 0.3f}) {
        // A window spans 0.53 to 0.71 of the wall height, just above the door's top at 0.5, and
        // its inner edge is 0.23 of the width from the middle, clear of the door's 0.11.
        parts.push_back(part(Shape::Box, {size.x * 0.14f, 2.0f, size.z * 0.18f},
                             {at.x + size.x * side, at.y - size.y * 0.5f - 0.6f, size.z * 0.62f}, Palette::kSky,
                             {0, 0, turn}));
    }
}

// Proportions follow the height alone, and at.z is not used. At 420 the trunk runs from 0 to 126
// and the leaves from about 103 to 418, so the two overlap and leave no gap.
void addPine(std::vector<Part>& parts, Vector3f at, float height, int leaves) {
    parts.push_back(part(Shape::Cylinder, {14, 14, height * 0.3f}, {at.x, at.y, height * 0.15f}, Palette::kBark, {}, 6));
    parts.push_back(part(Shape::Cone, {height * 0.5f, height * 0.5f, height * 0.75f}, {at.x, at.y, height * 0.62f},
                         leaves, {}, 8));
}

// The tags every place shares: trees around the square, and the walkers' spots.
void addTrees(ModelDescription& model, const std::string& season, const std::vector<Vector3f>& spots) {
    // The season text brings its own trailing underscore. The first number cycles through 1 to 4
    // and the second counts the spots from 1, so the fifth winter spot becomes
    // "tag_env_tree_winter_1_5". The tags are appended, so a place has to assign its own tag list
    // before calling this, or the assignment would wipe the trees out.
    for (size_t i = 0; i < spots.size(); ++i) {
        model.tags.push_back({"tag_env_tree_" + season + std::to_string(i % 4 + 1) + "_" + std::to_string(i + 1),
                              spots[i]});
    }
}

ModelDescription town() {
    ModelDescription model;
    model.file = "qs_town.mob";
    model.mesh = "qs_town";
    std::vector<Part>& p = model.parts;
    // The ground lies at -1 so that flat pieces placed around z = 0 show above it and do not share
    // its surface.
    p.push_back(part(Shape::Plane, {5400, 5400, 0}, {0, 0, -1}, Palette::kSnow));
    // The paved square with its fountain in the middle.
    p.push_back(part(Shape::Cylinder, {1300, 1100, 2}, {0, 150, 0}, Palette::kStone, {}, 24));
    // The fountain is stacked by height: the basin reaches 40, the water disc's top is at 42 and
    // so shows over the rim, the column runs from 20 to 140, and the upper bowl ends at 147, just
    // under tag_town_fountain at 150.
    p.push_back(part(Shape::Cylinder, {260, 260, 40}, {0, 250, 20}, Palette::kGrey, {}, 16));
    p.push_back(part(Shape::Cylinder, {220, 220, 4}, {0, 250, 40}, Palette::kWater, {}, 16));
    p.push_back(part(Shape::Cylinder, {30, 30, 120}, {0, 250, 80}, Palette::kGrey, {}, 10));
    p.push_back(part(Shape::Cylinder, {110, 110, 14}, {0, 250, 140}, Palette::kGrey, {}, 14));
    for (int i = 0; i < 7; ++i) {
        // Seven houses stand 350 apart from -1050 to 1050, with remainders varying depth, height
        // and colours. House 4, for example, is at x = 350 and y = 1050, is 240 high and has a
        // slate roof.
        const float x = -1050.0f + static_cast<float>(i) * 350.0f;
        addHouse(p, {x, 1050.0f + static_cast<float>(i % 2) * 120.0f, 0}, {220, 160, 180 + static_cast<float>(i % 3) * 60.0f},
                 i % 2 == 0 ? Palette::kWall : Palette::kCream, i % 3 == 0 ? Palette::kRoof : Palette::kSlate);
    }
    // The town hall's clock tower.
    p.push_back(part(Shape::Box, {140, 140, 480}, {0, 1350, 240}, Palette::kWall));
    p.push_back(part(Shape::Cone, {200, 200, 200}, {0, 1350, 580}, Palette::kSlate, {0, 0, 45}, 4));
    // The clock is centred at 380 on the tower's front because the middle house stands before it
    // and its roof peaks at 324; a taller house there would cover the clock.
    p.push_back(part(Shape::Cylinder, {70, 4, 70}, {0, 1278, 380}, Palette::kWhite, {90, 0, 0}, 12));
    // The lamp by the fountain.
    p.push_back(part(Shape::Cylinder, {10, 10, 220}, {330, 60, 110}, Palette::kCharcoal, {}, 6));
    // The lamp's head, tag_town_lamp and the sphere of "town_lamp_glow" in townProps all use the
    // point (330, 60, 236), so they have to move together.
    p.push_back(part(Shape::Box, {34, 34, 40}, {330, 60, 236}, Palette::kButter));
    for (int i = 0; i < 6; ++i) {
        addPine(p, {-1500.0f + static_cast<float>(i) * 600.0f, 1700, 0}, 420, Palette::kDarkGreen);
    }
    // The tag_npc spots are also the starting points handed to walkerPath in storyModels. If only
    // one side changes, a walker's path no longer starts at its tag in the place.
    model.tags = {{"tag_npc_1", {-260, -120, 0}}, {"tag_npc_2", {280, -60, 0}},
                  {"tag_town_snowman_1", {-520, -260, 0}}, {"tag_town_snowman_2", {560, -240, 0}},
                  {"tag_town_snowman_3", {-700, 420, 0}}, {"tag_town_fountain", {0, 250, 150}},
                  {"tag_town_lamp", {330, 60, 236}}};
    addTrees(model, "winter_", {{-900, 300, 0}, {900, 320, 0}, {-1200, -200, 0}, {1200, -150, 0}, {-640, 760, 0}, {640, 760, 0}});
    return model;
}

ModelDescription grandFarm() {
    ModelDescription model;
    model.file = "qs_grand_farm.mob";
    model.mesh = "qs_grand_farm";
    std::vector<Part>& p = model.parts;
    p.push_back(part(Shape::Plane, {5400, 5400, 0}, {0, 0, -1}, Palette::kMeadow));
    p.push_back(part(Shape::Box, {900, 500, 2}, {-50, 100, 0}, Palette::kSoil));
    // The road the car comes along.
    p.push_back(part(Shape::Box, {180, 3600, 2}, {650, 0, 0.3f}, Palette::kRoad));
    // Farmhouse and red barn with a silo.
    addHouse(p, {-300, 650, 0}, {340, 220, 180}, Palette::kWall, Palette::kRoof);
    addHouse(p, {260, 700, 0}, {300, 240, 200}, Palette::kRed, Palette::kDarkGrey);
    // This white panel stands 1 further out than the door addHouse gave the barn, so it covers the
    // door's upper part. It is 120 wide and stops short of the windows, whose inner edges are 69
    // from the middle.
    p.push_back(part(Shape::Box, {120, 3, 120}, {260, 579, 80}, Palette::kWhite, {0, 0, 0}));
    p.push_back(part(Shape::Cylinder, {100, 100, 300}, {470, 740, 150}, Palette::kGrey, {}, 12));
    // The sphere is centred on the silo's top at 300, so its upper half forms a dome reaching 340
    // while the lower half is hidden inside.
    p.push_back(part(Shape::Sphere, {102, 102, 80}, {470, 740, 300}, Palette::kDarkGrey, {}, 12));
    // A fence along the yard.
    for (int i = 0; i < 14; ++i) {
        // Fourteen posts, 80 apart, run from x = -560 to 480. The rail below them in the code is
        // 1040 long around -40 to match, so a change of count or spacing needs a new rail length
        // and centre.
        p.push_back(part(Shape::Box, {6, 6, 40}, {-560.0f + static_cast<float>(i) * 80.0f, -200, 20}, Palette::kWood));
    }
    p.push_back(part(Shape::Box, {1040, 4, 6}, {-40, -200, 30}, Palette::kWood));
    model.tags = {{"tag_npc_1", {-160, 140, 0}}, {"tag_npc_2", {40, 120, 0}}, {"tag_npc_3", {260, 40, 0}},
                  {"tag_car_2", {650, -300, 0}}};
    addTrees(model, "autumn_", {{-900, 300, 0}, {-800, 800, 0}, {900, 200, 0}, {1000, 800, 0}, {-1200, -300, 0}});
    return model;
}

ModelDescription playerFarm() {
    ModelDescription model;
    model.file = "qs_player_farm.mob";
    model.mesh = "qs_player_farm";
    std::vector<Part>& p = model.parts;
    p.push_back(part(Shape::Plane, {5400, 5400, 0}, {0, 0, -1}, Palette::kMeadow));
    p.push_back(part(Shape::Cylinder, {700, 500, 2}, {250, 200, 0}, Palette::kRoad, {}, 20));
    // The five buildings of the farm, each a mesh of its own in a material of its own, so that
    // the one under the pointer glows alone: gallery, shop, house, paddock gate, barn.
    const auto building = [&model](const char* mesh) -> std::vector<Part>& {
        // The mesh name plus ".mom" is the material name, and storyMaterials builds the same names
        // from its own list, so a new building needs an entry in both. The returned reference
        // points into the newest mesh; finish using it before the next call, because adding a mesh
        // may move the earlier ones.
        model.extraMeshes.push_back({mesh, {}, std::string(mesh) + ".mom"});
        return model.extraMeshes.back().parts;
    };
    addHouse(building("qs_player_farm_gallery"), {-250, 700, 0}, {220, 180, 160}, Palette::kCream, Palette::kPurple);
    addHouse(building("qs_player_farm_shop"), {720, 560, 0}, {200, 160, 130}, Palette::kYellow, Palette::kRed, -20);
    addHouse(building("qs_player_farm_pf_house"), {200, 820, 0}, {300, 220, 190}, Palette::kWall, Palette::kRoof);
    std::vector<Part>& gate = building("qs_player_farm_gate");
    gate.push_back(part(Shape::Box, {14, 14, 120}, {-420, -120, 60}, Palette::kWood));
    gate.push_back(part(Shape::Box, {14, 14, 120}, {-260, -120, 60}, Palette::kWood));
    gate.push_back(part(Shape::Box, {160, 6, 14}, {-340, -120, 100}, Palette::kWood));
    gate.push_back(part(Shape::Box, {160, 6, 14}, {-340, -120, 60}, Palette::kWood));
    addHouse(building("qs_player_farm_barn"), {-700, 420, 0}, {320, 240, 220}, Palette::kRed, Palette::kDarkGrey, 15);
    // The pond with its wharf.
    p.push_back(part(Shape::Cylinder, {600, 380, 2}, {1100, -200, 0.5f}, Palette::kWater, {}, 18));
    // The deck spans x 740 to 960 while the pond begins at 800, so it starts on land and ends over
    // the water. The posts and boat of the separate wharf model are placed to fit these numbers.
    p.push_back(part(Shape::Box, {220, 50, 6}, {850, -200, 4}, Palette::kWood));
    // Building tags sit at about half the wall height of their building, while characters, animals
    // and the paddock tag, which lies in front of the gate, are on the ground.
    model.tags = {{"tag_npc_1", {100, 100, 0}},          {"tag_npc_2", {250, 160, 0}},
                  {"tag_farm_gallery", {-250, 700, 80}}, {"tag_farm_shop", {720, 560, 60}},
                  {"tag_farm_home", {200, 820, 90}},     {"tag_farm_paddock", {-330, -270, 0}},
                  {"tag_farm_barn", {-700, 420, 110}},   {"tag_animal_1", {-500, -320, 0}},
                  {"tag_animal_2", {-340, -360, 0}},     {"tag_animal_3", {-200, -300, 0}}};
    addTrees(model, "summer_", {{-1000, 200, 0}, {-900, 900, 0}, {600, 1000, 0}, {1000, 500, 0}, {-1200, -300, 0}});
    return model;
}

ModelDescription village() {
    ModelDescription model;
    model.file = "qs_village.mob";
    model.mesh = "qs_village";
    std::vector<Part>& p = model.parts;
    p.push_back(part(Shape::Plane, {5400, 5400, 0}, {0, 0, -1}, Palette::kMeadow));
    p.push_back(part(Shape::Box, {2400, 220, 2}, {0, 150, 0.2f}, Palette::kSand));
    for (int i = 0; i < 5; ++i) {
        // The turn follows the position in the row, from -10 degrees for the first house through 0
        // for the third to 10 for the last.
        addHouse(p, {-900.0f + static_cast<float>(i) * 450.0f, 650.0f + static_cast<float>(i % 2) * 140.0f, 0},
                 {220, 170, 140}, i % 2 == 0 ? Palette::kWall : Palette::kCream, i % 2 == 0 ? Palette::kRoof : Palette::kBrown,
                 (static_cast<float>(i) - 2.0f) * 5.0f);
    }
    // The windmill on the hill.
    p.push_back(part(Shape::Cone, {180, 180, 360}, {1200, 900, 180}, Palette::kWall, {}, 10));
    // The two beams cross at 45 degrees each way around the same centre. At y = 800 and 20 thick
    // they reach back to 810, exactly where the tower's base begins, so the sails stay in front of
    // the cone.
    p.push_back(part(Shape::Box, {20, 20, 420}, {1200, 800, 340}, Palette::kWood, {0, 45, 0}));
    p.push_back(part(Shape::Box, {20, 20, 420}, {1200, 800, 340}, Palette::kWood, {0, -45, 0}));
    p.push_back(part(Shape::Cylinder, {500, 300, 2}, {-1200, -200, 0.5f}, Palette::kWater, {}, 16));
    model.tags = {{"tag_npc_1", {-200, 100, 0}}, {"tag_npc_2", {240, 140, 0}}};
    addTrees(model, "autumn_", {{-1100, 500, 0}, {-500, 1100, 0}, {400, 1100, 0}, {900, 400, 0}, {1300, -200, 0}});
    return model;
}

// The walkers' path of a place: each "tag_npc_n" walks a loop from its spot and back.
ModelDescription walkerPath(const std::string& stem, const std::vector<Vector3f>& spots) {
    ModelDescription model;
    model.file = stem + ".mob";
    PervertexAnimation walk;
    walk.name = "process";
    walk.file = stem + ".mobva";
    walk.duration = 20.0f;
    walk.frameRate = 10;
    // The path already ends at its starting point, so the walk closes by itself without being
    // marked cyclic.
    walk.cyclic = false;
    for (size_t i = 0; i < spots.size(); ++i) {
        const Vector3f s = spots[i];
        // Each later walker gets a loop 40 larger in r, but all share one duration, so the wider
        // loops are walked faster. For the first town walker r is 180: from (-260, -120) the path
        // goes to (-80, -210), (-8, -48), (-206, 60), (-368, -30) and back.
        const float r = 180.0f + 40.0f * static_cast<float>(i);
        TagPath path;
        path.tag = "tag_npc_" + std::to_string(i + 1);
        path.points = {s, s + Vector3f(r, -r * 0.5f, 0), s + Vector3f(r * 1.4f, r * 0.4f, 0), s + Vector3f(r * 0.3f, r, 0),
                       s + Vector3f(-r * 0.6f, r * 0.5f, 0), s};
        walk.tagPaths.push_back(path);
    }
    model.morphs = {walk};
    return model;
}

// A model that loops in place: each part rocks or pulses with the given keys ("process").
ModelDescription looping(const std::string& stem, std::vector<Part> parts, std::vector<PartTrack> tracks,
                         float duration) {
    // One stem names the model file, the mesh and the animation file. Tracks should end in the
    // pose they start with, at the given duration, or the loop will jump when it restarts.
    ModelDescription model;
    model.file = stem + ".mob";
    model.mesh = stem;
    model.parts = std::move(parts);
    PervertexAnimation process;
    process.name = "process";
    process.file = stem + ".mobva";
    process.duration = duration;
    process.frameRate = 12;
    process.tracks = std::move(tracks);
    model.morphs = {process};
    return model;
}

std::vector<ModelDescription> townProps() {
    std::vector<ModelDescription> all;
    // Fountain water: rising jets that grow and fall.
    const Vector3f fountains[5] = {{0, 250, 150}, {0, 250, 60}, {0, 250, 200}, {-600, 600, 40}, {600, 600, 40}};
    // Names and positions are matched by index, and the last two are the small fountains, which
    // get 40 high jets in place of 70.
    const char* names[5] = {"town_fontaine_water_1", "town_fontaine_water_2", "town_fontaine_water_3",
                            "town_small_fontaine_water_1", "town_small_fontaine_water_2"};
    for (int i = 0; i < 5; ++i) {
        const Vector3f at = fountains[i];
        const float h = i >= 3 ? 40.0f : 70.0f;
        // Raising the cone by half its height puts its base on the fountain point: a jet at z =
        // 150 spans 150 to 220. Halfway through it is 15 percent taller and 4 higher, then returns
        // to the first pose.
        all.push_back(looping(names[i], {part(Shape::Cone, {24, 24, h}, {at.x, at.y, at.z + h / 2}, Palette::kWater, {}, 8)},
                              {{0, {key(0, {}, {}, {1, 1, 1}), key(0.5f, {}, {0, 0, 4}, {1.1f, 1.1f, 1.15f}),
                                    key(1.0f, {}, {}, {1, 1, 1})}}},
                              1.0f));
    }
    // A snowman: three balls, a carrot nose, a hat; it bobs.
    // Drawn at a third of its size at each snowman tag.
    all.push_back(looping("town_snowman",
                          {part(Shape::Sphere, {360, 360, 330}, {0, 0, 165}, Palette::kWhite, {}, 12),
                           part(Shape::Sphere, {270, 270, 255}, {0, 0, 435}, Palette::kWhite, {}, 12),
                           part(Shape::Sphere, {190, 190, 186}, {0, 0, 645}, Palette::kWhite, {}, 12),
                           part(Shape::Cone, {30, 30, 90}, {0, -120, 645}, Palette::kOrange, {90, 0, 0}, 6),
                           part(Shape::Sphere, {20, 20, 20}, {-40, -85, 690}, Palette::kBlack, {}, 6),
                           part(Shape::Sphere, {20, 20, 20}, {40, -85, 690}, Palette::kBlack, {}, 6),
                           part(Shape::Cylinder, {150, 150, 120}, {0, 0, 786}, Palette::kBlack, {}, 10),
                           part(Shape::Box, {300, 24, 24}, {0, -60, 540}, Palette::kRed)},
                          {{2, {key(0, {}), key(1.0f, {0, 8, 0}), key(2.0f, {})}}}, 2.0f));
    all.push_back(looping("town_lamp_glow", {part(Shape::Sphere, {60, 60, 60}, {330, 60, 236}, Palette::kButter, {}, 10)},
                          {{0, {key(0, {}, {}, {1, 1, 1}), key(0.5f, {}, {}, {1.2f, 1.2f, 1.2f}), key(1.0f, {}, {}, {1, 1, 1})}}},
                          1.0f));
    // Snowflakes drifting down across the square.
    std::vector<Part> flakes;
    std::vector<PartTrack> falls;
    for (int i = 0; i < 24; ++i) {
        // Multiplying by 373 and 217 and taking the remainder scatters the flakes while giving the
        // same layout on every run. Flake 5 lands at x = -900 + 65 and y = -500 + 585.
        const float x = -900.0f + static_cast<float>((i * 373) % 1800);
        const float y = -500.0f + static_cast<float>((i * 217) % 1400);
        flakes.push_back(part(Shape::Sphere, {8, 8, 8}, {x, y, 400}, Palette::kWhite, {}, 4));
        // t staggers the fall so that the flakes are not all at one height. With t = 1 a flake
        // starts 130 down, reaches 390 down at time 2, jumps back to the top within 0.01 and has
        // fallen 130 again at time 3, which matches its start.
        const float t = static_cast<float>(i % 6) * 0.5f;
        falls.push_back({i, {key(0, {}, {0, 0, -t * 130}), key(3.0f - t, {}, {30, 0, -390}), key(3.0f - t + 0.01f, {}, {0, 0, 0}),
                             key(3.0f, {}, {0, 0, -t * 130})}});
    }
    all.push_back(looping("qs_town_blizzard", flakes, falls, 3.0f));
    return all;
}

// Grass tufts around a place's square, swaying in the wind.
ModelDescription grass(const std::string& place, int colour) {
    std::vector<Part> tufts;
    std::vector<PartTrack> sway;
    for (int i = 0; i < 18; ++i) {
        // Steps of 0.349 radians are about 20 degrees, so 18 tufts close the circle. The radius is
        // at least 720, or 576 along y, which keeps the tufts outside the town's paving with its
        // half axes of 650 and 550.
        const float a = static_cast<float>(i) * 0.349f;
        const float r = 720.0f + static_cast<float>((i * 97) % 300);
        tufts.push_back(part(Shape::Cone, {24, 24, 36}, {r * std::cos(a), 150.0f + r * 0.8f * std::sin(a), 18}, colour, {}, 5));
        // Neighbouring tufts lean opposite ways, so the ring does not tilt as one piece.
        const float lean = (i % 2 == 0) ? 8.0f : -8.0f;
        sway.push_back({i, {key(0, {}), key(1.0f, {lean, 0, 0}), key(2.0f, {})}});
    }
    return looping("anim_grass_qs_" + place, tufts, sway, 2.0f);
}

}  // namespace

std::vector<std::pair<std::string, MaterialWriter>> storyMaterials() {
    MaterialWriter palette;
    // One palette material is copied for each building. The copies look alike, but separate names
    // let one building's material be changed without touching the others.
    palette.textures.push_back({"diffuse", ModelCatalogue::kPaletteFile, "clamp", false});
    std::vector<std::pair<std::string, MaterialWriter>> all;
    for (const char* building : {"gallery", "shop", "pf_house", "gate", "barn"}) {
        all.push_back({std::string("qs_player_farm_") + building + ".mom", palette});
    }
    return all;
}

std::vector<ModelDescription> storyModels() {
    // The spots repeat the places' tag positions. The grand farm's fourth path starts where its
    // second does, but its index gives it a wider loop, with r at 300 against 220.
    std::vector<ModelDescription> all = {
        town(),
        grandFarm(),
        playerFarm(),
        village(),
        walkerPath("qs_town_anim_npc", {{-260, -120, 0}, {280, -60, 0}}),
        walkerPath("qs_grand_farm_anim_npc", {{-160, 140, 0}, {40, 120, 0}, {260, 40, 0}, {40, 120, 0}}),
        walkerPath("qs_player_farm_anim_npc", {{100, 100, 0}, {250, 160, 0}}),
        walkerPath("qs_village_anim_npc", {{-200, 100, 0}, {240, 140, 0}}),
    };
    all.push_back(grass("town", Palette::kWhite));
    all.push_back(grass("grand_farm", Palette::kLeafLight));
    all.push_back(grass("player_farm", Palette::kLeafLight));
    all.push_back(grass("village", Palette::kLeaf));
    // Taking each prop by reference lets it be moved out of the temporary list, which lives until
    // the loop ends.
    for (ModelDescription& prop : townProps()) {
        all.push_back(std::move(prop));
    }
    return all;
}

}  // namespace quorlund::models
