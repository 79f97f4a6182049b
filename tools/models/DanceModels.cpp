#include "DanceModels.h"

#include <array>
#include <string>
#include <utility>

#include "CharacterModels.h"
#include "LocationModels.h"

namespace quorlund::models {

namespace {

enum Joint { kHips, kChest, kHead, kLegL, kLegR, kArmL, kArmR, kJoints };

// One pose of a move at a time: every joint's turn (degrees about x, y, z; a negative x lifts an
// arm or a leg forward, a positive y swings the left limbs out and a negative y the right ones)
// and how far the hips are lifted or shifted. Joints not set stand at rest.
struct Pose {
    float time = 0.0f;
    std::array<Vector3f, kJoints> turn{};
    Vector3f hips;

    Pose& at(Joint joint, Vector3f rotation) {
        turn[joint] = rotation;
        return *this;
    }
    Pose& lift(float z) {
        hips.z = z;
        return *this;
    }
    Pose& shift(float x) {
        hips.x = x;
        return *this;
    }
};

Pose pose(float time) {
    Pose p;
    p.time = time;
    return p;
}

// The same pose danced to the other side: left and right limbs swap, sideways turns and shifts flip.
Pose mirrored(const Pose& p) {
    Pose m = p;
    std::swap(m.turn[kLegL], m.turn[kLegR]);
    std::swap(m.turn[kArmL], m.turn[kArmR]);
    for (Vector3f& turn : m.turn) {
        turn.y = -turn.y;
        turn.z = -turn.z;
    }
    m.hips.x = -m.hips.x;
    return m;
}

struct Move {
    std::string name;
    float duration;
    std::vector<Pose> poses;  // in time order; the first and last at rest, but for the bow, which holds
    int frameRate = 24;
};

Move mirrored(const Move& move, const std::string& name) {
    Move m = move;
    m.name = name;
    for (Pose& p : m.poses) {
        p = mirrored(p);
    }
    return m;
}

// Arms swing out wide, then the foot taps out to the side and back, twice; "hand" claps over the
// head on each tap instead.
Move stepTap(bool hand) {
    const Vector3f armsUp = {-165, 14, 0};
    const auto tap = [&](float t, float out) {
        Pose p = pose(t).at(kLegL, {0, out, 0}).shift(-5).lift(2).at(kChest, {0, 0, 8});
        if (hand) {
            p.at(kArmL, {-170, -6, 0}).at(kArmR, {-170, 6, 0});
        } else {
            p.at(kArmL, {0, 75, 0}).at(kArmR, {-45, 0, 0});
        }
        return p;
    };
    const auto between = [&](float t) {
        Pose p = pose(t).at(kChest, {0, 0, -4});
        if (hand) {
            p.at(kArmL, armsUp).at(kArmR, {armsUp.x, -armsUp.y, 0});
        } else {
            p.at(kArmL, {-30, 20, 0}).at(kArmR, {0, -40, 0});
        }
        return p;
    };
    return {hand ? "step_1_l_hand" : "step_1_l", 1.0f,
            {pose(0), tap(0.25f, 32), between(0.5f), tap(0.75f, 24), pose(1.0f)}};
}

// A kick forward with the arms flung out to the sides; "hand" claps up as the foot comes down.
Move stepKick(bool hand) {
    Pose kick = pose(0.35f).at(kLegL, {-50, 0, 0}).at(kChest, {-8, 0, 0}).lift(3);
    Pose down = pose(0.7f).at(kChest, {0, 0, 6});
    if (hand) {
        kick.at(kArmL, {-110, 30, 0}).at(kArmR, {-110, -30, 0});
        down.at(kArmL, {-170, -5, 0}).at(kArmR, {-170, 5, 0});
    } else {
        kick.at(kArmL, {0, 85, 0}).at(kArmR, {0, -85, 0});
        down.at(kArmL, {0, 40, 0}).at(kArmR, {0, -40, 0});
    }
    Pose again = pose(0.95f).at(kLegL, {-25, 0, 0}).at(kArmL, kick.turn[kArmL]).at(kArmR, kick.turn[kArmR]).lift(2);
    return {hand ? "step_2_l_hand" : "step_2_l", 1.2f, {pose(0), kick, down, again, pose(1.2f)}};
}

// The foot crosses in front, heel and toe, the body twisting against it and the arms swinging.
Move stepCross() {
    return {"step_3_l", 1.0f,
            {pose(0),
             pose(0.25f).at(kLegL, {-20, -18, 0}).at(kChest, {0, 0, -18}).at(kArmL, {-50, 10, 0}).at(kArmR, {30, -20, 0}).lift(1),
             pose(0.5f).at(kChest, {0, 0, 6}).at(kArmL, {10, 30, 0}).at(kArmR, {-50, -10, 0}),
             pose(0.75f).at(kLegL, {-35, 20, 0}).at(kChest, {0, 0, 14}).at(kArmL, {0, 70, 0}).at(kArmR, {0, -70, 0}).lift(2),
             pose(1.0f)}};
}

// A hop on one foot with the other kicked back and both arms up in a V.
Move stepHop() {
    return {"step_4_l", 0.9f,
            {pose(0),
             pose(0.2f).at(kLegR, {45, 0, 0}).at(kChest, {8, 0, 0}).at(kArmL, {-30, 30, 0}).at(kArmR, {-30, -30, 0}),
             pose(0.4f).at(kLegR, {55, 0, 0}).at(kArmL, {0, 150, 0}).at(kArmR, {0, -150, 0}).lift(14),
             pose(0.6f).at(kLegR, {40, 0, 0}).at(kArmL, {0, 130, 0}).at(kArmR, {0, -130, 0}),
             pose(0.9f)}};
}

// A step out to the side and the other foot closing up, the arms swinging wide the way it goes.
Move stepSide() {
    return {"step_side_l", 1.2f,
            {pose(0),
             pose(0.3f).at(kLegL, {0, 30, 0}).shift(-14).lift(3).at(kArmL, {0, 100, 0}).at(kArmR, {0, -30, 0}).at(kChest, {0, -6, 0}),
             pose(0.6f).shift(-26).at(kArmL, {0, 60, 0}).at(kArmR, {0, -60, 0}),
             pose(0.9f).at(kLegR, {0, -28, 0}).shift(-13).lift(3).at(kArmL, {0, 30, 0}).at(kArmR, {0, -100, 0}).at(kChest, {0, 6, 0}),
             pose(1.2f)}};
}

// A jump: down over the knees with the arms back, up with the hips lifted and the arms high,
// and down again. height lifts the hips, star spreads arms and legs at the top.
Move jump(const std::string& name, float duration, float height, bool star) {
    const float up = duration * 0.45f;
    Pose crouch = pose(duration * 0.2f).at(kChest, {18, 0, 0}).at(kHead, {-10, 0, 0}).at(kArmL, {35, 10, 0}).at(kArmR, {35, -10, 0});
    Pose top = pose(up).lift(height).at(kChest, {-8, 0, 0});
    if (star) {
        top.at(kArmL, {0, 145, 0}).at(kArmR, {0, -145, 0}).at(kLegL, {0, 24, 0}).at(kLegR, {0, -24, 0});
    } else {
        top.at(kArmL, {-165, 15, 0}).at(kArmR, {-165, -15, 0}).at(kLegL, {15, 6, 0}).at(kLegR, {15, -6, 0});
    }
    Pose land = pose(duration * 0.75f).at(kChest, {10, 0, 0}).at(kArmL, {-40, 40, 0}).at(kArmR, {-40, -40, 0});
    Move move{name, duration, {pose(0), crouch, top, land, pose(duration)}};
    move.frameRate = 30;
    return move;
}

// Two bouncy hops with the fists punching up in turn.
Move jumpTwice() {
    Move move{"jump_2", 1.2f,
              {pose(0),
               pose(0.25f).lift(16).at(kArmL, {-170, 10, 0}).at(kArmR, {-20, -10, 0}).at(kLegL, {20, 0, 0}).at(kLegR, {20, 0, 0}),
               pose(0.5f).at(kArmL, {-60, 20, 0}).at(kArmR, {-60, -20, 0}),
               pose(0.8f).lift(16).at(kArmR, {-170, -10, 0}).at(kArmL, {-20, 10, 0}).at(kLegL, {20, 0, 0}).at(kLegR, {20, 0, 0}),
               pose(1.2f)}};
    move.frameRate = 30;
    return move;
}

// Small quick hops on the spot, the arms bouncing at the sides.
Move jumpSmall() {
    Move move{"jump_small", 0.8f,
              {pose(0), pose(0.2f).lift(9).at(kArmL, {0, 35, 0}).at(kArmR, {0, -35, 0}), pose(0.4f).at(kChest, {6, 0, 0}),
               pose(0.6f).lift(9).at(kArmL, {0, 35, 0}).at(kArmR, {0, -35, 0}), pose(0.8f)}};
    move.frameRate = 30;
    return move;
}

// A jump with a whole turn in the air.
Move jumpRound() {
    Move move{"jump_round", 1.2f,
              {pose(0), pose(0.25f).at(kChest, {15, 0, 0}).at(kArmL, {30, 10, 0}).at(kArmR, {30, -10, 0}),
               pose(0.4f).lift(22).at(kHips, {0, 0, 0}).at(kArmL, {0, 90, 0}).at(kArmR, {0, -90, 0}),
               pose(0.6f).lift(30).at(kHips, {0, 0, 180}).at(kArmL, {0, 110, 0}).at(kArmR, {0, -110, 0}),
               pose(0.8f).lift(20).at(kHips, {0, 0, 360}).at(kArmL, {0, 90, 0}).at(kArmR, {0, -90, 0}),
               pose(0.95f).at(kHips, {0, 0, 360}).at(kChest, {10, 0, 0}), pose(1.2f).at(kHips, {0, 0, 360})}};
    move.frameRate = 30;
    return move;
}

// A whole turn on the spot, the arms held out.
Move turn() {
    Move move{"turn", 1.0f,
              {pose(0), pose(0.15f).at(kArmL, {0, 80, 0}).at(kArmR, {0, -80, 0}).lift(2),
               pose(0.5f).at(kHips, {0, 0, 180}).at(kArmL, {0, 85, 0}).at(kArmR, {0, -85, 0}).lift(4),
               pose(0.85f).at(kHips, {0, 0, 360}).at(kArmL, {0, 80, 0}).at(kArmR, {0, -80, 0}).lift(2),
               pose(1.0f).at(kHips, {0, 0, 360})}};
    move.frameRate = 30;
    return move;
}

// The bow at the end, held: the body bends low, one hand to the chest and the other swept out.
Move bow() {
    Pose low = pose(0.7f).at(kChest, {38, 0, 0}).at(kHead, {10, 0, 0}).at(kArmR, {-70, 0, 50}).at(kArmL, {0, 70, 0});
    Pose held = low;
    held.time = 1.6f;
    return {"end", 1.6f, {pose(0), pose(0.25f).at(kArmL, {0, 40, 0}).at(kArmR, {-30, 0, 20}), low, held}};
}

// Every move of the dance, the right-hand ones mirrored from the left.
std::vector<Move> moves() {
    std::vector<Move> all{bow(), jump("jump_1", 1.0f, 26, false), jumpTwice(), jump("jump_high", 1.4f, 46, true),
                          jumpRound(), jumpSmall()};
    const Move tap = stepTap(false), tapHand = stepTap(true), kick = stepKick(false), kickHand = stepKick(true);
    all.push_back(tap);
    all.push_back(tapHand);
    all.push_back(mirrored(tap, "step_1_r"));
    all.push_back(mirrored(tapHand, "step_1_r_hand"));
    all.push_back(kick);
    all.push_back(kickHand);
    all.push_back(mirrored(kick, "step_2_r"));
    all.push_back(mirrored(kickHand, "step_2_r_hand"));
    const Move cross = stepCross(), hop = stepHop(), side = stepSide();
    all.push_back(cross);
    all.push_back(mirrored(cross, "step_3_r"));
    all.push_back(hop);
    all.push_back(mirrored(hop, "step_4_r"));
    all.push_back(side);
    all.push_back(mirrored(side, "step_side_r"));
    all.push_back(turn());
    return all;
}

SkeletalAnimation clip(const Move& move, const std::string& prefix) {
    SkeletalAnimation a;
    a.name = move.name;
    a.file = "store/models/dance/" + prefix + move.name + ".mobsa";
    a.duration = move.duration;
    a.frameRate = move.frameRate;
    a.cyclic = false;
    for (int joint = 0; joint < kJoints; ++joint) {
        JointTrack track{joint, {}};
        for (const Pose& p : move.poses) {
            track.keys.push_back(Key{p.time, p.turn[static_cast<size_t>(joint)], joint == kHips ? p.hips : Vector3f()});
        }
        a.tracks.push_back(track);
    }
    return a;
}

struct Dancer {
    std::string figure;  // the character's own model file below store/models/
    std::string model;   // below store/models/dance/
    std::string prefix;  // of its dance files
};

const std::vector<Dancer> kDancers = {
    {"npc_alien.mob", "npc_alien_dance.mob", "npc_alien_dance_"},
    {"npc_confect.mob", "npc_confect_dance.mob", "npc_confect_"},
    {"npc_cook.mob", "npc_cook_dance.mob", "npc_cook_"},
    {"npc_elder.mob", "npc_elder_dance.mob", "npc_elder_"},
    {"npc_female_cowgirl.mob", "npc_female_cowgirl_dance.mob", "npc_female_cowgirl_dance_"},
    {"npc_grandma.mob", "npc_grandma_dance.mob", "npc_grandma_"},
    {"npc_grandpa.mob", "npc_grandpa_dance.mob", "npc_grandpa_"},
    {"npc_male_cowboy.mob", "npc_male_cowboy_dance.mob", "npc_male_cowboy_dance_"},
    {"npc_mayor.mob", "npc_mayor.mob", "npc_mayor_"},
};

}  // namespace

const std::vector<std::string>& danceMoves() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const Move& move : moves()) {
            all.push_back(move.name);
        }
        return all;
    }();
    return names;
}

std::vector<ModelDescription> danceModels() {
    // The figures come from their own families, so a dancer always looks like its character.
    std::vector<ModelDescription> figures = locationModels();
    for (ModelDescription& model : characterModels()) {
        figures.push_back(std::move(model));
    }
    const std::vector<Move> all = moves();
    std::vector<ModelDescription> dancers;
    for (const Dancer& dancer : kDancers) {
        for (const ModelDescription& figure : figures) {
            if (figure.file != dancer.figure) {
                continue;
            }
            ModelDescription model = figure;
            model.file = "store/models/dance/" + dancer.model;
            // Walk and idle are the character's own files; only the dance is written here.
            model.animations.clear();
            for (const Move& move : all) {
                model.animations.push_back(clip(move, dancer.prefix));
            }
            dancers.push_back(std::move(model));
        }
    }
    return dancers;
}

}  // namespace quorlund::models
