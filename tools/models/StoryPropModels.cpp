/*
 * Builds the props and tag flights of the story scenes from simple shapes: things that loop in
 * place, paths that carry tags, a jointed robot, and the saucer pieces with their effects. Small
 * helpers fill the parts, keys and paths, and each builder returns a finished ModelDescription
 * that storyPropModels collects. Tracks refer to parts by their index in the list, so the order of
 * parts and the numbers in the tracks have to change together. Path models carry no mesh; they
 * only move tags that other models are drawn at. Several coordinates repeat those of the places in
 * StoryModels.cpp and have to follow them.
 */
#include "StoryPropModels.h"

#include <cmath>
#include <string>

#include "ModelCatalogue.h"
#include "Palette.h"
#include "RobotFigure.h"
#include "core/Matrix4f.h"

namespace quorlund::models {

namespace {

// The values are positions in robot()'s joint list and serve as parents, track targets and tag
// joints, so the order here and there has to be the same.
enum Joint { kHips, kChest, kHead, kLegL, kLegR, kArmL, kArmR };

// The joint stays at -1 for the props here, which have no skeleton. Rotations are in degrees.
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

// The default scale of one keeps a part at full size when a key sets only its rotation or offset.
Key key(float time, Vector3f rotation, Vector3f offset = {}, Vector3f scale = {1, 1, 1}) {
    return Key{time, rotation, offset, scale};
}

// The duration should equal the time of the tracks' last keys; a cyclic animation also needs
// matching first and last poses to restart without a jump.
PervertexAnimation morph(const std::string& name, const std::string& file, float duration, bool cyclic,
                         std::vector<PartTrack> tracks, int frameRate = 12) {
    PervertexAnimation animation;
    animation.name = name;
    animation.file = file;
    animation.duration = duration;
    animation.frameRate = frameRate;
    animation.cyclic = cyclic;
    animation.tracks = std::move(tracks);
    return animation;
}

// Points around an ellipse (centre, radii, height), closed: the last point is the first.
std::vector<Vector3f> loop(Vector3f centre, float rx, float ry, int count, float phase = 0.0f) {
    std::vector<Vector3f> points;
    // Running up to and including count gives count + 1 points, the last falling on the first
    // apart from rounding. With a count of 8 that is nine points, 45 degrees apart. The phase, in
    // radians, chooses where the loop starts.
    for (int i = 0; i <= count; ++i) {
        const float a = phase + 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        points.push_back(centre + Vector3f(rx * std::cos(a), ry * std::sin(a), 0));
    }
    return points;
}

TagPath tagPath(const std::string& tag, std::vector<Vector3f> points) {
    TagPath path;
    path.tag = tag;
    path.points = std::move(points);
    return path;
}

// The credits ride: the camera circles the town square high up, looking at the fountain, while
// four walkers go round the square, each on its own loop.
ModelDescription credits() {
    ModelDescription model;
    model.file = "credits.mob";
    PervertexAnimation ride;
    ride.name = "process";
    ride.file = "credits.mobva";
    ride.duration = 48.0f;
    ride.frameRate = 10;
    // The camera starts at (0, -390, 520) and its target at (0, 370, 90). They are half a turn
    // apart and go round in the same direction, so the view keeps passing across the fountain at
    // (0, 250).
    ride.tagPaths = {tagPath("tag_credits_cam", loop({0, 250, 520}, 1000, 640, 8, -1.5708f)),
                     tagPath("tag_credits_cam_target", loop({0, 250, 90}, 160, 120, 8, 1.5708f))};
    // The smallest loop is 380 by 228 around (0, 200), which leaves the fountain's basin, 130 in
    // radius around (0, 250), inside it. Each walker starts a quarter turn after the one before,
    // so they are spread around the square.
    const float radii[4] = {380, 470, 560, 650};
    for (int i = 0; i < 4; ++i) {
        ride.tagPaths.push_back(
            tagPath("tag_npc_" + std::to_string(i + 1),
                    loop({0, 200, 0}, radii[i], radii[i] * 0.6f, 10, 1.5708f * static_cast<float>(i))));
    }
    model.morphs = {ride};
    return model;
}

// A looping model from parts (one "process" animation).
ModelDescription looping(const std::string& stem, std::vector<Part> parts, std::vector<PartTrack> tracks,
                         float duration, bool cyclic = true) {
    // The stem names the model, mesh and animation file alike. Passing false for cyclic suits an
    // action that should end in its last pose, as groundUfo does.
    ModelDescription model;
    model.file = stem + ".mob";
    model.mesh = stem;
    model.parts = std::move(parts);
    model.morphs = {morph("process", stem + ".mobva", duration, cyclic, std::move(tracks))};
    return model;
}

// The wharf on the farm's pond: planks on posts and a rowing boat that rocks beside it.
ModelDescription wharf() {
    // The boat's four pieces come first because the rocking tracks below address parts 0 to 3; a
    // piece added in front of them would shift the motion onto the wrong parts.
    std::vector<Part> parts = {
        part(Shape::Box, {90, 24, 6}, {1010, -150, 8}, Palette::kWater),
        part(Shape::Box, {80, 26, 4}, {1010, -150, 13}, Palette::kBrown, {}, 8),
        part(Shape::Box, {70, 30, 10}, {1010, -150, 6}, Palette::kDarkBrown),
        part(Shape::Box, {6, 28, 2}, {1010, -150, 12}, Palette::kWood),
    };
    for (int i = 0; i < 4; ++i) {
        // The posts stand at x 760 to 940, 3 inside each long edge of the deck that playerFarm
        // builds, and rise to 21, above the planks' top at 7. They have no tracks and stay still.
        const float x = 760.0f + static_cast<float>(i) * 60.0f;
        parts.push_back(part(Shape::Cylinder, {7, 7, 30}, {x, -222, 6}, Palette::kDarkBrown, {}, 6));
        parts.push_back(part(Shape::Cylinder, {7, 7, 30}, {x, -178, 6}, Palette::kDarkBrown, {}, 6));
    }
    std::vector<PartTrack> rock;
    for (int i = 0; i < 4; ++i) {
        // All pieces of the boat get identical keys so that they tilt and lift together. The first
        // and last keys agree, which closes the loop.
        rock.push_back({i, {key(0, {0, 4, 0}), key(1.5f, {0, -4, 0}, {0, 0, 1.5f}), key(3.0f, {0, 4, 0})}});
    }
    return looping("qs_player_farm_wharf", parts, rock, 3.0f);
}

// A diamond kite with a tail of bows; it flutters. Drawn at its tag, which flies the path.
ModelDescription kite() {
    // Parts 0 and 1 are the two halves of the sail, meeting at z = 0, and 2 and 3 are the spars.
    // The bows follow from index 4, which is where the 4 + i in their tracks comes from.
    std::vector<Part> parts = {
        part(Shape::Cone, {60, 8, 50}, {0, 0, 25}, Palette::kRed, {}, 4),
        part(Shape::Cone, {60, 8, 80}, {0, 0, -40}, Palette::kYellow, {180, 0, 0}, 4),
        part(Shape::Box, {2, 2, 130}, {0, -4, -15}, Palette::kDarkBrown),
        part(Shape::Box, {60, 2, 2}, {0, -4, 0}, Palette::kDarkBrown),
    };
    std::vector<PartTrack> flutter;
    for (int i = 0; i < 4; ++i) {
        const float z = -95.0f - static_cast<float>(i) * 22.0f;
        parts.push_back(
            part(Shape::Box, {12, 2, 8}, {0, 0, z}, i % 2 ? Palette::kBlue : Palette::kRed, {}, 4));
        // Odd and even bows swing to opposite sides, so the tail snakes and does not shift as a
        // whole.
        const float swing = i % 2 ? 10.0f : -10.0f;
        flutter.push_back(
            {4 + i,
             {key(0, {}, {swing, 0, 0}), key(0.5f, {}, {-swing, 0, 0}), key(1.0f, {}, {swing, 0, 0})}});
    }
    flutter.push_back({0, {key(0, {0, 0, 0}), key(0.5f, {8, 0, 0}), key(1.0f, {})}});
    flutter.push_back({1, {key(0, {0, 0, 0}), key(0.5f, {8, 0, 0}), key(1.0f, {})}});
    // Big enough to read as a kite high over the far meadow.
    for (Part& piece : parts) {
        // Scaling has to wait until the bows are added, and it covers size, position and the
        // offsets in the keys alike. The first bow moves from z = -95 to -237.5 and its swing
        // grows from 10 to 25. Rotations and key scales do not depend on size and are left alone.
        piece.size = piece.size * 2.5f;
        piece.position = piece.position * 2.5f;
    }
    for (PartTrack& track : flutter) {
        for (Key& k : track.keys) {
            k.offset = k.offset * 2.5f;
        }
    }
    return looping("qs_player_farm_kite", parts, flutter, 1.0f);
}

// The kite's tag flies a figure of eight over the meadow behind the farm.
ModelDescription kiteTag() {
    ModelDescription model;
    model.file = "tag_kite_qs_player_farm.mob";
    PervertexAnimation fly;
    fly.name = "process";
    fly.file = "tag_kite_qs_player_farm.mobva";
    fly.duration = 16.0f;
    fly.frameRate = 10;
    std::vector<Vector3f> points;
    for (int i = 0; i <= 12; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 12.0f;
        // One sine across x and one of twice the speed in height draw the eight in an upright
        // plane at y = 900. It starts at the crossing (450, 900, 560), is at x = 710 after a
        // quarter, passes the crossing again at point 6 and then covers the left half.
        points.push_back({450.0f + 260.0f * std::sin(a), 900.0f, 560.0f + 90.0f * std::sin(2.0f * a)});
    }
    // The tag's name is what ties the path to the kite. The quarter turn set on it next is in
    // radians, unlike the degrees used for parts.
    fly.tagPaths = {tagPath("tag_kite_qs_player_farm", points)};
    // The kite's face looks across its way, toward the farm, not along it.
    fly.tagPaths.front().turn =
        tesk::Quaternionf::fromMatrix(tesk::Matrix4f::rotationZ(1.5707963f)).normalized();
    model.morphs = {fly};
    return model;
}

// Three bugs circling over the village square's flowers.
ModelDescription villageBugs() {
    ModelDescription model;
    model.file = "bugs_path_qs_village.mob";
    PervertexAnimation fly;
    fly.name = "process";
    fly.file = "bugs_path_qs_village.mobva";
    fly.duration = 6.0f;
    fly.frameRate = 15;
    // The three loops differ in centre, shape and height, and their starts are 2 radians apart, so
    // the bugs do not circle in step although they share one duration.
    fly.tagPaths = {tagPath("tag_bug_1", loop({-120, -40, 60}, 90, 60, 8)),
                    tagPath("tag_bug_2", loop({120, -20, 80}, 70, 90, 8, 2.0f)),
                    tagPath("tag_bug_3", loop({0, 60, 50}, 110, 50, 8, 4.0f))};
    model.morphs = {fly};
    return model;
}

// A chimney pipe puffing grey smoke rings.
ModelDescription smokeTube() {
    // Pipe and collar are parts 0 and 1 and stay still, so the puffs' tracks start at index 2.
    std::vector<Part> parts = {part(Shape::Cylinder, {16, 16, 90}, {0, 0, 45}, Palette::kDarkGrey, {}, 8),
                               part(Shape::Cylinder, {22, 22, 8}, {0, 0, 92}, Palette::kCharcoal, {}, 8)};
    std::vector<PartTrack> puffs;
    for (int i = 0; i < 4; ++i) {
        parts.push_back(part(Shape::Sphere, {22, 22, 18}, {0, 0, 104}, Palette::kGrey, {}, 8));
        // t is the head start of a puff. With t = 0.5 it begins 15 up at 1.25 times its size, is
        // 60 up and twice as large at time 1.5, drops back to the mouth at 0.4 size within 0.01,
        // and is at 15 and 1.25 again at time 2.
        const float t = static_cast<float>(i) * 0.5f;
        puffs.push_back(
            {2 + i,
             {key(0, {}, {0, 0, 30 * t}, {1 + t * 0.5f, 1 + t * 0.5f, 1 + t * 0.5f}),
              key(2.0f - t, {}, {12, 0, 60}, {2, 2, 2}), key(2.0f - t + 0.01f, {}, {}, {0.4f, 0.4f, 0.4f}),
              key(2.0f, {}, {0, 0, 30 * t}, {1 + t * 0.5f, 1 + t * 0.5f, 1 + t * 0.5f})}});
    }
    return looping("smoke_tube", parts, puffs, 2.0f);
}

// The name selects the tracks and also forms the file name. A name that matches no branch gets the
// calm idle clip at the end, so a misspelt one raises no error.
SkeletalAnimation robotClip(const std::string& name) {
    SkeletalAnimation a;
    a.name = name;
    a.file = "npc_helper_1_" + name + ".mobsa";
    a.duration = 1.2f;
    a.frameRate = 20;
    if (name == "walk") {
        // Each foot lifts well clear only while it swings, so the foot tags print one step each.
        a.duration = 0.8f;
        a.frameRate = 24;
        // The right leg has the left leg's keys shifted by 0.4, half the duration, so one foot is
        // lifted by 6 while the other is down. Each arm swings against the leg on its own side.
        a.tracks = {{kLegL,
                     {key(0, {14, 0, 0}), key(0.2f, {}), key(0.4f, {-14, 0, 0}, {0, 0, 6}),
                      key(0.6f, {}, {0, 0, 6})}},
                    {kLegR,
                     {key(0, {-14, 0, 0}, {0, 0, 6}), key(0.2f, {}, {0, 0, 6}), key(0.4f, {14, 0, 0}),
                      key(0.6f, {})}},
                    {kArmL, {key(0, {-25, 0, 0}), key(0.4f, {25, 0, 0})}},
                    {kArmR, {key(0, {25, 0, 0}), key(0.4f, {-25, 0, 0})}}};
    } else if (name == "sorrow") {
        // The head sways sideways while staying bowed by 30 degrees; the chest and arms have a
        // single key each, which only sets a pose.
        a.tracks = {{kHead, {key(0, {30, 0, 0}), key(0.6f, {30, 0, 12}), key(1.2f, {30, 0, 0})}},
                    {kChest, {key(0, {12, 0, 0})}},
                    {kArmL, {key(0, {0, 10, 0})}},
                    {kArmR, {key(0, {0, -10, 0})}}};
    } else if (name == "happy") {
        // Left and right arms use opposite signs to mirror each other. The hips rise by 10 at the
        // moments the arms are highest, and as the root of the skeleton they carry the whole
        // figure into the hop.
        a.tracks = {
            {kArmL, {key(0, {}), key(0.3f, {0, -150, 0}), key(0.6f, {0, -120, 0}), key(0.9f, {0, -150, 0})}},
            {kArmR, {key(0, {}), key(0.3f, {0, 150, 0}), key(0.6f, {0, 120, 0}), key(0.9f, {0, 150, 0})}},
            {kHips, {key(0, {}), key(0.3f, {}, {0, 0, 10}), key(0.6f, {}), key(0.9f, {}, {0, 0, 10})}}};
    } else if (name == "idle_2") {
        a.duration = 2.0f;
        a.frameRate = 12;
        a.tracks = {{kHead, {key(0, {}), key(0.5f, {0, 0, 90}), key(1.0f, {0, 0, -90}), key(1.5f, {})}}};
    } else {
        a.duration = 3.0f;
        a.frameRate = 12;
        a.tracks = {{kHead, {key(0, {}), key(1.0f, {0, 0, 15}), key(2.0f, {0, 0, -12}), key(2.6f, {})}},
                    {kChest, {key(0, {}), key(1.5f, {0, 0, 0}, {0, 0, 1})}}};
    }
    return a;
}

// Robot 1, the grey robot helper of the later cut scenes: the tin figure on a short skeleton of the
// people's joints, about as tall as a child.
ModelDescription robot() {
    ModelDescription model;
    model.file = "npc_helper_1.mob";
    model.mesh = "helper_1";
    model.material = ModelCatalogue::kSkinnedMaterial;
    // Each joint gives its parent's index, with -1 for the root, and stands after that parent.
    // Positions are measured from the model's origin, not from the parent: the head is at 52, not
    // 16 above the chest.
    model.joints = {{"hips", -1, {0, 0, 26}},      {"chest", kHips, {0, 0, 36}},
                    {"head", kChest, {0, 0, 52}},  {"leg_l", kHips, {-7, 0, 24}},
                    {"leg_r", kHips, {7, 0, 24}},  {"arm_l", kChest, {-16, 0, 46}},
                    {"arm_r", kChest, {16, 0, 46}}};
    // legTop, neck, shoulder and legX repeat the joint heights and the legs' sideways distance
    // from the list above. If they differ, the limbs no longer turn about the places where they
    // meet the body.
    model.parts = robotFigure({.legTop = 24, .neck = 52, .shoulder = 46, .legX = 7,
                               .bodyWidth = 28, .armLength = 20, .headHeight = 18, .antenna = 12,
                               .tin = Palette::kGrey, .limbs = Palette::kDarkGrey, .trim = Palette::kCharcoal,
                               .lamps = Palette::kCyan, .hands = Palette::kYellow, .bulb = Palette::kRed});
    // Binding the foot tags to the leg joints makes them rise and fall with the walk, which is
    // what the steps are taken from.
    model.tags = {{"tag_foot_l", {-7, -2, 0.2f}, kLegL}, {"tag_foot_r", {7, -2, 0.2f}, kLegR}};
    for (const char* name : {"idle", "walk", "sorrow", "idle_2", "happy"}) {
        model.animations.push_back(robotClip(name));
    }
    return model;
}

// The flying saucer's glow: a beam of light below it and three rings. Each named animation is
// its own file; the beam shows only while it steals or drops.
ModelDescription ufoGlow() {
    ModelDescription model;
    model.file = "ufo_glow.mob";
    model.mesh = "ufo_glow";
    // The beam narrows up to the saucer and widens to the ground.
    model.parts = {part(Shape::Cone, {110, 110, 260}, {0, 0, -140}, Palette::kSpark, {}, 12)};
    for (int i = 0; i < 3; ++i) {
        // The beam is part 0, so the rings become parts 1 to 3, with widths of 70, 95 and 120,
        // each 6 lower than the last.
        const float r = 70.0f + static_cast<float>(i) * 25.0f;
        model.parts.push_back(part(Shape::Cylinder, {r, r, 2}, {0, 0, -12.0f - static_cast<float>(i) * 6.0f},
                                   i == 1 ? Palette::kCyan : Palette::kSpark, {}, 16));
    }
    // Hiding is done by scale: at a hundredth, the 110 wide beam shrinks to 1.1.
    const Vector3f hidden{0.01f, 0.01f, 0.01f};
    const Vector3f full{1, 1, 1};
    // Returns tracks for the rings only, so that each caller can add its own beam track for part
    // 0. The rings swell by 15, 30 and 45 percent at half the period and keep their thickness.
    auto rings = [](float period) {
        std::vector<PartTrack> tracks;
        for (int i = 1; i <= 3; ++i) {
            const float grow = 1.0f + 0.15f * static_cast<float>(i);
            tracks.push_back({i, {key(0, {}), key(period / 2, {}, {}, {grow, grow, 1}), key(period, {})}});
        }
        return tracks;
    };
    std::vector<PartTrack> idle = rings(1.2f);
    // Two equal keys hold the beam hidden for the whole idle loop; without this track nothing here
    // would shrink it from its modelled size.
    idle.push_back({0, {key(0, {}, {}, hidden), key(1.2f, {}, {}, hidden)}});
    std::vector<PartTrack> steal = rings(0.6f);
    steal.push_back(
        {0, {key(0, {}, {}, full), key(0.3f, {}, {}, {1.15f, 1.15f, 1}), key(0.6f, {}, {}, full)}});
    // Dropping fades only the beam and has no keys for the rings, while the light clips scale all
    // four parts.
    std::vector<PartTrack> drop = {{0, {key(0, {}, {}, full), key(1.0f, {}, {}, hidden)}}};
    std::vector<PartTrack> lightIn = {{0, {key(0, {}, {}, hidden), key(1.0f, {}, {}, full)}}};
    std::vector<PartTrack> lightOut = {{0, {key(0, {}, {}, full), key(1.0f, {}, {}, hidden)}}};
    for (int i = 1; i <= 3; ++i) {
        lightIn.push_back({i, {key(0, {}, {}, hidden), key(1.0f, {}, {}, full)}});
        lightOut.push_back({i, {key(0, {}, {}, full), key(1.0f, {}, {}, hidden)}});
    }
    // Each duration matches the last key of its tracks. The idle and steal clips return to their
    // first pose and can repeat; the other three end in a different state and play once.
    model.morphs = {morph("idle", "ufo_glow_idle.mobva", 1.2f, true, idle),
                    morph("steal_cycle", "ufo_glow_steal.mobva", 0.6f, true, steal),
                    morph("drop", "ufo_glow_drop.mobva", 1.0f, false, drop),
                    morph("light_in_base", "ufo_glow_light_in_base.mobva", 1.0f, false, lightIn),
                    morph("light_out_base", "ufo_glow_light_out_base.mobva", 1.0f, false, lightOut)};
    return model;
}

// Sparks bursting from a broken saucer and falling back.
ModelDescription ufoSparks() {
    std::vector<Part> parts;
    std::vector<PartTrack> bursts;
    for (int i = 0; i < 10; ++i) {
        // Ten steps of 0.628 radians, about 36 degrees each, spread the sparks evenly over the
        // circle.
        const float a = static_cast<float>(i) * 0.628f;
        parts.push_back(
            part(Shape::Box, {5, 5, 5}, {0, 0, 20}, i % 2 ? Palette::kSpark : Palette::kYellow, {}, 4));
        const Vector3f out{70 * std::cos(a), 70 * std::sin(a), 0};
        // Sparks start in three groups, 0.1 apart. For spark 0 the offset goes to (49, 0, 45) at
        // time 0.45 and (70, 0, -15) at 0.9; as it is modelled at z = 20, it ends at 5, just above
        // the ground. At 1.0 it is back in the middle at its first small size.
        const float t = static_cast<float>(i % 3) * 0.1f;
        bursts.push_back({i,
                          {key(0, {}, {}, {0.2f, 0.2f, 0.2f}), key(t + 0.1f, {}, {}, {1, 1, 1}),
                           key(t + 0.45f, {0, 0, 90}, out * 0.7f + Vector3f(0, 0, 45)),
                           key(0.9f, {0, 0, 180}, out + Vector3f(0, 0, -15), {0.2f, 0.2f, 0.2f}),
                           key(1.0f, {}, {}, {0.2f, 0.2f, 0.2f})}});
    }
    return looping("ufo_sparks", parts, bursts, 1.0f);
}

// A saucer that comes down and digs itself half into the ground, throwing up earth.
ModelDescription groundUfo() {
    ModelDescription model =
        looping("ground_ufo",
                {part(Shape::Cylinder, {150, 150, 22}, {0, 0, 14}, Palette::kGrey, {12, 0, 0}, 16),
                 part(Shape::Sphere, {70, 70, 50}, {0, 6, 32}, Palette::kCyan, {12, 0, 0}, 12),
                 part(Shape::Cylinder, {160, 160, 6}, {0, 0, 10}, Palette::kDarkGrey, {12, 0, 0}, 16),
                 part(Shape::Sphere, {90, 50, 30}, {-70, 40, 0}, Palette::kSoil, {}, 8),
                 part(Shape::Sphere, {80, 50, 26}, {75, -30, 0}, Palette::kSoil, {}, 8),
                 part(Shape::Sphere, {60, 40, 20}, {0, -80, 0}, Palette::kSoil, {}, 8)},
                {}, 1.5f, false);
    // The model was created without tracks, so they are added here through a reference to its only
    // animation, which stays valid as long as morphs is not changed.
    PervertexAnimation& land = model.morphs.front();
    for (int i = 0; i < 3; ++i) {
        // The three saucer parts share the same keys and come down as one, from 300 up to 20 at
        // time 0.8, then sink the rest of the way more slowly.
        land.tracks.push_back({i, {key(0, {}, {0, 0, 300}), key(0.8f, {}, {0, 0, 20}), key(1.5f, {})}});
    }
    for (int i = 3; i < 6; ++i) {
        // The heaps are nearly invisible at first, reach 0.3 of their size at 0.8, overshoot to
        // 1.2 at time 1.2 and settle into their modelled shape as the saucer stops.
        land.tracks.push_back({i,
                               {key(0, {}, {}, {0.01f, 0.01f, 0.01f}), key(0.8f, {}, {}, {0.3f, 0.3f, 0.3f}),
                                key(1.2f, {}, {0, 0, 8}, {1.2f, 1.2f, 1.4f}), key(1.5f, {})}});
    }
    return model;
}

// The trader's shovel, held at its grip (the origin): the shaft runs down to the blade.
ModelDescription shovel() {
    ModelDescription model;
    model.file = "shovel.mob";
    model.mesh = "shovel";
    // The shaft hangs from 0 to -70 and the blade from -67 to -89, so they overlap by 3 and do not
    // come apart at the joint.
    model.parts = {part(Shape::Box, {12, 3, 3}, {0, 0, 0}, Palette::kDarkBrown),
                   part(Shape::Cylinder, {3, 3, 70}, {0, 0, -35}, Palette::kWood, {}, 6),
                   part(Shape::Box, {16, 3, 22}, {0, 0, -78}, Palette::kGrey)};
    return model;
}

// A framed photo of the family, small enough to hold in one hand.
ModelDescription photo() {
    ModelDescription model;
    model.file = "photo.mob";
    model.mesh = "photo";
    // Layers come forward toward negative y so that none is hidden: the frame's face is at -0.75,
    // the picture's at -1.5, the figures' and the grass strip's at -2. The picture leaves a border
    // of 1.5 on all sides.
    model.parts = {part(Shape::Box, {18, 1.5f, 14}, {0, 0, 0}, Palette::kDarkBrown),
                   part(Shape::Box, {15, 2, 11}, {0, -0.5f, 0}, Palette::kSky),
                   part(Shape::Sphere, {4, 1, 4}, {-3, -1.5f, 1}, Palette::kPink, {}, 6),
                   part(Shape::Sphere, {4, 1, 4}, {3, -1.5f, 1}, Palette::kPink, {}, 6),
                   part(Shape::Box, {13, 1, 3}, {0, -1.5f, -4}, Palette::kGreen)};
    return model;
}

}  // namespace

std::vector<ModelDescription> storyPropModels() {
    // The builders share no state, so a new prop needs only its own function and an entry in this
    // list.
    return {credits(), wharf(),   kite(),      kiteTag(),   villageBugs(), smokeTube(),
            robot(),   ufoGlow(), ufoSparks(), groundUfo(), shovel(),      photo()};
}

}  // namespace quorlund::models
