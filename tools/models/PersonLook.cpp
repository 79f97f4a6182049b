/*
 * Holds the fixed table of how each named person looks, finds a row by name, and turns a kind of
 * headwear into model parts. The table is built once and shared, so lookups hand out pointers into
 * it instead of copies. The hat builder doesn't read the table: its caller passes in the hat, its
 * colours and the measures of the head it sits on.
 */
#include "PersonLook.h"

#include "Palette.h"

namespace quorlund::models {

namespace {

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

}  // namespace

const std::vector<PersonLook>& peopleLooks() {
    using P = Palette;
    // Rows are filled by position, so a new field or a swapped pair of neighbouring booleans
    // changes a look without any error. Where the headwear is None, the two zeros after it colour
    // nothing, since headwearParts returns no parts for it.
    static const std::vector<PersonLook> table = {
        // name, top, bottom, skirt, dungarees, skin, hair, hairdo,
        // hat, hat colour, band, beard, moustache, glasses, antennae
        {"grandpa", P::kBlue, P::kNavy, false, true, P::kSkin, P::kGrey, Hairdo::Bald, Headwear::Brimmed,
         P::kBrown, P::kDarkBrown, true, false, true, false},
        {"grandma", P::kLilac, P::kLilac, true, false, P::kSkin, P::kWhite, Hairdo::Bun, Headwear::None, 0, 0,
         false, false, true, false},
        {"elder", P::kDarkBrown, P::kDarkBrown, false, false, P::kTanned, P::kWhite, Hairdo::Bald,
         Headwear::Brimmed, P::kDarkGreen, P::kBlack, true, true, false, false},
        {"confect", P::kPink, P::kPink, true, false, P::kTanned, P::kDarkBrown, Hairdo::Bun, Headwear::Chef,
         P::kWhite, P::kWhite, false, false, false, false},
        {"mayor", P::kCharcoal, P::kCharcoal, false, false, P::kSkin, P::kGrey, Hairdo::Short, Headwear::Top,
         P::kBlack, P::kRed, false, true, false, false},
        {"cook", P::kWhite, P::kWhite, false, false, P::kTanned, P::kBlack, Hairdo::Short, Headwear::Chef,
         P::kWhite, P::kWhite, false, true, false, false},
        {"trader", P::kDarkGreen, P::kBrown, false, false, P::kTanned, P::kBrown, Hairdo::Short,
         Headwear::Cowboy, P::kDarkBrown, P::kBlack, true, false, false, false},
        {"alien", P::kTeal, P::kTeal, false, false, P::kLightGreen, P::kLightGreen, Hairdo::Bald,
         Headwear::None, 0, 0, false, false, false, true},
        // The player as a child, in the first cut scene: he in blue dungarees over a green shirt,
        // she in a red dress.
        {"boy", P::kGreen, P::kBlue, false, true, P::kSkin, P::kDarkBrown, Hairdo::Spiky, Headwear::None, 0,
         0, false, false, false, false},
        {"girl", P::kRed, P::kRed, true, false, P::kSkin, P::kGinger, Hairdo::Long, Headwear::None, 0, 0,
         false, false, false, false},
    };
    return table;
}

// Compares names exactly, including case, and returns the first match, or null for an unknown
// name, which callers must check. The pointer stays valid until the program ends because the table
// is a static that is handed out by reference.
const PersonLook* personLook(const std::string& name) {
    for (const PersonLook& look : peopleLooks()) {
        if (look.name == name) {
            return &look;
        }
    }
    return nullptr;
}

// Widths are multiples of head, and crown is the height in model space that the pieces are stacked
// around. They are centred on x = y = 0, so the head must stand there too. All pieces share one
// joint and so move as one.
std::vector<Part> headwearParts(Headwear hat, int colour, int band, float head, float crown, int joint) {
    switch (hat) {
        // With head 10 and crown 50, the brim is 21 wide at z 48 and the hat's body 9.5 wide from
        // z 48 to 54. The band is 10 wide, so it shows 0.25 outside the body instead of vanishing
        // inside it.
        case Headwear::Brimmed:
            return {part(Shape::Cylinder, {head * 2.1f, head * 2.1f, 1.5f}, {0, 0, crown - 2}, colour, joint,
                         {}, 14),
                    part(Shape::Cylinder, {head * 0.95f, head * 0.95f, 6}, {0, 0, crown + 1}, colour, joint,
                         {}, 12),
                    part(Shape::Cylinder, {head, head, 2}, {0, 0, crown - 0.5f}, band, joint, {}, 12)};
        // An oval version, wider than deep. The 12 degrees about x dip the brim's front edge (-y)
        // and raise the back.
        case Headwear::Cowboy:
            return {part(Shape::Box, {head * 2.2f, head * 1.5f, 1.5f}, {0, 0, crown - 2}, colour, joint,
                         {12, 0, 0}),
                    part(Shape::Cylinder, {head, head * 0.85f, 9}, {0, 0, crown + 2}, colour, joint, {}, 10),
                    part(Shape::Cylinder, {head * 1.02f, head * 0.87f, 2}, {0, 0, crown - 0.5f}, band, joint,
                         {}, 10)};
        // Takes no band. The heights scale with head as well: for head 10 and crown 50 the tube
        // ends at z 55 and the puff starts at 53, so the two overlap.
        case Headwear::Chef:
            // A tall white toque, puffed out at the top.
            return {part(Shape::Cylinder, {head * 0.9f, head * 0.9f, head * 0.6f},
                         {0, 0, crown + head * 0.2f}, colour, joint, {}, 12),
                    part(Shape::Sphere, {head * 1.25f, head * 1.25f, head * 0.8f},
                         {0, 0, crown + head * 0.7f}, colour, joint, {}, 12)};
        case Headwear::Top:
            return {part(Shape::Cylinder, {head * 1.7f, head * 1.7f, 1.5f}, {0, 0, crown - 2}, colour, joint,
                         {}, 14),
                    part(Shape::Cylinder, {head * 0.85f, head * 0.85f, head * 1.1f},
                         {0, 0, crown + head * 0.45f}, colour, joint, {}, 12),
                    part(Shape::Cylinder, {head * 0.88f, head * 0.88f, 2.5f}, {0, 0, crown + 1}, band, joint,
                         {}, 12)};
        // Listed instead of using a default label, so a compiler that checks switches over enums
        // can point out a newly added kind that has no case.
        case Headwear::None:
            break;
    }
    return {};
}

}  // namespace quorlund::models
