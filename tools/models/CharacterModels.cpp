/*
 * Builds the jointed figures of the player, and the extra clips for the story cast, from simple
 * shapes and hand-set keys. adult() and child() turn a look into an Outfit, and character() makes
 * from it the joints, the parts bound to them, the tags and the clips, using walk() and clip().
 * storyClips() sets up a skeleton of the same layout without parts, only to carry clips. Parts,
 * tags and tracks all refer to joints by number, so the Joint values and the joint lists have to
 * stay in the same order. playerOutfit() is open to other code and is also where adult() gets its
 * clothes.
 */
#include "CharacterModels.h"

#include <string>

#include "ModelCatalogue.h"
#include "Palette.h"
#include "PersonLook.h"

namespace quorlund::models {

namespace {

// The values are indices into model.joints. Both joint lists below must follow this order; a joint
// moved in one place only would bend the wrong limb.
enum Joint { kHips, kChest, kHead, kLegL, kLegR, kArmL, kArmR };

// Decides more than the shirt: character() also uses it to choose between skirt and trousers and
// to colour the legs. Plain adds nothing over the shirt.
enum class Top { Dungarees, Flowered, Vest, Plain };
enum class Hat { None, Straw, Cowboy };

// Filled by position in adult() and child(), so a new or moved field has to be matched in both.
struct Outfit {
    std::string stem;  // after "npc_"
    bool child;
    bool female;
    Top top;
    Hat hat;
    int shirt;
    int trousers;
    int hair;
    std::vector<std::string> clips;  // besides "walk" and "idle"
};

// The position is given in the model's space with the figure at rest, not relative to the joint.
// The joint only says which bone carries the part.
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

// Leaves the scale at Key's default, since these clips only turn and shift joints.
Key key(float time, Vector3f rotation, Vector3f offset = {}) { return Key{time, rotation, offset}; }

// The walk keeps each foot within a unit of the ground while it carries the body and lifts it
// well clear while it swings, so that the foot tags print one step each.
SkeletalAnimation walk(const std::string& stem, float duration) {
    SkeletalAnimation a;
    a.name = "walk";
    a.file = "npc_" + stem + "_walk.mobsa";
    a.duration = duration;
    a.frameRate = 24;
    // A quarter of the cycle: 0.225 seconds for a grown-up's 0.9. Each leg has a key on every
    // quarter.
    const float h = duration / 4;
    // The left leg carries the body from 14 to -14 degrees during the first half while the right
    // one swings through, raised by 7; then they change over. The arms turn against the leg on
    // their own side. Lifting a foot in its carrying half would upset the steps.
    a.tracks = {{kLegL, {key(0, {14, 0, 0}), key(h, {0, 0, 0}), key(2 * h, {-14, 0, 0}, {0, 0, 7}), key(3 * h, {0, 0, 0}, {0, 0, 7})}},
                {kLegR, {key(0, {-14, 0, 0}, {0, 0, 7}), key(h, {0, 0, 0}, {0, 0, 7}), key(2 * h, {14, 0, 0}), key(3 * h, {0, 0, 0})}},
                {kArmL, {key(0, {-20, 0, 0}), key(2 * h, {20, 0, 0})}},
                {kArmR, {key(0, {20, 0, 0}), key(2 * h, {-20, 0, 0})}},
                {kChest, {key(0, {0, 0, 4}), key(2 * h, {0, 0, -4})}}};
    return a;
}

// The name chooses the movement, and several names share one. The file name is made from stem and
// name, so clips with the same movement still get files of their own.
SkeletalAnimation clip(const std::string& stem, const std::string& name) {
    SkeletalAnimation a;
    a.name = name;
    a.file = "npc_" + stem + "_" + name + ".mobsa";
    // The usual clip is 1.2 seconds at 20 frames a second, 24 frames. Branches that need another
    // length set it again, and their key times must fit within it.
    a.duration = 1.2f;
    a.frameRate = 20;
    if (name == "idle" || name == "wait" || name == "still") {
        a.duration = 3.0f;
        a.frameRate = 12;
        a.tracks = {{kHead, {key(0, {}), key(1.0f, {0, 0, 15}), key(2.0f, {0, 0, -12}), key(2.6f, {})}},
                    {kChest, {key(0, {}), key(1.5f, {3, 0, 0})}}};
    } else if (name == "run") {
        // Half a second at 30 frames gives 15 frames. The legs work in opposite phase as in the
        // walk but swing 30 degrees and lift 10 units, while the single chest key keeps the body
        // leaning by 10.
        a.duration = 0.5f;
        a.frameRate = 30;
        a.tracks = {{kLegL, {key(0, {30, 0, 0}), key(0.125f, {0, 0, 0}, {0, 0, 10}), key(0.25f, {-30, 0, 0}), key(0.375f, {})}},
                    {kLegR, {key(0, {-30, 0, 0}), key(0.125f, {}), key(0.25f, {30, 0, 0}), key(0.375f, {0, 0, 0}, {0, 0, 10})}},
                    {kArmL, {key(0, {-45, 0, 0}), key(0.25f, {45, 0, 0})}},
                    {kArmR, {key(0, {45, 0, 0}), key(0.25f, {-45, 0, 0})}},
                    {kChest, {key(0, {10, 0, 0})}}};
    } else if (name == "turn" || name == "round") {
        a.duration = 1.0f;
        // The hips are the root joint, so the whole figure turns. Steps of about 120 degrees stay
        // below half a turn, so the direction is clear even if rotation is taken the short way
        // round, and 359 ends just short of the starting pose.
        a.tracks = {{kHips, {key(0, {}), key(0.33f, {0, 0, 120}), key(0.66f, {0, 0, 240}), key(1.0f, {0, 0, 359})}}};
    } else if (name == "tilt" || name == "hair") {
        a.tracks = {{kHead, {key(0, {}), key(0.4f, {0, 20, 25}), key(0.8f, {0, -10, -25}), key(1.2f, {})}},
                    {kArmR, {key(0, {}), key(0.5f, {-140, 0, -10}), key(1.2f, {})}}};
    } else if (name == "sit") {
        // Played once and not repeated. The last keys are at 0.6 seconds of 1.2, so the second
        // half has no further movement. Lowering the hips takes the upper body and legs along,
        // since they hang from that joint.
        a.cyclic = false;
        a.tracks = {{kHips, {key(0, {}), key(0.6f, {}, {0, 0, -18})}},
                    {kLegL, {key(0, {}), key(0.6f, {-80, 0, 0})}},
                    {kLegR, {key(0, {}), key(0.6f, {-80, 0, 0})}}};
    } else if (name == "relief" || name == "hug" || name == "hand") {
        // The equal keys at 0.4 and 0.8 hold both arms out in front for a third of the clip before
        // they drop.
        a.tracks = {{kArmL, {key(0, {}), key(0.4f, {-80, 0, 30}), key(0.8f, {-80, 0, 30}), key(1.2f, {})}},
                    {kArmR, {key(0, {}), key(0.4f, {-80, 0, -30}), key(0.8f, {-80, 0, -30}), key(1.2f, {})}},
                    {kChest, {key(0, {}), key(0.6f, {-8, 0, 0}), key(1.2f, {})}}};
    } else if (name == "dig" || name == "back" || name == "basket" || name == "stick") {
        a.tracks = {{kChest, {key(0, {}), key(0.5f, {25, 0, 0}), key(1.2f, {})}},
                    {kArmL, {key(0, {}), key(0.5f, {-60, 0, 10}), key(1.2f, {})}},
                    {kArmR, {key(0, {}), key(0.5f, {-60, 0, -10}), key(1.2f, {})}}};
    } else if (name == "swoon") {
        // A long faint, arms flailing, past its fiftieth frame (the fall sound waits for that).
        a.duration = 3.0f;
        // Three seconds at the 20 frames set above make 60 frames, so the fiftieth comes at 2.5
        // seconds. A shorter clip or a lower rate could end before it.
        a.cyclic = false;
        a.tracks = {{kHead, {key(0, {}), key(0.8f, {-30, 0, 0}), key(3.0f, {-35, 0, 10})}},
                    {kArmL, {key(0, {}), key(0.5f, {0, -120, 0}), key(1.0f, {0, -60, 0}), key(1.5f, {0, -130, 0}), key(3.0f, {0, -90, 0})}},
                    {kArmR, {key(0, {}), key(0.5f, {0, 120, 0}), key(1.0f, {0, 60, 0}), key(1.5f, {0, 130, 0}), key(3.0f, {0, 90, 0})}},
                    {kChest, {key(0, {}), key(1.0f, {-20, 0, 0}), key(3.0f, {-25, 0, 0})}}};
    } else if (name.rfind("grief", 0) == 0) {
        // Any name that starts with "grief" lands here, so grief_start, grief_circle and
        // grief_finish have the same movement.
        a.tracks = {{kHead, {key(0, {}), key(0.6f, {25, 0, 0}), key(1.2f, {})}},
                    {kArmR, {key(0, {}), key(0.6f, {-150, 0, -20}), key(1.2f, {})}},
                    {kChest, {key(0, {}), key(0.6f, {-10, 0, 0}), key(1.2f, {})}}};
    } else if (name == "stone") {
        // The throw: the arm is drawn back by 40 degrees in 0.4 seconds and then flung to -150 in
        // 0.3, with the chest bending the opposite way.
        a.tracks = {{kArmR, {key(0, {}), key(0.4f, {40, 0, 0}), key(0.7f, {-150, 0, 0}), key(1.2f, {})}},
                    {kChest, {key(0, {}), key(0.4f, {8, 0, 0}), key(0.7f, {-8, 0, 0}), key(1.2f, {})}}};
    } else {
        // Talking: the hands move in front of the chest, the head nods.
        const float lift = name == "talk_1" ? 50.0f : name == "talk_2" ? 70.0f : name == "talk_3" ? 90.0f : 110.0f;
        // Names without a branch of their own end up here as well, talk_4 among them, with the
        // largest lift of 110. A misspelt name therefore yields a talking clip and no error. The
        // left hand rises twice and the right once, so they don't move as a pair.
        a.tracks = {{kArmL, {key(0, {}), key(0.3f, {-lift, 0, 20}), key(0.6f, {-30, 0, 10}), key(0.9f, {-lift, 0, 20}), key(1.2f, {})}},
                    {kArmR, {key(0, {}), key(0.4f, {-40, 0, -20}), key(0.8f, {-lift, 0, -10}), key(1.2f, {})}},
                    {kHead, {key(0, {}), key(0.3f, {6, 0, 0}), key(0.6f, {}), key(0.9f, {6, 0, 0}), key(1.2f, {})}}};
    }
    return a;
}

// A grown-up stands about 100 units tall, a child about 70 with a larger head.
ModelDescription character(const Outfit& who) {
    ModelDescription model;
    model.file = "npc_" + who.stem + ".mob";
    model.mesh = who.stem;
    model.material = ModelCatalogue::kSkinnedMaterial;
    // Stretches heights only, so widths are the same for both ages. The head has its own size: a
    // child reaches 49 + 19 = 68 at the crown, a grown-up 78.4 + 16 = 94.4.
    const float k = who.child ? 0.7f : 1.12f;
    const float head = who.child ? 19.0f : 16.0f;
    const float neck = 70 * k;
    const float crown = neck + head;
    // Each entry is a name, the parent's index and the joint's place at rest. The order is that of
    // Joint, with parents before their children.
    model.joints = {{"hips", -1, {0, 0, 38 * k}},     {"chest", kHips, {0, 0, 52 * k}}, {"head", kChest, {0, 0, neck}},
                    {"leg_l", kHips, {-5, 0, 36 * k}}, {"leg_r", kHips, {5, 0, 36 * k}}, {"arm_l", kChest, {-11, 0, 66 * k}},
                    {"arm_r", kChest, {11, 0, 66 * k}}};
    const int skin = Palette::kSkin;
    // Dungarees always give trouser legs. Otherwise a female figure has bare legs under the skirt
    // unless she wears the vest: the Hawaiian look shows skin, the cowgirl the trouser colour.
    const int legs = who.top == Top::Dungarees ? who.trousers : who.female && who.top != Top::Vest ? skin : who.trousers;
    const float headZ = neck + head / 2;
    // The figure faces -y with its soles at z = 0. Legs end at 36 * k, the height of their joints,
    // and the arms reach slightly above theirs, so limbs turn at hip and shoulder. The hair is set
    // back by 2 units to leave the face free.
    model.parts = {
        // Trousers or a skirt, the shirt, the head with its hair and eyes.
        who.female && who.top != Top::Dungarees
            ? part(Shape::Cone, {26, 20, 26 * k}, {0, 0, 42 * k}, who.trousers, kHips, {}, 10)
            : part(Shape::Cylinder, {20, 14, 16 * k}, {0, 0, 42 * k}, who.trousers, kHips),
        part(Shape::Cylinder, {17, 13, 20 * k}, {0, 0, 60 * k}, who.shirt, kChest),
        part(Shape::Sphere, {head, head, head}, {0, 0, headZ}, skin, kHead, {}, 10),
        part(Shape::Sphere, {head + 1, head + 1, head / 2}, {0, 2, headZ + head * 0.3f}, who.hair, kHead),
        part(Shape::Sphere, {2, 2, 2}, {-head * 0.22f, -head * 0.45f, headZ + 1}, Palette::kBlack, kHead, {}, 6),
        part(Shape::Sphere, {2, 2, 2}, {head * 0.22f, -head * 0.45f, headZ + 1}, Palette::kBlack, kHead, {}, 6),
        part(Shape::Sphere, {3, 2, 2}, {0, -head * 0.5f, headZ - head * 0.22f}, Palette::kDarkRed, kHead, {}, 6),
        part(Shape::Cylinder, {6, 6, 34 * k}, {-5, 0, 19 * k}, legs, kLegL, {}, 6),
        part(Shape::Cylinder, {6, 6, 34 * k}, {5, 0, 19 * k}, legs, kLegR, {}, 6),
        part(Shape::Box, {7, 11, 4}, {-5, -2, 2}, Palette::kDarkBrown, kLegL),
        part(Shape::Box, {7, 11, 4}, {5, -2, 2}, Palette::kDarkBrown, kLegR),
        part(Shape::Cylinder, {5, 5, 24 * k}, {-14, 0, 56 * k}, who.shirt, kArmL, {}, 6),
        part(Shape::Cylinder, {5, 5, 24 * k}, {14, 0, 56 * k}, who.shirt, kArmR, {}, 6),
        part(Shape::Sphere, {5, 5, 5}, {-14, 0, 43 * k}, skin, kArmL, {}, 6),
        part(Shape::Sphere, {5, 5, 5}, {14, 0, 43 * k}, skin, kArmR, {}, 6),
    };
    if (who.female) {
        // Long hair down the back.
        model.parts.push_back(part(Shape::Box, {head, 5, head * 1.1f}, {0, 5, headZ - head * 0.3f}, who.hair, kHead));
    }
    // What lies over the shirt is placed by the shirt's depth of 13, whose front is at y = -6.5.
    // The pieces sit about there or further out, since deeper ones would vanish inside the shirt.
    switch (who.top) {
        case Top::Dungarees:
            // The bib with its straps over the shirt.
            model.parts.push_back(part(Shape::Box, {12, 2, 12 * k}, {0, -6.5f, 58 * k}, who.trousers, kChest));
            // The straps are 14 deep against the shirt's 13, so they run over the shoulders and
            // show in front and behind.
            model.parts.push_back(part(Shape::Box, {2, 14, 2}, {-5, 0, 66 * k}, who.trousers, kChest));
            model.parts.push_back(part(Shape::Box, {2, 14, 2}, {5, 0, 66 * k}, who.trousers, kChest));
            model.parts.push_back(part(Shape::Sphere, {2, 2, 2}, {-4, -7.5f, 62 * k}, Palette::kYellow, kChest, {}, 6));
            model.parts.push_back(part(Shape::Sphere, {2, 2, 2}, {4, -7.5f, 62 * k}, Palette::kYellow, kChest, {}, 6));
            break;
        case Top::Flowered:
            // Blossoms scattered over the shirt.
            for (int i = 0; i < 6; ++i) {
                // Three columns at -5.5, 0 and 5.5 in two rows. Blossom 4 lies at x = 0 in the
                // upper row; because the colour follows even and odd numbers, neighbours differ
                // both along and across the rows.
                const float x = static_cast<float>((i % 3) - 1) * 5.5f;
                const float z = (i < 3 ? 56.0f : 64.0f) * k;
                model.parts.push_back(part(Shape::Sphere, {4, 2, 4}, {x, -6.8f, z}, i % 2 == 0 ? Palette::kWhite : Palette::kYellow,
                                           kChest, {}, 6));
            }
            break;
        case Top::Vest:
            // The two panels leave an opening 3 wide in the middle, from -1.5 to 1.5, where the
            // shirt shows.
            model.parts.push_back(part(Shape::Box, {7, 2, 18 * k}, {-5, -6.3f, 60 * k}, Palette::kDarkBrown, kChest));
            model.parts.push_back(part(Shape::Box, {7, 2, 18 * k}, {5, -6.3f, 60 * k}, Palette::kDarkBrown, kChest));
            // The belt hangs on the hips, not on the chest like the panels, so it stays level with
            // the legs when the upper body bends.
            model.parts.push_back(part(Shape::Box, {20, 14, 3}, {0, 0, 51 * k}, Palette::kDarkBrown, kHips));
            break;
        case Top::Plain:
            break;
    }
    const Headwear headwear = who.hat == Hat::Straw    ? Headwear::Brimmed
                              : who.hat == Hat::Cowboy ? Headwear::Cowboy
                                                       : Headwear::None;
    // The colours are worked out for every figure, also for one without a hat, where
    // Headwear::None is passed on.
    const int hatColour = who.hat == Hat::Straw ? Palette::kButter : Palette::kBrown;
    const int hatBand = who.hat == Hat::Straw ? Palette::kRed : Palette::kDarkBrown;
    // The hat is fitted to this figure's head size and crown height and bound to the head joint,
    // so it follows every nod.
    const std::vector<Part> hat = headwearParts(headwear, hatColour, hatBand, head, crown, kHead);
    model.parts.insert(model.parts.end(), hat.begin(), hat.end());
    // Tags: the soles (they rise above 1.5 only while the foot swings) and the hand holding a photo.
    model.tags = {{"tag_foot_l", {-5, -2, 0.2f}, kLegL}, {"tag_foot_r", {5, -2, 0.2f}, kLegR}};
    // The tag sits by the right hand and moves with that arm. A child's model has no such tag, so
    // code that looks for it has to allow for that.
    if (!who.child) {
        model.tags.push_back({"tag_photo", {14, -4, 42 * k}, kArmR});
    }
    // Every figure gets these two first, so an outfit's own list must leave them out, or the clip
    // would be added twice.
    model.animations = {walk(who.stem, who.child ? 0.7f : 0.9f), clip(who.stem, "idle")};
    for (const std::string& name : who.clips) {
        model.animations.push_back(clip(who.stem, name));
    }
    return model;
}

// The story cast's clips that their walker models lack, on the same human skeleton; the rig
// model they are written with is never loaded by the game.
ModelDescription storyClips(const std::string& stem, float k, const std::vector<std::string>& clips) {
    // No parts and no mesh name are set here; the model exists to give the clips their joints. As
    // in character(), k stretches heights only.
    ModelDescription model;
    model.file = "npc_" + stem + "_rig.mob";
    model.joints = {{"hips", -1, {0, 0, 38 * k}},     {"chest", kHips, {0, 0, 52 * k}}, {"head", kChest, {0, 0, 72 * k}},
                    {"leg_l", kHips, {-5, 0, 36 * k}}, {"leg_r", kHips, {5, 0, 36 * k}}, {"arm_l", kChest, {-11, 0, 66 * k}},
                    {"arm_r", kChest, {11, 0, 66 * k}}};
    // A rig of tags only: the hands, where props would be held.
    model.tags = {{"tag_hand_l", {-14, 0, 43 * k}, kArmL}, {"tag_hand_r", {14, 0, 43 * k}, kArmR}};
    // The files are named as for a full figure, so "cook" with "talk_1" becomes
    // npc_cook_talk_1.mobsa, without the "_rig" of the model's own file.
    for (const std::string& name : clips) {
        model.animations.push_back(clip(stem, name));
    }
    return model;
}

// Shared by all six grown-up looks. "walk" and "idle" are missing because character() adds them.
const std::vector<std::string> kAdultClips = {"turn", "tilt", "talk_3", "talk_2", "talk_1", "sit", "run", "round", "relief", "hand"};

}  // namespace

PlayerOutfit playerOutfit(bool female, int outfit) {
    // Dark brown hair for him, ginger for her; the farmer in navy dungarees over a blue shirt under
    // a straw hat, the Hawaiian in a flowered shirt (his red over sand trousers, hers pink over a
    // teal skirt), the cowboy in a brown shirt, a dark brown vest and navy trousers under a brown
    // hat.
    const int hair = female ? Palette::kGinger : Palette::kDarkBrown;
    switch (outfit) {
        case 1:
            return {PlayerTop::Flowered, PlayerHat::None, female ? Palette::kPink : Palette::kRed,
                    female ? Palette::kTeal : Palette::kSand, hair};
        case 2:
            return {PlayerTop::Vest, PlayerHat::Cowboy, Palette::kBrown, Palette::kNavy, hair};
        // Takes 0 and any number that isn't 1 or 2, so an unknown outfit dresses the player as the
        // farmer.
        default:
            return {PlayerTop::Dungarees, PlayerHat::Straw, Palette::kBlue, Palette::kNavy, hair};
    }
}

namespace {

// A grown-up look of the player as a model of the walkers' skeleton.
Outfit adult(const std::string& stem, bool female, int look) {
    // The clothes come from playerOutfit(), so a change of colour there reaches these models as
    // well.
    const PlayerOutfit outfit = playerOutfit(female, look);
    // Translates the public type into the local one. Whatever is neither dungarees nor flowered
    // becomes a vest, so a new PlayerTop value needs its own case here; an unknown hat, by
    // contrast, becomes none.
    const Top top = outfit.top == PlayerTop::Dungarees  ? Top::Dungarees
                    : outfit.top == PlayerTop::Flowered ? Top::Flowered
                                                        : Top::Vest;
    const Hat hat = outfit.hat == PlayerHat::Straw    ? Hat::Straw
                    : outfit.hat == PlayerHat::Cowboy ? Hat::Cowboy
                                                      : Hat::None;
    return {stem, false, female, top, hat, outfit.shirt, outfit.trousers, outfit.hair, kAdultClips};
}

// The player as a child, dressed as the child's portraits are (PersonLook.h): a skirt makes the
// girl's model, a bib dungarees.
Outfit child(const std::string& stem, const std::vector<std::string>& clips) {
    // The pointer is followed without a check, so the stem must be a name that personLook() knows.
    const PersonLook& look = *personLook(stem);
    // The skirt flag is passed as "female", which in character() brings the long hair and, without
    // dungarees, the skirt and bare legs.
    return {stem, true, look.skirt, look.dungarees ? Top::Dungarees : Top::Plain, Hat::None, look.top, look.bottom,
            look.hair, clips};
}

}  // namespace

std::vector<ModelDescription> characterModels() {
    // The last number is the outfit case of playerOutfit(): 0 farmer, 1 Hawaiian, 2 cowboy. The
    // children list their clips one by one, since theirs differ: only the boy has "stone" and only
    // the girl "hair".
    const std::vector<Outfit> outfits = {
        adult("male", false, 0),   adult("male_hawaii", false, 1),   adult("male_cowboy", false, 2),
        adult("female", true, 0),  adult("female_hawaii", true, 1), adult("female_cowgirl", true, 2),
        child("boy", {"wait", "talk_4", "talk_3", "talk_2", "talk_1", "stone", "still", "run", "round", "hug"}),
        child("girl", {"wait", "talk_4", "talk_3", "talk_2", "talk_1", "still", "run", "round", "hug", "hair"}),
    };
    std::vector<ModelDescription> all;
    for (const Outfit& outfit : outfits) {
        all.push_back(character(outfit));
    }
    // From here on only clips are made, each cast member with its own height factor, from 0.9 to
    // 1.1. The clip names must be ones that clip() knows, as any other would turn into talking.
    all.push_back(storyClips("cook", 1.05f, {"talk_1", "talk_2", "talk_3"}));
    all.push_back(storyClips("mayor", 1.1f, {"talk_1", "talk_2"}));
    all.push_back(storyClips("trader", 1.0f, {"talk_1", "talk_2", "talk_3", "round", "swoon", "dig"}));
    all.push_back(storyClips("grandpa", 1.0f, {"back", "talk_1", "talk_3", "round"}));
    all.push_back(storyClips("grandma", 0.95f,
                             {"basket", "talk_2", "talk_3", "round", "grief_start", "grief_circle", "grief_finish"}));
    all.push_back(storyClips("alien", 0.9f, {"talk_1", "talk_2", "talk_3"}));
    all.push_back(storyClips("confect", 1.0f, {"talk_2", "grief_start", "grief_finish", "grief_circle"}));
    all.push_back(storyClips("elder", 0.95f, {"stick", "talk_1", "talk_2", "talk_3"}));
    return all;
}

}  // namespace quorlund::models
