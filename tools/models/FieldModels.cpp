/*
 * Describes as plain data the animals, plants and small effects that move about the field, and the
 * tag paths along which some of them travel. A model is a list of coloured shapes. Tracks of a
 * skeletal clip name a joint by its index and tracks of a morph clip name a part by its index, so
 * the order in which joints and parts are added matters. Path models hold no shapes, just curves
 * sampled into a clip that moves tags. The helpers at the top fill the structs, one function per
 * model or family uses them, and fieldModels gathers the results into one list.
 */
#include "FieldModels.h"

#include <cmath>
#include <numbers>
#include <string>

#include "Palette.h"
#include "core/Quaternionf.h"

namespace quorlund::models {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
using P = Palette;

// Size is the full extent and position the middle of the shape: the bucket wall in moleArmour, 22
// high at height 5, spans -6 to 16, just where its rim and lid are put. A joint of -1 ties the
// part to no joint, as models without a skeleton need. Rotation is in degrees.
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

// With its defaults a key is the rest pose: no turn, no offset, full scale. So key(0.0f) starts a
// track from the pose the parts were laid out in, and a bare key at the end brings it back there.
// Offsets are measured from that rest place, not from the model's origin.
Key key(float time, Vector3f rotation = {}, Vector3f offset = {}, Vector3f scale = {1, 1, 1}) {
    return Key{time, rotation, offset, scale};
}

// The first number of a track is an index into the model's joints. Key times are absolute, not
// shares of the duration, so a clip that is made longer or shorter needs its keys moved too.
SkeletalAnimation skeletal(const std::string& name, const std::string& file, float duration, bool cyclic,
                           std::vector<JointTrack> tracks, int frameRate = 24) {
    SkeletalAnimation value;
    value.name = name;
    value.file = file;
    value.duration = duration;
    value.cyclic = cyclic;
    value.frameRate = frameRate;
    value.tracks = std::move(tracks);
    return value;
}

// The counterpart for models without joints: here the first number of a track is an index into the
// model's parts. Putting a new part in front of existing ones shifts what literal indexes mean,
// such as those in moleGround and bee. Builders that add parts in a loop start with no tracks and
// push them as they go.
PervertexAnimation morph(const std::string& name, const std::string& file, float duration, bool cyclic,
                         std::vector<PartTrack> tracks, int frameRate = 24) {
    PervertexAnimation value;
    value.name = name;
    value.file = file;
    value.duration = duration;
    value.cyclic = cyclic;
    value.frameRate = frameRate;
    value.tracks = std::move(tracks);
    return value;
}

// A path model: no geometry, one tag per curve, the curves sampled into an animation "process".
ModelDescription pathModel(const std::string& file, const std::string& animationFile, float duration,
                           std::vector<TagPath> paths, int frameRate = 10) {
    ModelDescription model;
    model.file = file;
    // No part tracks are passed, since the movement comes from the tag paths set next. The default
    // rate of 10 frames a second gives a bird path of 3 seconds about 30 samples.
    PervertexAnimation animation = morph("process", animationFile, duration, false, {}, frameRate);
    animation.tagPaths = std::move(paths);
    model.morphs = {animation};
    return model;
}

// The points carry an order but no times, so how fast a tag moves follows from the path's duration
// and the spacing of the points. The turn is one fixed rotation for the whole curve; the butterfly
// and owl paths use it.
TagPath tagPath(const std::string& tag, std::vector<Vector3f> points, tesk::Quaternionf turn = {}) {
    TagPath value;
    value.tag = tag;
    value.points = std::move(points);
    value.turn = turn;
    return value;
}

// Undoes the turn the game gives a model on top of its tag, so that it flies the way it looks.
tesk::Quaternionf undo(float a, float b, float c) {
    // The conjugate of a unit quaternion is the inverse rotation, so it cancels a turn by the same
    // three angles. The angles are in radians here, unlike the degrees in parts and keys.
    return tesk::Quaternionf::fromEuler(a, b, c).conjugate();
}

// A spray of thin rays from the centre, drawn at a hundredth of their size until the keys grow
// them: effects that are drawn all the time stay invisible at rest.
void addRays(ModelDescription& model, PervertexAnimation& animation, int count, float length, float width,
             Vector3f centre, const std::vector<int>& colours, float start, float end, bool flat) {
    // Spreads the rays evenly round the centre, 45 degrees apart for a count of 8. The colour list
    // must not be empty, because its size is the divisor that picks a ray's colour; a count of 0
    // adds nothing.
    for (int index = 0; index < count; ++index) {
        const float angle = 2.0f * kPi * static_cast<float>(index) / static_cast<float>(count);
        // Flat sprays fan in the x/z plane; the others lean up and down in turn.
        const float lean = flat ? 0.0f : (index % 2 == 0 ? 35.0f : -35.0f);
        // For a leaning ray the direction is a unit vector: at 35 degrees its level part is 0.82
        // long and its rise 0.57. With a count of 8, ray 1 stands at 45 degrees and leans down,
        // which gives about (0.58, 0.58, -0.57).
        const float leanRad = lean * kPi / 180.0f;
        const Vector3f direction = flat ? Vector3f(std::cos(angle), 0, std::sin(angle))
                                        : Vector3f(std::cos(angle) * std::cos(leanRad),
                                                   std::sin(angle) * std::cos(leanRad), std::sin(leanRad));
        const float degrees = angle * 180.0f / kPi;
        // The box is long along x and has to be turned to point the same way as direction. The
        // minus signs are needed because a positive turn about y tips the x axis downwards. If the
        // two got out of step, the rays would fly sideways instead of along their length.
        const Vector3f rotation = flat ? Vector3f(0, -degrees, 0) : Vector3f(0, -lean, degrees);
        const int colour = colours[static_cast<size_t>(index) % colours.size()];
        // Read before the push, so it is the index of the ray being added. Parts the model already
        // has keep their own numbers.
        const int first = static_cast<int>(model.parts.size());
        model.parts.push_back(
            part(Shape::Box, Vector3f(length, width, width) * 0.01f, centre, colour, -1, rotation));
        const Vector3f far = direction * length;
        // Scale 100 undoes the hundredth: a ray of length 5 is stored 0.05 long and is 5 long
        // again halfway through. It pops up at 60 per cent of its length, flies outwards and
        // shrinks back to its stored size. For the keys to stay in time order, end has to be more
        // than 0.02 after start.
        animation.tracks.push_back({first,
                                    {key(start, {}, direction * length * 0.2f, {1, 1, 1}),
                                     key(start + 0.01f, {}, direction * length * 0.3f, {60, 100, 100}),
                                     key(start + (end - start) * 0.5f, {}, far, {100, 100, 100}),
                                     key(end, {}, far * 1.3f, {1, 1, 1})}});
    }
}

// ---- The mole ----------------------------------------------------------------------------

enum MoleJoint { kRoot, kBody, kHead, kArmLeft, kArmRight };

// The mole faces negative y. Its clips use the root for rising and sinking and the body, head and
// arms for gestures; as the root is the parent of the body, moving it takes the whole mole along.
ModelDescription mole() {
    ModelDescription model;
    model.file = "mole.mob";
    model.mesh = "mole";
    model.material = "skinned.mom";
    // The order must follow MoleJoint, because parts, tags, tracks and parents refer to a joint by
    // its number, with -1 for no parent. The head joint at height 40 lies low in the head sphere,
    // which spans 35 to 59, so the head nods from the neck and not about its middle.
    model.joints = {{"root", -1, {0, 0, 0}},
                    {"body", kRoot, {0, 0, 20}},
                    {"head", kBody, {0, -2, 40}},
                    {"arm_l", kBody, {-13, -8, 32}},
                    {"arm_r", kBody, {13, -8, 32}}};
    model.parts = {
        part(Shape::Sphere, {34, 30, 46}, {0, 0, 22}, P::kDarkGrey, kBody, {}, 12),
        part(Shape::Sphere, {22, 8, 30}, {0, -12, 24}, P::kGrey, kBody, {}, 10),
        part(Shape::Sphere, {28, 26, 24}, {0, -4, 47}, P::kDarkGrey, kHead, {}, 12),
        part(Shape::Cone, {11, 11, 12}, {0, -20, 45}, P::kDarkGrey, kHead, {90, 0, 0}, 8),
        part(Shape::Sphere, {7, 6, 6}, {0, -27, 45}, P::kPink, kHead, {}, 8),
        part(Shape::Sphere, {3.5f, 3, 3.5f}, {-6.5f, -15, 53}, P::kBlack, kHead, {}, 6),
        part(Shape::Sphere, {3.5f, 3, 3.5f}, {6.5f, -15, 53}, P::kBlack, kHead, {}, 6),
        part(Shape::Box, {6, 2, 4}, {0, -19, 39}, P::kWhite, kHead),
        part(Shape::Sphere, {11, 12, 8}, {-15, -14, 31}, P::kPink, kArmLeft, {}, 8),
        part(Shape::Sphere, {11, 12, 8}, {15, -14, 31}, P::kPink, kArmRight, {}, 8),
    };
    // The head tag hangs on the head joint, so armour placed on it follows the nods and shakes of
    // the clips. The product tag hangs on the body and ignores what the head does.
    model.tags = {{"tag_mole_head", {0, -3, 58}, kHead}, {"tag_product", {0, -26, 36}, kBody}};
    // Deep enough to hide the mole: the head reaches up to 47 + 12 = 59, so a drop of 62 leaves
    // its top 3 below height 0. A taller mole would need a deeper drop.
    const Vector3f down{0, 0, -62};
    // The clip "in" starts at the drop, while "out" and "hide" end there, so a hidden mole comes
    // up from where it went down. The others start and end at rest, which lets them follow one
    // another without a jump. On the way in the mole rises 4 too high before it settles.
    model.animations = {
        skeletal("in", "mole_in.mobsa", 0.8f, false,
                 {{kRoot, {key(0.0f, {}, down), key(0.5f, {}, {0, 0, 4}), key(0.8f)}},
                  {kHead, {key(0.0f), key(0.5f, {-15, 0, 0}), key(0.8f)}}}),
        skeletal(
            "out", "mole_out.mobsa", 1.2f, false,
            {{kRoot,
              {key(0.0f), key(0.2f, {-15, 0, 0}, {0, 0, 8}), key(0.6f, {-40, 0, 0}),
               key(1.2f, {-40, 0, 0}, down)}},
             {kHead, {key(0.0f), key(0.3f, {0, 0, 25}), key(0.6f, {0, 0, -25}), key(0.9f, {0, 0, 25})}}}),
        skeletal("hit", "mole_hit.mobsa", 0.45f, false,
                 {{kBody, {key(0.0f), key(0.1f, {}, {0, 0, -8}), key(0.45f)}},
                  {kHead, {key(0.0f), key(0.1f, {30, 0, 0}), key(0.45f)}},
                  {kArmLeft, {key(0.0f), key(0.1f, {0, -50, 0}), key(0.45f)}},
                  {kArmRight, {key(0.0f), key(0.1f, {0, 50, 0}), key(0.45f)}}}),
        skeletal("idle", "mole_idle.mobsa", 1.6f, false,
                 {{kHead, {key(0.0f), key(0.4f, {0, 0, 20}), key(0.8f), key(1.2f, {0, 0, -20}), key(1.6f)}},
                  {kBody, {key(0.0f), key(0.8f, {}, {0, 0, 1.5f}), key(1.6f)}}}),
        skeletal("hide", "mole_hide.mobsa", 0.8f, false,
                 {{kRoot, {key(0.0f), key(0.2f, {}, {0, 0, 5}), key(0.8f, {}, down)}},
                  {kHead, {key(0.0f), key(0.2f, {-20, 0, 0}), key(0.8f)}}}),
        skeletal("shake_off", "mole_shake_off.mobsa", 0.8f, false,
                 {{kHead,
                   {key(0.0f), key(0.1f, {0, 25, 0}), key(0.2f, {0, -25, 0}), key(0.3f, {0, 25, 0}),
                    key(0.4f, {0, -25, 0}), key(0.55f)}},
                  {kBody, {key(0.0f), key(0.2f, {0, 0, 8}), key(0.4f, {0, 0, -8}), key(0.6f)}}}),
        skeletal("grab", "mole_grab.mobsa", 0.6f, false,
                 {{kArmLeft, {key(0.0f), key(0.3f, {-70, 0, 0}), key(0.6f)}},
                  {kArmRight, {key(0.0f), key(0.3f, {-70, 0, 0}), key(0.6f)}},
                  {kBody, {key(0.0f), key(0.3f, {-15, 0, 0}), key(0.6f)}}}),
    };
    return model;
}

// The heap of earth the mole comes out of; its animations last as long as the mole's.
ModelDescription moleGround() {
    ModelDescription model;
    model.file = "mole_ground.mob";
    model.mesh = "ground";
    // The tracks below count on this order: 0 is the heap, 1 the dark hole, and 2 to 5 are the
    // four loose clods.
    model.parts = {
        part(Shape::Sphere, {66, 62, 22}, {0, 0, 1}, P::kBrown, -1, {}, 12),
        part(Shape::Cylinder, {34, 32, 2}, {0, -2, 11}, P::kBlack, -1, {}, 12),
        part(Shape::Box, {8, 7, 6}, {-30, -14, 3}, P::kDarkBrown, -1, {0, 0, 20}),
        part(Shape::Box, {7, 8, 5}, {26, 18, 3}, P::kDarkBrown, -1, {0, 0, -30}),
        part(Shape::Box, {6, 6, 5}, {22, -24, 3}, P::kDarkBrown, -1, {0, 0, 45}),
        part(Shape::Box, {7, 6, 6}, {-20, 26, 3}, P::kDarkBrown, -1, {0, 0, 10}),
    };
    // Throws the four clods up and outwards. They peak at 35 per cent of the clip, halfway out,
    // and are down at 70 per cent. For a duration of 0.8 and a height of 30 the first clod is
    // offset by (-5, -2.5, 30) at 0.28 and by (-10, -5, 0) at 0.56. As the times are shares of the
    // duration, the short hit clip holds the same full throw.
    const auto clods = [](float duration, float height) {
        std::vector<PartTrack> tracks;
        const Vector3f out[4] = {{-10, -5, 0}, {9, 6, 0}, {7, -8, 0}, {-6, 9, 0}};
        for (int index = 0; index < 4; ++index) {
            tracks.push_back(
                {2 + index,
                 {key(0.0f), key(duration * 0.35f, {0, 0, 90}, out[index] * 0.5f + Vector3f(0, 0, height)),
                  key(duration * 0.7f, {0, 0, 180}, out[index]), key(duration, {}, out[index])}});
        }
        return tracks;
    };
    // Where clods is used, the clip's length stands twice on the line and a third time in mole(),
    // under the same clip name. The three have to be changed together, or the earth and the mole
    // fall out of step.
    auto in = morph("in", "mole_ground_in.mobva", 0.8f, false, clods(0.8f, 30));
    // The heap swells from a fifth of its size to a little over full size at 0.4, just before the
    // mole reaches its highest point at 0.5.
    in.tracks.push_back(
        {0, {key(0.0f, {}, {}, {0.2f, 0.2f, 0.2f}), key(0.4f, {}, {}, {1.1f, 1.1f, 1.2f}), key(0.8f)}});
    // The hole opens in width and depth but keeps its thickness, hence the 1 in z.
    in.tracks.push_back({1, {key(0.0f, {}, {}, {0.2f, 0.2f, 1}), key(0.4f), key(0.8f)}});
    auto out = morph("out", "mole_ground_out.mobva", 1.2f, false, clods(1.2f, 20));
    out.tracks.push_back({0, {key(0.0f), key(0.6f), key(1.2f, {}, {0, 0, -4}, {0.6f, 0.6f, 0.5f})}});
    auto hide = morph("hide", "mole_ground_hide.mobva", 0.8f, false, clods(0.8f, 15));
    // Unlike "out", the heap first bulges here and then sinks. Both clips finish on the same
    // lowered, flattened pose.
    hide.tracks.push_back(
        {0,
         {key(0.0f), key(0.3f, {}, {}, {1.1f, 1.1f, 1.2f}), key(0.8f, {}, {0, 0, -4}, {0.6f, 0.6f, 0.5f})}});
    auto hit = morph("hit", "mole_ground_hit.mobva", 0.45f, false, clods(0.45f, 12));
    // Squashed wide and flat at 0.1, the same moment at which the mole's own hit clip has its body
    // lowest.
    hit.tracks.push_back({0, {key(0.0f), key(0.1f, {}, {}, {1.15f, 1.15f, 0.7f}), key(0.45f)}});
    auto idle = morph("idle", "mole_ground_idle.mobva", 1.6f, false,
                      {{0, {key(0.0f), key(0.8f, {}, {}, {1.03f, 1.03f, 1.05f}), key(1.6f)}}});
    auto grab = morph("grab", "mole_ground_grab.mobva", 0.6f, false, clods(0.6f, 8));
    model.morphs = {in, out, hide, hit, idle, grab};
    return model;
}

// Armour sits on the head tag; "process" rattles it when the mole is hit.
ModelDescription moleArmour(const std::string& name, bool bucket) {
    // The name goes into the model, mesh and clip files, and bucket picks one of two sets of
    // shapes. Heights are measured from the head tag, so the pieces lie around 0 and not at the
    // height of the mole's head.
    ModelDescription model;
    model.file = name + ".mob";
    model.mesh = name;
    if (bucket) {
        model.parts = {
            part(Shape::Cylinder, {34, 34, 22}, {0, 0, 5}, P::kGrey, -1, {}, 12),
            part(Shape::Cylinder, {37, 37, 3}, {0, 0, -6}, P::kDarkGrey, -1, {}, 12),
            part(Shape::Cylinder, {28, 28, 2}, {0, 0, 16.5f}, P::kDarkGrey, -1, {}, 12),
            part(Shape::Box, {40, 2, 2}, {0, -2, -2}, P::kDarkGrey),
        };
    } else {
        model.parts = {
            part(Shape::Sphere, {34, 34, 26}, {0, 0, 2}, P::kYellow, -1, {}, 12),
            part(Shape::Cylinder, {40, 40, 2}, {0, 0, -3}, P::kYellow, -1, {}, 12),
            part(Shape::Cylinder, {9, 9, 5}, {0, -15, 6}, P::kGrey, -1, {80, 0, 0}, 8),
            part(Shape::Cylinder, {6, 6, 1}, {0, -18, 6.5f}, P::kWhite, -1, {80, 0, 0}, 8),
        };
    }
    // The parts get identical tracks, so they hop up by 5 and drop back together. Taking the count
    // from the parts list covers both shapes, and parts added to them as well.
    std::vector<PartTrack> rattle;
    for (int index = 0; index < static_cast<int>(model.parts.size()); ++index) {
        rattle.push_back({index,
                          {key(0.0f), key(0.08f, {0, 12, 0}, {0, 0, 5}), key(0.16f, {0, -10, 0}, {0, 0, 2}),
                           key(0.24f, {0, 6, 0}), key(0.4f)}});
    }
    model.morphs = {morph("process", name + ".mobva", 0.4f, false, rattle)};
    return model;
}

// Stars circling a stunned head; drawn lowered by 98 and scaled 1.5 over the mole, so they sit
// high in their own model.
ModelDescription headStars() {
    ModelDescription model;
    model.file = "head_stars.mob";
    model.mesh = "stars";
    // Starts without tracks; the loop pushes them as it adds parts, and the finished clip is
    // copied into the model at the end. Tracks pushed after that copy would not reach the model.
    PervertexAnimation process = morph("process", "head_stars.mobva", 1.6f, false, {});
    const int stars = 5;
    const float radius = 14.0f;
    const Vector3f centre{0, -2, 107};
    for (int index = 0; index < stars; ++index) {
        const float phase = 2.0f * kPi * static_cast<float>(index) / stars;
        // The star's rest place on the ring, with neighbours 72 degrees apart. Key offsets count
        // from the rest place, which is why it is subtracted again below; otherwise the ring
        // position would be added twice.
        const Vector3f place = centre + Vector3f(std::cos(phase) * radius, std::sin(phase) * radius, 0);
        std::vector<Key> keys;
        // Nine keys, 0.2 apart, trace the circle. The angle grows by 5 radians a second, so
        // neighbouring keys are one radian apart and a star has gone about one and a quarter times
        // round by 1.6. Fewer keys would make a coarser path.
        for (int step = 0; step <= 8; ++step) {
            const float t = 1.6f * static_cast<float>(step) / 8.0f;
            const float angle = phase + t * 5.0f;
            const Vector3f at = centre + Vector3f(std::cos(angle) * radius, std::sin(angle) * radius, 0);
            // The last key shrinks the star to a twentieth, so it dwindles between 1.4 and 1.6
            // instead of vanishing at once.
            const float size = step == 8 ? 0.05f : 1.0f;
            keys.push_back(key(t, {0, 0, t * 400.0f}, at - place, {size, size, size}));
        }
        const int first = static_cast<int>(model.parts.size());
        // A star is two square plates in the same place, one turned by 45 degrees to give eight
        // points. They share their keys, which keeps them together.
        model.parts.push_back(part(Shape::Box, {5, 1.5f, 5}, place, P::kYellow, -1, {0, 45, 0}));
        model.parts.push_back(part(Shape::Box, {5, 1.5f, 5}, place, P::kYellow, -1, {0, 0, 0}));
        process.tracks.push_back({first, keys});
        process.tracks.push_back({first + 1, keys});
    }
    model.morphs = {process};
    return model;
}

// Coins springing out of a knocked-out mole; drawn at twice the size over the mole.
ModelDescription hitCoin() {
    ModelDescription model;
    model.file = "hit_coin.mob";
    model.mesh = "coins";
    PervertexAnimation process = morph("process", "hit_coin.mobva", 1.0f, false, {});
    const Vector3f out[5] = {{-14, -6, 0}, {12, -8, 0}, {0, -16, 0}, {-8, 10, 0}, {10, 9, 0}};
    for (int index = 0; index < 5; ++index) {
        // Stored 0.08 wide, so it hardly shows at rest; the scale of 100 in its keys makes it 8
        // wide while it flies.
        model.parts.push_back(
            part(Shape::Cylinder, {0.08f, 0.08f, 0.02f}, {0, 0, 28}, P::kSpark, -1, {90, 0, 0}, 10));
        // The coins pop up one after another. Coin 4 waits until 0.24, peaks at 0.54 with a rise
        // of 22 and is down at 0.85. The landing time is the same for the whole handful, so the
        // delay plus 0.3 must stay below 0.85 to keep the keys in order. For coin 0 the first two
        // keys are equal and both at time 0.
        const float delay = 0.06f * static_cast<float>(index);
        process.tracks.push_back(
            {index,
             {key(0.0f), key(delay, {}, {}, {1, 1, 1}), key(delay + 0.01f, {}, {}, {100, 100, 100}),
              key(delay + 0.3f, {0, 0, 180}, out[index] * 0.6f + Vector3f(0, 0, 22), {100, 100, 100}),
              key(0.85f, {0, 0, 400}, out[index] + Vector3f(0, 0, -6), {100, 100, 100}),
              key(1.0f, {0, 0, 440}, out[index] + Vector3f(0, 0, -8), {1, 1, 1})}});
    }
    model.morphs = {process};
    return model;
}

// A white flash of rays; drawn at five times its size, invisible at rest.
ModelDescription moleHitEffect() {
    ModelDescription model;
    model.file = "mole_hit_effect.mob";
    model.mesh = "flash";
    PervertexAnimation process = morph("process", "mole_hit_effect.mobva", 0.4f, false, {});
    // Colour and lean both alternate with the ray's index, so the white rays lean up and the
    // yellow ones lean down. At five times the size a ray of 5 comes out 25 long.
    addRays(model, process, 8, 5.0f, 1.2f, {0, -4, 10}, {P::kWhite, P::kYellow}, 0.0f, 0.4f, false);
    model.morphs = {process};
    return model;
}

// ---- Birds ---------------------------------------------------------------------------------

enum BirdJoint { kBirdBody, kWingLeft, kWingRight, kTail };

// One drawing serves both birds; size, colours and wing beat are what differ. The head lies
// towards negative y and the tail towards positive y.
ModelDescription bird(const std::string& name, float size, int back, int belly, float beat) {
    ModelDescription model;
    model.file = name + ".mob";
    model.mesh = name;
    model.material = "skinned.mom";
    // The shapes are drawn for a wingspan of about 60: a wing is 26 long with its middle at 17, so
    // it reaches 17 + 13 = 30 out. For the small bird the factor is 34 / 60, about 0.57, and it
    // applies to parts, joints and the bob of the body alike.
    const float s = size / 60.0f;
    model.joints = {{"body", -1, {0, 0, 0}},
                    {"wing_l", kBirdBody, {-4 * s, 0, 2 * s}},
                    {"wing_r", kBirdBody, {4 * s, 0, 2 * s}},
                    {"tail", kBirdBody, {0, 10 * s, 0}}};
    model.parts = {
        part(Shape::Sphere, Vector3f(11, 26, 10) * s, {0, 0, 0}, back, kBirdBody, {}, 10),
        part(Shape::Sphere, Vector3f(8, 18, 6) * s, Vector3f(0, -2, -2.5f) * s, belly, kBirdBody, {}, 8),
        part(Shape::Sphere, Vector3f(9, 9, 9) * s, Vector3f(0, -13, 3) * s, back, kBirdBody, {}, 8),
        part(Shape::Cone, Vector3f(3, 3, 6) * s, Vector3f(0, -19, 2.5f) * s, P::kOrange, kBirdBody,
             {90, 0, 0}, 6),
        part(Shape::Sphere, Vector3f(1.6f, 1.6f, 1.6f) * s, Vector3f(-3.2f, -16, 5) * s, P::kBlack, kBirdBody,
             {}, 6),
        part(Shape::Sphere, Vector3f(1.6f, 1.6f, 1.6f) * s, Vector3f(3.2f, -16, 5) * s, P::kBlack, kBirdBody,
             {}, 6),
        part(Shape::Box, Vector3f(26, 12, 1.5f) * s, Vector3f(-17, 0, 2) * s, back, kWingLeft, {0, 0, -8}),
        part(Shape::Box, Vector3f(26, 12, 1.5f) * s, Vector3f(17, 0, 2) * s, back, kWingRight, {0, 0, 8}),
        part(Shape::Box, Vector3f(9, 12, 1.2f) * s, Vector3f(0, 17, 0) * s, back, kTail),
    };
    // A beat has two keys, wings up and wings down, with opposite signs for left and right. No key
    // closes the beat: the clip is cyclic, so its second half leads back to the first key. The
    // body is lowest while the wings are up and highest while they are down.
    model.animations = {
        skeletal("fly", name + "_fly.mobsa", beat, true,
                 {{kWingLeft, {key(0.0f, {0, 35, 0}), key(beat * 0.5f, {0, -30, 0})}},
                  {kWingRight, {key(0.0f, {0, -35, 0}), key(beat * 0.5f, {0, 30, 0})}},
                  {kBirdBody, {key(0.0f, {}, {0, 0, -1.5f * s}), key(beat * 0.5f, {}, {0, 0, 1.5f * s})}},
                  {kTail, {key(0.0f, {8, 0, 0}), key(beat * 0.5f, {-8, 0, 0})}}})};
    return model;
}

// Three lanes across the sky; the game shifts each pass sideways by up to 2047.
ModelDescription birdPath(const std::string& name, const std::string& tagPrefix, float height, float wave) {
    std::vector<TagPath> paths;
    for (int lane = 0; lane < 3; ++lane) {
        const float y = -1100.0f + 180.0f * static_cast<float>(lane);
        const float z = height + 50.0f * static_cast<float>(lane);
        // The middle lane is flown the other way, from x = 2200 to -1400, while the outer two run
        // from -1000 to 2600.
        const float dir = lane == 1 ? -1.0f : 1.0f;
        std::vector<Vector3f> points;
        for (int step = 0; step <= 6; ++step) {
            const float x = dir * (-1600.0f + 600.0f * static_cast<float>(step)) + 600.0f;
            // The wave sets how far a lane swings sideways. Odd points are also lifted by 0.3 of
            // it, 36 for a wave of 120, so the flight rises and dips.
            points.push_back(
                {x, y + wave * std::sin(static_cast<float>(step) * 1.3f), z + (step % 2 ? wave * 0.3f : 0)});
        }
        // Tags count from 1 while lanes count from 0: the prefix "tag_bird_" gives tag_bird_1 to
        // tag_bird_3.
        paths.push_back(tagPath(tagPrefix + std::to_string(lane + 1), points));
    }
    return pathModel(name + ".mob", name + ".moxva", 3.0f, paths);
}

// ---- Fruit and leaves ----------------------------------------------------------------------

ModelDescription apple() {
    ModelDescription model;
    model.file = "apple.mob";
    model.mesh = "apple";
    model.parts = {
        part(Shape::Sphere, {14, 14, 13}, {0, 0, 0}, P::kRed, -1, {}, 10),
        part(Shape::Cylinder, {1.5f, 1.5f, 5}, {0, 0, 8}, P::kDarkBrown, -1, {10, 0, 0}, 5),
        part(Shape::Sphere, {7, 3.5f, 1}, {3.5f, 0, 10}, P::kGreen, -1, {0, -20, 0}, 6),
    };
    // The whole life of the apple in one clip: it grows from a tenth to full size by 0.4, wobbles
    // by 8 degrees, drops 40, bounces up by 6 and ends 40 below where it hung. The three parts
    // share the keys, so stalk and leaf fall with the fruit.
    std::vector<PartTrack> fall;
    for (int index = 0; index < 3; ++index) {
        fall.push_back(
            {index,
             {key(0.0f, {}, {}, {0.1f, 0.1f, 0.1f}), key(0.4f), key(0.7f, {0, 0, 8}), key(0.9f, {0, 0, -8}),
              key(1.2f, {}, {0, 0, -40}), key(1.35f, {}, {0, 0, -34}), key(1.5f, {}, {0, 0, -40})}});
    }
    model.morphs = {morph("start", "apple_start.mobva", 1.5f, false, fall)};
    return model;
}

ModelDescription ashberry() {
    ModelDescription model;
    model.file = "ashberry.mob";
    model.mesh = "ashberry";
    const Vector3f berries[6] = {{0, 0, 0},      {-3.5f, 0, 1}, {3.5f, 0, 1},
                                 {-1.8f, 0, -3}, {1.8f, 0, -3}, {0, 0, 3.5f}};
    // Berries below the middle of the bunch are red and the rest orange, which makes two red and
    // four orange with these places.
    for (const Vector3f& berry : berries) {
        model.parts.push_back(
            part(Shape::Sphere, {4, 4, 4}, berry, berry.z < 0 ? P::kRed : P::kOrange, -1, {}, 6));
    }
    model.parts.push_back(part(Shape::Cylinder, {0.8f, 0.8f, 6}, {0, 0, 7}, P::kDarkBrown, -1, {}, 4));
    model.parts.push_back(part(Shape::Sphere, {8, 3, 0.8f}, {4, 0, 9}, P::kDarkGreen, -1, {0, -30, 0}, 6));
    // "start" ends at rest and "decay" begins there, so one can follow the other without a jump.
    // After "decay" the bunch is left at a twentieth of its size and 20 lower. The loop runs over
    // the parts list, so a berry added above gets its tracks too.
    std::vector<PartTrack> start, decay;
    for (int index = 0; index < static_cast<int>(model.parts.size()); ++index) {
        start.push_back(
            {index, {key(0.0f, {}, {}, {0.1f, 0.1f, 0.1f}), key(0.5f), key(0.8f, {0, 10, 0}), key(1.1f)}});
        decay.push_back({index,
                         {key(0.0f), key(0.6f, {0, 20, 0}, {0, 0, -6}, {0.8f, 0.8f, 0.8f}),
                          key(1.2f, {0, 40, 0}, {0, 0, -20}, {0.05f, 0.05f, 0.05f})}});
    }
    model.morphs = {morph("start", "ashberry_start.mobva", 1.1f, false, start),
                    morph("decay", "ashberry_decay.mobva", 1.2f, false, decay)};
    return model;
}

// A maple leaf, drawn turned a quarter about x: it is laid out in the x/z plane.
ModelDescription maple() {
    ModelDescription model;
    model.file = "maple_1.mob";
    model.mesh = "leaf";
    model.parts = {
        part(Shape::Box, {11, 0.8f, 11}, {0, 0, 5}, P::kOrange, -1, {0, 45, 0}),
        part(Shape::Box, {8, 0.8f, 8}, {-7, 0, 8}, P::kRed, -1, {0, 30, 0}),
        part(Shape::Box, {8, 0.8f, 8}, {7, 0, 8}, P::kRed, -1, {0, 60, 0}),
        part(Shape::Box, {7, 0.8f, 7}, {0, 0, 13}, P::kOrange, -1, {0, 45, 0}),
        part(Shape::Box, {1, 1, 8}, {0, 0, -2}, P::kDarkBrown),
    };
    // The pieces of the leaf get the same keys, swinging to and fro about x and z, and are back at
    // rest at 2.5.
    std::vector<PartTrack> flutter;
    for (int index = 0; index < static_cast<int>(model.parts.size()); ++index) {
        flutter.push_back({index,
                           {key(0.0f), key(0.5f, {25, 0, 15}), key(1.0f, {-20, 0, -10}),
                            key(1.5f, {25, 0, 20}), key(2.0f, {-15, 0, -15}), key(2.5f)}});
    }
    model.morphs = {morph("start", "maple_1_start.mobva", 2.5f, false, flutter)};
    return model;
}

// ---- Butterflies ---------------------------------------------------------------------------

enum WingJoint { kFlyBody, kFlyLeft, kFlyRight };

ModelDescription butterfly(int number, int upper, int lower) {
    const std::string name = "butterfly_" + std::to_string(number);
    ModelDescription model;
    model.file = name + ".mob";
    model.mesh = name;
    model.material = "skinned.mom";
    // The wings hinge 1 to either side of the body's middle. The black spots belong to the wing
    // joints, not to the body, so that they stay on the wings as these flap.
    model.joints = {
        {"body", -1, {0, 0, 0}}, {"wing_l", kFlyBody, {-1, 0, 0}}, {"wing_r", kFlyBody, {1, 0, 0}}};
    model.parts = {
        part(Shape::Cylinder, {2, 2, 14}, {0, 0, 0}, P::kBlack, kFlyBody, {90, 0, 0}, 6),
        part(Shape::Sphere, {3, 3, 3}, {0, -8, 0.5f}, P::kBlack, kFlyBody, {}, 6),
        part(Shape::Sphere, {13, 10, 0.8f}, {-7, -3, 0.5f}, upper, kFlyLeft, {0, 0, 20}, 10),
        part(Shape::Sphere, {13, 10, 0.8f}, {7, -3, 0.5f}, upper, kFlyRight, {0, 0, -20}, 10),
        part(Shape::Sphere, {9, 8, 0.8f}, {-5, 4, 0}, lower, kFlyLeft, {0, 0, -20}, 8),
        part(Shape::Sphere, {9, 8, 0.8f}, {5, 4, 0}, lower, kFlyRight, {0, 0, 20}, 8),
        part(Shape::Sphere, {3, 3, 0.9f}, {-8, -3, 0.7f}, P::kBlack, kFlyLeft, {}, 6),
        part(Shape::Sphere, {3, 3, 0.9f}, {8, -3, 0.7f}, P::kBlack, kFlyRight, {}, 6),
    };
    // The number also sets the wing beat, from 0.25 for butterfly 1 to 0.34 for butterfly 4, so
    // the four do not flap in step.
    const float beat = 0.22f + 0.03f * static_cast<float>(number);
    // The clip's name carries the number as well: butterfly 2 has "fly_2" and not a plain "fly" as
    // the birds do. The wings swing further up, 60 degrees, than down, 20.
    model.animations = {skeletal("fly_" + std::to_string(number),
                                 "butterfly_fly_" + std::to_string(number) + ".mobsa", beat, true,
                                 {{kFlyLeft, {key(0.0f, {0, 60, 0}), key(beat * 0.5f, {0, -20, 0})}},
                                  {kFlyRight, {key(0.0f, {0, -60, 0}), key(beat * 0.5f, {0, 20, 0})}},
                                  {kFlyBody, {key(0.0f, {}, {0, 0, 1}), key(beat * 0.5f, {}, {0, 0, -1})}}})};
    return model;
}

// Butterflies wander low over the field; the game turns them by (pi/2, 0, -pi/2) on their tag.
ModelDescription butterflyPath() {
    std::vector<TagPath> paths;
    const tesk::Quaternionf turn = undo(kPi / 2, 0, -kPi / 2);
    for (int lane = 0; lane < 5; ++lane) {
        std::vector<Vector3f> points;
        const float y0 = 100.0f + 180.0f * static_cast<float>(lane);
        for (int step = 0; step <= 8; ++step) {
            const float x = -300.0f + 220.0f * static_cast<float>(step);
            // Lanes lie 180 apart and swing by up to 120 to either side, so neighbours can cross.
            // Adding the lane inside the sine shifts the curve, so the lanes do not bend at the
            // same points.
            const float y = y0 + 120.0f * std::sin(static_cast<float>(step + lane) * 1.7f);
            const float z = 50.0f + 35.0f * std::sin(static_cast<float>(step * 2 + lane) * 0.9f);
            // Odd lanes are mirrored about x = 600 and so flown the other way: 1200 - x turns the
            // run from -300 to 1460 into one from 1500 to -260.
            points.push_back({lane % 2 ? 1200.0f - x : x, y, z});
        }
        paths.push_back(tagPath("butterfly_tag_" + std::to_string(lane + 1), points, turn));
    }
    // The file names are used as they are passed, extension included. This path model ends in
    // .mox, while the other paths here end in .mob.
    ModelDescription model = pathModel("butterfly_path.mox", "butterfly_path.moxva", 8.0f, paths);
    return model;
}

// ---- Pond and ground creatures -------------------------------------------------------------

enum FishJoint { kFishBody, kFishTail };

// Fish face +y: the game turns them by their heading about z.
ModelDescription fish(const std::string& name, float length, int colour, int fins) {
    ModelDescription model;
    model.file = name + ".mob";
    model.mesh = name;
    model.material = "skinned.mom";
    // The fish is drawn for a length of 60. At 30 the small one has its parts and its tail joint
    // at half size, while the angles of the swim clip stay the same.
    const float s = length / 60.0f;
    model.joints = {{"body", -1, {0, 0, 0}}, {"tail", kFishBody, Vector3f(0, -16, 0) * s}};
    model.parts = {
        part(Shape::Sphere, Vector3f(16, 44, 16) * s, {0, 0, 0}, colour, kFishBody, {}, 10),
        part(Shape::Box, Vector3f(1.5f, 16, 14) * s, Vector3f(0, -26, 0) * s, fins, kFishTail),
        part(Shape::Box, Vector3f(1.2f, 14, 7) * s, Vector3f(0, -2, 9) * s, fins, kFishBody),
        part(Shape::Sphere, Vector3f(2.5f, 2.5f, 2.5f) * s, Vector3f(-5.5f, 15, 3) * s, P::kBlack, kFishBody,
             {}, 6),
        part(Shape::Sphere, Vector3f(2.5f, 2.5f, 2.5f) * s, Vector3f(5.5f, 15, 3) * s, P::kBlack, kFishBody,
             {}, 6),
    };
    // Tail and body turn against each other. The tail joint is a child of the body, so at time 0
    // the tail stands at 30 - 6 = 24 degrees overall. The way back from 0.4 to 0.8 comes from the
    // clip being cyclic, as with the birds.
    model.animations = {skeletal("swim", name + "_swim.mobsa", 0.8f, true,
                                 {{kFishTail, {key(0.0f, {0, 0, 30}), key(0.4f, {0, 0, -30})}},
                                  {kFishBody, {key(0.0f, {0, 0, -6}), key(0.4f, {0, 0, 6})}}})};
    return model;
}

// The values are indexes into the frog's joints list, so the two have to be kept in the same
// order.
enum FrogJoint { kFrogBody, kFrogHead, kFrogLegLeft, kFrogLegRight };

ModelDescription frog() {
    ModelDescription model;
    model.file = "frog.mob";
    model.mesh = "frog";
    model.material = "skinned.mom";
    model.joints = {{"body", -1, {0, 0, 6}},
                    {"head", kFrogBody, {0, -6, 10}},
                    {"leg_l", kFrogBody, {-7, 5, 4}},
                    {"leg_r", kFrogBody, {7, 5, 4}}};
    model.parts = {
        part(Shape::Sphere, {18, 20, 12}, {0, 2, 7}, P::kGreen, kFrogBody, {}, 10),
        part(Shape::Sphere, {12, 8, 5}, {0, -2, 3}, P::kLightGreen, kFrogBody, {}, 8),
        part(Shape::Sphere, {16, 12, 9}, {0, -7, 12}, P::kGreen, kFrogHead, {}, 10),
        part(Shape::Sphere, {5, 5, 5}, {-5, -9, 17}, P::kWhite, kFrogHead, {}, 6),
        part(Shape::Sphere, {5, 5, 5}, {5, -9, 17}, P::kWhite, kFrogHead, {}, 6),
        part(Shape::Sphere, {2.5f, 2, 2.5f}, {-5, -11.2f, 17.5f}, P::kBlack, kFrogHead, {}, 6),
        part(Shape::Sphere, {2.5f, 2, 2.5f}, {5, -11.2f, 17.5f}, P::kBlack, kFrogHead, {}, 6),
        part(Shape::Box, {8, 1, 1}, {0, -13, 10}, P::kDarkGreen, kFrogHead),
        part(Shape::Sphere, {7, 14, 6}, {-9, 6, 3}, P::kDarkGreen, kFrogLegLeft, {}, 8),
        part(Shape::Sphere, {7, 14, 6}, {9, 6, 3}, P::kDarkGreen, kFrogLegRight, {}, 8),
    };
    // "idle" and "look" return to rest, but "jump" ends with the body 20 further forward, towards
    // negative y. The frog first ducks by 2, is 24 up and 10 forward at 0.45 with its legs swung
    // by 60 degrees, and is down again at 0.75.
    model.animations = {
        skeletal(
            "idle", "frog_idle.mobsa", 1.2f, false,
            {{kFrogBody,
              {key(0.0f), key(0.3f, {}, {0, 0, 0.8f}), key(0.6f), key(0.9f, {}, {0, 0, 0.8f}), key(1.2f)}}}),
        skeletal("jump", "frog_jump.mobsa", 0.9f, false,
                 {{kFrogBody,
                   {key(0.0f), key(0.15f, {10, 0, 0}, {0, 0, -2}), key(0.45f, {-15, 0, 0}, {0, -10, 24}),
                    key(0.75f, {}, {0, -20, 0}), key(0.9f, {}, {0, -20, 0})}},
                  {kFrogLegLeft, {key(0.0f), key(0.45f, {-60, 0, 0}), key(0.75f)}},
                  {kFrogLegRight, {key(0.0f), key(0.45f, {-60, 0, 0}), key(0.75f)}}}),
        skeletal("look", "frog_look.mobsa", 1.4f, false,
                 {{kFrogHead,
                   {key(0.0f), key(0.35f, {0, 0, 30}), key(0.7f), key(1.05f, {0, 0, -30}), key(1.4f)}}}),
    };
    return model;
}

// Numbers the owl's joints in the order its joints list gives them. A new joint is best added at
// the end of both, because the existing numbers are used by the parts and tracks.
enum OwlJoint { kOwlBody, kOwlHead, kOwlWingLeft, kOwlWingRight };

// The game turns the owl by (0, pi, 0) on its tag; the owl paths undo it.
ModelDescription owl() {
    ModelDescription model;
    model.file = "owl.mob";
    model.mesh = "owl";
    model.material = "skinned.mom";
    model.joints = {{"body", -1, {0, 0, 14}},
                    {"head", kOwlBody, {0, -2, 30}},
                    {"wing_l", kOwlBody, {-10, 0, 26}},
                    {"wing_r", kOwlBody, {10, 0, 26}}};
    model.parts = {
        part(Shape::Sphere, {24, 22, 32}, {0, 0, 16}, P::kBrown, kOwlBody, {}, 12),
        part(Shape::Sphere, {16, 8, 22}, {0, -8, 14}, P::kSand, kOwlBody, {}, 10),
        part(Shape::Sphere, {24, 22, 20}, {0, -1, 38}, P::kBrown, kOwlHead, {}, 12),
        part(Shape::Sphere, {18, 6, 13}, {0, -10, 38}, P::kCream, kOwlHead, {}, 10),
        part(Shape::Sphere, {7, 3, 7}, {-4.5f, -13, 39}, P::kYellow, kOwlHead, {}, 8),
        part(Shape::Sphere, {7, 3, 7}, {4.5f, -13, 39}, P::kYellow, kOwlHead, {}, 8),
        part(Shape::Sphere, {3.5f, 2, 3.5f}, {-4.5f, -14.5f, 39}, P::kBlack, kOwlHead, {}, 6),
        part(Shape::Sphere, {3.5f, 2, 3.5f}, {4.5f, -14.5f, 39}, P::kBlack, kOwlHead, {}, 6),
        part(Shape::Cone, {3, 3, 5}, {0, -14, 35}, P::kOrange, kOwlHead, {120, 0, 0}, 5),
        part(Shape::Cone, {5, 4, 7}, {-8, 0, 49}, P::kBrown, kOwlHead, {0, -15, 0}, 5),
        part(Shape::Cone, {5, 4, 7}, {8, 0, 49}, P::kBrown, kOwlHead, {0, 15, 0}, 5),
        part(Shape::Sphere, {6, 16, 26}, {-13, 1, 18}, P::kDarkBrown, kOwlWingLeft, {}, 8),
        part(Shape::Sphere, {6, 16, 26}, {13, 1, 18}, P::kDarkBrown, kOwlWingRight, {}, 8),
        part(Shape::Box, {4, 3, 3}, {-5, -4, 1}, P::kOrange, kOwlBody),
        part(Shape::Box, {4, 3, 3}, {5, -4, 1}, P::kOrange, kOwlBody),
    };
    // A wing joint lies at height 26 and the middle of its wing at 18, so at rest the wing hangs
    // down from the shoulder. A turn of 80 degrees therefore spreads it almost level, and 10
    // leaves it near the body. "fly" beats between those two, while "fly_float" keeps the wings
    // spread between 85 and 75. Both tilt the body throughout, as their two body keys have the
    // same turn.
    model.animations = {
        skeletal("fly", "owl_fly.mobsa", 0.6f, true,
                 {{kOwlWingLeft, {key(0.0f, {0, 80, 0}), key(0.3f, {0, 10, 0})}},
                  {kOwlWingRight, {key(0.0f, {0, -80, 0}), key(0.3f, {0, -10, 0})}},
                  {kOwlBody, {key(0.0f, {-20, 0, 0}, {0, 0, -2}), key(0.3f, {-20, 0, 0}, {0, 0, 2})}}}),
        skeletal("fly_float", "owl_fly_float.mobsa", 1.2f, true,
                 {{kOwlWingLeft, {key(0.0f, {0, 85, 0}), key(0.6f, {0, 75, 0})}},
                  {kOwlWingRight, {key(0.0f, {0, -85, 0}), key(0.6f, {0, -75, 0})}},
                  {kOwlBody, {key(0.0f, {-25, 0, 0}), key(0.6f, {-25, 0, 0}, {0, 0, 2})}}}),
        skeletal(
            "idle", "owl_idle.mobsa", 2.4f, true,
            {{kOwlHead, {key(0.0f), key(0.6f, {0, 0, 50}), key(1.2f), key(1.8f, {0, 0, -50}), key(2.4f)}}}),
    };
    return model;
}

// Each tag flies in from beyond the field and lands on a perch at its end.
ModelDescription owlPath(const std::string& location, const std::vector<Vector3f>& perches) {
    std::vector<TagPath> paths;
    const tesk::Quaternionf turn = undo(0, kPi, 0);
    for (size_t index = 0; index < perches.size(); ++index) {
        const Vector3f perch = perches[index];
        // Perches are reached from alternate sides: even indexes start at x = -1200, odd ones at
        // 2400.
        const float side = index % 2 ? 1.0f : -1.0f;
        const Vector3f start{600.0f + side * 1800.0f, perch.y - 900.0f, 650.0f};
        // Six tenths of the way in and then raised by 120, so the owl comes down in an arc. For
        // the first grand_farm perch, (200, 150, 170), the start is (-1200, -750, 650) and this
        // point is (-360, -210, 482).
        const Vector3f middle = Vector3f::lerp(start, perch, 0.6f) + Vector3f(0, 0, 120.0f);
        // Lies 80 beyond the perch as seen from the start, so the owl goes slightly past it and
        // settles back. In the same example this is (280, 90, 210).
        const Vector3f approach = perch + Vector3f(-side * 80.0f, -60.0f, 40.0f);
        // The perch is given twice, which keeps the tag still over the last stretch. The tag's
        // number is the perch's place in the list counted from 1, so reordering the perches
        // changes which tag lands where.
        paths.push_back(
            tagPath("tag_owl_" + std::to_string(index + 1), {start, middle, approach, perch, perch}, turn));
    }
    const std::string name = "game_" + location + "_owl_path";
    return pathModel(name + ".mob", name + ".mobva", 4.0f, paths);
}

ModelDescription bee() {
    ModelDescription model;
    model.file = "bee.mob";
    model.mesh = "bee";
    model.parts = {
        part(Shape::Sphere, {6, 10, 6}, {0, 1, 0}, P::kYellow, -1, {}, 8),
        part(Shape::Cylinder, {6.2f, 6.2f, 1.4f}, {0, 1, 0}, P::kBlack, -1, {90, 0, 0}, 8),
        part(Shape::Cylinder, {5.4f, 5.4f, 1.2f}, {0, 4, 0}, P::kBlack, -1, {90, 0, 0}, 8),
        part(Shape::Sphere, {4.5f, 4.5f, 4.5f}, {0, -5, 0.5f}, P::kBlack, -1, {}, 6),
        part(Shape::Sphere, {7, 4, 0.5f}, {-4, 0, 3.5f}, P::kSky, -1, {0, -20, 0}, 8),
        part(Shape::Sphere, {7, 4, 0.5f}, {4, 0, 3.5f}, P::kSky, -1, {0, 20, 0}, 8),
    };
    // Tracks 4 and 5 are the two wings, the last parts in the list above. The clip lasts just 0.1,
    // hence the higher rate: 40 frames a second give four frames and put the key at 0.05 exactly
    // on a frame, where 24 would give little more than two.
    model.morphs = {morph("process", "bee.mobva", 0.1f, true,
                          {{4, {key(0.0f, {0, -30, 0}), key(0.05f, {0, 30, 0}, {0, 0, -1})}},
                           {5, {key(0.0f, {0, 30, 0}), key(0.05f, {0, -30, 0}, {0, 0, -1})}}},
                          40)};
    return model;
}

ModelDescription beePath() {
    std::vector<Vector3f> points;
    // Thirteen points lead from x = -200 to 1360. The two sines advance at different rates, 1.9
    // and 2.7 per point, so sideways swing and height do not repeat together. The points stay
    // between 15 and 65 high.
    for (int step = 0; step <= 12; ++step) {
        const float t = static_cast<float>(step);
        points.push_back(
            {-200.0f + 130.0f * t, 300.0f + 140.0f * std::sin(t * 1.9f), 40.0f + 25.0f * std::sin(t * 2.7f)});
    }
    return pathModel("bee_path.mob", "bee_path.moxva", 6.0f, {tagPath("tag_bee", points)});
}

// One joint is enough, because the weed rolls as a single body; it is there so that the skeletal
// clip has something to turn.
enum WeedJoint { kWeedRoot };

ModelDescription tumbleweed() {
    ModelDescription model;
    model.file = "tumbleweed.mob";
    model.mesh = "tumbleweed";
    model.material = "skinned.mom";
    model.joints = {{"root", -1, {0, 0, 0}}};
    // Nine thin discs through one centre, tilted differently, make up the ball. The table and the
    // loop below have to agree on the count.
    const Vector3f turns[9] = {{0, 0, 0},   {60, 0, 0},   {120, 0, 0}, {0, 60, 0},  {0, 120, 0},
                               {45, 45, 0}, {-45, 45, 0}, {0, 0, 60},  {90, 30, 30}};
    for (int index = 0; index < 9; ++index) {
        model.parts.push_back(part(Shape::Cylinder, {26, 26, 1.2f}, {0, 0, 0},
                                   index % 3 ? P::kSand : P::kBrown, kWeedRoot, turns[index], 10));
    }
    model.parts.push_back(part(Shape::Sphere, {14, 14, 14}, {0, 0, 0}, P::kBrown, kWeedRoot, {}, 6));
    // One full roll about x in quarter turns. A key at -360 would be the same orientation as the
    // first, so it is left out and the cyclic clip carries on from -270 to the start.
    model.animations = {
        skeletal("process", "tumbleweed_twist.mobsa", 1.0f, true,
                 {{kWeedRoot,
                   {key(0.0f), key(0.25f, {-90, 0, 0}), key(0.5f, {-180, 0, 0}), key(0.75f, {-270, 0, 0})}}},
                 24)};
    return model;
}

ModelDescription tumbleweedPath() {
    std::vector<TagPath> paths;
    for (int lane = 0; lane < 6; ++lane) {
        std::vector<Vector3f> points;
        const float y = -100.0f + 220.0f * static_cast<float>(lane);
        for (int step = 0; step <= 10; ++step) {
            const float x = -900.0f + 300.0f * static_cast<float>(step);
            // The height alternates between 20 and 45, so the weed hops along. Its discs are 26
            // wide, which at the drawn size leaves the lowest edge at 20 - 13 = 7. Adding the lane
            // to the sine keeps the six lanes from weaving alike.
            points.push_back(
                {x, y + 60.0f * std::sin(static_cast<float>(step + lane)), step % 2 ? 45.0f : 20.0f});
        }
        paths.push_back(tagPath("tag_tumbleweed_" + std::to_string(lane + 1), points));
    }
    return pathModel("tumbleweed_path_game_village.mob", "tumbleweed_path_game_village.mobva", 6.0f, paths);
}

// A round web in the x/z plane with its spider; it drifts on the wind.
ModelDescription web() {
    ModelDescription model;
    model.file = "web.mob";
    model.mesh = "web";
    // A box runs right through the centre and so forms two spokes: eight boxes, 22.5 degrees
    // apart, cover half a turn and give sixteen.
    for (int index = 0; index < 8; ++index) {
        model.parts.push_back(part(Shape::Box, {0.6f, 0.6f, 44}, {0, 0, 0}, P::kWhite, -1,
                                   {0, 22.5f * static_cast<float>(index), 0}));
    }
    for (float radius : {7.0f, 13.0f, 19.0f}) {
        for (int index = 0; index < 8; ++index) {
            // The half step puts the middle of a ring thread at 22.5 degrees, 67.5 and so on, with
            // its ends towards the spokes at multiples of 45.
            const float angle = kPi / 4.0f * (static_cast<float>(index) + 0.5f);
            // The distance between two points 45 degrees apart on a circle of this radius: about
            // 5.4, 10 and 14.5 for the three rings.
            const float chord = 2.0f * radius * std::sin(kPi / 8.0f);
            // A turn of -angle would lay the thread along the radius, as in the flat sprays of
            // addRays; the extra 90 degrees lay it across.
            model.parts.push_back(part(Shape::Box, {chord, 0.5f, 0.5f},
                                       {radius * std::cos(angle), 0, radius * std::sin(angle)}, P::kWhite, -1,
                                       {0, -angle * 180.0f / kPi + 90.0f, 0}));
        }
    }
    model.parts.push_back(part(Shape::Sphere, {5, 4, 5}, {2, -1, 3}, P::kBlack, -1, {}, 6));
    model.parts.push_back(part(Shape::Sphere, {3.5f, 3, 3.5f}, {2, -1, 6.5f}, P::kBlack, -1, {}, 6));
    return model;
}

ModelDescription webPath() {
    std::vector<Vector3f> points;
    // Seven points lead from x = -500 to 1600, between 100 and 180 high. The web model has no clip
    // of its own, so its movement has to come from this tag.
    for (int step = 0; step <= 6; ++step) {
        const float t = static_cast<float>(step);
        points.push_back(
            {-500.0f + 350.0f * t, 450.0f + 150.0f * std::sin(t), 140.0f + 40.0f * std::sin(t * 1.7f)});
    }
    return pathModel("web_path.mob", "web_path.mobva", 4.0f, {tagPath("tag_web", points)});
}

// The burst a shot target leaves: rays in every direction around a flash; invisible at rest.
ModelDescription shootEffect() {
    ModelDescription model;
    model.file = "shoot_effect.mob";
    model.mesh = "burst";
    PervertexAnimation process = morph("process", "shoot_effect.mobva", 0.5f, false, {});
    // With three colours taken in turn, colour and lean do not go together here as they do in the
    // mole's two-coloured flash.
    addRays(model, process, 14, 14.0f, 2.5f, {0, 0, 0}, {P::kYellow, P::kWhite, P::kOrange}, 0.0f, 0.5f,
            false);
    // Added after the rays, so they keep indexes 0 to 13 and the flash gets 14, the last one.
    // Stored 0.1 wide, it starts at 10, swells to 14 at 0.15 and is down to 2 at 0.35, while the
    // rays reach full size in between, at 0.25.
    model.parts.push_back(part(Shape::Sphere, {0.1f, 0.1f, 0.1f}, {0, 0, 0}, P::kWhite, -1, {}, 8));
    process.tracks.push_back({static_cast<int>(model.parts.size()) - 1,
                              {key(0.0f, {}, {}, {100, 100, 100}), key(0.15f, {}, {}, {140, 140, 140}),
                               key(0.35f, {}, {}, {20, 20, 20}), key(0.5f, {}, {}, {1, 1, 1})}});
    model.morphs = {process};
    return model;
}

}  // namespace

// Builds the list afresh on a call and returns it by value. What sets variants apart, such as
// size, colours, wing beat, lane height or perches, is passed in here, while the builders hold
// what they share. The butterfly numbers and the names given to the armour, birds, fish and paths
// go into the file names, so they have to stay distinct.
std::vector<ModelDescription> fieldModels() {
    std::vector<ModelDescription> all = {
        mole(),
        moleGround(),
        moleArmour("mole_bucket", true),
        moleArmour("mole_helmet", false),
        headStars(),
        hitCoin(),
        moleHitEffect(),
        bird("bird", 60.0f, P::kBlue, P::kWhite, 0.5f),
        bird("bird_small", 34.0f, P::kBrown, P::kSand, 0.3f),
        birdPath("bird_path", "tag_bird_", 380.0f, 120.0f),
        birdPath("small_bird_path", "tag_small_bird_", 260.0f, 200.0f),
        apple(),
        ashberry(),
        maple(),
        butterfly(1, P::kYellow, P::kOrange),
        butterfly(2, P::kSky, P::kBlue),
        butterfly(3, P::kViolet, P::kPink),
        butterfly(4, P::kMagenta, P::kWhite),
        butterflyPath(),
        fish("fish_carp", 60.0f, P::kOrange, P::kRed),
        fish("fish_small", 30.0f, P::kGrey, P::kSky),
        frog(),
        owl(),
        owlPath("grand_farm", {{200, 150, 170},
                               {950, 200, 190},
                               {400, 800, 160},
                               {1050, 750, 180},
                               {100, 500, 150},
                               {700, 950, 200},
                               {1200, 450, 170},
                               {550, 100, 160},
                               {300, 1000, 180},
                               {850, 550, 150}}),
        owlPath("player_farm", {{250, 200, 160},
                                {900, 150, 180},
                                {450, 850, 170},
                                {1000, 800, 190},
                                {150, 450, 150},
                                {650, 1000, 180},
                                {1150, 500, 160},
                                {500, 120, 170},
                                {350, 950, 160},
                                {800, 600, 150}}),
        owlPath("village", {{180, 250, 180},
                            {1000, 220, 170},
                            {380, 820, 160},
                            {1100, 700, 190},
                            {120, 600, 150},
                            {720, 980, 170},
                            {1250, 420, 180},
                            {600, 80, 160},
                            {280, 1050, 170},
                            {900, 500, 150}}),
        bee(),
        beePath(),
        tumbleweed(),
        tumbleweedPath(),
        web(),
        webPath(),
        shootEffect(),
    };
    return all;
}

}  // namespace quorlund::models
