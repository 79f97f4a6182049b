/*
 * Gathers the descriptions of the generated models and materials into two flat lists, and spells
 * out the hen in full. Both list functions start from entries made here and then append what each
 * family's function returns, so the order of the calls is the order of the result. The hen is put
 * together in steps that lean on each other: joint numbers first, then joints in that same order,
 * then parts and animation tracks that refer to joints by number. The results are plain values,
 * and no state is kept here between calls.
 */
#include "ModelCatalogue.h"

#include <algorithm>
#include <iterator>

#include "BuildingModels.h"
#include "CharacterModels.h"
#include "CutSceneModels.h"
#include "DanceModels.h"
#include "FieldModels.h"
#include "FireworkModels.h"
#include "HubModels.h"
#include "HudModels.h"
#include "ItemModels.h"
#include "LocationModels.h"
#include "LogoModels.h"
#include "MapModels.h"
#include "Palette.h"
#include "SceneryModels.h"
#include "StoryModels.h"
#include "StoryPropModels.h"

namespace quorlund::models {

namespace {

// Takes colour and joint before the rotation, unlike the field order of Part, so that rotation and
// segments can be left out at the end of a call. The joint has no default: each call has to say
// what the part moves with.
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

// Leaves the scale at its default of 1, as only per-vertex animations use it. Without an offset
// the joint turns at its bind place.
Key key(float time, Vector3f rotation, Vector3f offset = {}) { return Key{time, rotation, offset}; }

}  // namespace

// One entry a family of models; each family lives in its own source file.
std::vector<ModelDescription> ModelCatalogue::models() {
    std::vector<ModelDescription> all{chicken()};
    std::ranges::move(buildingModels(), std::back_inserter(all));
    std::ranges::move(itemModels(), std::back_inserter(all));
    std::ranges::move(fieldModels(), std::back_inserter(all));
    std::ranges::move(fireworkModels(), std::back_inserter(all));
    std::ranges::move(logoModels(), std::back_inserter(all));
    std::ranges::move(locationModels(), std::back_inserter(all));
    std::ranges::move(sceneryModels(), std::back_inserter(all));
    std::ranges::move(animals(), std::back_inserter(all));
    std::ranges::move(hudModels(), std::back_inserter(all));
    std::ranges::move(characterModels(), std::back_inserter(all));
    std::ranges::move(storyModels(), std::back_inserter(all));
    std::ranges::move(hubModels(), std::back_inserter(all));
    std::ranges::move(mapModels(), std::back_inserter(all));
    std::ranges::move(storyPropModels(), std::back_inserter(all));
    std::ranges::move(cutSceneModels(), std::back_inserter(all));
    std::ranges::move(danceModels(), std::back_inserter(all));
    return all;
}

std::vector<std::pair<std::string, MaterialWriter>> ModelCatalogue::materials() {
    MaterialWriter palette;
    // Clamped, without mip-maps: the cells are sampled at their centres and never bleed.
    palette.textures.push_back({"diffuse", kPaletteFile, "clamp", false});
    // Skinned models: the same palette, skinned by a program where the device runs programs.
    MaterialWriter skinned = palette;
    // Set after the copy was taken, so default.mom keeps the same texture but names no program.
    skinned.program = kSkinProgram;
    skinned.uniforms.push_back({"diffuseMap", "texture", "diffuse"});
    std::vector<std::pair<std::string, MaterialWriter>> all{{"default.mom", palette}, {kSkinnedMaterial, skinned}};
    std::ranges::move(locationMaterials(), std::back_inserter(all));
    std::ranges::move(buildingMaterials(), std::back_inserter(all));
    std::ranges::move(sceneryMaterials(), std::back_inserter(all));
    std::ranges::move(logoMaterials(), std::back_inserter(all));
    std::ranges::move(storyMaterials(), std::back_inserter(all));
    std::ranges::move(hubMaterials(), std::back_inserter(all));
    return all;
}

// A white hen about 30 units tall, standing on z = 0 and facing -y (heading 0).
ModelDescription ModelCatalogue::chicken() {
    // These values are indices into model.joints, so both lists must keep the same order. A joint
    // inserted in only one of them would hang parts and tracks on the wrong limb.
    enum { kBody, kHead, kLegLeft, kLegRight, kWingLeft, kWingRight };
    ModelDescription model;
    model.file = "chicken.mob";
    model.mesh = "chicken";
    model.material = kSkinnedMaterial;
    // Positions are in model space, not relative to the parent: the head at z 20 sits 6 above the
    // body's 14. The body is the root (-1), and the other joints hang from it directly.
    model.joints = {
        {"body", -1, {0, 0, 14}},     {"head", kBody, {0, -6, 20}},    {"leg_l", kBody, {-3.5f, 0, 9}},
        {"leg_r", kBody, {3.5f, 0, 9}}, {"wing_l", kBody, {-7, 0, 16}}, {"wing_r", kBody, {7, 0, 16}},
    };
    // Parts are placed in model space too, and have to line up with their joints. A leg is 8 long
    // and centred at z 5, so it spans z 1 to 9: its top meets the leg joint at 9 and its bottom
    // rests on the foot, a box from 0 to 1. The beak's 90 degrees about x lay its long z side
    // along -y, the way the hen faces.
    model.parts = {
        part(Shape::Sphere, {14, 18, 13}, {0, 1, 14}, Palette::kWhite, kBody, {}, 10),
        part(Shape::Cone, {8, 5, 9}, {0, 9, 19}, Palette::kWhite, kBody, {-35, 0, 0}),
        part(Shape::Sphere, {8, 8, 9}, {0, -7, 23}, Palette::kWhite, kHead, {}, 8),
        part(Shape::Box, {1.6f, 5, 3}, {0, -7, 28.5f}, Palette::kRed, kHead),
        part(Shape::Sphere, {1.6f, 2.5f, 2.5f}, {0, -9.5f, 28}, Palette::kRed, kHead, {}, 6),
        part(Shape::Cone, {3, 3, 4.5f}, {0, -12.5f, 22.5f}, Palette::kOrange, kHead, {90, 0, 0}, 6),
        part(Shape::Sphere, {2, 2, 3.5f}, {0, -10.5f, 19.5f}, Palette::kRed, kHead, {}, 6),
        part(Shape::Sphere, {1.4f, 1.4f, 1.4f}, {-3, -9.8f, 24.5f}, Palette::kBlack, kHead, {}, 6),
        part(Shape::Sphere, {1.4f, 1.4f, 1.4f}, {3, -9.8f, 24.5f}, Palette::kBlack, kHead, {}, 6),
        part(Shape::Sphere, {3, 12, 8}, {-7, 1.5f, 14.5f}, Palette::kCream, kWingLeft, {}, 8),
        part(Shape::Sphere, {3, 12, 8}, {7, 1.5f, 14.5f}, Palette::kCream, kWingRight, {}, 8),
        part(Shape::Cylinder, {1.5f, 1.5f, 8}, {-3.5f, 0, 5}, Palette::kOrange, kLegLeft, {}, 6),
        part(Shape::Cylinder, {1.5f, 1.5f, 8}, {3.5f, 0, 5}, Palette::kOrange, kLegRight, {}, 6),
        part(Shape::Box, {4, 5, 1}, {-3.5f, -1.5f, 0.5f}, Palette::kOrange, kLegLeft),
        part(Shape::Box, {4, 5, 1}, {3.5f, -1.5f, 0.5f}, Palette::kOrange, kLegRight),
    };

    SkeletalAnimation walk;
    walk.name = "walk";
    walk.file = "chicken_walk.mobsa";
    walk.duration = 0.8f;
    walk.frameRate = 25;
    // No track has a key at 0.8, because the animation is cyclic and the last key runs back into
    // the first. The left leg goes from 30 to -30 degrees by 0.4 s, and at 0.6 s it is halfway
    // back, at 0. The legs mirror each other; body lift and head bob run twice a cycle, with the
    // body highest at 0.2 and 0.6 s, when both legs pass upright.
    walk.tracks = {
        {kLegLeft, {key(0.0f, {30, 0, 0}), key(0.4f, {-30, 0, 0})}},
        {kLegRight, {key(0.0f, {-30, 0, 0}), key(0.4f, {30, 0, 0})}},
        {kBody,
         {key(0.0f, {0, 4, 0}), key(0.2f, {0, 0, 0}, {0, 0, 1}), key(0.4f, {0, -4, 0}),
          key(0.6f, {0, 0, 0}, {0, 0, 1})}},
        {kHead,
         {key(0.0f, {8, 0, 0}, {0, -1, 0}), key(0.2f, {-6, 0, 0}, {0, 1, 0}), key(0.4f, {8, 0, 0}, {0, -1, 0}),
          key(0.6f, {-6, 0, 0}, {0, 1, 0})}},
        {kWingLeft, {key(0.0f, {0, -6, 0}), key(0.4f, {0, 6, 0})}},
        {kWingRight, {key(0.0f, {0, 6, 0}), key(0.4f, {0, -6, 0})}},
    };

    SkeletalAnimation idle;
    idle.name = "idle";
    idle.file = "chicken_idle.mobsa";
    idle.duration = 2.0f;
    idle.frameRate = 15;
    // The loop closes the same way here: the head's nod of 10 degrees at 1.6 s fades over the
    // remaining 0.4 s, so at 1.8 s it is 5. At 15 frames a second the head's keys fall on frames
    // 0, 9, 18 and 24.
    idle.tracks = {
        {kHead, {key(0.0f, {0, 0, 0}), key(0.6f, {0, 0, 25}), key(1.2f, {0, 0, -20}), key(1.6f, {10, 0, 0})}},
        {kBody, {key(0.0f, {0, 0, 0}), key(1.0f, {0, 0, 0}, {0, 0, 0.5f})}},
    };
    // This assignment replaces the whole list, so it has to come before the call that is handed
    // the model for its further moods.
    model.animations = {walk, idle};
    addChickenMoods(model);
    return model;
}

}  // namespace quorlund::models
