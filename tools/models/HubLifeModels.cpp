// What lives and moves on the planet hub: hares and squirrels with their three stages of walks
// around the planet's top, the ufo's three flights, the satellite and its
// orbit, the birds' circuit, four tufts of grass, the walker's paths, the folding map and the
// level map's drifting clouds. The planet has radius 300 and its top (+z) faces the hub's camera
// before the first drag; everything on it stands on the surface near that top, z up.
#include "HubModels.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "ModelCatalogue.h"
#include "Palette.h"

namespace quorlund::models {

namespace {

// Builds the hub's living and moving things as plain descriptions, gathered by value into one
// list. Small helpers make parts, keys and animations; each builder fills one model from them and
// returns it. The hare and squirrel move through joint tracks, whereas the other models use part
// tracks or tag paths, and a model with only tag paths has no parts of its own. Tracks refer to
// parts and joints by their place in the model's lists, so the order of those lists matters. The
// builders share only constants: the three stages read one table of runs, and the ufo's flights
// one table of parking places.
constexpr float kRadius = 300.0f;
constexpr float kPi = std::numbers::pi_v<float>;

// Size is the full extent and position the centre: the hare's front leg is 9 high and centred at z
// 4.5, so it reaches from the ground to z 9. Rotation is in degrees about the part's own centre.
// The default joint of -1 means the part hangs on no joint, which suits the models without a
// skeleton.
Part part(Shape shape, Vector3f size, Vector3f position, int colour, int joint = -1, Vector3f rotation = {},
          int segments = 8) {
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

// Rotation is in degrees, while offset and scale are changes relative to the rest pose. Scale
// therefore defaults to one on each axis, as a zero default would flatten whatever the key moves.
Key key(float time, Vector3f rotation, Vector3f offset = {}, Vector3f scale = {1, 1, 1}) {
    return Key{time, rotation, offset, scale};
}

// The frame rate is fixed at 20 for joint animations, so the 0.6 s hare walk spans 12 frames. A
// builder that needs another rate has to set it on the result.
SkeletalAnimation skeletal(const std::string& name, const std::string& file, float duration, bool cyclic,
                           std::vector<JointTrack> tracks) {
    SkeletalAnimation animation;
    animation.name = name;
    animation.file = file;
    animation.duration = duration;
    animation.frameRate = 20;
    animation.cyclic = cyclic;
    animation.tracks = std::move(tracks);
    return animation;
}

// Callers that animate only tags pass an empty track list and fill tagPaths (or whole) on the
// returned value before storing it in the model. The animation is copied into morphs, so changes
// made to the local one after that are lost.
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

// A point on the planet's surface below the top, lifted by `lift`: (x, y) across the top.
Vector3f onTop(float x, float y, float lift = 0.0f) {
    return {x, y, std::sqrt(kRadius * kRadius - x * x - y * y) + lift};
}

// The polar angle is measured down from +z and the azimuth from +x towards +y. Unlike onTop, the
// radius is free, so points can float: 26 degrees at radius 440 gives z = 440 * cos 26°, about
// 395.
Vector3f onSphere(float polarDegrees, float azimuthDegrees, float radius) {
    const float p = polarDegrees * kPi / 180.0f, a = azimuthDegrees * kPi / 180.0f;
    return Vector3f(std::sin(p) * std::cos(a), std::sin(p) * std::sin(a), std::cos(p)) * radius;
}

// ---- Hare and squirrel: skinned, facing -y, standing on z = 0. They are built at a small
// animal's size and then grown to fit the hub's soft shadow under them.

constexpr float kAnimalScale = 1.6f;

// Every length of the model times s: joints, parts and the moves of its animations.
ModelDescription scaled(ModelDescription model, float s) {
    for (Joint& joint : model.joints) {
        joint.position = joint.position * s;
    }
    for (Part& p : model.parts) {
        p.position = p.position * s;
        p.size = p.size * s;
    }
    for (SkeletalAnimation& animation : model.animations) {
        for (JointTrack& track : animation.tracks) {
            for (Key& k : track.keys) {
                k.offset = k.offset * s;
            }
        }
    }
    return model;
}

// These values are indices into the joint list in hare(), used for parents, parts and tracks
// alike. The enum and that list must keep the same order; a joint put into just one of them shifts
// every later part and track onto the wrong bone.
enum HareJoint { kHareBody, kHareHead, kEarLeft, kEarRight, kHindLeft, kHindRight, kFrontLeft, kFrontRight, kHareTail };

ModelDescription hare() {
    ModelDescription model;
    model.file = "hare.mob";
    model.mesh = "hare";
    model.material = ModelCatalogue::kSkinnedMaterial;
    // Each entry is a name, a parent index (-1 for the root) and a pivot. Pivots are in the
    // model's space like the parts, not relative to the parent: the head turns about z 19, the
    // ears about z 25. Parents stand before their children.
    model.joints = {
        {"body", -1, {0, 0, 12}},          {"head", kHareBody, {0, -11, 19}},  {"ear_l", kHareHead, {-2.5f, -12, 25}},
        {"ear_r", kHareHead, {2.5f, -12, 25}}, {"hind_l", kHareBody, {-5.5f, 5, 9}}, {"hind_r", kHareBody, {5.5f, 5, 9}},
        {"front_l", kHareBody, {-3.5f, -7, 8}}, {"front_r", kHareBody, {3.5f, -7, 8}}, {"tail", kHareBody, {0, 13, 14}},
    };
    const int fur = Palette::kMuzzle;
    // The ear pieces share one joint and one tilt so they move as a single ear. The dark tip sits
    // 8 above the ear's centre and 1.6 further out, close to the 8 * tan 12°, about 1.7, that the
    // 12 degree tilt asks for; change the tilt and the tips must move too.
    model.parts = {
        part(Shape::Sphere, {15, 26, 15}, {0, 2, 12}, fur, kHareBody, {}, 10),
        part(Shape::Sphere, {10, 14, 9}, {0, -2, 8.5f}, Palette::kCream, kHareBody, {}, 8),
        part(Shape::Sphere, {11, 14, 11}, {0, -13, 20}, fur, kHareHead, {-15, 0, 0}, 10),
        part(Shape::Sphere, {6, 5, 5}, {0, -19, 19}, Palette::kCream, kHareHead, {}, 8),
        part(Shape::Sphere, {2.4f, 2, 2}, {0, -21.3f, 20}, Palette::kPink, kHareHead, {}, 6),
        part(Shape::Sphere, {2.2f, 2.2f, 2.6f}, {-4.2f, -16.5f, 22.5f}, Palette::kBlack, kHareHead, {}, 6),
        part(Shape::Sphere, {2.2f, 2.2f, 2.6f}, {4.2f, -16.5f, 22.5f}, Palette::kBlack, kHareHead, {}, 6),
        // Long ears, dark at the tips, pink inside.
        part(Shape::Sphere, {4, 2.4f, 19}, {-3, -11, 33}, fur, kEarLeft, {0, -12, 0}, 8),
        part(Shape::Sphere, {4, 2.4f, 19}, {3, -11, 33}, fur, kEarRight, {0, 12, 0}, 8),
        part(Shape::Sphere, {2.2f, 1, 13}, {-3, -12.3f, 32}, Palette::kPink, kEarLeft, {0, -12, 0}, 6),
        part(Shape::Sphere, {2.2f, 1, 13}, {3, -12.3f, 32}, Palette::kPink, kEarRight, {0, 12, 0}, 6),
        part(Shape::Sphere, {3, 2.6f, 4}, {-4.6f, -11, 41}, Palette::kDarkBrown, kEarLeft, {0, -12, 0}, 6),
        part(Shape::Sphere, {3, 2.6f, 4}, {4.6f, -11, 41}, Palette::kDarkBrown, kEarRight, {0, 12, 0}, 6),
        // Strong hind legs with long feet, thin front legs, a white puff of a tail.
        part(Shape::Sphere, {7, 12, 11}, {-6, 5, 9}, fur, kHindLeft, {}, 8),
        part(Shape::Sphere, {7, 12, 11}, {6, 5, 9}, fur, kHindRight, {}, 8),
        part(Shape::Sphere, {5, 14, 4}, {-6.5f, 1, 2}, fur, kHindLeft, {}, 8),
        part(Shape::Sphere, {5, 14, 4}, {6.5f, 1, 2}, fur, kHindRight, {}, 8),
        part(Shape::Cylinder, {3, 3, 9}, {-3.5f, -8, 4.5f}, fur, kFrontLeft, {}, 6),
        part(Shape::Cylinder, {3, 3, 9}, {3.5f, -8, 4.5f}, fur, kFrontRight, {}, 6),
        part(Shape::Sphere, {8, 7, 8}, {0, 15, 15}, Palette::kWhite, kHareTail, {}, 8),
    };
    // The clips that play once start and end at the rest pose, so another can follow without a
    // jump. The walk is back at rest by 0.45 s of its 0.6 s, leaving a short pause on the ground
    // between hops, and it wraps round without a jerk. Track times must stay within the duration
    // given.
    model.animations = {
        // Hops: the hind legs push, the body arcs, the ears stream back.
        skeletal("walk", "hare_walk.mobsa", 0.6f, true,
                 {{kHareBody, {key(0, {0, 0, 0}), key(0.15f, {-12, 0, 0}, {0, 0, 5}), key(0.3f, {8, 0, 0}, {0, 0, 2}), key(0.45f, {0, 0, 0})}},
                  {kHindLeft, {key(0, {0, 0, 0}), key(0.15f, {-45, 0, 0}), key(0.3f, {20, 0, 0}), key(0.45f, {0, 0, 0})}},
                  {kHindRight, {key(0, {0, 0, 0}), key(0.15f, {-45, 0, 0}), key(0.3f, {20, 0, 0}), key(0.45f, {0, 0, 0})}},
                  {kFrontLeft, {key(0, {0, 0, 0}), key(0.15f, {35, 0, 0}), key(0.3f, {-25, 0, 0}), key(0.45f, {0, 0, 0})}},
                  {kFrontRight, {key(0, {0, 0, 0}), key(0.15f, {35, 0, 0}), key(0.3f, {-25, 0, 0}), key(0.45f, {0, 0, 0})}},
                  {kEarLeft, {key(0, {0, 0, 0}), key(0.15f, {-25, 0, 0}), key(0.45f, {0, 0, 0})}},
                  {kEarRight, {key(0, {0, 0, 0}), key(0.15f, {-25, 0, 0}), key(0.45f, {0, 0, 0})}}}),
        skeletal("jump", "hare_jump.mobsa", 0.9f, false,
                 {{kHareBody, {key(0, {0, 0, 0}), key(0.2f, {6, 0, 0}, {0, 0, -2}), key(0.45f, {-20, 0, 0}, {0, 0, 16}), key(0.9f, {0, 0, 0})}},
                  {kHindLeft, {key(0, {0, 0, 0}), key(0.45f, {-60, 0, 0}), key(0.9f, {0, 0, 0})}},
                  {kHindRight, {key(0, {0, 0, 0}), key(0.45f, {-60, 0, 0}), key(0.9f, {0, 0, 0})}},
                  {kEarLeft, {key(0, {0, 0, 0}), key(0.45f, {-35, 0, 0}), key(0.9f, {0, 0, 0})}},
                  {kEarRight, {key(0, {0, 0, 0}), key(0.45f, {-35, 0, 0}), key(0.9f, {0, 0, 0})}}}),
        // Nibbling: the head goes down to the grass and chews.
        skeletal("eat", "hare_eat.mobsa", 1.6f, false,
                 {{kHareHead, {key(0, {0, 0, 0}), key(0.3f, {35, 0, 0}, {0, -1, -5}), key(0.6f, {30, 0, 0}, {0, -1, -4}),
                               key(0.9f, {36, 0, 0}, {0, -1, -5}), key(1.2f, {30, 0, 0}, {0, -1, -4}), key(1.6f, {0, 0, 0})}},
                  {kEarLeft, {key(0, {0, 0, 0}), key(0.3f, {-20, 0, 0}), key(1.3f, {-20, 0, 0}), key(1.6f, {0, 0, 0})}},
                  {kEarRight, {key(0, {0, 0, 0}), key(0.3f, {-20, 0, 0}), key(1.3f, {-20, 0, 0}), key(1.6f, {0, 0, 0})}}}),
        // Sitting up, ears twitching, the nose sniffing left and right.
        skeletal("idle", "hare_idle.mobsa", 2.0f, true,
                 {{kEarLeft, {key(0, {0, 0, 0}), key(0.4f, {0, -18, 0}), key(0.7f, {0, 0, 0})}},
                  {kEarRight, {key(0, {0, 0, 0}), key(1.1f, {0, 0, 0}), key(1.4f, {0, 18, 0}), key(1.7f, {0, 0, 0})}},
                  {kHareHead, {key(0, {0, 0, 0}), key(0.6f, {0, 0, 15}), key(1.2f, {0, 0, -15}), key(1.8f, {0, 0, 0})}},
                  {kHareBody, {key(0, {0, 0, 0}), key(1.0f, {-4, 0, 0}, {0, 0, 0.6f}), key(2.0f, {0, 0, 0})}}}),
        skeletal("turn", "hare_turn.mobsa", 1.4f, false,
                 {{kHareBody, {key(0, {0, 0, 0}), key(0.35f, {0, 0, 40}), key(1.05f, {0, 0, -40}), key(1.4f, {0, 0, 0})}},
                  {kHareHead, {key(0, {0, 0, 0}), key(0.35f, {0, 0, 15}), key(1.05f, {0, 0, -15}), key(1.4f, {0, 0, 0})}}}),
    };
    // Scaling comes last, when joints, parts and animations are all in place; anything added after
    // it would be at the small size.
    return scaled(model, kAnimalScale);
}

// Indices into the joint list in squirrel(), under the same rule as the hare's: the enum and the
// list change together.
enum SquirrelJoint { kSqBody, kSqHead, kSqTail, kSqTailTip, kSqHindLeft, kSqHindRight, kSqFrontLeft, kSqFrontRight };

ModelDescription squirrel() {
    ModelDescription model;
    model.file = "squirrel.mob";
    model.mesh = "squirrel";
    model.material = ModelCatalogue::kSkinnedMaterial;
    // The tail has two joints in a chain, so turns add up along it: in the idle clip the tail
    // swings 12 degrees and the tip a further 18, which tilts the tip by 30 in all and makes the
    // tail curl rather than swing stiffly.
    model.joints = {
        {"body", -1, {0, 0, 10}},           {"head", kSqBody, {0, -6, 17}},        {"tail", kSqBody, {0, 7, 8}},
        {"tail_tip", kSqTail, {0, 12, 19}},  {"hind_l", kSqBody, {-4.5f, 2, 6}},     {"hind_r", kSqBody, {4.5f, 2, 6}},
        {"front_l", kSqBody, {-3, -6, 10}},  {"front_r", kSqBody, {3, -6, 10}},
    };
    const int fur = Palette::kGinger;
    model.parts = {
        part(Shape::Sphere, {12, 14, 16}, {0, 0, 10}, fur, kSqBody, {15, 0, 0}, 10),
        part(Shape::Sphere, {8, 6, 11}, {0, -5, 10}, Palette::kCream, kSqBody, {15, 0, 0}, 8),
        part(Shape::Sphere, {10, 11, 10}, {0, -7, 20}, fur, kSqHead, {}, 10),
        part(Shape::Sphere, {5, 6, 4.5f}, {0, -12.5f, 19}, fur, kSqHead, {}, 8),
        part(Shape::Sphere, {1.8f, 1.6f, 1.6f}, {0, -15.4f, 19.6f}, Palette::kBlack, kSqHead, {}, 6),
        part(Shape::Sphere, {2, 2, 2.4f}, {-3.2f, -11, 22.5f}, Palette::kBlack, kSqHead, {}, 6),
        part(Shape::Sphere, {2, 2, 2.4f}, {3.2f, -11, 22.5f}, Palette::kBlack, kSqHead, {}, 6),
        part(Shape::Cone, {3.5f, 3, 6}, {-3.2f, -6, 27.5f}, fur, kSqHead, {}, 6),
        part(Shape::Cone, {3.5f, 3, 6}, {3.2f, -6, 27.5f}, fur, kSqHead, {}, 6),
        // The bushy tail curls up over the back.
        part(Shape::Sphere, {9, 11, 12}, {0, 9, 9}, fur, kSqTail, {-20, 0, 0}, 10),
        part(Shape::Sphere, {10, 10, 14}, {0, 13, 20}, fur, kSqTailTip, {}, 10),
        part(Shape::Sphere, {8, 8, 8}, {0, 10, 28.5f}, Palette::kDarkGinger, kSqTailTip, {}, 8),
        part(Shape::Sphere, {5, 9, 5}, {-4.5f, 0, 3}, fur, kSqHindLeft, {}, 8),
        part(Shape::Sphere, {5, 9, 5}, {4.5f, 0, 3}, fur, kSqHindRight, {}, 8),
        part(Shape::Sphere, {3, 3, 7}, {-3, -8, 8}, fur, kSqFrontLeft, {}, 6),
        part(Shape::Sphere, {3, 3, 7}, {3, -8, 8}, fur, kSqFrontRight, {}, 6),
    };
    // In the walk the legs and tail have keys only at 0 and 0.2 s of a 0.4 s cycle: one extreme
    // each, with the way back to the first key left to the cyclic wrap. The hind and front legs
    // turn in opposite senses. The clip does not begin at the rest pose, unlike the single-play
    // clips here.
    model.animations = {
        skeletal("walk", "squirrel_walk.mobsa", 0.4f, true,
                 {{kSqBody, {key(0, {0, 0, 0}), key(0.1f, {-8, 0, 0}, {0, 0, 3}), key(0.2f, {6, 0, 0}, {0, 0, 1}), key(0.3f, {0, 0, 0})}},
                  {kSqHindLeft, {key(0, {20, 0, 0}), key(0.2f, {-30, 0, 0})}},
                  {kSqHindRight, {key(0, {20, 0, 0}), key(0.2f, {-30, 0, 0})}},
                  {kSqFrontLeft, {key(0, {-25, 0, 0}), key(0.2f, {25, 0, 0})}},
                  {kSqFrontRight, {key(0, {-25, 0, 0}), key(0.2f, {25, 0, 0})}},
                  {kSqTail, {key(0, {0, 0, 0}), key(0.2f, {12, 0, 0})}},
                  {kSqTailTip, {key(0, {-8, 0, 0}), key(0.2f, {10, 0, 0})}}}),
        skeletal("jump", "squirrel_jump.mobsa", 0.7f, false,
                 {{kSqBody, {key(0, {0, 0, 0}), key(0.35f, {-15, 0, 0}, {0, 0, 12}), key(0.7f, {0, 0, 0})}},
                  {kSqTail, {key(0, {0, 0, 0}), key(0.35f, {25, 0, 0}), key(0.7f, {0, 0, 0})}}}),
        // Holding a nut in the front paws and gnawing it.
        skeletal("eat", "squirrel_eat.mobsa", 1.5f, false,
                 {{kSqFrontLeft, {key(0, {0, 0, 0}), key(0.3f, {-70, 0, 20}, {1, -2, 4}), key(1.2f, {-70, 0, 20}, {1, -2, 4}), key(1.5f, {0, 0, 0})}},
                  {kSqFrontRight, {key(0, {0, 0, 0}), key(0.3f, {-70, 0, -20}, {-1, -2, 4}), key(1.2f, {-70, 0, -20}, {-1, -2, 4}), key(1.5f, {0, 0, 0})}},
                  {kSqHead, {key(0, {0, 0, 0}), key(0.4f, {12, 0, 0}), key(0.55f, {4, 0, 0}), key(0.7f, {12, 0, 0}),
                             key(0.85f, {4, 0, 0}), key(1.0f, {12, 0, 0}), key(1.5f, {0, 0, 0})}}}),
        skeletal("idle", "squirrel_idle.mobsa", 2.0f, true,
                 {{kSqTail, {key(0, {0, 0, 0}), key(0.5f, {0, 12, 0}), key(1.0f, {0, 0, 0}), key(1.5f, {0, -12, 0})}},
                  {kSqTailTip, {key(0, {0, 0, 0}), key(0.5f, {0, 18, 0}), key(1.0f, {0, 0, 0}), key(1.5f, {0, -18, 0})}},
                  {kSqHead, {key(0, {0, 0, 0}), key(0.8f, {0, 0, 20}), key(1.2f, {0, 0, 20}), key(1.6f, {0, 0, 0})}}}),
        skeletal("turn", "squirrel_turn.mobsa", 1.2f, false,
                 {{kSqBody, {key(0, {0, 0, 0}), key(0.3f, {0, 0, 45}), key(0.9f, {0, 0, -45}), key(1.2f, {0, 0, 0})}},
                  {kSqTail, {key(0, {0, 0, 0}), key(0.3f, {0, 0, -20}), key(0.9f, {0, 0, 20}), key(1.2f, {0, 0, 0})}}}),
    };
    return scaled(model, kAnimalScale);
}

// ---- Stages: three hares and three squirrels run out (1), stop to eat and look around (2) and
// run back (3), across the planet's top.

struct Run {
    // Only x and y of the three points count, since surfacePath works out the height itself; the
    // zeros for z in the table are placeholders.
    Vector3f from;  // (x, y) across the top
    Vector3f bend;
    Vector3f to;
};

constexpr int kAnimals = 6;
// Hares 1..3, then squirrels 1..3.
const Run kRuns[kAnimals] = {
    {{-95, -40, 0}, {-40, 15, 0}, {15, 75, 0}},    {{-70, -85, 0}, {-5, -40, 0}, {70, 25, 0}},
    {{-120, 20, 0}, {-80, 65, 0}, {-25, 105, 0}},  {{80, -95, 0}, {110, -45, 0}, {105, 15, 0}},
    {{50, -120, 0}, {25, -75, 0}, {40, -20, 0}},   {{120, -60, 0}, {135, 0, 0}, {115, 55, 0}},
};

// Both kinds are numbered from 1: index 2 gives tag_hare_3 and index 3 gives tag_squirrel_1. The
// split at 3 has to follow the order of kRuns.
std::string animalTag(int i) {
    return i < 3 ? "tag_hare_" + std::to_string(i + 1) : "tag_squirrel_" + std::to_string(i - 2);
}

// Only the given points are set on the sphere. A straight line between two of them would dip under
// the surface, so long stretches need points in between.
TagPath surfacePath(const std::string& tag, const std::vector<Vector3f>& across) {
    TagPath path;
    path.tag = tag;
    for (const Vector3f& p : across) {
        path.points.push_back(onTop(p.x, p.y));
    }
    return path;
}

// Holds one tag path per animal and no mesh. The stages join up: 1 ends at each run's end, where 2
// begins, and 3 starts there again and finishes where 1 started. Any n other than 1 or 2 gives the
// way back.
ModelDescription stage(int n) {
    ModelDescription model;
    model.file = "stage_" + std::to_string(n) + ".mob";
    PervertexAnimation process = morph("process", "stage_" + std::to_string(n) + ".mobva", n == 2 ? 6.0f : 8.0f, false, {}, 10);
    for (int i = 0; i < kAnimals; ++i) {
        const Run& run = kRuns[i];
        if (n == 1) {
            process.tagPaths.push_back(surfacePath(animalTag(i), {run.from, run.bend, run.to}));
        } else if (n == 2) {
            // A step on the spot keeps each animal facing the way it came.
            const Vector3f way = (run.to - run.bend).normalized();
            process.tagPaths.push_back(surfacePath(animalTag(i), {run.to, run.to + way * 0.5f}));
        } else {
            // Home along the other side of the bend.
            const Vector3f mid = (run.from + run.to) * 0.5f;
            // Mirrors the bend through the midpoint of the run, which is the same as from + to -
            // bend. The first squirrel runs out by (110, -45) around the midpoint (92.5, -40), so
            // it returns by (75, -35).
            const Vector3f other = mid * 2.0f - run.bend;
            process.tagPaths.push_back(surfacePath(animalTag(i), {run.to, other, run.from}));
        }
    }
    model.morphs = {process};
    return model;
}

// ---- The ufo's flights between three parking places above the planet's top (the saucer and
// its beam are the cut scenes' own).

const Vector3f kParks[3] = {onSphere(26, 200, 440), onSphere(24, 330, 440), onSphere(20, 80, 440)};

// Flight n takes the ufo from the park before it to park n (the hub flies 1, 2, 3, 1, ...).
ModelDescription ufoPath() {
    ModelDescription model;
    model.file = "tag_ufo.mob";
    for (int n = 1; n <= 3; ++n) {
        // The park before park n, wrapping round: flights 1, 2 and 3 leave from indices 2, 0 and 1
        // and land at 0, 1 and 2. Each flight so starts exactly where the previous one ended, and
        // the third leads back to the first.
        const Vector3f from = kParks[(n + 1) % 3];
        const Vector3f to = kParks[n - 1];
        // The direction halfway between the two parks, pushed out to radius 540, so that the
        // flight climbs 100 above the parking height in its middle instead of cutting the straight
        // line between them.
        const Vector3f high = (from + to).normalized() * 540.0f;
        // The cross product with +z is level and square to the direction of flight. It is added a
        // third of the way from the start to the peak and taken off at the matching place on the
        // way down, so the path weaves in an S, 60 to either side.
        const Vector3f swing = Vector3f::cross(to - from, {0, 0, 1}).normalized() * 60.0f;
        PervertexAnimation flight = morph("animation_" + std::to_string(n), "tag_ufo_" + std::to_string(n) + ".mobva", 7.0f, false, {}, 12);
        TagPath path;
        path.tag = "tag_ufo";
        path.points = {from, (from * 2.0f + high) / 3.0f + swing, high, (to * 2.0f + high) / 3.0f - swing, to};
        flight.tagPaths = {path};
        model.morphs.push_back(flight);
    }
    return model;
}

// ---- The satellite, its orbit through the hub's sky (world space), the birds' circuit and the
// walker's paths.

ModelDescription satellite() {
    ModelDescription model;
    model.file = "satelite.mob";
    model.mesh = "satelite";
    model.parts = {
        part(Shape::Box, {16, 16, 22}, {0, 0, 0}, Palette::kGold),
        part(Shape::Box, {36, 15, 1.5f}, {-28, 0, 0}, Palette::kNavy),
        part(Shape::Box, {36, 15, 1.5f}, {28, 0, 0}, Palette::kNavy),
        part(Shape::Cylinder, {1.5f, 1.5f, 12}, {-12, 0, 0}, Palette::kGrey, -1, {0, 90, 0}, 6),
        part(Shape::Cylinder, {1.5f, 1.5f, 12}, {12, 0, 0}, Palette::kGrey, -1, {0, 90, 0}, 6),
        part(Shape::Cone, {16, 16, 6}, {0, 0, 15}, Palette::kWhite, -1, {180, 0, 0}, 12),
        part(Shape::Cylinder, {1, 1, 12}, {0, 0, 22}, Palette::kGrey, -1, {}, 6),
        part(Shape::Sphere, {3, 3, 3}, {0, 0, 28}, Palette::kRed, -1, {}, 6),
    };
    // The numbers 1, 2 and 7 are places in the part list above: the two panels, which tilt
    // together, and the red lamp on the mast, which swells to 1.8 times its size and is back to
    // normal at 0.5 s. Inserting or moving a part means renumbering these.
    PervertexAnimation process = morph("process", "satelite.mobva", 6.0f, true,
                                       {{1, {key(0, {0, 0, 0}), key(3, {40, 0, 0}), key(6, {0, 0, 0})}},
                                        {2, {key(0, {0, 0, 0}), key(3, {40, 0, 0}), key(6, {0, 0, 0})}},
                                        {7, {key(0, {}, {}, {1, 1, 1}), key(0.2f, {}, {}, {1.8f, 1.8f, 1.8f}), key(0.5f, {}, {}, {1, 1, 1})}}},
                                       12);
    // The whole body turns only 180 degrees per cycle and then starts again from 0. The jump does
    // not show because the satellite looks the same after half a turn: the panels match in size
    // and colour, swap places, and are level again at 6 s. A part that breaks this symmetry would
    // make it visible.
    process.whole = {key(0, {0, 0, 0}), key(3, {0, 0, 90}), key(6, {0, 0, 180})};
    model.morphs = {process};
    return model;
}

// A closed loop through points (the first repeated at the end).
std::vector<Vector3f> loop(int steps, const std::function<Vector3f(float)>& at) {
    std::vector<Vector3f> points;
    for (int i = 0; i <= steps; ++i) {
        points.push_back(at(2.0f * kPi * static_cast<float>(i % steps) / static_cast<float>(steps)));
    }
    return points;
}

ModelDescription satellitePath() {
    ModelDescription model;
    model.file = "tag_satelite.mob";
    PervertexAnimation process = morph("process", "tag_satelite.mobva", 40.0f, true, {}, 10);
    TagPath orbit;
    orbit.tag = "tag_satelite";
    // Since y and z both follow the sine, the orbit lies in one tilted plane. Its half axes are
    // 480 and sqrt(170² + 450²), about 481, so it is almost a circle and stays about 180 clear of
    // the planet's surface.
    orbit.points = loop(24, [](float a) { return Vector3f(480 * std::cos(a), 170 * std::sin(a), 450 * std::sin(a)); });
    process.tagPaths = {orbit};
    model.morphs = {process};
    return model;
}

// The hub plays the birds' circuit at a tenth of its speed: 4 s here are 40 s on screen.
ModelDescription birdsPath() {
    ModelDescription model;
    model.file = "planet_birds_path.mob";
    // At a tenth of the speed, 60 frames per second leave 6 for each second on screen; a lower
    // rate here would be stretched tenfold as well.
    PervertexAnimation process = morph("process", "planet_birds_path.mobva", 4.0f, true, {}, 60);
    // One offset per bird: x widens or narrows its circle, y and z shift it bodily. With radii of
    // 390, 372, 406 and 386 and the same angle at the same moment, the four stay together as a
    // loose flock.
    const Vector3f offsets[4] = {{0, 0, 0}, {-18, 14, 8}, {16, 18, -6}, {-4, 32, 4}};
    for (int b = 0; b < 4; ++b) {
        TagPath path;
        path.tag = "tag_planet_bird_" + std::to_string(b + 1);
        const Vector3f o = offsets[b];
        path.points = loop(24, [o](float a) {
            const float r = 390.0f + o.x;
            return Vector3f(r * std::cos(a), (r * std::sin(a)) * 0.5f + o.y, r * std::sin(a) * 0.8f + 120.0f + o.z);
        });
        process.tagPaths.push_back(path);
    }
    model.morphs = {process};
    return model;
}

// The player's character walks one of four rounds, chosen by progress.
ModelDescription walkerPaths() {
    ModelDescription model;
    model.file = "planet_npc.mob";
    PervertexAnimation process = morph("process", "planet_npc.mobva", 30.0f, true, {}, 10);
    // Clear of the animals' runs, on the rim of the planet's top.
    const Vector3f centres[4] = {{100, 115, 0}, {-125, -110, 0}, {-45, 160, 0}, {165, -85, 0}};
    for (int n = 0; n < 4; ++n) {
        const Vector3f c = centres[n];
        TagPath path;
        path.tag = "tag_npc_" + std::to_string(n + 1);
        // The z of these points is dropped; onTop puts each one on the surface. The first and last
        // points are equal, so the round closes.
        for (const Vector3f& p : loop(10, [c](float a) { return c + Vector3f(35 * std::cos(a), 30 * std::sin(a), 0); })) {
            path.points.push_back(onTop(p.x, p.y));
        }
        process.tagPaths.push_back(path);
    }
    model.morphs = {process};
    return model;
}

// ---- Grass tufts, the folding map and the level map's clouds.

ModelDescription grass(int n) {
    const int colours[4][3] = {{Palette::kGreen, Palette::kLightGreen, Palette::kDarkGreen},
                               {Palette::kLeaf, Palette::kLeafLight, Palette::kGreen},
                               {Palette::kMeadow, Palette::kLightGreen, Palette::kLeaf},
                               {Palette::kDarkGreen, Palette::kGreen, Palette::kLightGreen}};
    const int blades = 4 + n;
    ModelDescription model;
    model.file = "grass_planet_" + std::to_string(n) + ".mob";
    model.mesh = "grass";
    std::vector<PartTrack> sway;
    for (int b = 0; b < blades; ++b) {
        const float a = 2.0f * kPi * static_cast<float>(b) / static_cast<float>(blades) + 0.3f * static_cast<float>(n);
        const float lean = 10.0f + 6.0f * static_cast<float>(b % 3);
        // The remainder spreads the heights between 26 and 44 without a visible order: for n = 1
        // the five blades are 32, 26, 44, 38 and 32 high. Half the height is then used as the
        // centre's z, to match.
        const float height = 26.0f + 6.0f * static_cast<float>((b * 7 + n) % 4);
        // The colour index runs 0, 1, 2, 1, 0, 2, 0, 1 over eight blades, so the third shade turns
        // up on every third blade and the other two share the rest.
        model.parts.push_back(part(Shape::Cone, {5, 5, height}, {5 * std::cos(a), 5 * std::sin(a), height / 2},
                                   colours[n - 1][b % 3 == 2 ? 2 : b % 2], -1,
                                   {lean * std::sin(a), -lean * std::cos(a), 0}, 4));
        const float phase = 0.15f * static_cast<float>(b);
        sway.push_back({static_cast<int>(model.parts.size()) - 1,
                        {key(0, {}), key(0.5f + phase, {8, 4, 0}, {1.5f, 0, 0}), key(1.3f + phase, {-6, -3, 0}, {-1, 0, 0}), key(2.0f, {})}});
    }
    if (n == 4) {
        // A buttercup on a stalk in the middle.
        model.parts.push_back(part(Shape::Cylinder, {1.6f, 1.6f, 34}, {0, 0, 17}, Palette::kGreen, -1, {}, 5));
        model.parts.push_back(part(Shape::Sphere, {9, 9, 4}, {0, 0, 35}, Palette::kYellow, -1, {}, 8));
        model.parts.push_back(part(Shape::Sphere, {3, 3, 3}, {0, 0, 36.5f}, Palette::kOrange, -1, {}, 6));
        // Counts back from the end of the list, so the stalk, the petals and the centre must be
        // the last three parts added, in that order.
        for (int p = 3; p >= 1; --p) {
            const int index = static_cast<int>(model.parts.size()) - p;
            // The sideways move grows with height, as on a bending stalk: the stalk's middle gets
            // 17 / 34 = 0.5 of it, the petals about 1.03 and the centre about 1.07. With equal
            // moves the flower would seem to slide along the ground.
            const float lift = model.parts[static_cast<size_t>(index)].position.z / 34.0f;
            sway.push_back({index, {key(0, {}), key(0.5f, {4, 0, 0}, {2.5f * lift, 0, 0}), key(1.3f, {-3, 0, 0}, {-1.5f * lift, 0, 0}), key(2.0f, {})}});
        }
    }
    model.morphs = {morph("wiggle", "grass_planet_" + std::to_string(n) + ".mobva", 2.0f, true, sway, 12)};
    return model;
}

// The map sheet stands in the x-z plane in front of the planet (the hub lays it down by turning
// it about x); "map_unfold" opens its four panels from a narrow fold in the middle.
ModelDescription mapMesh() {
    // The sheet stands 30 in front of the planet's surface. The drawings use slightly smaller y
    // values, each placed so that it lies on the panel's front face or before it; the lake and the
    // red mark go furthest forward, so they are not hidden by the meadows and the road.
    constexpr float kFront = -330.0f;
    ModelDescription model;
    model.file = "map_mesh.mob";
    model.mesh = "map";
    auto add = [&](const Part& p) { model.parts.push_back(p); };
    for (int i = 0; i < 4; ++i) {
        // The panels are centred at -180, -60, 60 and 180. At 118 wide they leave gaps of 2, which
        // show as the folds.
        const float x = -180.0f + 120.0f * static_cast<float>(i);
        add(part(Shape::Box, {118, 4, 225}, {x, kFront, 0}, i % 2 == 0 ? Palette::kSand : Palette::kCream));
        add(part(Shape::Sphere, {68, 2, 45}, {x + 8, kFront - 3, 45 - 30.0f * static_cast<float>(i % 3)}, Palette::kMeadow, -1, {}, 12));
        add(part(Shape::Box, {112, 2, 6}, {x, kFront - 3.5f, -52 + 22.0f * static_cast<float>(i % 2)}, Palette::kRoad));
    }
    add(part(Shape::Sphere, {52, 2, 34}, {-128, kFront - 4, -71}, Palette::kWater, -1, {}, 12));
    add(part(Shape::Sphere, {16, 2, 16}, {128, kFront - 5, 71}, Palette::kRed, -1, {}, 8));
    std::vector<PartTrack> unfold;
    for (size_t p = 0; p < model.parts.size(); ++p) {
        const float x = model.parts[p].position.x;
        const float folded = 0.04f;
        // Scaling acts about each part's own centre, so the offset must also pull the centre
        // towards x = 0 by the same factor. The panel at 180 starts at 7.2 and 4.7 wide, is at 90
        // and 59 wide at 0.4 s, and ends in place. The drawings get the same treatment and stay
        // fixed to their panels.
        unfold.push_back({static_cast<int>(p),
                          {key(0, {}, {x * folded - x, 0, 0}, {folded, 1, 1}), key(0.4f, {}, {(x * 0.5f) - x, 0, 0}, {0.5f, 1, 1}),
                           key(1.2f, {}, {}, {1, 1, 1})}});
    }
    model.morphs = {morph("map_unfold", "map_mesh.mobva", 1.2f, false, unfold, 20)};
    return model;
}

ModelDescription mapClouds() {
    ModelDescription model;
    model.file = "map_env_clouds.mob";
    model.mesh = "clouds";
    // Over the corners of the level map's view (its camera looks down on the island from the
    // south), below the camera and above the ground.
    const Vector3f places[4] = {{-325, 58, 140}, {329, 64, 140}, {-381, -58, 110}, {381, -50, 110}};
    std::vector<PartTrack> drift;
    for (int c = 0; c < 4; ++c) {
        const Vector3f at = places[c];
        // Even clouds stand at negative x and odd ones at positive x, so this sign sends each of
        // them 30 towards the middle and back. It depends on the order of the places above.
        const float way = c % 2 == 0 ? 1.0f : -1.0f;
        for (int s = 0; s < 4; ++s) {
            const float size = 48.0f - 8.0f * static_cast<float>(s % 3);
            const Vector3f offset(-36.0f + 24.0f * static_cast<float>(s), 7.0f * static_cast<float>(s % 2), s == 1 || s == 2 ? 12.0f : 0.0f);
            model.parts.push_back(part(Shape::Sphere, {size, size * 0.8f, size * 0.6f}, at + offset,
                                       s == 3 ? Palette::kMilk : Palette::kWhite, -1, {}, 10));
            // All four puffs of a cloud get the same keys, so the cloud drifts as one and keeps
            // its shape. The first and last keys are at rest, which closes the 30 s cycle.
            drift.push_back({static_cast<int>(model.parts.size()) - 1,
                             {key(0, {}), key(15, {}, {30 * way, 8, 0}), key(30, {})}});
        }
    }
    model.morphs = {morph("process", "map_env_clouds.mobva", 30.0f, true, drift, 6)};
    return model;
}

}  // namespace

// Builds every model afresh on each call and hands over the list by value. A new builder here has
// to be added to this list to be included, and the loop's bounds must stay within the 1 to 4 that
// grass() accepts.
std::vector<ModelDescription> hubLifeModels() {
    std::vector<ModelDescription> all = {hare(), squirrel(), stage(1), stage(2), stage(3), ufoPath(),
                                         satellite(), satellitePath(), birdsPath(), walkerPaths(), mapMesh(), mapClouds()};
    for (int n = 1; n <= 4; ++n) {
        all.push_back(grass(n));
    }
    return all;
}

}  // namespace quorlund::models
