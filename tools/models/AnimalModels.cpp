// The farm animals: one quadruped skeleton whose proportions, parts and colours make the cow,
// pig, sheep, dog, cat and bear, all sharing the same gaits; the hen's moods on its own rig;
// the drop-in puffs, the two hearts and the bear's capture box. Every animal faces -y
// (heading 0) and stands on z = 0.
#include <cmath>
#include <string>

#include "ModelCatalogue.h"
#include "Palette.h"

namespace quorlund::models {

namespace {

// Size is the full extent along x, y and z, and position is the centre: a leg of height h sits at
// h / 2 to stand on the ground. Rotations are in degrees, and joint -1 ties the part to no joint.
Part part(Shape shape, Vector3f size, Vector3f position, int colour, int joint, Vector3f rotation = {},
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

// Rotations are in degrees about x, y and z. As the animals look along -y, x nods, y tilts
// sideways and z turns to the side. A positive x lowers a head and swings a hanging leg's foot
// backward. Mind the argument order: key() takes the rotation first, scaled() the offset first.
Key key(float time, Vector3f rotation, Vector3f offset = {}) { return Key{time, rotation, offset}; }
Key scaled(float time, float scale, Vector3f offset = {}, Vector3f rotation = {}) {
    return Key{time, rotation, offset, {scale, scale, scale}};
}

// The quadruped skeleton; the ears follow the head.
enum RigJoint { kBody, kHead, kLegFL, kLegFR, kLegBL, kLegBR, kTail, kEarL, kEarR };

// What makes one animal of the rig.
struct Build {
    // Also the stem of the file names: "cow" gives cow.mob and, through the gait, cow_walk.mobsa.
    std::string name;
    float length = 100, width = 50, depth = 50;  // body, along y, x and z
    float legLength = 40, legWidth = 10;
    Vector3f head{30, 34, 30};  // head size x, y, z
    float neckRise = 20;        // head centre above the body centre
    // May be negative, which draws the head back into the body, as the pig does with -4.
    float neckForward = 8;      // head centre ahead of the body's front
    float tailLength = 30;
    int bodyColour = Palette::kWhite;
    int headColour = Palette::kWhite;
    int legColour = Palette::kWhite;
    int footColour = Palette::kHoof;
    float stride = 1.0f;  // seconds of one walk cycle
    bool bigGait = false;  // a bear's heavy roll
};

// Joint places of a build, shared by its parts and its animations.
struct Frame {
    // The hips lie at the height of the body's centre, so the legs reach up into the body and no
    // gap opens when they swing. For the cow, with legs of 44 and a depth of 56, hipZ is 44 + 16.8
    // = 60.8, the belly is at 32.8, headY is -66 and headZ is 84.8.
    float hipZ, frontY, backY, legX, headY, headZ;
    explicit Frame(const Build& b)
        : hipZ(b.legLength + b.depth * 0.3f),
          frontY(-b.length * 0.3f),
          backY(b.length * 0.3f),
          legX(b.width * 0.28f),
          headY(-b.length * 0.5f - b.neckForward),
          headZ(b.legLength + b.depth * 0.3f + b.neckRise) {}
};

// The entries must stand in the order of RigJoint, because parts, parents and tracks refer to
// joints by index. Places are given in the model's space, not relative to the parent. The head's
// joint lies at the base of the neck, so a nod swings the whole head: for the cow it is at y
// -50.4, with the head's centre at -66.
std::vector<Joint> rigJoints(const Build& b) {
    const Frame f(b);
    return {
        {"body", -1, {0, 0, f.hipZ}},
        {"head", kBody, {0, -b.length * 0.42f, f.hipZ + b.depth * 0.2f}},
        {"leg_fl", kBody, {-f.legX, f.frontY, f.hipZ}},
        {"leg_fr", kBody, {f.legX, f.frontY, f.hipZ}},
        {"leg_bl", kBody, {-f.legX, f.backY, f.hipZ}},
        {"leg_br", kBody, {f.legX, f.backY, f.hipZ}},
        {"tail", kBody, {0, b.length * 0.48f, f.hipZ + b.depth * 0.2f}},
        {"ear_l", kHead, {-b.head.x * 0.45f, f.headY, f.headZ + b.head.z * 0.3f}},
        {"ear_r", kHead, {b.head.x * 0.45f, f.headY, f.headZ + b.head.z * 0.3f}},
    };
}

// Body, neck, head, eyes, four legs with feet: the parts every animal of the rig has.
std::vector<Part> rigParts(const Build& b) {
    // These parts come first in the model, and each animal adds its own after them.
    const Frame f(b);
    std::vector<Part> parts;
    parts.push_back(part(Shape::Sphere, {b.width, b.length, b.depth}, {0, 0, f.hipZ}, b.bodyColour, kBody, {}, 12));
    const Vector3f neckBase(0, -b.length * 0.4f, f.hipZ + b.depth * 0.1f);
    const Vector3f headCentre(0, f.headY, f.headZ);
    // The neck is a ball halfway between the front of the body and the head. It wears the body's
    // colour but hangs on the head's joint, so it follows a nod while its back end stays inside
    // the body.
    const Vector3f neckMid = (neckBase + headCentre) * 0.5f;
    parts.push_back(part(Shape::Sphere, {b.head.x * 0.75f, b.head.y * 0.8f, b.head.z * 0.9f}, neckMid, b.bodyColour,
                         kHead, {}, 8));
    parts.push_back(part(Shape::Sphere, b.head, headCentre, b.headColour, kHead, {}, 10));
    // The same loop over -1 and 1 is used for pairs throughout: side mirrors the x place and,
    // where there is one, the angle. The eyes sit toward -y, on the face.
    for (float side : {-1.0f, 1.0f}) {
        parts.push_back(part(Shape::Sphere, {b.head.x * 0.14f, b.head.x * 0.14f, b.head.x * 0.14f},
                             {side * b.head.x * 0.3f, f.headY - b.head.y * 0.36f, f.headZ + b.head.z * 0.14f},
                             Palette::kBlack, kHead, {}, 6));
    }
    const int legs[4] = {kLegFL, kLegFR, kLegBL, kLegBR};
    for (int index = 0; index < 4; ++index) {
        // Even indexes are on the left (-x) and the first two are in front, which must agree with
        // the order of legs[] above. Otherwise a leg would be drawn at one corner and swing from
        // another.
        const float x = (index % 2 == 0 ? -1.0f : 1.0f) * f.legX;
        const float y = index < 2 ? f.frontY : f.backY;
        parts.push_back(part(Shape::Cylinder, {b.legWidth, b.legWidth, f.hipZ}, {x, y, f.hipZ * 0.5f}, b.legColour,
                             legs[index], {}, 8));
        // The foot is a tenth wider than the leg so that it shows around it. Its centre is at half
        // its height, which puts the sole on z = 0: for the cow 7.92 high, centred at 3.96.
        parts.push_back(part(Shape::Cylinder, {b.legWidth * 1.1f, b.legWidth * 1.1f, b.legLength * 0.18f},
                             {x, y - b.legWidth * 0.05f, b.legLength * 0.09f}, b.footColour, legs[index], {}, 8));
    }
    return parts;
}

// Gaits shared by every animal of the rig. The helpers key only joints that exist (>= 0).
struct Gait {
    // Joint numbers are fields rather than constants so that another rig can put in its own; -1
    // stands for a joint it lacks. The defaults are those of the quadruped.
    int body = kBody, head = kHead, fl = kLegFL, fr = kLegFR, bl = kLegBL, br = kLegBR, tail = kTail;
    int earL = kEarL, earR = kEarR;
    float legLength = 40;
    std::string res;

    // Gives an animation without tracks, which the caller adds. The file name comes from res and
    // the name, so names must differ within one animal or two animations would share a file.
    SkeletalAnimation make(const std::string& name, float duration, bool cyclic, int frameRate = 20) const {
        SkeletalAnimation animation;
        animation.name = name;
        animation.file = res + "_" + name + ".mobsa";
        animation.duration = duration;
        animation.frameRate = frameRate;
        animation.cyclic = cyclic;
        return animation;
    }
    // A negative joint is passed over silently, which lets one gait serve a rig with fewer limbs.
    // It is static, so the animals also call it directly with a joint of their rig.
    static void track(SkeletalAnimation& animation, int joint, std::vector<Key> keys) {
        if (joint >= 0) {
            animation.tracks.push_back({joint, std::move(keys)});
        }
    }

    // Diagonal pairs swing together; the body bobs twice a cycle.
    SkeletalAnimation stepping(const std::string& name, float period, float swing, float bob, float pitch) const {
        // Front left and back right start at +swing while the other two start at -swing, and they
        // trade places at half the period. For a walk of 1 second that is 0.5, with the body
        // highest at 0.25 and 0.75. There is no key at the period's end: the way back to the first
        // pose is left to the cyclic flag.
        SkeletalAnimation a = make(name, period, true);
        const float h = period * 0.5f, q = period * 0.25f;
        track(a, fl, {key(0, {swing, 0, 0}), key(h, {-swing, 0, 0})});
        track(a, br, {key(0, {swing, 0, 0}), key(h, {-swing, 0, 0})});
        track(a, fr, {key(0, {-swing, 0, 0}), key(h, {swing, 0, 0})});
        track(a, bl, {key(0, {-swing, 0, 0}), key(h, {swing, 0, 0})});
        track(a, body,
              {key(0, {pitch, 0, 0}), key(q, {0, 0, 0}, {0, 0, bob}), key(h, {-pitch, 0, 0}),
               key(h + q, {0, 0, 0}, {0, 0, bob})});
        track(a, head, {key(0, {4, 0, 0}), key(q, {-4, 0, 0}), key(h, {4, 0, 0}), key(h + q, {-4, 0, 0})});
        track(a, tail, {key(0, {0, 0, 12}), key(h, {0, 0, -12})});
        return a;
    }

    // The run uses the same steps at twice the pace, with a wider swing, a higher bob and a body
    // that rocks by 5 degrees; the walk keeps the body level.
    SkeletalAnimation walk() const { return stepping("walk", 1.0f, 24, 1.0f, 0); }
    SkeletalAnimation run() const { return stepping("run", 0.5f, 38, 2.5f, 5); }

    // The head looks to one side, rests there from 0.8 to 1.6 seconds, then glances back less far:
    // with 22 degrees it reaches -13.2 on the other side. Just the left ear flicks, which keeps
    // the pose from looking symmetrical.
    SkeletalAnimation idle(const std::string& name = "idle", float lookSide = 22) const {
        SkeletalAnimation a = make(name, 3.0f, true, 15);
        track(a, head, {key(0, {0, 0, 0}), key(0.8f, {0, 0, lookSide}), key(1.6f, {0, 0, lookSide}),
                        key(2.3f, {0, 0, -lookSide * 0.6f})});
        track(a, body, {key(0, {0, 0, 0}), key(1.5f, {0, 0, 0}, {0, 0, 0.6f})});
        track(a, tail, {key(0, {0, 0, 15}), key(1.5f, {0, 0, -15})});
        track(a, earL, {key(0, {0, 0, 0}), key(0.3f, {0, -15, 0}), key(0.6f, {0, 0, 0})});
        return a;
    }

    // Head down to the grass, a few bites, head up again: one meal.
    SkeletalAnimation eat() const {
        // The bites are the swings between about 42 and 52 degrees while the head is down. The
        // front feet move forward for that time and return with the head, so the animation begins
        // and ends in the rest pose.
        SkeletalAnimation a = make("eat", 2.4f, false);
        track(a, head, {key(0, {0, 0, 0}), key(0.4f, {50, 0, 0}), key(0.7f, {42, 0, 0}), key(1.0f, {52, 0, 0}),
                        key(1.3f, {42, 0, 0}), key(1.6f, {52, 0, 0}), key(1.9f, {46, 0, 0}), key(2.4f, {0, 0, 0})});
        track(a, fl, {key(0, {0, 0, 0}), key(0.4f, {-8, 0, 0}), key(2.0f, {-8, 0, 0}), key(2.4f, {0, 0, 0})});
        track(a, fr, {key(0, {0, 0, 0}), key(0.4f, {-8, 0, 0}), key(2.0f, {-8, 0, 0}), key(2.4f, {0, 0, 0})});
        track(a, tail, {key(0, {0, 0, 0}), key(0.8f, {0, 0, 18}), key(1.6f, {0, 0, -18}), key(2.4f, {0, 0, 0})});
        return a;
    }

    // Resting as a farm animal rests: the body lowered onto the ground, the front legs folded back
    // and the hind legs forward under the belly, the head held up, a little lowered. Never legs
    // stretched out before and behind, which reads as an animal fallen over dead.
    static std::vector<Key> folding(Vector3f fold, float from, float to, bool down) {
        // For the way up the poses are swapped, not the times: from and to keep their order, as
        // keys run forward in time.
        return down ? std::vector<Key>{key(from, {0, 0, 0}), key(to, fold)}
                    : std::vector<Key>{key(from, fold), key(to, {0, 0, 0})};
    }
    SkeletalAnimation lie(const std::string& name, bool down) const {
        SkeletalAnimation a = make(name, 1.2f, false);
        // The legs hang from the body and sink with it, so they must fold or they would go through
        // the ground. Seven tenths of the leg bring the cow's belly from 32.8 down by 30.8 to
        // about 2 units above the ground.
        const float drop = legLength * 0.7f;
        // Sleep ends in the pose in which stand_up begins, so the two join without a jump. Change
        // a drop or a fold in both directions together.
        track(a, body, down ? std::vector<Key>{key(0, {}), key(1.0f, {0, 0, 0}, {0, 0, -drop})}
                            : std::vector<Key>{key(0, {}, {0, 0, -drop}), key(1.0f, {0, 0, 0})});
        track(a, fl, folding({80, 0, -12}, 0, 1.0f, down));
        track(a, fr, folding({80, 0, 12}, 0, 1.0f, down));
        track(a, bl, folding({-80, 0, 12}, 0, 1.0f, down));
        track(a, br, folding({-80, 0, -12}, 0, 1.0f, down));
        // The head moves from 0.2 to 1.2 seconds, a little behind the body, which is why the
        // animation lasts longer than the other tracks.
        track(a, head, folding({8, 0, 0}, 0.2f, 1.2f, down));
        return a;
    }
    SkeletalAnimation sleep() const { return lie("sleep", true); }
    SkeletalAnimation standUp() const { return lie("stand_up", false); }

    // Squat, tail up, and up again: laying a product.
    SkeletalAnimation drop() const {
        // Body and hind legs hold the squat from 0.4 to 1.0 seconds. The negative pitch lifts the
        // front and lowers the rump, and the drop of a fifth of the leg, 8.8 units for the cow,
        // adds to it.
        SkeletalAnimation a = make("drop", 1.4f, false);
        track(a, body, {key(0, {}), key(0.4f, {-10, 0, 0}, {0, 0, -legLength * 0.2f}), key(1.0f, {-10, 0, 0}, {0, 0, -legLength * 0.2f}),
                        key(1.4f, {})});
        track(a, bl, {key(0, {}), key(0.4f, {-25, 0, 0}), key(1.0f, {-25, 0, 0}), key(1.4f, {})});
        track(a, br, {key(0, {}), key(0.4f, {-25, 0, 0}), key(1.0f, {-25, 0, 0}), key(1.4f, {})});
        track(a, tail, {key(0, {}), key(0.4f, {-50, 0, 0}), key(1.0f, {-50, 0, 0}), key(1.4f, {})});
        track(a, head, {key(0, {}), key(0.5f, {-12, 0, 0}), key(1.4f, {})});
        return a;
    }

    // Legs spread wide while dropping from the sky.
    SkeletalAnimation fall() const {
        // The front legs stay stretched forward and the hind legs back; they just paddle by 10
        // degrees, left against right, for as long as the loop runs.
        SkeletalAnimation a = make("fall", 0.6f, true);
        track(a, fl, {key(0, {-35, 0, -10}), key(0.3f, {-45, 0, 10})});
        track(a, fr, {key(0, {-45, 0, 10}), key(0.3f, {-35, 0, -10})});
        track(a, bl, {key(0, {35, 0, 10}), key(0.3f, {45, 0, -10})});
        track(a, br, {key(0, {45, 0, -10}), key(0.3f, {35, 0, 10})});
        track(a, head, {key(0, {-20, 0, 0}), key(0.3f, {-28, 0, 0})});
        track(a, tail, {key(0, {-60, 0, 0}), key(0.3f, {-70, 0, 0})});
        return a;
    }

    // Landing: a squash, a bounce and a shake of the head.
    SkeletalAnimation appearance() const {
        SkeletalAnimation a = make("appearance", 1.0f, false);
        // The squash is a lowered body, not a change of scale. The cow starts 13.2 units down,
        // springs to 6.6 above its stance at 0.25 seconds and rests from 0.5, while the head is
        // still shaking.
        const float squash = legLength * 0.3f;
        track(a, body, {key(0, {}, {0, 0, -squash}), key(0.25f, {}, {0, 0, squash * 0.5f}), key(0.5f, {}), key(1.0f, {})});
        track(a, fl, {key(0, {-20, 0, 0}), key(0.3f, {}), key(1.0f, {})});
        track(a, fr, {key(0, {-20, 0, 0}), key(0.3f, {}), key(1.0f, {})});
        track(a, bl, {key(0, {20, 0, 0}), key(0.3f, {}), key(1.0f, {})});
        track(a, br, {key(0, {20, 0, 0}), key(0.3f, {}), key(1.0f, {})});
        track(a, head, {key(0, {}), key(0.5f, {0, 18, 0}), key(0.65f, {0, -18, 0}), key(0.8f, {0, 12, 0}), key(1.0f, {})});
        return a;
    }

    // Trembling with the head pulled back.
    SkeletalAnimation fear(const std::string& name = "fear") const {
        // The body shifts by 1.2 units to each side every 0.05 seconds, hence a frame rate above
        // the default 20. Ears and tail have one key each, which simply holds a pose. The name is
        // a parameter because the bear asks for the same motion as fear_1.
        SkeletalAnimation a = make(name, 1.0f, true, 25);
        track(a, body, {key(0, {}, {-1.2f, 0, -1}), key(0.05f, {}, {1.2f, 0, -1}), key(0.1f, {}, {-1.2f, 0, -1}),
                        key(0.15f, {}, {1.2f, 0, -1})});
        track(a, head, {key(0, {-15, 0, 0}), key(0.5f, {-18, 0, 8}), key(1.0f, {-15, 0, 0})});
        track(a, earL, {key(0, {0, -30, 0})});
        track(a, earR, {key(0, {0, 30, 0})});
        track(a, tail, {key(0, {40, 0, 0})});
        return a;
    }

    SkeletalAnimation turn() const {
        // One diagonal pair of legs treads while body and head swing to the same side together.
        SkeletalAnimation a = make("turn", 1.2f, true);
        track(a, body, {key(0, {0, 0, -20}), key(0.6f, {0, 0, 20})});
        track(a, fl, {key(0, {15, 0, 0}), key(0.3f, {-15, 0, 0})});
        track(a, br, {key(0, {-15, 0, 0}), key(0.3f, {15, 0, 0})});
        track(a, head, {key(0, {0, 0, -15}), key(0.6f, {0, 0, 15})});
        return a;
    }

    // The head tilts one way and the other: puzzled.
    SkeletalAnimation wonder() const {
        // The tilt is about y, the line of sight, so the head leans without looking away. Only the
        // left ear takes part.
        SkeletalAnimation a = make("wonder", 1.8f, false);
        track(a, head, {key(0, {}), key(0.4f, {-10, 25, 0}), key(0.9f, {-10, 25, 0}), key(1.3f, {-10, -25, 0}),
                        key(1.8f, {})});
        track(a, earL, {key(0, {}), key(0.4f, {0, -20, 0}), key(1.8f, {})});
        return a;
    }
};

// Carries over the leg length, which scales the drops and squashes, and the name for the files.
// The joint numbers stay at the quadruped's defaults.
Gait gaitOf(const Build& b) {
    Gait gait;
    gait.legLength = b.legLength;
    gait.res = b.name;
    return gait;
}

// The animations every animal of the rig plays (the program's and animals.lua's names).
std::vector<SkeletalAnimation> commonAnimations(const Gait& g) {
    return {g.appearance(), g.idle(), g.walk(), g.run(), g.eat(), g.sleep(), g.standUp(), g.drop(), g.fall(), g.fear()};
}

// The build must be complete before this call, as joints and parts are worked out from it here; a
// later change to the build would not reach them. Animations are left empty for the caller.
ModelDescription rigModel(const Build& b) {
    ModelDescription model;
    model.file = b.name + ".mob";
    model.mesh = b.name;
    model.material = ModelCatalogue::kSkinnedMaterial;
    model.joints = rigJoints(b);
    model.parts = rigParts(b);
    return model;
}

ModelDescription cow() {
    Build b;
    b.name = "cow";
    b.length = 120, b.width = 56, b.depth = 56, b.legLength = 44, b.legWidth = 12;
    b.head = {30, 40, 30}, b.neckRise = 24, b.neckForward = 6;
    b.bodyColour = b.headColour = b.legColour = Palette::kWhite;
    ModelDescription model = rigModel(b);
    const Frame f(b);
    // A reference to the model's own list, so the parts added below follow those of the rig.
    auto& p = model.parts;
    // Black patches on both flanks, the back and the face.
    for (float side : {-1.0f, 1.0f}) {
        // A patch is a thin ellipsoid sunk into the flank so that a shallow cap shows. Its centre
        // is at 0.45 x 56 = 25.2 and it reaches 29.2, while the body's side is at 28. Set deeper
        // it would vanish; further out it would look stuck on.
        p.push_back(part(Shape::Sphere, {8, 40, 32}, {side * b.width * 0.45f, -10, f.hipZ + 4}, Palette::kBlack, kBody, {}, 8));
        p.push_back(part(Shape::Sphere, {8, 28, 26}, {side * b.width * 0.43f, 34, f.hipZ - 2}, Palette::kBlack, kBody, {}, 8));
        // Horns, curving up and out.
        p.push_back(part(Shape::Cone, {5, 5, 14}, {side * 11, f.headY + 6, f.headZ + 19}, Palette::kCream, kHead,
                         {0, side * 30, 0}, 6));
        // Left is -x, so a negative side takes the left ear's joint. Parts meant to flick must
        // hang on an ear's joint and not on the head's.
        p.push_back(part(Shape::Sphere, {12, 5, 8}, {side * 19, f.headY + 8, f.headZ + 9}, Palette::kWhite, side < 0 ? kEarL : kEarR,
                         {0, 0, side * 10}, 6));
    }
    p.push_back(part(Shape::Sphere, {34, 30, 10}, {0, 0, f.hipZ + b.depth * 0.46f}, Palette::kBlack, kBody, {}, 8));
    p.push_back(part(Shape::Sphere, {22, 24, 20}, {6, f.headY - 4, f.headZ + 6}, Palette::kBlack, kHead, {}, 8));
    // Pink muzzle with nostrils.
    p.push_back(part(Shape::Box, {24, 12, 16}, {0, f.headY - 20, f.headZ - 6}, Palette::kPink, kHead));
    // The muzzle's front face is 26 units ahead of the head's centre, and this box of thickness 1
    // is centred at 26.5, so it lies right on that face. Moving the muzzle means moving the
    // nostrils with it.
    p.push_back(part(Shape::Box, {3, 1, 3}, {-5, f.headY - 26.5f, f.headZ - 3}, Palette::kDarkGrey, kHead));
    p.push_back(part(Shape::Box, {3, 1, 3}, {5, f.headY - 26.5f, f.headZ - 3}, Palette::kDarkGrey, kHead));
    // Udder and teats under the belly, behind the middle.
    p.push_back(part(Shape::Sphere, {22, 22, 16}, {0, 28, f.hipZ - b.depth * 0.45f}, Palette::kPink, kBody, {}, 8));
    // Two by two places around the udder's centre at y 28. The teats reach about 2 units below the
    // udder; higher up they would be hidden in it.
    for (float x : {-5.0f, 5.0f}) {
        for (float y : {23.0f, 33.0f}) {
            p.push_back(part(Shape::Cylinder, {3, 3, 6}, {x, y, f.hipZ - b.depth * 0.58f}, Palette::kPink, kBody, {}, 6));
        }
    }
    // Tail hanging down with a black tuft.
    p.push_back(part(Shape::Cylinder, {3, 3, 34}, {0, b.length * 0.49f, f.hipZ - 6}, Palette::kWhite, kTail, {}, 6));
    // The hanging tail ends 23 units below the hips, so a tuft centred at 24 covers its open end.
    // Both hang on the tail's joint and swing together.
    p.push_back(part(Shape::Sphere, {7, 7, 10}, {0, b.length * 0.49f, f.hipZ - 24}, Palette::kBlack, kTail, {}, 6));
    const Gait g = gaitOf(b);
    model.animations = commonAnimations(g);
    model.animations.push_back(g.turn());
    return model;
}

ModelDescription pig() {
    Build b;
    b.name = "pig";
    b.length = 80, b.width = 46, b.depth = 42, b.legLength = 18, b.legWidth = 10;
    // The low rise and the negative forward value set the head close against the body: its centre
    // is at y -36, while the body begins at -40.
    b.head = {30, 28, 28}, b.neckRise = 6, b.neckForward = -4;
    b.bodyColour = b.headColour = b.legColour = Palette::kPink;
    b.footColour = Palette::kSnout;
    ModelDescription model = rigModel(b);
    const Frame f(b);
    auto& p = model.parts;
    // The snout: a flat disc on the front of the face with two nostrils.
    p.push_back(part(Shape::Cylinder, {14, 12, 8}, {0, f.headY - 15, f.headZ - 3}, Palette::kSnout, kHead, {90, 0, 0}, 10));
    // The snout's cylinder is turned by 90 degrees about x, so its height of 8 points forward and
    // its face lies 19 units ahead of the head's centre. The nostrils, centred at 19.2, just stand
    // out from it.
    p.push_back(part(Shape::Box, {2.5f, 1, 3.5f}, {-3, f.headY - 19.2f, f.headZ - 3}, Palette::kDarkRed, kHead));
    p.push_back(part(Shape::Box, {2.5f, 1, 3.5f}, {3, f.headY - 19.2f, f.headZ - 3}, Palette::kDarkRed, kHead));
    // Ears flopping forward.
    for (float side : {-1.0f, 1.0f}) {
        p.push_back(part(Shape::Cone, {10, 4, 12}, {side * 9, f.headY - 2, f.headZ + 15}, Palette::kSnout, side < 0 ? kEarL : kEarR,
                         {-40, side * 15, 0}, 4));
    }
    // A curly tail: three small beads in a ring.
    for (int index = 0; index < 4; ++index) {
        // Four beads at 0, 1.4, 2.8 and 4.2 radians on a circle of radius 4 make about two thirds
        // of a turn. The ring stays open and so reads as a curl.
        const float angle = static_cast<float>(index) * 1.4f;
        p.push_back(part(Shape::Sphere, {3.5f, 3.5f, 3.5f},
                         {std::sin(angle) * 4, b.length * 0.52f + 2, f.hipZ + 6 + std::cos(angle) * 4}, Palette::kSnout, kTail,
                         {}, 6));
    }
    const Gait g = gaitOf(b);
    model.animations = commonAnimations(g);
    model.animations.push_back(g.wonder());
    // Built with the rig's joint constants directly, which is right here because the pig's gait
    // keeps the default numbers. The nose stays down between 40 and 55 degrees, and the left front
    // leg scrapes along.
    SkeletalAnimation dig = g.make("dig", 1.6f, true);
    Gait::track(dig, kHead, {key(0, {40, 0, 0}), key(0.2f, {55, 0, -10}), key(0.4f, {40, 0, 0}), key(0.6f, {55, 0, 10}),
                             key(0.8f, {40, 0, 0}), key(1.2f, {55, 0, -5})});
    Gait::track(dig, kLegFL, {key(0, {-10, 0, 0}), key(0.4f, {15, 0, 0}), key(0.8f, {-10, 0, 0})});
    Gait::track(dig, kTail, {key(0, {0, 0, 20}), key(0.2f, {0, 0, -20})});
    // The list takes a copy, so the tracks have to be complete before this line.
    model.animations.push_back(dig);
    return model;
}

ModelDescription sheep() {
    Build b;
    b.name = "sheep";
    b.length = 82, b.width = 54, b.depth = 52, b.legLength = 26, b.legWidth = 7;
    b.head = {22, 28, 24}, b.neckRise = 20, b.neckForward = 2;
    b.bodyColour = Palette::kFleece;
    b.headColour = b.legColour = b.footColour = Palette::kSheepFace;
    ModelDescription model = rigModel(b);
    const Frame f(b);
    auto& p = model.parts;
    // Woolly bumps over the back and sides.
    const float bumps[][3] = {{-16, -22, 14}, {16, -22, 14}, {0, -8, 22}, {-18, 6, 12}, {18, 6, 12},
                              {0, 14, 22},    {-14, 26, 10}, {14, 26, 10}, {0, 32, 16}, {0, -28, 8}};
    // Each entry is x, y and the height above the body's centre, in model units. They do not
    // follow the build: a longer or wider sheep needs new places here.
    for (const auto& bump : bumps) {
        p.push_back(part(Shape::Sphere, {26, 26, 24}, {bump[0], bump[1], f.hipZ + bump[2]}, Palette::kFleece, kBody, {}, 8));
    }
    // A tuft of wool on the head and a fluffy short tail.
    p.push_back(part(Shape::Sphere, {18, 16, 10}, {0, f.headY + 4, f.headZ + 11}, Palette::kFleece, kHead, {}, 8));
    p.push_back(part(Shape::Sphere, {12, 12, 14}, {0, b.length * 0.5f, f.hipZ + 8}, Palette::kFleece, kTail, {}, 8));
    for (float side : {-1.0f, 1.0f}) {
        p.push_back(part(Shape::Sphere, {12, 4, 6}, {side * 14, f.headY + 2, f.headZ + 5}, Palette::kSheepFace,
                         side < 0 ? kEarL : kEarR, {0, side * 20, 0}, 6));
    }
    const Gait g = gaitOf(b);
    model.animations = commonAnimations(g);
    model.animations.push_back(g.wonder());
    return model;
}

ModelDescription dog() {
    Build b;
    b.name = "dog";
    b.length = 62, b.width = 26, b.depth = 28, b.legLength = 26, b.legWidth = 7;
    b.head = {22, 24, 22}, b.neckRise = 22, b.neckForward = 4;
    b.bodyColour = b.headColour = b.legColour = Palette::kBrown;
    b.footColour = Palette::kSand;
    ModelDescription model = rigModel(b);
    const Frame f(b);
    auto& p = model.parts;
    // Light chest and muzzle, black nose.
    p.push_back(part(Shape::Sphere, {18, 22, 22}, {0, -b.length * 0.36f, f.hipZ - 2}, Palette::kSand, kBody, {}, 8));
    p.push_back(part(Shape::Box, {11, 14, 10}, {0, f.headY - 14, f.headZ - 4}, Palette::kSand, kHead));
    p.push_back(part(Shape::Sphere, {6, 4, 5}, {0, f.headY - 21, f.headZ - 1}, Palette::kBlack, kHead, {}, 6));
    // Floppy ears hanging down the sides of the head.
    for (float side : {-1.0f, 1.0f}) {
        // Thin in x and long in z, the ear lies along the side of the head. It has a joint of its
        // own, so idle and fear can move it apart from the head.
        p.push_back(part(Shape::Sphere, {4, 11, 20}, {side * 12.5f, f.headY + 1, f.headZ - 2}, Palette::kDarkBrown,
                         side < 0 ? kEarL : kEarR, {0, side * 12, 0}, 8));
    }
    // Tail up and back.
    p.push_back(part(Shape::Cylinder, {4, 4, 24}, {0, b.length * 0.5f + 6, f.hipZ + 12}, Palette::kBrown, kTail, {-40, 0, 0}, 6));
    const Gait g = gaitOf(b);
    model.animations = commonAnimations(g);
    // The lunge comes at 0.2 seconds, with the body 8 units forward (-y) and the head thrown up.
    // From 0.5 the dog is back in its crouch and waits there until the next round.
    SkeletalAnimation attack = g.make("attack", 0.8f, true);
    Gait::track(attack, kBody, {key(0, {8, 0, 0}, {0, 0, -3}), key(0.2f, {-6, 0, 0}, {0, -8, 2}), key(0.5f, {8, 0, 0}, {0, 0, -3})});
    Gait::track(attack, kHead, {key(0, {15, 0, 0}), key(0.2f, {-10, 0, 0}), key(0.5f, {15, 0, 0})});
    Gait::track(attack, kLegFL, {key(0, {-30, 0, 0}), key(0.3f, {10, 0, 0})});
    Gait::track(attack, kLegFR, {key(0, {-30, 0, 0}), key(0.3f, {10, 0, 0})});
    Gait::track(attack, kTail, {key(0, {0, 0, 25}), key(0.1f, {0, 0, -25})});
    // A hop of 8 units in the first 0.4 seconds of each round, with the tail swinging wide and the
    // ears mirrored by opposite signs.
    SkeletalAnimation happy = g.make("happy", 0.8f, true);
    Gait::track(happy, kBody, {key(0, {}), key(0.2f, {-8, 0, 0}, {0, 0, 8}), key(0.4f, {})});
    Gait::track(happy, kTail, {key(0, {0, 0, 40}), key(0.1f, {0, 0, -40})});
    Gait::track(happy, kHead, {key(0, {-10, 0, 0}), key(0.4f, {-20, 0, 0})});
    Gait::track(happy, kEarL, {key(0, {0, -20, 0}), key(0.2f, {0, 10, 0})});
    Gait::track(happy, kEarR, {key(0, {0, 20, 0}), key(0.2f, {0, -10, 0})});
    SkeletalAnimation scratch = g.make("scratch", 1.6f, false);
    Gait::track(scratch, kBody, {key(0, {}), key(0.3f, {-12, 0, 6}, {0, 0, -6}), key(1.3f, {-12, 0, 6}, {0, 0, -6}), key(1.6f, {})});
    // The right hind leg goes between -60 and -35 degrees every 0.1 seconds up to 0.9, then stays
    // raised until 1.3. Body and head keep their lean for the same time, so they come back
    // together with the leg.
    Gait::track(scratch, kLegBR, {key(0, {}), key(0.3f, {-60, 0, 0}), key(0.4f, {-35, 0, 0}), key(0.5f, {-60, 0, 0}),
                                  key(0.6f, {-35, 0, 0}), key(0.7f, {-60, 0, 0}), key(0.8f, {-35, 0, 0}), key(0.9f, {-60, 0, 0}),
                                  key(1.3f, {-60, 0, 0}), key(1.6f, {})});
    Gait::track(scratch, kHead, {key(0, {}), key(0.3f, {0, 20, 10}), key(1.3f, {0, 20, 10}), key(1.6f, {})});
    SkeletalAnimation yip = g.make("yip", 0.6f, false);
    Gait::track(yip, kHead, {key(0, {}), key(0.15f, {-30, 0, 0}), key(0.3f, {-5, 0, 0}), key(0.45f, {-30, 0, 0}), key(0.6f, {})});
    Gait::track(yip, kBody, {key(0, {}), key(0.15f, {-5, 0, 0}, {0, 0, 2}), key(0.6f, {})});
    model.animations.insert(model.animations.end(), {attack, happy, scratch, yip});
    return model;
}

ModelDescription cat() {
    Build b;
    b.name = "cat";
    b.length = 44, b.width = 18, b.depth = 19, b.legLength = 15, b.legWidth = 5;
    b.head = {18, 16, 16}, b.neckRise = 14, b.neckForward = 2;
    b.bodyColour = b.headColour = b.legColour = Palette::kGinger;
    b.footColour = Palette::kWhite;
    ModelDescription model = rigModel(b);
    const Frame f(b);
    auto& p = model.parts;
    // Darker stripes across the back.
    for (float y : {-10.0f, -2.0f, 6.0f, 14.0f}) {
        // The boxes are sunk into the back: their tops are 10.98 above the body's centre, where
        // the back itself is at 9.5, so about 1.5 units show along the middle.
        p.push_back(part(Shape::Box, {16, 3, 6}, {0, y, f.hipZ + b.depth * 0.42f}, Palette::kDarkGinger, kBody));
    }
    // Pointed ears, a pink nose and a white chin.
    for (float side : {-1.0f, 1.0f}) {
        p.push_back(part(Shape::Cone, {6, 4, 8}, {side * 5.5f, f.headY + 1, f.headZ + 9}, Palette::kGinger, side < 0 ? kEarL : kEarR,
                         {}, 4));
    }
    p.push_back(part(Shape::Sphere, {2.5f, 2, 2}, {0, f.headY - 8, f.headZ}, Palette::kPink, kHead, {}, 6));
    p.push_back(part(Shape::Sphere, {10, 8, 7}, {0, f.headY - 4, f.headZ - 5}, Palette::kWhite, kHead, {}, 8));
    // A long tail curving up.
    p.push_back(part(Shape::Cylinder, {3.5f, 3.5f, 20}, {0, b.length * 0.5f + 5, f.hipZ + 6}, Palette::kGinger, kTail, {-45, 0, 0}, 6));
    // Carries the tail on where the first piece ends, about 13 units above the hips, and stands
    // steeper. Both pieces share one joint, so the curve keeps its shape while the tail swings.
    p.push_back(part(Shape::Cylinder, {3.5f, 3.5f, 12}, {0, b.length * 0.5f + 11, f.hipZ + 19}, Palette::kDarkGinger, kTail, {-10, 0, 0}, 6));
    const Gait g = gaitOf(b);
    model.animations = commonAnimations(g);
    // The offsets carry the cat itself: 3 units back and 5 down to crouch, 20 forward and 10 up in
    // the leap, 24 forward on landing. It then slides back to where it stood, as the last key is
    // the rest pose.
    SkeletalAnimation attack = g.make("attack", 1.2f, false);  // crouch and pounce
    Gait::track(attack, kBody, {key(0, {}), key(0.4f, {4, 0, 0}, {0, 3, -5}), key(0.7f, {-15, 0, 0}, {0, -20, 10}),
                                key(0.9f, {5, 0, 0}, {0, -24, 0}), key(1.2f, {})});
    Gait::track(attack, kLegFL, {key(0, {}), key(0.7f, {-60, 0, 0}), key(1.2f, {})});
    Gait::track(attack, kLegFR, {key(0, {}), key(0.7f, {-60, 0, 0}), key(1.2f, {})});
    Gait::track(attack, kTail, {key(0, {}), key(0.4f, {0, 0, 25}), key(0.55f, {0, 0, -25}), key(1.2f, {})});
    SkeletalAnimation swipe = g.make("attack_2", 0.8f, false);  // a paw swipe
    Gait::track(swipe, kLegFR, {key(0, {}), key(0.2f, {-80, 0, 20}), key(0.35f, {-60, 0, -30}), key(0.6f, {-80, 0, 20}), key(0.8f, {})});
    Gait::track(swipe, kHead, {key(0, {}), key(0.2f, {-10, 0, 0}), key(0.8f, {})});
    // The body tips forward by 16 degrees, and the front legs reach out by 55 against it, so that
    // they point ahead instead of folding under the chest.
    SkeletalAnimation stretch = g.make("stretch", 2.0f, false);  // front down, rump up
    Gait::track(stretch, kBody, {key(0, {}), key(0.6f, {16, 0, 0}, {0, 0, -3}), key(1.4f, {16, 0, 0}, {0, 0, -3}), key(2.0f, {})});
    Gait::track(stretch, kLegFL, {key(0, {}), key(0.6f, {-55, 0, 0}), key(1.4f, {-55, 0, 0}), key(2.0f, {})});
    Gait::track(stretch, kLegFR, {key(0, {}), key(0.6f, {-55, 0, 0}), key(1.4f, {-55, 0, 0}), key(2.0f, {})});
    Gait::track(stretch, kTail, {key(0, {}), key(0.6f, {-30, 0, 0}), key(2.0f, {})});
    // The body is a single joint and cannot bend, so the arch is suggested: the body rises by 5
    // units while the head sinks and the tail moves.
    SkeletalAnimation arch = g.make("stretch_2", 2.0f, false);  // an arched back
    Gait::track(arch, kBody, {key(0, {}), key(0.6f, {}, {0, 0, 5}), key(1.4f, {}, {0, 0, 5}), key(2.0f, {})});
    Gait::track(arch, kHead, {key(0, {}), key(0.6f, {25, 0, 0}), key(1.4f, {25, 0, 0}), key(2.0f, {})});
    Gait::track(arch, kTail, {key(0, {}), key(0.6f, {-40, 0, 0}), key(2.0f, {})});
    // The head turns by -20 degrees toward the left, the side of the raised paw, and nods between
    // 30 and 20 degrees for the licks. The paw holds still from 0.4 to 2.0 seconds meanwhile.
    SkeletalAnimation washes = g.make("washes", 2.4f, false);  // licks a raised paw
    Gait::track(washes, kLegFL, {key(0, {}), key(0.4f, {-70, 0, 10}), key(2.0f, {-70, 0, 10}), key(2.4f, {})});
    Gait::track(washes, kHead, {key(0, {}), key(0.4f, {30, 0, -20}), key(0.7f, {20, 0, -20}), key(1.0f, {30, 0, -20}),
                                key(1.3f, {20, 0, -20}), key(1.6f, {30, 0, -20}), key(2.0f, {20, 0, -20}), key(2.4f, {})});
    model.animations.insert(model.animations.end(), {attack, swipe, stretch, arch, washes});
    return model;
}

ModelDescription bear() {
    Build b;
    b.name = "bear";
    b.length = 128, b.width = 78, b.depth = 76, b.legLength = 40, b.legWidth = 22;
    b.head = {44, 42, 40}, b.neckRise = 30, b.neckForward = 2;
    b.bodyColour = b.headColour = b.legColour = Palette::kBearFur;
    b.footColour = Palette::kDarkBrown;
    ModelDescription model = rigModel(b);
    const Frame f(b);
    auto& p = model.parts;
    // A hump over the shoulders, a tan muzzle with a black nose, round ears.
    p.push_back(part(Shape::Sphere, {60, 50, 40}, {0, -b.length * 0.22f, f.hipZ + b.depth * 0.3f}, Palette::kBearFur, kBody, {}, 10));
    p.push_back(part(Shape::Sphere, {22, 24, 18}, {0, f.headY - 20, f.headZ - 7}, Palette::kMuzzle, kHead, {}, 8));
    p.push_back(part(Shape::Sphere, {10, 6, 7}, {0, f.headY - 31, f.headZ - 3}, Palette::kBlack, kHead, {}, 6));
    for (float side : {-1.0f, 1.0f}) {
        p.push_back(part(Shape::Sphere, {14, 7, 14}, {side * 16, f.headY + 4, f.headZ + 18}, Palette::kBearFur,
                         side < 0 ? kEarL : kEarR, {}, 8));
        // The inner ear shares the outer one's x and z but lies 3 units further forward, so it
        // shows about 1 unit in front. It hangs on the same joint, or the two would come apart.
        p.push_back(part(Shape::Sphere, {8, 3, 8}, {side * 16, f.headY + 1, f.headZ + 18}, Palette::kMuzzle,
                         side < 0 ? kEarL : kEarR, {}, 6));
    }
    p.push_back(part(Shape::Sphere, {12, 12, 12}, {0, b.length * 0.5f, f.hipZ + 8}, Palette::kBearFur, kTail, {}, 6));
    Gait g = gaitOf(b);
    std::vector<SkeletalAnimation> anims = commonAnimations(g);
    // Rearing up on the hind legs: the body pitches back about its centre and rises.
    const float rise = b.length * 0.35f;
    // Turning the body by -55 degrees about its centre would push the hips down by about 31 units,
    // hence the lift of 0.35 x 128 = 44.8. The legs inherit the body's turn, so the hind ones turn
    // by +55 to stay upright. The pose is held until 0.3 seconds before end, so to must come
    // earlier than that.
    const auto rear = [&](SkeletalAnimation& a, float from, float to, float end) {
        Gait::track(a, kBody, {key(from, {}), key(to, {-55, 0, 0}, {0, 10, rise}), key(end - 0.3f, {-55, 0, 0}, {0, 10, rise}),
                               key(end, {})});
        Gait::track(a, kLegBL, {key(from, {}), key(to, {55, 0, 0}), key(end - 0.3f, {55, 0, 0}), key(end, {})});
        Gait::track(a, kLegBR, {key(from, {}), key(to, {55, 0, 0}), key(end - 0.3f, {55, 0, 0}), key(end, {})});
    };
    // Upright on the hind legs, the paws strike in turn: right at 0.5, left at 0.9, right again at
    // 1.1. The head bends by 40 degrees against the body's 55, so that the bear looks ahead and
    // not at the sky.
    SkeletalAnimation attackAnimals = g.make("attack_animals", 1.6f, false);
    rear(attackAnimals, 0, 0.4f, 1.6f);
    Gait::track(attackAnimals, kLegFR, {key(0, {}), key(0.5f, {-100, 0, 0}), key(0.8f, {-20, 0, 0}), key(1.1f, {-100, 0, 0}), key(1.6f, {})});
    Gait::track(attackAnimals, kLegFL, {key(0, {}), key(0.6f, {-20, 0, 0}), key(0.9f, {-100, 0, 0}), key(1.6f, {})});
    Gait::track(attackAnimals, kHead, {key(0, {}), key(0.4f, {40, 0, 0}), key(1.2f, {40, 0, 0}), key(1.6f, {})});
    // Here the bear stays on all fours: the body has no track, the head sweeps from side to side
    // near the ground, and one paw rakes.
    SkeletalAnimation attackProducts = g.make("attack_products", 1.6f, false);
    Gait::track(attackProducts, kHead, {key(0, {}), key(0.3f, {45, 0, -15}), key(0.6f, {50, 0, 15}), key(0.9f, {45, 0, -15}), key(1.6f, {})});
    Gait::track(attackProducts, kLegFR, {key(0, {}), key(0.5f, {-50, 0, 0}), key(0.8f, {10, 0, 0}), key(1.6f, {})});
    // A shorter rearing: up at 0.3, held to 0.5 and down again at 0.8.
    SkeletalAnimation swell = g.make("click_swell", 0.8f, false);
    rear(swell, 0, 0.3f, 0.8f);
    Gait::track(swell, kHead, {key(0, {}), key(0.3f, {30, 0, 0}), key(0.8f, {})});
    // The swings shrink from 12 to 10 degrees and die out at 0.6, so the shake ends at rest.
    SkeletalAnimation shake = g.make("click_shake", 0.6f, false, 25);
    Gait::track(shake, kBody, {key(0, {}), key(0.1f, {0, 12, 0}), key(0.2f, {0, -12, 0}), key(0.3f, {0, 10, 0}), key(0.4f, {0, -10, 0}),
                               key(0.6f, {})});
    Gait::track(shake, kHead, {key(0, {}), key(0.1f, {0, 0, 20}), key(0.2f, {0, 0, -20}), key(0.3f, {0, 0, 15}), key(0.6f, {})});
    SkeletalAnimation jump = g.make("jump", 1.0f, false);
    Gait::track(jump, kBody, {key(0, {}, {0, 0, -8}), key(0.3f, {-10, 0, 0}, {0, 0, 40}), key(0.6f, {5, 0, 0}, {0, 0, 10}), key(1.0f, {})});
    Gait::track(jump, kLegFL, {key(0, {}), key(0.3f, {-40, 0, 0}), key(1.0f, {})});
    Gait::track(jump, kLegFR, {key(0, {}), key(0.3f, {-40, 0, 0}), key(1.0f, {})});
    Gait::track(jump, kLegBL, {key(0, {}), key(0.3f, {40, 0, 0}), key(1.0f, {})});
    Gait::track(jump, kLegBR, {key(0, {}), key(0.3f, {40, 0, 0}), key(1.0f, {})});
    // Ends sitting, not standing. The doubled last pose holds it to the end, and whatever plays
    // next has to start from there.
    SkeletalAnimation slump = g.make("slump", 1.4f, false);  // sits down heavily
    Gait::track(slump, kBody, {key(0, {}), key(0.6f, {-30, 0, 0}, {0, 8, -10}), key(1.4f, {-30, 0, 0}, {0, 8, -10})});
    Gait::track(slump, kLegBL, {key(0, {}), key(0.6f, {-60, 0, 0}), key(1.4f, {-60, 0, 0})});
    Gait::track(slump, kLegBR, {key(0, {}), key(0.6f, {-60, 0, 0}), key(1.4f, {-60, 0, 0})});
    Gait::track(slump, kHead, {key(0, {}), key(0.8f, {35, 0, 0}), key(1.4f, {35, 0, 0})});
    // Begins already upright, with the lift and shift that rear() uses, so it suits a bear that
    // has reared up. As a loop it has no keys for getting up or down.
    SkeletalAnimation totter = g.make("totter", 1.6f, true);  // sways on the hind legs
    Gait::track(totter, kBody, {key(0, {-50, -12, 0}, {0, 10, rise}), key(0.8f, {-50, 12, 0}, {0, 10, rise})});
    Gait::track(totter, kLegBL, {key(0, {50, 0, 0})});
    Gait::track(totter, kLegBR, {key(0, {50, 0, 0})});
    Gait::track(totter, kLegFL, {key(0, {-60, 0, 0}), key(0.8f, {-30, 0, 0})});
    Gait::track(totter, kLegFR, {key(0, {-30, 0, 0}), key(0.8f, {-60, 0, 0})});
    // The body rocks 6 units forward and back along y while the head pulls from side to side.
    SkeletalAnimation chain = g.make("chain", 1.0f, true);  // tugs against the box
    Gait::track(chain, kBody, {key(0, {}, {0, 0, 0}), key(0.2f, {6, 0, 0}, {0, -6, 0}), key(0.5f, {}, {0, 0, 0}),
                               key(0.7f, {-6, 0, 0}, {0, 6, 0})});
    Gait::track(chain, kHead, {key(0, {0, 0, 25}), key(0.5f, {0, 0, -25})});
    Gait::track(chain, kLegFL, {key(0, {-20, 0, 0}), key(0.5f, {20, 0, 0})});
    // The shared trembling under a second name, in addition to the plain "fear" from the common
    // set.
    SkeletalAnimation fear1 = g.fear("fear_1");
    // Played once and held: the cowering pose is reached at 0.4 seconds and stays to the end.
    // Opposite z angles bring the two front paws together.
    SkeletalAnimation fear2 = g.make("fear_2", 1.2f, false);  // cowers, head down, paws over the eyes
    Gait::track(fear2, kBody, {key(0, {}), key(0.4f, {12, 0, 0}, {0, 0, -14}), key(1.2f, {12, 0, 0}, {0, 0, -14})});
    Gait::track(fear2, kHead, {key(0, {}), key(0.4f, {40, 0, 0}), key(1.2f, {40, 0, 0})});
    Gait::track(fear2, kLegFL, {key(0, {}), key(0.4f, {-70, 0, 20}), key(1.2f, {-70, 0, 20})});
    Gait::track(fear2, kLegFR, {key(0, {}), key(0.4f, {-70, 0, -20}), key(1.2f, {-70, 0, -20})});
    SkeletalAnimation fear3 = g.make("fear_3", 1.2f, true);  // looks around wildly
    Gait::track(fear3, kHead, {key(0, {0, 0, 35}), key(0.3f, {-10, 0, -35}), key(0.6f, {0, 0, 30}), key(0.9f, {-10, 0, -30})});
    Gait::track(fear3, kBody, {key(0, {0, 0, 5}), key(0.6f, {0, 0, -5})});
    // Copies the finished animations behind the common ones, so an animation made above but left
    // out of this list would not reach the model.
    anims.insert(anims.end(), {attackAnimals, attackProducts, swell, shake, jump, slump, totter, chain, fear1, fear2, fear3});
    model.animations = anims;
    return model;
}

// The drop-in puff: balls of dust (feathers for the hen) that burst out low and fade away.
ModelDescription appear(const std::string& res, float radius, bool feathers) {
    // Tracks name parts by their index, so each round of the loop below must add exactly one part
    // and one track. The puffs have no skeleton, hence joint -1.
    ModelDescription model;
    model.file = res + "_appear.mob";
    model.mesh = res + "_appear";
    PervertexAnimation process;
    process.name = "process";
    process.file = res + "_appear.mobva";
    process.duration = 1.0f;
    process.frameRate = 20;
    process.cyclic = false;
    const int count = 10;
    for (int index = 0; index < count; ++index) {
        // Ten balls spread 36 degrees apart, with sizes taking turns at 0.45 and 0.35 of the
        // radius. For the cow's radius of 70 that is 31.5 and 24.5.
        const float angle = 6.2831853f * static_cast<float>(index) / count;
        const Vector3f out(std::cos(angle), std::sin(angle), 0);
        const float size = radius * (index % 2 ? 0.35f : 0.45f);
        if (feathers) {
            // The factor 57.3 turns radians into the degrees that parts expect, so each feather is
            // turned to its own place in the ring.
            model.parts.push_back(part(Shape::Sphere, {size * 0.45f, size * 1.4f, size * 0.25f}, out * (radius * 0.3f) + Vector3f(0, 0, 10),
                                       index % 3 ? Palette::kWhite : Palette::kCream, -1, {0, 0, angle * 57.3f}, 6));
            // A feather bursts up to 30 units in the first quarter second, then sinks and tumbles
            // while it drifts outward. The shrinking to scale 0 at the end makes it vanish;
            // nothing here fades the colour.
            process.tracks.push_back(
                {index,
                 {scaled(0, 0.3f), scaled(0.25f, 1.0f, out * radius * 0.8f + Vector3f(0, 0, 30), {20, 0, 0}),
                  scaled(0.7f, 1.0f, out * radius * 1.2f + Vector3f(0, 0, 12), {-30, 40, 90}),
                  scaled(1.0f, 0.0f, out * radius * 1.3f, {10, 80, 180})}});
        } else {
            model.parts.push_back(part(Shape::Sphere, {size, size, size * 0.8f}, out * (radius * 0.2f) + Vector3f(0, 0, size * 0.3f),
                                       index % 3 ? Palette::kSand : Palette::kCream, -1, {}, 8));
            // Dust stays low: it spreads mostly outward, climbs to 16 units and shrinks to nothing
            // at the end.
            process.tracks.push_back({index,
                                      {scaled(0, 0.2f), scaled(0.3f, 1.1f, out * radius * 0.7f + Vector3f(0, 0, 6)),
                                       scaled(0.7f, 0.9f, out * radius * 1.0f + Vector3f(0, 0, 12)),
                                       scaled(1.0f, 0.0f, out * radius * 1.15f + Vector3f(0, 0, 16))}});
        }
    }
    model.morphs = {process};
    return model;
}

// A heart of two lobes and a point, about 24 units across, standing upright on the x-z plane.
std::vector<Part> heartParts(Vector3f centre, float size) {
    // The shape is drawn for a width of 24: lobes of 13 centred at -5.5 and 5.5 reach from -12 to
    // 12. The result is always three parts, and the cone is turned over so that its tip points
    // down. heartBlow() relies on that count.
    const float s = size / 24.0f;
    return {
        part(Shape::Sphere, Vector3f(13, 8, 13) * s, centre + Vector3f(-5.5f, 0, 4) * s, Palette::kHeart, -1, {}, 10),
        part(Shape::Sphere, Vector3f(13, 8, 13) * s, centre + Vector3f(5.5f, 0, 4) * s, Palette::kHeart, -1, {}, 10),
        part(Shape::Cone, Vector3f(22, 8, 15) * s, centre + Vector3f(0, 0, -4.5f) * s, Palette::kHeart, -1, {180, 0, 0}, 10),
    };
}

// A heart that swells from nothing above the animal and pops into three small ones.
ModelDescription heartBlow() {
    ModelDescription model;
    model.file = "animal_heart_blow.mob";
    model.mesh = "animal_heart_blow";
    model.parts = heartParts({0, 0, 0}, 24);
    // The small hearts go left, right and, for the last, straight up. The same array sets where
    // they start and where they fly.
    const float offsets[3] = {-14, 14, 0};
    for (int index = 0; index < 3; ++index) {
        const auto small = heartParts({offsets[index], 0, index == 2 ? 14.0f : 0.0f}, 10);
        model.parts.insert(model.parts.end(), small.begin(), small.end());
    }
    PervertexAnimation process;
    process.name = "process";
    process.file = "animal_heart_blow.mobva";
    process.duration = 1.2f;
    process.frameRate = 20;
    process.cyclic = false;
    for (int index = 0; index < 3; ++index) {
        // Parts 0 to 2 are the big heart. It overshoots to 1.2, settles and is gone at 0.7
        // seconds.
        process.tracks.push_back({index, {scaled(0, 0.0f), scaled(0.4f, 1.2f), scaled(0.55f, 1.0f), scaled(0.7f, 0.0f)}});
    }
    for (int index = 3; index < 12; ++index) {
        // Parts 3 to 11 belong to the small hearts, three each: part 7 gives (7 - 3) / 3 = 1, the
        // right one. Its parts share one offset, so the heart flies in one piece.
        const int heart = (index - 3) / 3;
        const Vector3f out(offsets[heart] * 1.5f, 0, heart == 2 ? 24.0f : 8.0f);
        // The keys at scale 0 hide the small hearts until 0.6 seconds; without them they would
        // show from the start. They reach full size just as the big one disappears.
        process.tracks.push_back({index, {scaled(0, 0.0f), scaled(0.6f, 0.0f), scaled(0.7f, 1.0f), scaled(1.2f, 0.2f, out)}});
    }
    // Moves the model as a whole on top of the tracks, from 40 to 70 units up, so the burst
    // happens above the animal and keeps rising.
    process.whole = {key(0, {}, {0, 0, 40}), key(1.2f, {}, {0, 0, 70})};
    model.morphs = {process};
    return model;
}

// A heart that turns about the vertical and rises.
ModelDescription heartSpin() {
    ModelDescription model;
    model.file = "animal_heart_spin.mob";
    model.mesh = "animal_heart_spin";
    model.parts = heartParts({0, 0, 0}, 24);
    PervertexAnimation process;
    process.name = "process";
    process.file = "animal_heart_spin.mobva";
    process.duration = 1.5f;
    process.frameRate = 20;
    process.cyclic = false;
    // Angles add up instead of wrapping at 360: 180 at 0.3, 720 at 1.2 and 900 at 1.5 seconds make
    // a steady 600 degrees a second. The keys are written out because just the x scale changes,
    // which scaled() cannot do: the heart opens from a sliver and closes to a line.
    process.whole = {Key{0, {0, 0, 0}, {0, 0, 0}, {0.2f, 1, 1}}, Key{0.3f, {0, 0, 180}, {0, 0, 10}, {1.1f, 1, 1}},
                     Key{1.2f, {0, 0, 720}, {0, 0, 40}, {1.0f, 1, 1}}, Key{1.5f, {0, 0, 900}, {0, 0, 50}, {0.0f, 1, 1}}};
    model.morphs = {process};
    return model;
}

// The wooden crate built round a bear, eight planks in two rows (lower row first); scaled by
// 2.3 in the game. stage_k hammers plank k on; stage_9 rattles the closed crate; stage_10
// bursts it.
ModelDescription bearBox() {
    ModelDescription model;
    model.file = "bear_box.mob";
    model.mesh = "bear_box";
    // The planks of a row come in the order -x, +x, -y, +y, so indexes 0 to 3 are the lower row
    // and 4 to 7 the upper. The centres lie at z 7.5 and 24, which leaves a gap of 1.5. The planks
    // across y are longer by one thickness, to close the corners.
    const float halfX = 22, halfY = 34, plank = 15, thick = 3;
    for (int row = 0; row < 2; ++row) {
        const float z = plank * 0.5f + row * (plank + 1.5f);
        model.parts.push_back(part(Shape::Box, {thick, halfY * 2, plank}, {-halfX, 0, z}, Palette::kPlank, -1));
        model.parts.push_back(part(Shape::Box, {thick, halfY * 2, plank}, {halfX, 0, z}, Palette::kPlank, -1));
        model.parts.push_back(part(Shape::Box, {halfX * 2 + thick, thick, plank}, {0, -halfY, z}, Palette::kPlank, -1));
        model.parts.push_back(part(Shape::Box, {halfX * 2 + thick, thick, plank}, {0, halfY, z}, Palette::kPlank, -1));
    }
    // Dark nail heads on the corners ride with the upper planks.
    const Vector3f outward[8] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
    // Each stage shows the crate with that many planks. In stage 3 planks 0 and 1 have no track
    // and stay in place, plank 2 flies in, and 3 to 7 are scaled to nothing. The order of
    // outward[] must match that of the parts, or planks would come in from the wrong side.
    for (int stage = 1; stage <= 8; ++stage) {
        PervertexAnimation a;
        a.name = "stage_" + std::to_string(stage);
        a.file = "box_stage_" + std::to_string(stage) + ".mobva";
        a.duration = 0.4f;
        a.frameRate = 20;
        a.cyclic = false;
        for (int index = 0; index < 8; ++index) {
            if (index < stage - 1) {
                continue;  // already on
            }
            if (index == stage - 1) {
                const Vector3f from = outward[index] * 30.0f + Vector3f(0, 0, 40);
                // The plank arrives 2 units too high at 0.3 seconds and drops into place at 0.4,
                // which gives the hammer blow.
                a.tracks.push_back({index, {scaled(0, 0.6f, from, {0, 0, 30}), scaled(0.3f, 1.0f, {0, 0, 2}), scaled(0.4f, 1.0f)}});
            } else {
                a.tracks.push_back({index, {scaled(0, 0.0f)}});
            }
        }
        model.morphs.push_back(a);
    }
    PervertexAnimation rattle;
    rattle.name = "stage_9";
    rattle.file = "box_stage_9.mobva";
    rattle.duration = 0.6f;
    rattle.frameRate = 20;
    rattle.cyclic = false;
    // Uses the whole-model keys, since the closed crate shakes as one piece. It ends in the rest
    // pose, from which the burst starts.
    rattle.whole = {key(0, {}), key(0.1f, {0, 0, 6}, {2, 0, 1}), key(0.2f, {0, 0, -6}, {-2, 0, 0}), key(0.3f, {0, 0, 5}, {2, 0, 1}),
                    key(0.4f, {0, 0, -4}, {-1, 0, 0}), key(0.6f, {})};
    model.morphs.push_back(rattle);
    PervertexAnimation burst;
    burst.name = "stage_10";
    burst.file = "box_stage_10.mobva";
    burst.duration = 0.8f;
    burst.frameRate = 20;
    burst.cyclic = false;
    for (int index = 0; index < 8; ++index) {
        // The upper planks fly higher, by 30 units against 10. The last key goes a further 30
        // percent out while shrinking to nothing. The remainders by 2 and 3 vary the signs of the
        // spin, so neighbours do not tumble alike.
        const Vector3f away = outward[index] * 60.0f + Vector3f(0, 0, index < 4 ? 10.0f : 30.0f);
        const Vector3f spin(index % 2 ? 60.0f : -60.0f, 0, index % 3 ? 40.0f : -40.0f);
        burst.tracks.push_back({index, {scaled(0, 1.0f), scaled(0.5f, 1.0f, away, spin), scaled(0.8f, 0.0f, away * 1.3f, spin * 1.5f)}});
    }
    model.morphs.push_back(burst);
    return model;
}

}  // namespace

// The hen keeps its own rig (body, head, legs, wings); these are its moods beyond walk and idle.
void ModelCatalogue::addChickenMoods(ModelDescription& chicken) {
    // The numbers must follow the order of the joints in the hen's own rig, because the tracks
    // below address them by index.
    enum { kHenBody, kHenHead, kHenLegL, kHenLegR, kHenWingL, kHenWingR };
    Gait g;
    // With -1 for the hind legs and the tail, stepping() leaves out those tracks. The two legs
    // take the places of the front pair, which swing against each other, so the hen runs on
    // alternate feet.
    g.body = kHenBody, g.head = kHenHead, g.fl = kHenLegL, g.fr = kHenLegR, g.bl = -1, g.br = -1, g.tail = -1;
    g.earL = kHenWingL, g.earR = kHenWingR;
    g.legLength = 9;
    g.res = "chicken";
    SkeletalAnimation run = g.stepping("run", 0.4f, 45, 2, 10);
    // The wings are mirrored by opposite signs about y, here and in the moods below.
    Gait::track(run, kHenWingL, {key(0, {0, -35, 0}), key(0.1f, {0, -5, 0})});
    Gait::track(run, kHenWingR, {key(0, {0, 35, 0}), key(0.1f, {0, 5, 0})});
    SkeletalAnimation eat = g.make("eat", 1.6f, false);  // pecks
    Gait::track(eat, kHenBody, {key(0, {}), key(0.2f, {30, 0, 0}), key(1.4f, {30, 0, 0}), key(1.6f, {})});
    // Four pecks, at 0.3, 0.6, 0.9 and 1.2 seconds, while the body stays bent forward by 30
    // degrees.
    Gait::track(eat, kHenHead, {key(0, {}), key(0.3f, {40, 0, 0}), key(0.45f, {10, 0, 0}), key(0.6f, {40, 0, 0}),
                                key(0.75f, {10, 0, 0}), key(0.9f, {40, 0, 0}), key(1.05f, {10, 0, 0}), key(1.2f, {40, 0, 0}),
                                key(1.6f, {})});
    SkeletalAnimation fall = g.make("fall", 0.3f, true, 20);  // flaps hard
    Gait::track(fall, kHenWingL, {key(0, {0, -70, 0}), key(0.15f, {0, -10, 0})});
    Gait::track(fall, kHenWingR, {key(0, {0, 70, 0}), key(0.15f, {0, 10, 0})});
    Gait::track(fall, kHenLegL, {key(0, {-20, 0, 0})});
    Gait::track(fall, kHenLegR, {key(0, {-20, 0, 0})});
    SkeletalAnimation idle2 = g.make("idle_2", 2.0f, false, 15);  // scratches the ground
    Gait::track(idle2, kHenLegR, {key(0, {}), key(0.3f, {-30, 0, 0}), key(0.5f, {25, 0, 0}), key(0.8f, {-30, 0, 0}),
                                  key(1.0f, {25, 0, 0}), key(1.3f, {})});
    Gait::track(idle2, kHenHead, {key(0, {}), key(1.3f, {30, 0, 0}), key(2.0f, {})});
    SkeletalAnimation idle3 = g.make("idle_3", 1.6f, false, 15);  // ruffles its feathers
    Gait::track(idle3, kHenWingL, {key(0, {}), key(0.2f, {0, -40, 0}), key(0.4f, {0, -5, 0}), key(0.6f, {0, -40, 0}), key(1.0f, {})});
    Gait::track(idle3, kHenWingR, {key(0, {}), key(0.2f, {0, 40, 0}), key(0.4f, {0, 5, 0}), key(0.6f, {0, 40, 0}), key(1.0f, {})});
    Gait::track(idle3, kHenBody, {key(0, {}), key(0.3f, {0, 8, 0}), key(0.5f, {0, -8, 0}), key(0.8f, {0, 4, 0}), key(1.6f, {})});
    SkeletalAnimation drop = g.make("drop", 1.4f, false);  // squats on the nest
    // The squat is held from 0.4 to 1.0 seconds; in between the wings open at 0.5 and close again
    // at 0.8.
    Gait::track(drop, kHenBody, {key(0, {}), key(0.4f, {-15, 0, 0}, {0, 0, -5}), key(1.0f, {-15, 0, 0}, {0, 0, -5}), key(1.4f, {})});
    Gait::track(drop, kHenWingL, {key(0, {}), key(0.5f, {0, -25, 0}), key(0.8f, {0, 0, 0}), key(1.4f, {})});
    Gait::track(drop, kHenWingR, {key(0, {}), key(0.5f, {0, 25, 0}), key(0.8f, {0, 0, 0}), key(1.4f, {})});
    Gait::track(drop, kHenHead, {key(0, {}), key(0.5f, {-25, 0, 0}), key(1.4f, {})});
    // One builder for both ways, so that sleep ends in exactly the pose in which stand_up starts.
    // The keys for getting up are written anew because the low pose then belongs at time 0.
    const auto settle = [&](const std::string& name, bool down) {
        SkeletalAnimation a = g.make(name, 1.0f, false);
        const Key up = key(0, {}), low = key(0.8f, {}, {0, 0, -7});
        Gait::track(a, kHenBody, down ? std::vector<Key>{up, low} : std::vector<Key>{key(0, {}, {0, 0, -7}), key(0.8f, {})});
        Gait::track(a, kHenHead, down ? std::vector<Key>{key(0, {}), key(1.0f, {20, 0, 0}, {0, 2, -3})}
                                      : std::vector<Key>{key(0, {20, 0, 0}, {0, 2, -3}), key(1.0f, {})});
        return a;
    };
    // At 25 frames a second a frame lasts 0.04 seconds, which is the spacing of the trembling
    // keys, so each swing falls on a frame.
    SkeletalAnimation fear = g.make("fear", 0.6f, true, 25);
    Gait::track(fear, kHenBody, {key(0, {}, {-0.6f, 0, 0}), key(0.04f, {}, {0.6f, 0, 0}), key(0.08f, {}, {-0.6f, 0, 0})});
    Gait::track(fear, kHenWingL, {key(0, {0, -20, 0}), key(0.3f, {0, -35, 0})});
    Gait::track(fear, kHenWingR, {key(0, {0, 20, 0}), key(0.3f, {0, 35, 0})});
    Gait::track(fear, kHenHead, {key(0, {-20, 0, 0})});
    SkeletalAnimation appearance = g.make("appearance", 1.0f, false);
    Gait::track(appearance, kHenBody, {key(0, {}, {0, 0, -4}), key(0.25f, {}, {0, 0, 2}), key(0.5f, {})});
    Gait::track(appearance, kHenWingL, {key(0, {0, -60, 0}), key(0.15f, {0, -10, 0}), key(0.3f, {0, -50, 0}), key(0.6f, {})});
    Gait::track(appearance, kHenWingR, {key(0, {0, 60, 0}), key(0.15f, {0, 10, 0}), key(0.3f, {0, 50, 0}), key(0.6f, {})});
    Gait::track(appearance, kHenHead, {key(0, {}), key(0.6f, {0, 20, 0}), key(0.8f, {0, -20, 0}), key(1.0f, {})});
    // Added behind whatever the hen already has; the existing animations are kept. Calling this
    // twice would add the moods twice.
    chicken.animations.insert(chicken.animations.end(),
                              {run, eat, fall, idle2, idle3, drop, settle("sleep", true), settle("stand_up", false), fear,
                               appearance});
}

std::vector<ModelDescription> ModelCatalogue::animals() {
    std::vector<ModelDescription> all{cow(), pig(), sheep(), dog(), cat(), bear(), heartBlow(), heartSpin(), bearBox()};
    // The names must be those of the animals, as appear() builds the file names from them. The
    // radius grows with the animal, from 24 for the hen to 80 for the bear.
    const struct {
        const char* res;
        float radius;
    } puffs[] = {{"chicken", 24}, {"cow", 70}, {"dog", 40}, {"pig", 50}, {"bear", 80}, {"cat", 30}, {"sheep", 55}};
    for (const auto& puff : puffs) {
        // The hen is the one that gets feathers; the others raise dust.
        all.push_back(appear(puff.res, puff.radius, std::string(puff.res) == "chicken"));
    }
    return all;
}

}  // namespace quorlund::models
