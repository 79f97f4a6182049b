/*
 * Builds the descriptions of the farm buildings and their effects out of simple shapes, in code.
 * buildingModels() goes through the levels and collects what the builder functions return: the
 * well, a house for each style and the storage's tags, followed by the crate and the two effects.
 * A house takes its walls from addHouse and its machine from machineOf, and motionKeys supplies
 * the movement. Animation tracks name a part by its index in the model's part list, so each
 * builder notes the index just before it appends the part, and parts must only ever be appended,
 * not inserted or reordered.
 */
#include "BuildingModels.h"

#include <cmath>
#include <string>

#include "Palette.h"

namespace quorlund::models {
namespace {

// A building stands on z = 0 with its front towards -y, about 100 units wide. A type is one
// description: the house (or the well's ring), its machine and the animation of the machine;
// each level adds a floor, a chimney, a second machine and a banner.
constexpr float kProcessSeconds = 1.0f;
// With a cycle of one second this gives 12 frames. The key times in motionKeys and in well() are
// written as plain seconds from 0 to 1, so a change of kProcessSeconds alone would leave them out
// of step with the clip.
constexpr int kProcessRate = 12;

// Position is the centre of the shape and size its full extent, so a box 4 high rests on the
// ground at z = 2. Rotation is in degrees, and segments sets how finely round shapes are divided;
// four segments turn a cone into the pyramid used for roofs.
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

// Key takes time, rotation, offset and scale in that order. This helper and moveKey leave the
// scale at Key's own default, while sizeKey sets one scale for all three axes.
Key turnKey(float time, Vector3f rotation) { return Key{time, rotation, {}}; }
Key moveKey(float time, Vector3f offset) { return Key{time, {}, offset}; }
Key sizeKey(float time, float scale, Vector3f offset = {}) { return Key{time, {}, offset, {scale, scale, scale}}; }

// The moving parts of a machine and how they move during one cycle of work.
enum class Motion { SpinX, SpinY, SpinZ, Bob, Swing, Pump, Shuttle, Puff };

// All moving parts of a machine share one motion. Both lists hold finished positions in the
// building's space, not positions relative to the machine.
struct Machine {
    std::vector<Part> still;
    std::vector<Part> moving;
    Motion motion = Motion::SpinZ;
};

// The name does three jobs: it picks the branch in machineOf, begins the file names and serves as
// the mesh name. The three colours are Palette values.
struct Style {
    const char* name;
    int walls;
    int roof;
    int trim;
};

// Times are in seconds and offsets in model units, and every motion ends in the pose it began
// with, so the cycle closes without a jump. Only Bob uses the phase.
std::vector<Key> motionKeys(Motion motion, float phase) {
    const float p = phase;
    switch (motion) {
        case Motion::SpinX:
            // The last key is 360 rather than 0, so the part turns on in the same direction and
            // ends where it started. A last key of 0 would make it turn back.
            return {turnKey(0, {0, 0, 0}), turnKey(0.5f, {180, 0, 0}), turnKey(1.0f, {360, 0, 0})};
        case Motion::SpinY:
            return {turnKey(0, {0, 0, 0}), turnKey(0.5f, {0, 180, 0}), turnKey(1.0f, {0, 360, 0})};
        case Motion::SpinZ:
            return {turnKey(0, {0, 0, 0}), turnKey(0.5f, {0, 0, 180}), turnKey(1.0f, {0, 0, 360})};
        case Motion::Bob:
            // The phase is added to the lift, so parts numbered 0 and 1 rise by 4 and 5 units and
            // don't move as one block.
            return {moveKey(0, {0, 0, 0}), moveKey(0.5f, {0, 0, 4 + p}), moveKey(1.0f, {0, 0, 0})};
        case Motion::Swing:
            return {turnKey(0, {0, 0, 0}), turnKey(0.25f, {0, 35, 0}), turnKey(0.5f, {0, 0, 0}),
                    turnKey(0.75f, {0, -35, 0}), turnKey(1.0f, {0, 0, 0})};
        case Motion::Pump:
            // The stroke goes down 12 units in 0.3 seconds and is back up at 0.6. The equal keys
            // at 0.6 and 1.0 make the pause before the next stroke.
            return {moveKey(0, {0, 0, 0}), moveKey(0.3f, {0, 0, -12}), moveKey(0.6f, {0, 0, 0}), moveKey(1.0f, {0, 0, 0})};
        case Motion::Shuttle:
            return {moveKey(0, {-10, 0, 0}), moveKey(0.5f, {10, 0, 0}), moveKey(1.0f, {-10, 0, 0})};
        case Motion::Puff:
            // The puff swells from 0.4 to 1.3 while it rises 26 units, then shrinks to 0.05. Its
            // return to the start falls in the last 0.05 seconds, when it is at its smallest, so
            // the drop is hardly seen.
            return {sizeKey(0, 0.4f, {0, 0, 0}), sizeKey(0.7f, 1.3f, {0, 0, 26}), sizeKey(0.95f, 0.05f, {0, 0, 34}),
                    sizeKey(1.0f, 0.4f, {0, 0, 0})};
    }
    return {};
}

// The machine of a type at the building's left front corner (or on its roof for the smoke).
Machine machineOf(const std::string& name, float x, float y) {
    // An unknown name matches no branch and comes back with both lists empty, which gives a
    // building without a machine and without tracks. Here x and y are the machine's centre on the
    // ground, and heights are measured from z = 0.
    Machine m;
    const auto still = [&m](Part p) { m.still.push_back(p); };
    const auto moving = [&m](Part p) { m.moving.push_back(p); };
    if (name == "mixer") {
        still(part(Shape::Box, {6, 30, 30}, {x - 16, y, 17}, Palette::kDarkGrey));
        still(part(Shape::Box, {6, 30, 30}, {x + 16, y, 17}, Palette::kDarkGrey));
        // Cylinders stand upright along z, so the turn of 90 degrees about y lays the drum along
        // x, the axis SpinX turns about. It hangs between the two stands at x - 16 and x + 16.
        moving(part(Shape::Cylinder, {26, 26, 26}, {x, y, 22}, Palette::kOrange, {0, 90, 0}, 8));
        moving(part(Shape::Box, {28, 4, 4}, {x, y, 22}, Palette::kYellow));
        m.motion = Motion::SpinX;
    } else if (name == "dryer") {
        still(part(Shape::Cylinder, {8, 8, 34}, {x, y, 17}, Palette::kSlate));
        moving(part(Shape::Box, {40, 4, 7}, {x, y - 5, 34}, Palette::kWhite));
        // Same centre as the blade before it, but long in z instead of x, so the two make a cross
        // that faces the front and turns about y.
        moving(part(Shape::Box, {4, 4, 40}, {x, y - 5, 34}, Palette::kWhite));
        m.motion = Motion::SpinY;
    } else if (name == "bakery") {
        still(part(Shape::Sphere, {34, 30, 30}, {x, y, 12}, Palette::kTerracotta, {}, 10));
        still(part(Shape::Box, {12, 4, 10}, {x, y - 15, 9}, Palette::kCharcoal));
        moving(part(Shape::Box, {6, 24, 2}, {x, y - 22, 12}, Palette::kWood));
        m.motion = Motion::Shuttle;
    } else if (name == "confect") {
        still(part(Shape::Cylinder, {30, 30, 20}, {x, y, 10}, Palette::kPink, {}, 10));
        moving(part(Shape::Box, {4, 4, 30}, {x + 6, y, 28}, Palette::kWood, {0, 20, 0}));
        moving(part(Shape::Sphere, {8, 8, 8}, {x, y, 22}, Palette::kCream, {}, 6));
        m.motion = Motion::SpinZ;
    } else if (name == "butcher") {
        still(part(Shape::Box, {32, 22, 16}, {x, y, 8}, Palette::kWood));
        moving(part(Shape::Box, {4, 16, 14}, {x, y, 24}, Palette::kGrey));
        moving(part(Shape::Box, {3, 4, 12}, {x, y + 10, 24}, Palette::kDarkBrown));
        m.motion = Motion::Pump;
    } else if (name == "separator") {
        still(part(Shape::Cylinder, {20, 20, 16}, {x, y, 8}, Palette::kGrey, {}, 10));
        // Turned 180 degrees about x, the cone stands on its point and reads as a funnel over the
        // drum.
        moving(part(Shape::Cone, {34, 34, 22}, {x, y, 28}, Palette::kMilk, {180, 0, 0}, 8));
        moving(part(Shape::Box, {36, 3, 3}, {x, y, 40}, Palette::kTeal));
        m.motion = Motion::SpinZ;
    } else if (name == "butter") {
        still(part(Shape::Cylinder, {24, 24, 32}, {x, y, 16}, Palette::kWood, {}, 10));
        still(part(Shape::Cylinder, {26, 26, 3}, {x, y, 12}, Palette::kDarkBrown, {}, 10));
        moving(part(Shape::Cylinder, {3, 3, 30}, {x, y, 42}, Palette::kCream, {}, 6));
        moving(part(Shape::Sphere, {8, 8, 5}, {x, y, 57}, Palette::kButter, {}, 6));
        m.motion = Motion::Pump;
    } else if (name == "spinner") {
        still(part(Shape::Box, {4, 6, 34}, {x, y, 17}, Palette::kWood));
        moving(part(Shape::Cylinder, {34, 34, 3}, {x + 4, y, 30}, Palette::kWood, {0, 90, 0}, 10));
        // The bar reaches x + 7.5 while the wheel's face ends at x + 5.5, so it stands out and
        // shows the turn, which a nearly round wheel would hardly do by itself.
        moving(part(Shape::Box, {3, 30, 3}, {x + 6, y, 30}, Palette::kDarkBrown));
        m.motion = Motion::SpinX;
    } else if (name == "cheese") {
        still(part(Shape::Cylinder, {30, 30, 10}, {x, y, 5}, Palette::kYellow, {}, 10));
        still(part(Shape::Box, {4, 4, 44}, {x - 14, y, 22}, Palette::kDarkGrey));
        still(part(Shape::Box, {4, 4, 44}, {x + 14, y, 22}, Palette::kDarkGrey));
        moving(part(Shape::Box, {34, 20, 5}, {x, y, 30}, Palette::kGrey));
        m.motion = Motion::Pump;
    } else if (name == "sausage") {
        still(part(Shape::Box, {36, 18, 12}, {x, y, 6}, Palette::kDarkGrey));
        // Both rollers are laid along y by the turn about x, so that SpinY rolls them about their
        // long axis.
        moving(part(Shape::Cylinder, {10, 10, 20}, {x - 10, y, 16}, Palette::kDarkRed, {90, 0, 0}, 8));
        moving(part(Shape::Cylinder, {10, 10, 20}, {x + 10, y, 16}, Palette::kDarkRed, {90, 0, 0}, 8));
        m.motion = Motion::SpinY;
    } else if (name == "paint") {
        still(part(Shape::Cylinder, {16, 16, 16}, {x - 10, y, 8}, Palette::kBlue, {}, 8));
        still(part(Shape::Cylinder, {16, 16, 16}, {x + 10, y, 8}, Palette::kRed, {}, 8));
        moving(part(Shape::Box, {3, 3, 26}, {x - 10, y, 24}, Palette::kWood, {0, 25, 0}));
        moving(part(Shape::Box, {3, 3, 26}, {x + 10, y, 24}, Palette::kWood, {0, -25, 0}));
        m.motion = Motion::Swing;
    } else if (name == "weaver") {
        still(part(Shape::Box, {36, 4, 34}, {x, y + 8, 17}, Palette::kWood));
        still(part(Shape::Box, {30, 10, 2}, {x, y, 20}, Palette::kLilac));
        moving(part(Shape::Box, {10, 4, 4}, {x, y - 2, 22}, Palette::kDarkBrown));
        m.motion = Motion::Shuttle;
    } else if (name == "studio") {
        still(part(Shape::Box, {30, 18, 14}, {x, y, 7}, Palette::kNavy));
        still(part(Shape::Box, {6, 6, 22}, {x + 10, y, 24}, Palette::kGrey));
        moving(part(Shape::Box, {2, 2, 12}, {x + 10, y - 4, 30}, Palette::kWhite));
        moving(part(Shape::Box, {12, 10, 1}, {x - 6, y, 15}, Palette::kPurple));
        m.motion = Motion::Bob;
    } else if (name == "smoke") {
        still(part(Shape::Box, {26, 26, 30}, {x, y, 15}, Palette::kDarkGrey));
        still(part(Shape::Cylinder, {10, 10, 24}, {x, y, 42}, Palette::kCharcoal, {}, 8));
        moving(part(Shape::Sphere, {14, 14, 12}, {x, y, 58}, Palette::kGrey, {}, 8));
        m.motion = Motion::Puff;
    } else if (name == "grill") {
        still(part(Shape::Box, {34, 22, 14}, {x, y, 7}, Palette::kCharcoal));
        still(part(Shape::Box, {30, 18, 2}, {x, y, 15}, Palette::kOrange));
        moving(part(Shape::Box, {34, 22, 4}, {x, y + 8, 24}, Palette::kDarkGrey, {30, 0, 0}));
        m.motion = Motion::Bob;
    } else if (name == "storage") {
        // A weather vane on the roof: the storage has no work of its own.
        moving(part(Shape::Cone, {6, 16, 4}, {x, y, 0}, Palette::kGold, {0, 0, 0}, 4));
        // The height is 0 because the roof isn't known here; houseBuilding lifts the vane once
        // addHouse has returned the ridge.
        moving(part(Shape::Box, {2, 10, 6}, {x, y + 8, 0}, Palette::kGold));
        m.motion = Motion::SpinZ;
    }
    return m;
}

// The house every producing type and the storage stand in; returns the height of its top.
float addHouse(std::vector<Part>& parts, const Style& style, int level, bool barn) {
    // The barn is the storage's house; the other types share the smaller measures. The house is
    // centred on y = 10, which leaves room in front for the machines.
    const float width = barn ? 92.0f : 80.0f;
    const float depth = barn ? 74.0f : 64.0f;
    const float storey = barn ? 50.0f : 42.0f;
    // The slab reaches further forward than back. For the 64 deep house the walls run from y = -22
    // to 42 and the slab from -38 to 50, so 16 units show in front and 8 behind.
    parts.push_back(part(Shape::Box, {width + 20, depth + 24, 4}, {0, 6, 2}, Palette::kStone));
    // The running height of what has been built so far, starting at the upper face of the slab.
    // Walls, roof and chimney are placed from it.
    float top = 4.0f;
    // Levels 3 and 4 keep two floors; they add their extras on top of the level 2 house.
    const int floors = level >= 2 ? 2 : 1;
    for (int floor = 0; floor < floors; ++floor) {
        // The upper floor is narrower and lower than the ground floor: in the small house 80 wide
        // becomes 68.8 and 42 high becomes 29.4.
        const float shrink = floor == 0 ? 1.0f : 0.86f;
        const float h = floor == 0 ? storey : storey * 0.7f;
        parts.push_back(part(Shape::Box, {width * shrink, depth * shrink, h}, {0, 10, top + h / 2}, style.walls));
        // A band of trim between the floors.
        parts.push_back(part(Shape::Box, {width * shrink + 2, depth * shrink + 2, 3}, {0, 10, top + h - 1}, style.trim));
        // Two windows on the front.
        for (float side : {-1.0f, 1.0f}) {
            // The window is 2 thick and its centre lies 1 in front of the wall, so its back
            // touches the wall and the whole pane stands out. The same 1 unit places the door.
            parts.push_back(part(Shape::Box, {12, 2, 10}, {side * width * shrink * 0.3f, 10 - depth * shrink / 2 - 1,
                                                           top + h * 0.62f},
                                 Palette::kSky));
        }
        // After the loop this is the top of the walls: 46 for a small house at level 1, and 4 + 42
        // + 29.4 = 75.4 from level 2 on.
        top += h;
    }
    // Door.
    parts.push_back(part(Shape::Box, {barn ? 30.0f : 18.0f, 2, barn ? 34.0f : 26.0f},
                         {0, 10 - depth / 2 - 1, 4 + (barn ? 17.0f : 13.0f)}, Palette::kDarkBrown));
    if (barn) {
        // Two planks turned 48 degrees either way form a cross over the barn door. Height 21 is
        // the door's middle (4 + 17), and the 2.5 units bring them out in front of the door's
        // face.
        parts.push_back(part(Shape::Box, {30, 3, 3}, {0, 10 - depth / 2 - 2.5f, 21}, style.trim, {0, 48, 0}));
        parts.push_back(part(Shape::Box, {30, 3, 3}, {0, 10 - depth / 2 - 2.5f, 21}, style.trim, {0, -48, 0}));
    }
    // A hipped roof: a four-sided pyramid turned square to the walls.
    const float roofHeight = barn ? 34.0f : 28.0f;
    // Must equal the upper floor's shrink factor above, or the roof no longer fits the walls it
    // sits on.
    const float roofScale = floors == 2 ? 0.86f : 1.0f;
    // 1.41 is about the square root of two, the ratio of a square's diagonal to its side, needed
    // because the pyramid is turned 45 degrees. The 14 added to width and depth lets the eaves
    // hang over the walls.
    parts.push_back(part(Shape::Cone, {(width + 14) * 1.41f * roofScale, (depth + 14) * 1.41f * roofScale, roofHeight},
                         {0, 10, top + roofHeight / 2}, style.roof, {0, 0, 45}, 4));
    const float ridge = top + roofHeight;
    if (level >= 3) {
        // The chimney starts 3 units below the top of the walls, so that no gap shows under the
        // roof's slope, and ends at top + 31, where its cap is centred.
        parts.push_back(part(Shape::Box, {12, 12, 34}, {width * 0.28f, 22, top + 14}, Palette::kDarkRed));
        parts.push_back(part(Shape::Box, {15, 15, 3}, {width * 0.28f, 22, top + 31}, Palette::kDarkGrey));
    }
    if (level >= 4) {
        parts.push_back(part(Shape::Cylinder, {2, 2, 26}, {-width * 0.3f, 24, ridge - 6}, Palette::kDarkGrey, {}, 6));
        // The cloth is 14 long and shifted by 7, half its length, so that its left edge meets the
        // pole and it flies to the right.
        parts.push_back(part(Shape::Box, {14, 1.5f, 9}, {-width * 0.3f + 7, 24, ridge + 3}, Palette::kGold));
        // A golden star over the door: the best of its kind.
        parts.push_back(part(Shape::Sphere, {8, 3, 8}, {0, 10 - depth / 2 - 2, 4 + (barn ? 40.0f : 32.0f)},
                             Palette::kGold, {}, 5));
    }
    // The tip of the roof, without the chimney or banner: 46 + 28 = 74 for a small house at level
    // 1.
    return ridge;
}

// Parts go in first and tracks are written last, when the indices of all moving parts are known.
// Files are named by type and level, such as mixer_2.mob and mixer_2.mobva, while the mesh name
// leaves out the level.
ModelDescription houseBuilding(const Style& style, int level) {
    ModelDescription model;
    model.file = std::string(style.name) + "_" + std::to_string(level) + ".mob";
    model.mesh = style.name;
    // The name is a plain C string, so it is wrapped in std::string to compare the text and not
    // the pointers.
    const bool barn = std::string(style.name) == "storage";
    const float ridge = addHouse(model.parts, style, level, barn);
    // Pairs a part's index in model.parts with its motion. addMachine fills it, and each entry
    // becomes one track.
    std::vector<std::pair<int, Motion>> moving;
    // Scales the sizes only; the centres stay where machineOf put them. It works on copies of the
    // parts, so the machine passed in is left unchanged.
    const auto addMachine = [&](const Machine& machine, float scale) {
        for (Part p : machine.still) {
            p.size = p.size * scale;
            model.parts.push_back(p);
        }
        for (Part p : machine.moving) {
            p.size = p.size * scale;
            // The list's size before the push is the index the part is about to get. A level 1
            // mixer has seven house parts and two stands, so its drum becomes part 9.
            moving.emplace_back(static_cast<int>(model.parts.size()), machine.motion);
            model.parts.push_back(p);
        }
    };
    if (barn) {
        Machine vane = machineOf("storage", 0, 10);
        for (Part& p : vane.moving) {
            // Raises the vane from z = 0 to 6 units above the ridge. This has to happen before
            // addMachine copies the parts into the model.
            p.position.z += ridge + 6;
        }
        // The vane's pole runs from ridge - 4 to ridge + 8, so it starts inside the roof and
        // reaches past the vane. It goes straight into the model and gets no track.
        model.parts.push_back(part(Shape::Cylinder, {2, 2, 12}, {0, 10, ridge + 2}, Palette::kDarkGrey, {}, 6));
        addMachine(vane, 1.0f);
    } else {
        addMachine(machineOf(style.name, -52, -34), 1.3f);
        // Level 3 and up run a second machine at the right.
        if (level >= 3) {
            addMachine(machineOf(style.name, 52, -30), 0.8f);
        }
    }
    PervertexAnimation process;
    process.name = "process";
    process.file = std::string(style.name) + "_" + std::to_string(level) + ".mobva";
    process.duration = kProcessSeconds;
    process.frameRate = kProcessRate;
    for (size_t index = 0; index < moving.size(); ++index) {
        // The index is passed on as the phase, counted over both machines. At level 3 the studio's
        // four moving parts therefore bob by 4, 5, 6 and 7 units.
        process.tracks.push_back({moving[index].first, motionKeys(moving[index].second, static_cast<float>(index))});
    }
    model.morphs = {process};
    return model;
}

// The well: a stone ring with water, a roof on two posts and a bucket that goes down and up.
// Level 2 adds a crank wheel, level 3 a pump, level 4 a sprinkler that sows grass around it.
ModelDescription well(int level) {
    ModelDescription model;
    model.file = "well_" + std::to_string(level) + ".mob";
    model.mesh = "well";
    // Refers to the list itself, not to an element, so it stays good while the list grows.
    std::vector<Part>& p = model.parts;
    // The diameter grows with the level, from 46 at level 1 to 64 at level 4. Posts, axle, roof
    // and the later additions are placed from it and move outwards with it.
    const float ring = 40.0f + 6.0f * static_cast<float>(level);
    p.push_back(part(Shape::Cylinder, {ring + 10, ring + 10, 4}, {0, 0, 2}, Palette::kStone, {}, 12));
    p.push_back(part(Shape::Cylinder, {ring, ring, 22}, {0, 0, 13}, Palette::kGrey, {}, 12));
    // The water's surface lies at 24.5, half a unit above the rim of the ring at 24; lower down,
    // the solid ring would hide it.
    p.push_back(part(Shape::Cylinder, {ring * 0.8f, ring * 0.8f, 1}, {0, 0, 24}, Palette::kBlue, {}, 12));
    // Each post runs from z = 14, inside the ring, up to z = 60, where the roof begins.
    p.push_back(part(Shape::Box, {4, 4, 46}, {-ring / 2 + 2, 0, 37}, Palette::kWood));
    p.push_back(part(Shape::Box, {4, 4, 46}, {ring / 2 - 2, 0, 37}, Palette::kWood));
    p.push_back(part(Shape::Cylinder, {4, 4, ring}, {0, 0, 50}, Palette::kDarkBrown, {0, 90, 0}, 6));
    p.push_back(part(Shape::Cone, {(ring + 16) * 1.41f, 40 * 1.41f, 20}, {0, 0, 70}, Palette::kTerracotta, {0, 0, 45}, 4));
    // Holds the keys themselves, unlike the list in houseBuilding, because the well has movements
    // of its own, such as the lever's, that Motion doesn't cover.
    std::vector<std::pair<int, std::vector<Key>>> moving;
    // The bucket's centre goes from 38 down to 20, which dips it into the water at 24. As in
    // houseBuilding, the index must be taken before the push.
    moving.emplace_back(static_cast<int>(p.size()),
                        std::vector<Key>{moveKey(0, {0, 0, 0}), moveKey(0.5f, {0, 0, -18}), moveKey(1.0f, {0, 0, 0})});
    p.push_back(part(Shape::Cylinder, {10, 10, 10}, {0, 0, 38}, Palette::kWood, {}, 8));
    // The rope has the same keys as the bucket, so the two stay together; a change to one needs
    // the same change to the other.
    moving.emplace_back(static_cast<int>(p.size()),
                        std::vector<Key>{moveKey(0, {0, 0, 0}), moveKey(0.5f, {0, 0, -18}), moveKey(1.0f, {0, 0, 0})});
    p.push_back(part(Shape::Box, {1, 1, 8}, {0, 0, 46}, Palette::kDarkGrey));
    if (level >= 2) {
        moving.emplace_back(static_cast<int>(p.size()),
                            std::vector<Key>{turnKey(0, {0, 0, 0}), turnKey(0.5f, {180, 0, 0}), turnKey(1.0f, {360, 0, 0})});
        // The wheel sits at the axle's height of 50, outside the right post, and turns about x
        // like the axle it belongs to.
        p.push_back(part(Shape::Cylinder, {18, 18, 3}, {ring / 2 + 4, 0, 50}, Palette::kDarkBrown, {0, 90, 0}, 8));
    }
    if (level >= 3) {
        p.push_back(part(Shape::Box, {10, 10, 30}, {0, -ring / 2 - 8, 15}, Palette::kTeal));
        moving.emplace_back(static_cast<int>(p.size()),
                            std::vector<Key>{turnKey(0, {0, 0, 0}), turnKey(0.5f, {0, -30, 0}), turnKey(1.0f, {0, 0, 0})});
        // The lever lies just above the pump's top at 30 and is shifted 8 units to the right, so
        // it sticks out to one side while it rocks by 30 degrees.
        p.push_back(part(Shape::Box, {22, 3, 3}, {8, -ring / 2 - 8, 32}, Palette::kDarkGrey));
    }
    if (level >= 4) {
        // At level 4 the disc is 104 across and the stone base 74, so a green border 15 wide
        // shows. Its top at z = 1 stays below the base's top at 4.
        p.push_back(part(Shape::Cylinder, {ring + 40, ring + 40, 1}, {0, 0, 0.5f}, Palette::kLightGreen, {}, 14));
        p.push_back(part(Shape::Cylinder, {3, 3, 20}, {ring / 2 + 14, -ring / 2 - 6, 10}, Palette::kDarkGrey, {}, 6));
        moving.emplace_back(static_cast<int>(p.size()),
                            std::vector<Key>{turnKey(0, {0, 0, 0}), turnKey(0.5f, {0, 0, 180}), turnKey(1.0f, {0, 0, 360})});
        // The arm is centred on the pole and rests on its top at z = 20, turning a full circle in
        // each cycle.
        p.push_back(part(Shape::Box, {24, 3, 2}, {ring / 2 + 14, -ring / 2 - 6, 21}, Palette::kBlue));
    }
    PervertexAnimation process;
    process.name = "process";
    process.file = "well_" + std::to_string(level) + ".mobva";
    process.duration = kProcessSeconds;
    process.frameRate = kProcessRate;
    for (auto& [index, keys] : moving) {
        process.tracks.push_back({index, keys});
    }
    model.morphs = {process};
    return model;
}

// A wooden crate: the fill of the storage and the boxes that fly to the machines.
ModelDescription crate() {
    ModelDescription model;
    model.file = "box_item.mob";
    model.mesh = "box_item";
    // The box is 16 wide and 14 high. The dark bands are 17 wide, so they stand out by half a unit
    // on each side instead of lying level with the wood. storageTags stacks by these measures.
    model.parts = {
        part(Shape::Box, {16, 16, 14}, {0, 0, 7}, Palette::kWood),
        part(Shape::Box, {17, 17, 2}, {0, 0, 2}, Palette::kDarkBrown),
        part(Shape::Box, {17, 17, 2}, {0, 0, 12}, Palette::kDarkBrown),
        part(Shape::Box, {2, 17, 12}, {0, 0, 7}, Palette::kDarkBrown),
    };
    return model;
}

// Where the storage shows its fill: four boxes at level 1, eight above, stacked at its right.
ModelDescription storageTags(int level) {
    ModelDescription model;
    // This model gets neither parts nor a mesh name; it carries tags only.
    model.file = "storage_tag_" + std::to_string(level) + ".mob";
    const int count = level == 1 ? 4 : 8;
    const float x = level == 1 ? 62.0f : 66.0f;
    for (int u = 1; u <= count; ++u) {
        // Four slots make a 2 by 2 square, and the next four lie one crate's height, 14, above
        // them. Tag 6 has slot 1 and layer 1, so at level 2 it sits at x = 84, y = -24, z = 18.
        const int slot = (u - 1) % 4;
        const int layer = (u - 1) / 4;
        model.tags.push_back(Tag{"tag_box_item_" + std::to_string(u),
                                 {x + static_cast<float>(slot % 2) * 18.0f, -24.0f + static_cast<float>(slot / 2) * 18.0f,
                                  4.0f + static_cast<float>(layer) * 14.0f},
                                 -1});
    }
    return model;
}

// Scaffolding that rises round the site, a cloud of dust in which the building appears at frame
// 30, then the poles sink away.
ModelDescription buyEffect() {
    ModelDescription model;
    model.file = "building_buy.mob";
    model.mesh = "building_buy";
    PervertexAnimation process;
    process.name = "process";
    process.file = "building_buy.mobva";
    // 2.5 seconds at 24 frames make 60 frames, so frame 30 falls at 1.25 seconds. The dust below
    // is timed to be at its thickest then.
    process.duration = 2.5f;
    process.frameRate = 24;
    process.cyclic = false;
    std::vector<Part>& p = model.parts;
    // The corner number holds both signs: its parity chooses left or right, its half chooses front
    // or back. Corner 2 is at x = -48, y = 48.
    for (int corner = 0; corner < 4; ++corner) {
        const float x = corner % 2 == 0 ? -48.0f : 48.0f;
        const float y = corner / 2 == 0 ? -40.0f : 48.0f;
        // The offset of -40 brings the pole's centre from 40 down to the ground, so together with
        // the tiny scale it seems to grow out of the earth. It stands from 0.6 to 1.9 seconds and
        // sinks back the same way.
        process.tracks.push_back({static_cast<int>(p.size()),
                                  {sizeKey(0, 0.02f, {0, 0, -40}), sizeKey(0.6f, 1.0f), sizeKey(1.9f, 1.0f),
                                   sizeKey(2.5f, 0.02f, {0, 0, -40})}});
        p.push_back(part(Shape::Box, {4, 4, 80}, {x, y, 40}, Palette::kWood));
    }
    for (float z : {26.0f, 56.0f}) {
        for (float y : {-40.0f, 48.0f}) {
            // The boards wait until 0.3 seconds and are full size at 0.8, after the poles at 0.6.
            // They are gone by 2.3, before the poles have vanished, so none is left hanging in the
            // air.
            process.tracks.push_back({static_cast<int>(p.size()),
                                      {sizeKey(0, 0.02f), sizeKey(0.3f, 0.02f), sizeKey(0.8f, 1.0f), sizeKey(1.8f, 1.0f),
                                       sizeKey(2.3f, 0.02f)}});
            p.push_back(part(Shape::Box, {100, 8, 3}, {0, y, z}, Palette::kSand));
        }
    }
    for (int puff = 0; puff < 8; ++puff) {
        // 0.785 is about an eighth of a full turn in radians, so the eight puffs go once round the
        // site. Their ring is centred on y = 4, midway between the front poles at -40 and the back
        // ones at 48.
        const float angle = static_cast<float>(puff) * 0.785f;
        const Vector3f at{std::cos(angle) * 50.0f, 4.0f + std::sin(angle) * 44.0f, 10.0f};
        // Puffs begin at 0.70, 0.75 or 0.80 seconds in turn, yet they all reach full size at 1.25,
        // so the cloud is uneven as it forms and closed when the building has to appear.
        const float start = 0.7f + 0.05f * static_cast<float>(puff % 3);
        process.tracks.push_back({static_cast<int>(p.size()),
                                  {sizeKey(0, 0.02f), sizeKey(start, 0.02f), sizeKey(1.25f, 1.0f, {0, 0, 16}),
                                   sizeKey(1.9f, 0.02f, {0, 0, 30}), sizeKey(2.5f, 0.02f)}});
        p.push_back(part(Shape::Sphere, {34, 34, 28}, at, Palette::kSand, {}, 8));
    }
    model.morphs = {process};
    return model;
}

// Golden sparkles spiralling up round the building (drawn three times as large); the new level
// shows at frame 30.
ModelDescription upgradeEffect() {
    ModelDescription model;
    model.file = "building_upgrade.mob";
    model.mesh = "building_upgrade";
    PervertexAnimation process;
    process.name = "process";
    process.file = "building_upgrade.mobva";
    process.duration = 2.5f;
    process.frameRate = 24;
    process.cyclic = false;
    for (int n = 0; n < 12; ++n) {
        // 0.5236 is about a twelfth of a full turn in radians, which spreads the twelve sparkles
        // evenly on a circle of radius 20.
        const float angle = static_cast<float>(n) * 0.5236f;
        const Vector3f at{std::cos(angle) * 20.0f, std::sin(angle) * 20.0f, 2.0f};
        // Starts run from 0 to 0.25 seconds and repeat after six, so sparkles n and n + 6, which
        // lie opposite each other, set off together.
        const float start = 0.05f * static_cast<float>(n % 6);
        // At right angles to the radius and 8 long, so the sparkle is carried along the circle and
        // not outwards. The keys add it on the way up and take it away later, which bends the
        // path.
        const Vector3f swirl{-std::sin(angle) * 8.0f, std::cos(angle) * 8.0f, 0.0f};
        // Key times must keep rising. The latest start gives 0.25 + 1.4 = 1.65, still before the
        // last key at 2.5; a longer delay has to stay under that too.
        process.tracks.push_back({static_cast<int>(model.parts.size()),
                                  {Key{0, {}, {}, {0.02f, 0.02f, 0.02f}}, Key{start, {}, {}, {0.02f, 0.02f, 0.02f}},
                                   Key{start + 0.5f, {0, 0, 90}, swirl + Vector3f{0, 0, 14}, {1, 1, 1}},
                                   Key{start + 1.4f, {0, 0, 200}, swirl * -1.0f + Vector3f{0, 0, 30}, {1.3f, 1.3f, 1.3f}},
                                   Key{2.5f, {0, 0, 300}, Vector3f{0, 0, 40}, {0.02f, 0.02f, 0.02f}}}});
        model.parts.push_back(part(Shape::Box, {4, 4, 4}, at, n % 3 == 0 ? Palette::kWhite : Palette::kGold,
                                   {45, 45, 0}));
    }
    model.morphs = {process};
    return model;
}

}  // namespace

// The result holds 75 models: for each of the four levels the well, 16 houses and the storage's
// tags, then the crate and the two effects.
std::vector<ModelDescription> buildingModels() {
    // Each row gives the name and the colours of walls, roof and trim. A new type needs a branch
    // of the same name in machineOf, or its house stands without a machine.
    const Style styles[] = {
        {"storage", Palette::kRed, Palette::kSlate, Palette::kWhite},
        {"mixer", Palette::kCream, Palette::kTerracotta, Palette::kWood},
        {"dryer", Palette::kSand, Palette::kSlate, Palette::kWhite},
        {"bakery", Palette::kButter, Palette::kTerracotta, Palette::kBrown},
        {"confect", Palette::kPink, Palette::kWhite, Palette::kDarkRed},
        {"butcher", Palette::kWhite, Palette::kDarkRed, Palette::kRed},
        {"separator", Palette::kMilk, Palette::kBlue, Palette::kTeal},
        {"butter", Palette::kButter, Palette::kGreen, Palette::kWood},
        {"spinner", Palette::kLilac, Palette::kSlate, Palette::kWhite},
        {"cheese", Palette::kYellow, Palette::kTerracotta, Palette::kBrown},
        {"sausage", Palette::kTerracotta, Palette::kDarkBrown, Palette::kCream},
        {"paint", Palette::kSky, Palette::kPurple, Palette::kYellow},
        {"weaver", Palette::kWood, Palette::kNavy, Palette::kCream},
        {"studio", Palette::kWhite, Palette::kNavy, Palette::kGold},
        {"smoke", Palette::kStone, Palette::kCharcoal, Palette::kDarkBrown},
        {"grill", Palette::kBrown, Palette::kCharcoal, Palette::kOrange},
    };
    std::vector<ModelDescription> all;
    for (int level = 1; level <= 4; ++level) {
        all.push_back(well(level));
        for (const Style& style : styles) {
            all.push_back(houseBuilding(style, level));
        }
        all.push_back(storageTags(level));
    }
    all.push_back(crate());
    all.push_back(buyEffect());
    all.push_back(upgradeEffect());
    return all;
}

}  // namespace quorlund::models
