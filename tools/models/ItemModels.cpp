/*
 * Builds the descriptions of the goods and grass tufts out of simple coloured shapes. Everything
 * goes through part(), which fills one shape. The goods are then wrapped by item(), which names
 * them and leaves them still, while grass() assembles its own model and gives it two animations
 * that move the blades by their index in the parts list. itemModels() joins both sets into one
 * list, goods first. No state is kept between calls, so the same descriptions come out every time.
 */
#include "ItemModels.h"

#include <cmath>
#include <string>

#include "Palette.h"

namespace quorlund::models {
namespace {

// Products are about 20 units across, standing on z = 0.
Part part(Shape shape, Vector3f size, Vector3f position, int colour, Vector3f rotation = {}, int segments = 8) {
    // The joint keeps the Part's default, because these models declare no skeleton. The grass
    // moves by part index instead.
    Part value;
    value.shape = shape;
    // Size is the full extent and position is the centre, so a shape stands on the ground when its
    // z is half its height: the egg, 14 high, sits at z 7.
    value.size = size;
    value.position = position;
    value.rotation = rotation;
    value.colour = colour;
    // The number of sides of a round shape is also a modelling tool: a cylinder with 3 sides is
    // the wedge of cheese, and spheres with 5 are the rough lumps of coal.
    value.segments = segments;
    return value;
}

// Wraps finished parts as a still model. The one name serves as both file stem and mesh name, so
// "item_cow" gives the mesh "item_cow" in "item_cow.mob"; two goods with the same name would share
// a file name.
ModelDescription item(const std::string& file, std::vector<Part> parts) {
    ModelDescription model;
    model.file = file + ".mob";
    model.mesh = file;
    model.parts = std::move(parts);
    return model;
}

// A jar with a lid and a label.
std::vector<Part> jar(int content, int lid) {
    // The body is 16 high about z 8, so it ends at 16, where the lid, 4 high about 18, begins. The
    // label is centred on the body's radius of 7 and 1 thick, so its front stands at 7.5 and is
    // not buried in the glass.
    return {part(Shape::Cylinder, {14, 14, 16}, {0, 0, 8}, content, {}, 10),
            part(Shape::Cylinder, {15, 15, 4}, {0, 0, 18}, lid, {}, 10),
            part(Shape::Box, {10, 1, 6}, {0, -7, 8}, Palette::kWhite)};
}

// Built in loops, so it has a function of its own beside the plain lists in products(): one grate,
// then two sausages with three marks each, nine parts in all.
std::vector<Part> grilledSausages() {
    std::vector<Part> parts = {part(Shape::Box, {24, 18, 1.5f}, {0, 0, 0.75f}, Palette::kDarkGrey)};
    for (float y : {-4.5f, 4.5f}) {
        // A quarter turn about y lays the cylinder along x. The grate's top is at 1.5 and the
        // sausage's radius is 3, so a centre at 4.5 rests it exactly on the grate.
        parts.push_back(part(Shape::Cylinder, {6, 6, 20}, {0, y, 4.5f}, Palette::kTerracotta, {0, 90, 0}, 8));
        for (float x : {-5.0f, 0.0f, 5.0f}) {
            // The marks reach z 7.6, just above the sausage's top at 7.5. Any lower and they would
            // sink into it and vanish.
            parts.push_back(part(Shape::Box, {1.2f, 5.5f, 1.2f}, {x, y, 7.0f}, Palette::kBlack, {0, 0, 25}));
        }
    }
    return parts;
}

std::vector<ModelDescription> products() {
    // Stacked parts have to be moved together: the milk can is 18 high about z 9, so its cone, 6
    // high, is centred at 21 to start at 18. Bands and caps are slightly larger than what they
    // cover, as the 14.5 band round the can of 14, since equal sizes would put two surfaces in one
    // place. For goods lying down, y tips the cylinder over and z then swings it round.
    return {
        item("item_chicken", {part(Shape::Sphere, {11, 11, 14}, {0, 0, 7}, Palette::kWhite, {}, 10)}),
        // A bowl of beaten eggs with the whisk in it.
        item("item_mixer", {part(Shape::Sphere, {22, 22, 14}, {0, 0, 5}, Palette::kTerracotta, {}, 10),
                            part(Shape::Cylinder, {22.5f, 22.5f, 2}, {0, 0, 6}, Palette::kCream, {}, 10),
                            part(Shape::Cylinder, {18, 18, 1}, {0, 0, 11.5f}, Palette::kYellow, {}, 10),
                            part(Shape::Cylinder, {1.6f, 1.6f, 16}, {4, 0, 16}, Palette::kWood, {0, 30, 0}, 5)}),
        item("item_cow", {part(Shape::Cylinder, {14, 14, 18}, {0, 0, 9}, Palette::kGrey, {}, 10),
                          part(Shape::Cone, {14, 14, 6}, {0, 0, 21}, Palette::kGrey, {}, 10),
                          part(Shape::Cylinder, {7, 7, 4}, {0, 0, 25}, Palette::kDarkGrey, {}, 8),
                          part(Shape::Box, {14.5f, 14.5f, 4}, {0, 0, 10}, Palette::kBlue)}),
        item("item_separator", jar(Palette::kMilk, Palette::kTeal)),
        item("item_sheep", {part(Shape::Sphere, {17, 17, 16}, {0, 0, 8}, Palette::kCream, {}, 10),
                            part(Shape::Sphere, {8, 8, 8}, {6, -5, 10}, Palette::kWhite, {}, 6),
                            part(Shape::Sphere, {8, 8, 8}, {-6, 4, 11}, Palette::kWhite, {}, 6)}),
        item("item_bakery", {part(Shape::Sphere, {24, 13, 12}, {0, 0, 6}, Palette::kOrange, {}, 10),
                             part(Shape::Box, {2, 10, 2}, {-5, 0, 11}, Palette::kCream, {0, 0, 20}),
                             part(Shape::Box, {2, 10, 2}, {3, 0, 11}, Palette::kCream, {0, 0, 20})}),
        item("item_sugar", {part(Shape::Box, {9, 9, 9}, {-5, 0, 4.5f}, Palette::kMilk),
                            part(Shape::Box, {9, 9, 9}, {5, 1, 4.5f}, Palette::kMilk, {0, 0, 15}),
                            part(Shape::Box, {9, 9, 9}, {0, 0, 13.5f}, Palette::kWhite, {0, 0, 40})}),
        item("item_pig", {part(Shape::Sphere, {22, 14, 12}, {0, 0, 6}, Palette::kPink, {}, 10),
                          part(Shape::Cylinder, {5, 5, 10}, {13, 0, 6}, Palette::kCream, {0, 90, 0}, 6)}),
        // Minced meat heaped on a butcher's tray.
        item("item_butcher", {part(Shape::Box, {24, 18, 2}, {0, 0, 1}, Palette::kMilk),
                              part(Shape::Sphere, {19, 14, 9}, {0, 0, 3}, Palette::kRed, {}, 10),
                              part(Shape::Sphere, {5, 5, 4}, {-4, -2, 7}, Palette::kPink, {}, 6),
                              part(Shape::Sphere, {5, 5, 4}, {4, 2, 7}, Palette::kDarkRed, {}, 6),
                              part(Shape::Sphere, {4, 4, 3}, {1, -4, 6.5f}, Palette::kPink, {}, 6),
                              part(Shape::Sphere, {4, 4, 3}, {-5, 4, 6}, Palette::kDarkRed, {}, 6)}),
        item("item_spinner", {part(Shape::Cylinder, {10, 10, 18}, {0, 0, 9}, Palette::kCream, {}, 10),
                              part(Shape::Cylinder, {15, 15, 3}, {0, 0, 1.5f}, Palette::kWood, {}, 10),
                              part(Shape::Cylinder, {15, 15, 3}, {0, 0, 16.5f}, Palette::kWood, {}, 10)}),
        item("item_confect", {part(Shape::Cylinder, {20, 20, 10}, {0, 0, 5}, Palette::kPink, {}, 12),
                              part(Shape::Cylinder, {21, 21, 3}, {0, 0, 11}, Palette::kMilk, {}, 12),
                              part(Shape::Sphere, {5, 5, 5}, {0, 0, 14}, Palette::kRed, {}, 6)}),
        // A squat bottle of rennet.
        item("item_ferment", {part(Shape::Cylinder, {13, 13, 12}, {0, 0, 6}, Palette::kDarkGreen, {}, 10),
                              part(Shape::Cylinder, {6, 6, 6}, {0, 0, 14}, Palette::kDarkGreen, {}, 6),
                              part(Shape::Cylinder, {6.5f, 6.5f, 3}, {0, 0, 18}, Palette::kWood, {}, 6),
                              part(Shape::Box, {9, 1, 6}, {0, -6.5f, 6}, Palette::kCream)}),
        // A packet of egg powder, its label's egg and some powder spilt beside it.
        item("item_dryer", {part(Shape::Box, {10, 8, 16}, {-3, 0, 8}, Palette::kOrange),
                            part(Shape::Box, {10.5f, 8.5f, 3}, {-3, 0, 15.5f}, Palette::kTerracotta),
                            part(Shape::Box, {7, 1, 8}, {-3, -4.2f, 8}, Palette::kWhite),
                            part(Shape::Sphere, {3, 1, 3}, {-3, -4.9f, 7}, Palette::kYellow, {}, 6),
                            part(Shape::Cone, {12, 12, 5}, {7, 1, 2.5f}, Palette::kButter, {}, 8)}),
        item("item_butter", {part(Shape::Box, {18, 11, 8}, {0, 0, 4}, Palette::kButter),
                             part(Shape::Box, {20, 13, 2}, {0, 0, 1}, Palette::kBlue)}),
        item("item_sausage", {part(Shape::Cylinder, {5, 5, 20}, {0, -4, 3}, Palette::kDarkRed, {0, 90, 0}, 8),
                              part(Shape::Cylinder, {5, 5, 20}, {0, 2, 3}, Palette::kDarkRed, {0, 90, 20}, 8),
                              part(Shape::Cylinder, {5, 5, 18}, {0, -1, 8}, Palette::kRed, {0, 90, -10}, 8)}),
        // Two frankfurters tied together by their string.
        item("item_smoker", {part(Shape::Cylinder, {6, 6, 20}, {0, -4, 3}, Palette::kDarkBrown, {0, 90, 12}, 8),
                             part(Shape::Cylinder, {6, 6, 20}, {0, 4, 3}, Palette::kDarkBrown, {0, 90, -12}, 8),
                             part(Shape::Cylinder, {1, 1, 6}, {-11, 0, 3}, Palette::kCream, {90, 0, 0}, 4)}),
        item("item_coal", {part(Shape::Sphere, {11, 10, 9}, {-4, 0, 4.5f}, Palette::kCharcoal, {}, 5),
                           part(Shape::Sphere, {10, 11, 8}, {5, 2, 4}, Palette::kBlack, {}, 5),
                           part(Shape::Sphere, {9, 9, 9}, {0, -1, 11}, Palette::kCharcoal, {}, 5)}),
        // A bolt of undyed cloth, one end unrolled.
        item("item_weaver", {part(Shape::Cylinder, {10, 10, 22}, {0, 0, 5}, Palette::kCream, {90, 0, 0}, 10),
                             part(Shape::Box, {22, 12, 1}, {0, -9, 0.5f}, Palette::kSand)}),
        item("item_color", {part(Shape::Cylinder, {9, 9, 10}, {-6, 0, 5}, Palette::kRed, {}, 8),
                            part(Shape::Cylinder, {9, 9, 10}, {6, 0, 5}, Palette::kBlue, {}, 8),
                            part(Shape::Cylinder, {9, 9, 10}, {0, 8, 5}, Palette::kYellow, {}, 8)}),
        // Dyed cloth, folded in a stack, one end hanging down its side.
        item("item_paint", {part(Shape::Box, {20, 14, 4}, {0, 0, 2}, Palette::kRed),
                            part(Shape::Box, {20, 14, 4}, {0, 0, 6}, Palette::kOrange),
                            part(Shape::Box, {20, 14, 4}, {0, 0, 10}, Palette::kPurple),
                            part(Shape::Box, {2, 12, 10}, {11, 0, 7}, Palette::kPurple)}),
        item("item_chalk", {part(Shape::Box, {16, 12, 10}, {0, 0, 5}, Palette::kMilk),
                            part(Shape::Box, {6, 6, 5}, {4, 2, 12}, Palette::kWhite, {0, 0, 30})}),
        item("item_studio", {part(Shape::Box, {14, 4, 18}, {0, 0, 9}, Palette::kNavy),
                             part(Shape::Box, {6, 4, 14}, {-9, 0, 11}, Palette::kNavy, {0, 30, 0}),
                             part(Shape::Box, {6, 4, 14}, {9, 0, 11}, Palette::kNavy, {0, -30, 0}),
                             part(Shape::Box, {4, 4.5f, 4}, {0, 0, 16}, Palette::kGold)}),
        item("item_cheese", {part(Shape::Cylinder, {20, 20, 10}, {0, 0, 5}, Palette::kYellow, {}, 3),
                             part(Shape::Sphere, {3, 3, 3}, {2, -3, 10}, Palette::kButter, {}, 5)}),
        // Grilled sausages on the grate, its black marks across them.
        item("item_grill", grilledSausages()),
        item("egg_interaction", {part(Shape::Sphere, {11, 11, 14}, {0, 0, 7}, Palette::kBrown, {}, 10)}),
        item("sweter_interaction", {part(Shape::Box, {16, 5, 16}, {0, 0, 8}, Palette::kRed),
                                    part(Shape::Box, {5, 5, 14}, {-10, 0, 9}, Palette::kRed, {0, 35, 0}),
                                    part(Shape::Box, {5, 5, 14}, {10, 0, 9}, Palette::kRed, {0, -35, 0}),
                                    part(Shape::Box, {17, 5.5f, 3}, {0, 0, 4}, Palette::kWhite)}),
        item("paste_interaction", jar(Palette::kBrown, Palette::kRed)),
    };
}

// A tuft of grass: blades leaning out from the centre. "start" grows it out of the ground,
// "wiggle" sways its blades in the wind.
ModelDescription grass(int variant) {
    ModelDescription model;
    const std::string name = "grass_" + std::to_string(variant);
    model.file = name + ".mob";
    model.mesh = name;
    // Variants 1 to 6 give 5 to 10 blades.
    const int blades = 4 + variant;
    PervertexAnimation start;
    start.name = "start";
    start.file = name + "_start.mobva";
    // Must equal the time of the last key in the start tracks below, which is written there as its
    // own number.
    start.duration = 0.5f;
    start.frameRate = 24;
    start.cyclic = false;
    PervertexAnimation wiggle;
    wiggle.name = "wiggle";
    wiggle.file = name + "_wiggle.mobva";
    // Each variant has its own length, 1.6 to 2.1 seconds, so neighbouring tufts of different
    // kinds drift out of step. It has to be set before the loop, which places a key at half of it.
    wiggle.duration = 1.5f + 0.1f * static_cast<float>(variant);
    wiggle.frameRate = 12;
    for (int n = 0; n < blades; ++n) {
        // Blades are spaced evenly round the circle, and each variant is turned a further 0.3
        // radians. Variant 1 has five blades 72 degrees apart, the first at about 17 degrees.
        const float angle = static_cast<float>(n) * 6.2831853f / static_cast<float>(blades) + 0.3f * static_cast<float>(variant);
        // The remainders vary the blades without random numbers, so a tuft is the same on every
        // build. Leans are 18, 24 or 30 degrees and heights 12, 15, 18 or 21; variant 1 gets
        // heights 15, 12, 21, 18, 15.
        const float lean = 18.0f + 6.0f * static_cast<float>((n + variant) % 3);
        const float height = 12.0f + 3.0f * static_cast<float>((n * 7 + variant) % 4);
        const Vector3f at{std::cos(angle) * 3.0f, std::sin(angle) * 3.0f, height / 2.0f};
        // Part rotations are in degrees, while the sine and cosine above take radians. Turning the
        // lean to the blade's own angle makes it tilt along its own radius; without it the whole
        // tuft would lean one way.
        const float heading = angle * 57.29578f;
        const int colour = n % 3 == 0 ? Palette::kLightGreen : (n % 3 == 1 ? Palette::kGreen : Palette::kDarkGreen);
        // Taken before the blade is added, so it is the index the blade is about to get. Read
        // after the push it would point one past it, and both tracks would miss their blade.
        const int index = static_cast<int>(model.parts.size());
        model.parts.push_back(part(Shape::Cone, {3, 1.5f, height}, at, colour, {0, lean, heading}, 4));
        // The blade starts flattened to a twentieth of its height, with its centre lowered to the
        // ground: a blade of 12 begins 0.6 high, its centre moved from z 6 to 0. The last key has
        // no turn or offset and full scale, which is also the pose where the wiggle begins, so one
        // can follow the other without a jump.
        start.tracks.push_back({index, {Key{0, {}, {0, 0, -height / 2}, {0.3f, 0.3f, 0.05f}},
                                        Key{0.5f, {}, {}, {1, 1, 1}}}});
        // Neighbouring blades swing by 6 and 10 degrees in turn, so the tuft does not move as one
        // piece.
        const float sway = 6.0f + static_cast<float>(n % 2) * 4.0f;
        wiggle.tracks.push_back({index, {Key{0, {0, 0, 0}, {}}, Key{wiggle.duration * 0.5f, {sway, 0, 0}, {}}}});
    }
    // The list takes copies, so this has to come after the loop has filled the tracks.
    model.morphs = {start, wiggle};
    return model;
}

}  // namespace

std::vector<ModelDescription> itemModels() {
    std::vector<ModelDescription> all = products();
    // The variant number ends up in the file names, grass_1 to grass_6, and also sets the blade
    // count, so a changed range changes which files are described.
    for (int variant = 1; variant <= 6; ++variant) {
        all.push_back(grass(variant));
    }
    return all;
}

}  // namespace quorlund::models
