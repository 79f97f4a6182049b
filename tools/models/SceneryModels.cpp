/*
 * Describes moving scenery, trucks, planes and trip panels as data, which sceneryModels gathers
 * into one list. Most builders push parts and then key them in a looping or one-shot clip whose
 * tracks name parts by their index, so the order of the parts matters. Path models instead move
 * joints that carry tags. The trips are written separately, as XML frames of tag poses by
 * tripAnimations, and they share the tag names and the coin's place with the tag-only models. The
 * see-through rays also need the material and the palette that the last two functions return.
 */
#include "SceneryModels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "LocationModels.h"
#include "ModelCatalogue.h"
#include "Palette.h"
#include "TransportPaint.h"

namespace quorlund::models {

namespace {

// Named by the rays' model and by sceneryMaterials; the two must agree for the model to find its
// material.
constexpr const char* kRaysMaterial = "godrays.mom";
// The rays' material reads this picture and translucentPalettes lists it, so both take the path
// from here.
constexpr const char* kRaysPalette = "store/textures/models/palette_light.png";

// Sizes are full extents and positions are centres: a post 120 high stands on the ground when its
// z is 60. A joint of -1 leaves the part unbound, as the models without a skeleton need.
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

// Rotations are in degrees and offsets are measured from the part's or joint's own place. The
// scale keeps its default; lampGlow sets it afterwards.
Key key(float time, Vector3f rotation, Vector3f offset = {}) {
    return Key{time, rotation, offset};
}

// Callers give a duration equal to the time of their last key. A cyclic clip must also end in a
// pose that looks like its first one, or it jumps at the loop.
PervertexAnimation morph(const std::string& file, float duration, bool cyclic, std::vector<PartTrack> tracks,
                         int frameRate = 12) {
    PervertexAnimation animation;
    animation.name = "process";
    animation.file = file;
    animation.duration = duration;
    animation.frameRate = frameRate;
    animation.cyclic = cyclic;
    animation.tracks = std::move(tracks);
    return animation;
}

// A model whose tags ride joints along a keyed path ("process").
ModelDescription pathModel(const std::string& stem, const std::vector<std::string>& tags,
                           const std::vector<std::vector<Key>>& routes, float duration) {
    // Route i drives joint i + 1 and so carries tag i, which means there may be no more routes
    // than tags. The joints rest at the origin, so the offsets in the keys are the places along
    // the path.
    ModelDescription model;
    model.file = stem + ".mob";
    model.mesh = "path";
    model.joints.push_back({"root", -1, {0, 0, 0}});
    // The root already holds index 0, so the joint for tag i lands at i + 1, and its tag is bound
    // to that same number.
    for (size_t i = 0; i < tags.size(); ++i) {
        model.joints.push_back({tags[i], 0, {0, 0, 0}});
        model.tags.push_back({tags[i], {0, 0, 0}, static_cast<int>(i + 1)});
    }
    // The only geometry of the model: a box of 1 unit, 50 below the origin and bound to the root,
    // which has no track, so it stays put while the tags travel.
    model.parts = {part(Shape::Box, {1, 1, 1}, {0, 0, -50}, Palette::kBlack, {}, 8, 0)};
    SkeletalAnimation path;
    path.name = "process";
    path.file = stem + ".mobsa";
    path.duration = duration;
    path.frameRate = 10;
    for (size_t i = 0; i < routes.size(); ++i) {
        // The same shift by one as for the joints above; without it the first route would move the
        // root and all the tags with it.
        path.tracks.push_back({static_cast<int>(i + 1), routes[i]});
    }
    model.animations = {path};
    return model;
}

// Keys around a circle (radius, centre, height) over the duration, heading along the path.
std::vector<Key> circle(float radius, Vector3f centre, float duration, int steps, float phase = 0.0f) {
    std::vector<Key> keys;
    // Both ends are included, so steps + 1 keys come out and the last one falls on the first one's
    // place, closing the loop. With 16 steps over 40 seconds there is a key at each 2.5 seconds
    // and 22.5 degrees. steps must be above 0, as it divides.
    for (int i = 0; i <= steps; ++i) {
        const float t = duration * static_cast<float>(i) / static_cast<float>(steps);
        const float a = phase + 6.2831853f * static_cast<float>(i) / static_cast<float>(steps);
        // The turn keeps growing with the angle instead of wrapping: with no phase it goes from 90
        // to 450 degrees, so there is no step back in the middle of the path.
        keys.push_back(key(t, {0, 0, a * 57.29578f + 90.0f},
                           centre + Vector3f(radius * std::cos(a), radius * std::sin(a), 0)));
    }
    return keys;
}

ModelDescription clouds(int layer) {
    ModelDescription model;
    const std::string stem = "anim_clouds_" + std::to_string(layer);
    model.file = stem + ".mob";
    model.mesh = "clouds";
    std::vector<PartTrack> tracks;
    // Six clouds, 900 units apart, each made of two overlapping balls. The remainder scatters them
    // in depth without random numbers, so the output is the same on each run: in layer 1 the first
    // three stand at y 2050, 2350 and 1900.
    for (int i = 0; i < 6; ++i) {
        const float x = -2400.0f + static_cast<float>(i) * 900.0f + static_cast<float>(layer) * 300.0f;
        const float y = 1900.0f + static_cast<float>((i * 37 + layer * 11) % 5) * 150.0f;
        const float z = 700.0f + static_cast<float>(layer) * 180.0f + static_cast<float>(i % 3) * 60.0f;
        // Taken before the two balls are pushed, so that first and first + 1 are their indexes in
        // the tracks below.
        const int first = static_cast<int>(model.parts.size());
        model.parts.push_back(part(Shape::Sphere, {320, 150, 90}, {x, y, z}, Palette::kWhite, {}, 10));
        model.parts.push_back(part(Shape::Sphere, {200, 120, 80}, {x + 130, y - 20, z + 40}, Palette::kWhite, {}, 9));
        // Layer 1 drifts to +x and the other to -x, so the two layers slide past each other.
        const float drift = layer == 1 ? 180.0f : -140.0f;
        for (int k = 0; k < 2; ++k) {
            // Both balls of a cloud get the same keys; different ones would pull it apart.
            tracks.push_back({first + k, {key(0, {}), key(10, {}, {drift, 0, 0}), key(20, {})}});
        }
    }
    model.morphs = {morph("anim_clouds_" + std::to_string(layer) + ".mobva", 20.0f, true, tracks, 4)};
    (void)stem;
    return model;
}

// Soft shafts of sunlight slanting down from the sky behind the scene, a little swaying; wide
// and see-through, so that they read as light and not as poles.
ModelDescription godrays() {
    ModelDescription model;
    model.file = "godrays.mob";
    model.mesh = "rays";
    // Set here because the rays need blending, which sceneryMaterials switches on under this name.
    model.material = kRaysMaterial;
    std::vector<PartTrack> tracks;
    const float widths[5] = {150.0f, 90.0f, 190.0f, 110.0f, 140.0f};
    for (int i = 0; i < 5; ++i) {
        // The shafts stand 230 units apart and lean less from one to the next: 25, 21, 17, 13 and
        // 9 degrees.
        model.parts.push_back(part(Shape::Box, {widths[i], 2, 1500}, {-1000.0f + static_cast<float>(i) * 230.0f, 2300, 650},
                                   Palette::kCream, {0, 25.0f - static_cast<float>(i) * 4.0f, 0}));
        tracks.push_back({i, {key(0, {}), key(3, {0, 3, 0}), key(6, {})}});
    }
    model.morphs = {morph("godrays.mobva", 6.0f, true, tracks, 6)};
    return model;
}

// Leaves drifting down from a tree crown: played once, then rested (the scene restarts it).
ModelDescription leafFall(const std::string& stem, Vector3f at, int colour) {
    ModelDescription model;
    model.file = stem + ".mob";
    model.mesh = "leaves";
    std::vector<PartTrack> tracks;
    for (int i = 0; i < 8; ++i) {
        // Remainders scatter the leaves over x -60 to 59 and y 0 to 79 around the given point, 240
        // above it. Leaf 3 starts at x 39 - 60 = -21 and y 87 - 80 = 7.
        const Vector3f start = at + Vector3f(static_cast<float>((i * 53) % 120) - 60.0f, static_cast<float>((i * 29) % 80), 240.0f);
        model.parts.push_back(part(Shape::Box, {9, 6, 1}, start, i % 2 ? colour : Palette::kYellow, {0, 0, i * 40.0f}));
        // Odd leaves swing to +x first and even ones to -x; both cross over to the other side by
        // the last key. There they have sunk 236 of their 240 units and lie 4 above the given
        // height.
        const float side = (i % 2 ? 1.0f : -1.0f) * 40.0f;
        tracks.push_back({i,
                          {key(0, {}), key(1.5f, {60, 0, 90}, {side, 0, -110}), key(3.0f, {0, 40, 180}, {-side, 10, -236})}});
    }
    // Not cyclic, as the leaves end near the ground and a loop would throw them back up to the
    // crown.
    model.morphs = {morph(stem + ".mobva", 3.0f, false, tracks)};
    return model;
}

ModelDescription rainbow() {
    ModelDescription model;
    model.file = "rainbow.mob";
    model.mesh = "rainbow";
    const int colours[] = {Palette::kRed, Palette::kOrange, Palette::kYellow, Palette::kGreen, Palette::kBlue};
    for (int band = 0; band < 5; ++band) {
        // The bands have radii of 150, 142, 134, 126 and 118. The step of 8 equals the height of a
        // box, so neighbouring bands touch.
        const float r = 150.0f - static_cast<float>(band) * 8.0f;
        // Seventeen boxes make the half circle, 11.25 degrees apart. On the outer band that is
        // about 29.5 units of arc, and a box 31 long covers it with a little overlap.
        for (int i = 0; i <= 16; ++i) {
            const float a = 3.14159f * static_cast<float>(i) / 16.0f;
            // The turn lays the long side of the box along the arc: upright at the foot, where the
            // angle is 0, and flat at the top, where it is 90 degrees.
            model.parts.push_back(part(Shape::Box, {31, 4, 8}, {r * std::cos(a), 0, r * std::sin(a)}, colours[band],
                                       {0, -a * 57.29578f + 90.0f, 0}));
        }
    }
    // Only part 0, the first box of the red band, is keyed, and it moves by no more than 1 unit,
    // so the rainbow as a whole stands still.
    model.morphs = {morph("rainbow.mobva", 8.0f, true, {{0, {key(0, {}), key(4, {}, {0, 0, 1}), key(8, {})}}}, 4)};
    return model;
}

ModelDescription tornado() {
    ModelDescription model;
    model.file = "tornado.mob";
    model.mesh = "tornado";
    std::vector<PartTrack> tracks;
    for (int i = 0; i < 5; ++i) {
        // The rings widen upwards, from 30 to 118. They are 40 high but 38 apart, so they overlap
        // by 2 and the funnel has no gaps.
        const float w = 30.0f + static_cast<float>(i) * 22.0f;
        model.parts.push_back(part(Shape::Cylinder, {w, w, 40}, {0, 0, 20.0f + i * 38.0f},
                                   i % 2 ? Palette::kSand : Palette::kGrey, {}, 9));
        // A full turn ends where it began, so the loop is smooth. The sideways shift runs from 6
        // at the bottom ring to -6 at the top one, which makes the funnel writhe instead of
        // sliding as one piece.
        tracks.push_back({i, {key(0, {}), key(0.5f, {0, 0, 180}, {6.0f - i * 3.0f, 4, 0}), key(1.0f, {0, 0, 360})}});
    }
    model.morphs = {morph("tornado.mobva", 1.0f, true, tracks, 16)};
    return model;
}

ModelDescription blizzard() {
    ModelDescription model;
    model.file = "game_town_blizzard.mob";
    model.mesh = "snow";
    std::vector<PartTrack> tracks;
    for (int i = 0; i < 40; ++i) {
        // Multiplying by a number and taking the remainder scatters the flakes evenly and
        // repeatably. Flake 1 stands at x 137 - 800 = -663, y 71 - 600 = -529 and z 153.
        const float x = static_cast<float>((i * 137) % 1600) - 800.0f;
        const float y = static_cast<float>((i * 71) % 1200) - 600.0f;
        const float z = 100.0f + static_cast<float>((i * 53) % 400);
        model.parts.push_back(part(Shape::Sphere, {6, 6, 6}, {x, y, z}, Palette::kSnow, {}, 5));
        // A flake sinks by half of its own height and rises again, so even the lowest, at 100,
        // stays 50 above the ground and the loop has no jump.
        tracks.push_back({i, {key(0, {}), key(2, {}, {30, 10, -z * 0.5f}), key(4, {})}});
    }
    model.morphs = {morph("game_town_blizzard.mobva", 4.0f, true, tracks, 10)};
    return model;
}

ModelDescription lampGlow() {
    ModelDescription model;
    model.file = "game_town_lamp_glow.mob";
    model.mesh = "lamps";
    std::vector<PartTrack> tracks;
    for (int i = 0; i < 6; ++i) {
        const float x = -900.0f + static_cast<float>(i) * 360.0f;
        model.parts.push_back(part(Shape::Cylinder, {6, 6, 120}, {x, 980, 60}, Palette::kDarkGrey, {}, 6));
        model.parts.push_back(part(Shape::Sphere, {22, 22, 22}, {x, 980, 128}, Palette::kYellow, {}, 8));
        // key() takes no scale, so it is set by hand. The globe swells from 22 to 27.5 across.
        Key bright = key(1, {});
        bright.scale = {1.25f, 1.25f, 1.25f};
        // Lamp i owns parts 2i (the post) and 2i + 1 (the globe); only the globe is keyed.
        tracks.push_back({2 * i + 1, {key(0, {}), bright, key(2, {})}});
    }
    model.morphs = {morph("game_town_lamp_glow.mobva", 2.0f, true, tracks, 8)};
    return model;
}

ModelDescription waveGrass(const std::string& place, int colour) {
    ModelDescription model;
    model.file = "anim_grass_" + place + ".mob";
    model.mesh = "grass";
    std::vector<PartTrack> tracks;
    for (int i = 0; i < 24; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        // Tufts alternate between left and right, 540 to 679 units out, and so leave the middle of
        // the scene bare.
        const float x = side * (540.0f + static_cast<float>((i * 41) % 140));
        const float y = -600.0f + static_cast<float>(i) * 40.0f;
        for (int blade = 0; blade < 3; ++blade) {
            // The three blades of a tuft stand 7 units apart and fan out at -18, 0 and 18 degrees.
            model.parts.push_back(part(Shape::Cone, {8, 8, 34}, {x + blade * 7.0f, y, 17}, colour,
                                       {0, (blade - 1) * 18.0f, 0}, 4));
            // The index of the blade just pushed, so this line must follow the push directly.
            tracks.push_back({static_cast<int>(model.parts.size()) - 1,
                              {key(0, {}), key(1.2f, {10, 6, 0}, {2, 0, 0}), key(2.4f, {})}});
        }
    }
    model.morphs = {morph("anim_grass_" + place + ".mobva", 2.4f, true, tracks, 8)};
    return model;
}

ModelDescription flyingBird(const std::string& stem, int colour, float span) {
    ModelDescription model;
    model.file = stem + ".mob";
    model.mesh = "bird";
    // The clip below keys parts 2 and 3, the two wings; a new part has to go after them.
    model.parts = {
        part(Shape::Sphere, {span * 0.18f, span * 0.45f, span * 0.18f}, {0, 0, 0}, colour, {}, 8),
        part(Shape::Sphere, {span * 0.14f, span * 0.14f, span * 0.14f}, {0, -span * 0.25f, span * 0.05f}, Palette::kWhite, {}, 8),
        part(Shape::Box, {span * 0.5f, span * 0.22f, 2}, {-span * 0.3f, 0, 0}, colour),
        part(Shape::Box, {span * 0.5f, span * 0.22f, 2}, {span * 0.3f, 0, 0}, colour),
    };
    // The wings mirror each other. A wing turned about its own middle would leave the body, so the
    // offset brings the inner edge back: with a span of 60, a tilt of 30 degrees lowers that edge
    // by 7.5 and the offset lifts it by 6.
    model.morphs = {morph(stem + ".mobva", 1.0f, true,
                          {{2, {key(0, {0, 30, 0}, {0, 0, span * 0.1f}), key(0.5f, {0, -25, 0}, {0, 0, -span * 0.08f}), key(1, {0, 30, 0}, {0, 0, span * 0.1f})}},
                           {3, {key(0, {0, -30, 0}, {0, 0, span * 0.1f}), key(0.5f, {0, 25, 0}, {0, 0, -span * 0.08f}), key(1, {0, -30, 0}, {0, 0, span * 0.1f})}}},
                          12)};
    return model;
}

ModelDescription sand() {
    ModelDescription model;
    model.file = "game_village_sand.mob";
    model.mesh = "sand";
    std::vector<PartTrack> tracks;
    for (int i = 0; i < 10; ++i) {
        // Ten flat mounds, 60 units apart in x and spread over three rows in y; at 14 high and
        // centred at 8 they clear the ground by 1.
        model.parts.push_back(part(Shape::Sphere, {40, 30, 14}, {900.0f + i * 60.0f, -300.0f + (i % 3) * 90.0f, 8}, Palette::kSand, {}, 8));
        tracks.push_back({i, {key(0, {}), key(2, {}, {-120, 20, 6}), key(4, {})}});
    }
    model.morphs = {morph("game_village_sand.mobva", 4.0f, true, tracks, 8)};
    return model;
}

ModelDescription bug(int n) {
    ModelDescription model;
    model.file = "bug_" + std::to_string(n) + ".mob";
    model.mesh = "bug";
    const int colour = n == 1 ? Palette::kRed : n == 2 ? Palette::kYellow : Palette::kBlue;
    model.parts = {part(Shape::Sphere, {6, 9, 5}, {0, 0, 0}, colour, {}, 6), part(Shape::Box, {12, 5, 1}, {0, 1, 2}, Palette::kWhite)};
    // Part 1, the wing plate, beats five times a second. At 20 frames a second the key at 0.1
    // seconds falls exactly on a frame.
    model.morphs = {morph("bug_" + std::to_string(n) + ".mobva", 0.2f, true,
                          {{1, {key(0, {0, 0, 0}), key(0.1f, {0, 40, 0}), key(0.2f, {})}}}, 20)};
    return model;
}

// A truck of transport level n: a cab and a bed that grow with the level; the wheels turn.
ModelDescription car(int n) {
    ModelDescription model;
    model.file = "car_" + std::to_string(n) + ".mob";
    model.mesh = "car";
    // From 102 units at level 1 to 138 at level 4. Widths and heights do not change, so a higher
    // level gives a longer truck.
    const float length = 90.0f + n * 12.0f;
    const int paint = truckPaint(n);
    // Cab, windscreen and bed take indexes 0 to 2 and the wheels follow as 3 to 6; the tracks
    // below count on this. The cab ends at -0.125 of the length and the bed begins at -0.12, so
    // they all but touch.
    model.parts = {
        part(Shape::Box, {46, length * 0.35f, 38}, {0, -length * 0.3f, 34}, paint),
        part(Shape::Box, {40, 4, 16}, {0, -length * 0.48f, 44}, Palette::kSky),
        part(Shape::Box, {50, length * 0.6f, 16}, {0, length * 0.18f, 22}, Palette::kWood),
    };
    // The lowest bit of i picks the side and i < 2 picks the front pair, which lies towards -y.
    for (int i = 0; i < 4; ++i) {
        const float x = i % 2 ? 24.0f : -24.0f;
        const float y = i < 2 ? -length * 0.32f : length * 0.3f;
        // The quarter turn about y lays the cylinder's axis across the truck. A wheel is 20 across
        // and centred at 10, so it stands on the ground.
        model.parts.push_back(part(Shape::Cylinder, {20, 20, 8}, {x, y, 10}, Palette::kCharcoal, {0, 90, 0}, 10));
    }
    // The story scenes draw the truck at 2.5 times its size and lay its wheel tracks 100 units
    // ahead (towards -y) of these tags: each sits that far behind its wheel at that size.
    const float wheelY = length * 0.31f * 2.5f;
    // The truck faces -y, so its left side is at +x; the 60 is the wheels' 24 at 2.5 times the
    // size.
    model.tags = {{"tag_wheel_front_left", {60, -wheelY + 110, 0}}, {"tag_wheel_front_right", {-60, -wheelY + 110, 0}},
                  {"tag_wheel_back_left", {60, wheelY + 110, 0}}, {"tag_wheel_back_right", {-60, wheelY + 110, 0}}};
    std::vector<PartTrack> tracks;
    // The wheels' indexes. A wheel hops by 0.6 and back once a second.
    for (int i = 3; i < 7; ++i) {
        tracks.push_back({i, {key(0, {}), key(0.5f, {0, 0, 0}, {0, 0, 0.6f}), key(1, {})}});
    }
    // Only the cab is keyed besides the wheels, rising by 1 unit.
    tracks.push_back({0, {key(0, {}), key(0.5f, {}, {0, 0, 1}), key(1, {})}});
    model.morphs = {morph("car_" + std::to_string(n) + ".mobva", 1.0f, true, tracks, 12)};
    return model;
}

// A plane of transport level n: a small propeller plane, bigger and shinier with the level.
ModelDescription plane(int n) {
    ModelDescription model;
    model.file = "plane_" + std::to_string(n) + ".mob";
    model.mesh = "plane";
    // 1.0, 1.2, 1.4 and 1.6 for levels 1 to 4.
    const float size = 1.0f + 0.2f * static_cast<float>(n - 1);
    const int paint = planePaint(n);
    // The propeller must stay at index 4, which the clip turns. It sits at 58 * size, just ahead
    // of the nose, as the body is 110 * size long and ends at 55 * size.
    model.parts = {
        part(Shape::Cylinder, {24 * size, 24 * size, 110 * size}, {0, 0, 30}, paint, {90, 0, 0}, 10),
        part(Shape::Box, {160 * size, 30 * size, 5}, {0, -8, 34}, paint),
        part(Shape::Box, {60 * size, 16 * size, 4}, {0, 50 * size, 34}, paint),
        part(Shape::Box, {4, 16 * size, 30 * size}, {0, 52 * size, 48}, paint),
        part(Shape::Box, {70 * size, 4, 8}, {0, -58 * size, 30}, Palette::kDarkGrey),
        part(Shape::Cylinder, {6, 6, 24}, {-30, 0, 12}, Palette::kDarkGrey, {}, 6),
        part(Shape::Cylinder, {6, 6, 24}, {30, 0, 12}, Palette::kDarkGrey, {}, 6),
    };
    // Half a turn is enough for a loop, because a straight bar looks the same after 180 degrees.
    // At 0.25 seconds for each half the propeller makes two turns a second.
    model.morphs = {morph("plane_" + std::to_string(n) + ".mobva", 0.25f, true,
                          {{4, {key(0, {0, 0, 0}), key(0.125f, {0, 90, 0}), key(0.25f, {0, 180, 0})}}}, 24)};
    return model;
}

// A tag-only model: the trip panel or a trip effect.
ModelDescription tagModel(const std::string& file, const std::vector<std::string>& tags) {
    // No parts, joints or clips are set, and the tags start at the origin; sceneryModels moves the
    // coin's tag later.
    ModelDescription model;
    model.file = file;
    for (const std::string& tag : tags) {
        model.tags.push_back({tag, {0, 0, 0}});
    }
    return model;
}

std::vector<std::string> panelTags(const char* vehicle) {
    // The order is fixed: the vehicle at 0, the coin at 1 and the effects from 2 to 36.
    // panelAnimation pushes its poses in this order and sceneryModels picks the coin as tags[1].
    std::vector<std::string> tags = {vehicle, "tag_icon_money"};
    // Must equal kTrail in panelAnimation, or names and poses fall out of step.
    for (int i = 1; i <= 35; ++i) {
        tags.push_back("tag_effect_" + std::to_string(i));
    }
    return tags;
}

// A tag's rotation as a quaternion (x, y, z, w).
struct TagTurn {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // With the other three at 0 this means no rotation, so a default TagTurn leaves the tag as it
    // stands.
    float w = 1.0f;
};

// A quaternion holds the sine and cosine of half the angle: half a turn gives (0, 0, 1, 0), apart
// from rounding.
TagTurn aboutZ(float radians) { return {0.0f, 0.0f, std::sin(radians * 0.5f), std::cos(radians * 0.5f)}; }

// One tag in one frame: its place, its rotation and its uniform scale.
struct TagPose {
    Vector3f position;
    TagTurn turn;
    // 0 hides what hangs on the tag, as the trail does with the leaves that are not yet shown.
    float scale = 1.0f;
};

std::string tagXml(const std::string& name, const TagPose& pose) {
    // snprintf cuts the line at 319 characters, which would lose the closing of the element, and
    // the name goes in unescaped, so tag names must be short and plain.
    char line[320];
    std::snprintf(line, sizeof line,
                  "        <tag name=\"%s\" position=\"(%.2f;%.2f;%.2f)\" rotation=\"(%.5f;%.5f;%.5f;%.5f)\" "
                  "scale=\"(%.3f;%.3f;%.3f)\" parent_bone=\"255\" enabled=\"true\"/>\n",
                  name.c_str(), pose.position.x, pose.position.y, pose.position.z, pose.turn.x, pose.turn.y,
                  pose.turn.z, pose.turn.w, pose.scale, pose.scale, pose.scale);
    return line;
}

// Frames of tags only: frames[f][i] is tag i's pose in frame f.
std::string tagAnimation(const std::string& name, int frameRate, const std::vector<std::string>& tags,
                         const std::vector<std::vector<TagPose>>& frames) {
    std::string text = "<root>\n  <animation name=\"" + name + "\" frames=\"" + std::to_string(frames.size()) +
                       "\" frameRate=\"" + std::to_string(frameRate) + "\">\n";
    for (const std::vector<TagPose>& frame : frames) {
        text += "    <frame>\n      <tags count=\"" + std::to_string(tags.size()) + "\">\n";
        for (size_t i = 0; i < tags.size(); ++i) {
            // Names and poses are paired by index alone, so a frame needs at least as many poses
            // as there are tags.
            text += tagXml(tags[i], frame[i]);
        }
        text += "      </tags>\n    </frame>\n";
    }
    return text + "  </animation>\n</root>\n";
}

// The HUD's coin follows the panel's money tag (x / 1280): it stays at its place in the money
// panel (x 0.014 of the screen in store/gui/game_play.ui), clear of the stopwatch beside it.
constexpr float kCoinHomeX = 0.014f * 1280.0f;

// The travel panel over the HUD (1280 x 720, its middle at 0, y up): the vehicle goes along the
// HUD's path bar from the farm's picture to the destination's and back (the truck turned about,
// the plane turned by the scene), a trail of leaves growing behind it on the way out; the money
// tag keeps the coin at home. Both panels play it, each by its own vehicle tag.
std::string panelAnimation(const std::string& name, bool back) {
    // Twenty steps give 21 frames, as both ends are included; at 10 frames a second the ride takes
    // 2 seconds.
    constexpr int kSteps = 20;
    constexpr int kTrail = 35;
    constexpr float kFrom = -128.0f;  // over the farm's picture
    constexpr float kTo = 128.0f;     // over the destination's
    constexpr float kBarY = 324.0f;
    // The scene stands the truck on its tail, side on: these turns show it driving right on the
    // way out and left on the way back, wheels down.
    constexpr float kHalfRoot = 0.70710678f;
    // With w at 0 this is half a turn, about the axis midway between +y and -z. kBack is a quarter
    // turn about -x. Both have unit length, as a rotation must.
    constexpr TagTurn kOut{0.0f, kHalfRoot, -kHalfRoot, 0.0f};
    constexpr TagTurn kBack{-kHalfRoot, 0.0f, 0.0f, kHalfRoot};
    // The plane side on as well; the scene turns it about for the way back.
    constexpr TagTurn kPlane{-0.5f, 0.5f, -0.5f, 0.5f};
    std::vector<std::string> tags = panelTags("tag_car");
    // Added last, so its pose must also be the last one pushed into a frame.
    tags.push_back("tag_plane");
    std::vector<std::vector<TagPose>> frames;
    for (int f = 0; f <= kSteps; ++f) {
        const float t = static_cast<float>(f) / kSteps;
        const float x = back ? kTo + (kFrom - kTo) * t : kFrom + (kTo - kFrom) * t;
        std::vector<TagPose> frame;
        frame.push_back({{x, kBarY, 0}, back ? kBack : kOut, 0.38f});
        frame.push_back({{kCoinHomeX, 0, 0}, TagTurn{}});
        for (int i = 1; i <= kTrail; ++i) {
            // Dividing by kTrail + 1 keeps the leaves off both pictures: they stand about 7.1
            // units apart, from -120.9 to 120.9.
            const float at = kFrom + (kTo - kFrom) * static_cast<float>(i) / (kTrail + 1);
            // Behind means to the left on the way out and to the right on the way back. In the
            // middle frame x is 0, so leaves 1 to 17 show on the way out and 19 to 35 on the way
            // back.
            const bool behind = back ? at > x : at < x;
            frame.push_back({{at, kBarY + 8.0f + 3.0f * std::sin(static_cast<float>(i) * 1.3f), 0}, {},
                             behind ? 0.9f : 0.0f});
        }
        frame.push_back({{x, kBarY + 14.0f, 0}, kPlane, 0.3f});
        frames.push_back(frame);
    }
    return tagAnimation(name, 10, tags, frames);
}

// A trip effect: the vehicle's way between its place on the farm (the locations' "tag_car" and
// "tag_plane") and the far end of the road, or of the sky, in four seconds. Both vehicles face
// -y at home: leaving, they turn about and go off up the road (the plane climbing); coming
// back, they come down it nose first and stop at home.
std::string effectAnimation(const char* tag, bool start) {
    // Compared as a string, because comparing the two pointers would not compare the text. Any
    // other tag is taken for the truck.
    const bool plane = std::string(tag) == "tag_plane";
    const Vector3f home = plane ? kPlaneHome : kTruckHome;
    // Only y and the height differ from home, so the way is straight; with a height of 0 the truck
    // never leaves the ground.
    const Vector3f away = plane ? Vector3f(kPlaneHome.x, 2600, 1100) : Vector3f(kTruckHome.x, 2500, 0);
    constexpr int kFrames = 40;
    // The first quarter of the four seconds goes to the turn, so the vehicle moves off after 1
    // second.
    constexpr float kTurnPart = 0.25f;
    constexpr float kPi = 3.14159265f;
    std::vector<std::vector<TagPose>> frames;
    for (int f = 0; f <= kFrames; ++f) {
        const float t = static_cast<float>(f) / kFrames;
        if (start) {
            // About turn on the spot, then away, slowly at first.
            const float turn = std::min(t / kTurnPart, 1.0f);
            // Stays 0 while the vehicle turns, then runs from 0 to 1 over the rest. At t = 0.625
            // it is 0.375 / 0.75 = 0.5, so way is 0.25.
            const float go = std::max(t - kTurnPart, 0.0f) / (1.0f - kTurnPart);
            const float way = go * go;
            // The height follows the square of way, so the plane runs along the ground before it
            // climbs: with way at 0.25 it is at 1100 * 0.0625, about 69.
            frames.push_back({{{home.x, home.y + (away.y - home.y) * way, away.z * way * way}, aboutZ(kPi * turn)}});
        } else {
            // Nose first down the road, slowing to a stop at home.
            const float way = 1.0f - (1.0f - t) * (1.0f - t);
            frames.push_back({{{away.x, away.y + (home.y - away.y) * way, away.z * (1.0f - way)}, TagTurn{}}});
        }
    }
    return tagAnimation("process", 10, {tag}, frames);
}

}  // namespace

std::vector<ModelDescription> sceneryModels() {
    std::vector<ModelDescription> all = {clouds(1), clouds(2), godrays(), rainbow(), tornado(), blizzard(), lampGlow(), sand()};
    all.push_back(leafFall("leaf_fall", {-650, 150, 0}, Palette::kOrange));
    all.push_back(leafFall("leaf_fall_back", {560, 500, 0}, Palette::kDarkRed));
    all.push_back(leafFall("leaf_fall_player_farm", {-640, 150, 0}, Palette::kGreen));
    all.push_back(waveGrass("town", Palette::kSnow));
    all.push_back(waveGrass("grand_farm", Palette::kDarkGreen));
    all.push_back(waveGrass("player_farm", Palette::kLightGreen));
    all.push_back(waveGrass("village", Palette::kGreen));
    all.push_back(flyingBird("game_village_eagle", Palette::kBrown, 60.0f));
    all.push_back(flyingBird("game_village_vulture", Palette::kDarkGrey, 50.0f));
    // The duration is given twice, to the circle and to the model, and the two must match for the
    // last key to fall on the clip's end.
    all.push_back(pathModel("game_village_eagle_path", {"tag_eagle"}, {circle(900, {0, 900, 600}, 40.0f, 16)}, 40.0f));
    // The phase of half a turn starts the vulture on the far side of its circle from where the
    // eagle starts on its own.
    all.push_back(pathModel("game_village_vulture_path", {"tag_vulture_bird_2"},
                            {circle(700, {300, 1100, 520}, 40.0f, 16, 3.14159f)}, 40.0f));
    all.push_back(pathModel("tornado_path", {"tag_tornado"},
                            {{key(0, {}, {1500, 900, 0}), key(15, {}, {900, 1300, 0}), key(30, {}, {1500, 900, 0})}}, 30.0f));
    for (int n = 1; n <= 3; ++n) {
        all.push_back(bug(n));
    }
    // Phases of 0, 2 and 4 radians, roughly a third of a turn apart, keep the bugs from circling
    // in step.
    all.push_back(pathModel("bugs_path_game_village", {"tag_bug_1", "tag_bug_2", "tag_bug_3"},
                            {circle(120, {-300, -200, 60}, 12.0f, 12), circle(90, {200, -100, 50}, 12.0f, 12, 2.0f),
                             circle(150, {0, 100, 70}, 12.0f, 12, 4.0f)},
                            12.0f));
    for (int n = 1; n <= 4; ++n) {
        all.push_back(car(n));
        all.push_back(plane(n));
    }
    for (const char* panel : {"car", "plane"}) {
        // The temporary string lives until the whole statement ends, and panelTags copies the
        // text, so the pointer is not used too late.
        ModelDescription model = tagModel(std::string("transport_") + panel + ".mob",
                                          panelTags((std::string("tag_") + panel).c_str()));
        // Index 1 is the coin's tag in panelTags. It gets the same x, 17.92, as in the frames of
        // panelAnimation, so the coin does not jump when the clip starts.
        model.tags[1].position = {kCoinHomeX, 0, 0};
        all.push_back(model);
    }
    all.push_back(tagModel("transport_start_car.mob", {"tag_car"}));
    all.push_back(tagModel("transport_finish_car.mob", {"tag_car"}));
    all.push_back(tagModel("transport_start_plane.mob", {"tag_plane"}));
    all.push_back(tagModel("transport_finish_plane.mob", {"tag_plane"}));
    return all;
}

// Pairs of file name and XML text. The two panel clips serve both vehicles, while the start and
// finish clips are made for one tag each.
std::vector<std::pair<std::string, std::string>> tripAnimations() {
    std::string panel = panelAnimation("transport", false);
    std::string back = panelAnimation("transport_reverse", true);
    return {
        {"transport.moxva", panel},
        {"transport_reverse.moxva", back},
        {"transport_start_car.moxva", effectAnimation("tag_car", true)},
        {"transport_finish_car.moxva", effectAnimation("tag_car", false)},
        {"transport_start_plane.moxva", effectAnimation("tag_plane", true)},
        {"transport_finish_plane.moxva", effectAnimation("tag_plane", false)},
    };
}

std::vector<std::pair<std::string, MaterialWriter>> sceneryMaterials() {
    MaterialWriter rays;
    rays.textures.push_back({"diffuse", kRaysPalette, "clamp", false});
    rays.blend = true;
    // The shafts are blended, so they must not fill the depth buffer, or they would hide things
    // drawn after them that stand further back.
    rays.depthWrite = false;
    return {{kRaysMaterial, rays}};
}

std::vector<std::pair<std::string, uint8_t>> translucentPalettes() { return {{kRaysPalette, 56}}; }

}  // namespace quorlund::models
