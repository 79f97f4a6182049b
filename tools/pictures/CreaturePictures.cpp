// The animals and moles: white hen with a red comb, spotted cow, brown dog, pink pig, brown
// bear, ginger cat, woolly sheep and three moles (bare, with a bucket, with a helmet); as item
// icons (128 px, with the item icons' margin; the bear in its box) and as large pictures
// (256 px, the bear free).
#include "HudPictures.h"

#include <array>
#include <cmath>

#include "IconPen.h"
#include "Palette.h"

namespace quorlund::pictures {

namespace {

using P = quorlund::models::Palette;

// Each name serves twice, as the file name of the PNGs and as the key that paintCreature looks up,
// so a name added here also needs a branch there or its pictures stay empty. "bear_caged" is left
// out on purpose: it is only a way of painting, and the bear's item icon is still saved as
// bear.png.
const std::vector<std::string> kCreatureNames = {"chicken", "cow",  "dog",         "pig",        "bear",
                                                 "cat",     "sheep", "mole", "mole_bucket", "mole_helmet"};

// The glint sits up and to the right by 0.35 r each way, with a radius of 0.35 r. Its far edge is
// then about 0.85 r from the centre, so it stays inside the black at any size.
void eye(IconPen& p, float x, float y, float r = 3.2f) {
    p.circle(x, y, r, ink::palette(P::kBlack));
    p.circle(x + r * 0.35f, y - r * 0.35f, r * 0.35f, ink::palette(P::kWhite));
}

// Later shapes cover earlier ones, here and in the other animals, so the order of the calls is the
// depth. The legs start at y 72, inside the body that reaches down to 80, and the body painted
// after them hides their tops.
void chicken(IconPen& p) {
    const uint32_t white = ink::palette(P::kWhite), red = ink::palette(P::kRed), orange = ink::palette(P::kOrange);
    p.line(44, 72, 40, 90, 4, orange);
    p.line(58, 72, 60, 90, 4, orange);
    p.line(34, 90, 46, 90, 3, orange);
    p.line(54, 90, 66, 90, 3, orange);
    p.polygon({{78, 34}, {94, 24}, {90, 52}}, white);  // tail
    p.ellipse(54, 58, 32, 22, white);
    p.circle(34, 34, 15, white);
    p.circle(28, 17, 6, red);
    p.circle(36, 15, 7, red);
    p.circle(44, 19, 5.5f, red);
    p.polygon({{20, 32}, {8, 37}, {20, 42}}, orange);
    p.ellipse(22, 47, 4, 6, red);
    p.ellipse(58, 56, 16, 10, ink::palette(P::kCream));
    eye(p, 30, 31);
}

void cow(IconPen& p) {
    const uint32_t white = ink::palette(P::kWhite), black = ink::palette(P::kBlack), pink = ink::palette(P::kPink);
    for (float x : {30.0f, 40.0f, 70.0f, 80.0f}) {
        p.rect(x - 4, 62, x + 4, 88, white);
        // The hoof overlaps the leg's last 4 units and ends 2 below it, so no gap can show between
        // them.
        p.rect(x - 4, 84, x + 4, 90, ink::palette(P::kDarkGrey));
    }
    p.line(90, 40, 96, 62, 3, white);
    p.rounded(22, 34, 92, 70, 16, white);
    p.ellipse(44, 44, 10, 8, black);
    p.ellipse(74, 58, 9, 7, black);
    p.ellipse(62, 38, 6, 5, black);
    p.ellipse(58, 68, 7, 4, pink);
    // Horns and ears go before the head, whose rounded box then covers their inner ends; painted
    // later they would lie on top of the face.
    p.polygon({{14, 16}, {8, 8}, {18, 12}}, ink::palette(P::kCream));
    p.polygon({{34, 16}, {40, 8}, {30, 12}}, ink::palette(P::kCream));
    p.ellipse(6, 24, 7, 4, white);
    p.ellipse(42, 24, 7, 4, white);
    p.rounded(10, 14, 38, 50, 12, white);
    p.ellipse(24, 46, 14, 10, pink);
    p.circle(19, 46, 2.2f, ink::palette(P::kDarkRed));
    p.circle(29, 46, 2.2f, ink::palette(P::kDarkRed));
    eye(p, 17, 28);
    eye(p, 31, 28);
}

void dog(IconPen& p) {
    const uint32_t brown = ink::palette(P::kBrown), dark = ink::palette(P::kDarkBrown), cream = ink::palette(P::kCream);
    for (float x : {36.0f, 48.0f, 70.0f, 80.0f}) {
        p.rect(x - 4, 60, x + 4, 90, brown);
    }
    p.line(84, 52, 96, 30, 5, brown);
    p.rounded(30, 44, 90, 70, 13, brown);
    p.ellipse(58, 64, 16, 6, cream);
    p.circle(28, 36, 18, brown);
    p.ellipse(14, 44, 12, 9, cream);
    p.circle(5, 41, 4, ink::palette(P::kBlack));
    p.ellipse(40, 38, 7, 15, dark);
    eye(p, 24, 30);
    // The collar comes last because it lies over both the head's right edge (28 + 18 = 46) and the
    // front of the body, which starts at x 30.
    p.rect(36, 52, 46, 56, ink::palette(P::kRed));
}

void pig(IconPen& p) {
    const uint32_t pink = ink::palette(P::kPink), dark = 0xFFD97B94;
    for (float x : {34.0f, 46.0f, 68.0f, 80.0f}) {
        p.rect(x - 5, 62, x + 5, 86, pink);
        p.rect(x - 5, 82, x + 5, 86, dark);
    }
    // The curl starts just inside the body's outline at that height, so the body painted next
    // closes the joint.
    p.line(92, 46, 97, 40, 2.5f, dark);
    p.line(97, 40, 93, 35, 2.5f, dark);
    p.ellipse(60, 52, 34, 22, pink);
    p.circle(28, 44, 20, pink);
    p.polygon({{16, 28}, {12, 12}, {28, 24}}, dark);
    p.polygon({{34, 26}, {40, 10}, {44, 28}}, dark);
    p.ellipse(11, 50, 8, 10, dark);
    p.ellipse(9, 47, 1.8f, 2.5f, ink::palette(P::kDarkRed));
    p.ellipse(9, 54, 1.8f, 2.5f, ink::palette(P::kDarkRed));
    eye(p, 24, 38);
}

// A wild brown bear on all fours, seen from the side like the farm's other animals: the hump over
// its shoulders, a long muzzle, small ears, heavy legs with claws.
void bear(IconPen& p) {
    const uint32_t fur = ink::palette(P::kBearFur), dark = 0xFF2E1A0C, muzzle = ink::palette(P::kMuzzle);
    // Each pair is the leg's centre x and a flag: 0 gives the fur colour, 1 the dark one, which
    // sets the legs at 44 and 84 apart from their neighbours. Only the first entry spells out its
    // type, and the loop needs it to deduce the type of the rest.
    for (const auto& leg : {std::array<float, 2>{30, 0}, {44, 1}, {72, 0}, {84, 1}}) {
        const uint32_t colour = leg[1] == 0 ? fur : dark;
        p.rounded(leg[0] - 7, 58, leg[0] + 7, 90, 5, colour);
        for (const float dx : {-4.0f, 0.0f, 4.0f}) {
            // The claws slant to the left, the way the bear faces.
            p.line(leg[0] + dx - 2, 90, leg[0] + dx - 4, 93, 1.6f, ink::palette(P::kCream));
        }
    }
    p.ellipse(60, 56, 34, 20, fur);
    p.ellipse(40, 44, 18, 15, fur);  // the hump
    p.circle(92, 50, 5, fur);        // the stub of a tail
    p.ellipse(20, 48, 15, 12, fur);
    p.polygon({{14, 44}, {2, 52}, {4, 58}, {16, 60}}, muzzle);
    // The nose reaches x 0 and the tail ends at 97, so the bear fills nearly the whole width and
    // has no room to grow sideways.
    p.ellipse(3, 53, 3, 2.6f, ink::palette(P::kBlack));
    p.circle(24, 36, 5, fur);
    p.circle(24, 36, 2.4f, muzzle);
    eye(p, 16, 45, 2.4f);
    p.line(6, 60, 14, 60, 1.2f, dark);
}

// The bear as the farm keeps it once caught: in its box of planks, the bear seen between them
// against the straw inside.
void bearInItsBox(IconPen& p) {
    const uint32_t plank = ink::palette(P::kPlank), seam = 0xFF8E5E2E;
    // Straw, bear and planks must be painted in this order, or the bear would stand in front of
    // its box or vanish behind the straw.
    p.rect(2, 14, 98, 94, 0xFFF0DDA8);
    IconPen inside = p.sub(6, 16, 88);
    // This is the same drawing as the free bear, so a change to bear() shows in the box as well.
    bear(inside);
    p.rect(0, 6, 100, 16, plank);
    p.rect(0, 88, 100, 98, plank);
    // The uprights cover x 1 to 9, 56 to 64 and 91 to 99. The middle one stands off centre, which
    // leaves the wider gap on the left, where the head is.
    for (const float x : {5.0f, 60.0f, 95.0f}) {
        p.rect(x - 4, 6, x + 4, 98, plank);
        p.line(x - 1, 8, x - 1, 96, 1, seam);
    }
    p.line(0, 11, 100, 11, 1, seam);
    p.line(0, 93, 100, 93, 1, seam);
}

void cat(IconPen& p) {
    const uint32_t ginger = ink::palette(P::kOrange), light = 0xFFF7B768;
    p.line(80, 70, 94, 44, 6, ginger);
    p.ellipse(60, 70, 26, 18, ginger);
    p.ellipse(62, 74, 12, 10, light);
    // Ears and their pink insides are both painted before the head, so that it covers their lower
    // edges.
    p.polygon({{22, 30}, {20, 6}, {38, 20}}, ginger);
    p.polygon({{62, 20}, {80, 6}, {78, 30}}, ginger);
    p.polygon({{26, 26}, {24, 13}, {33, 21}}, ink::palette(P::kPink));
    p.polygon({{67, 21}, {76, 13}, {74, 26}}, ink::palette(P::kPink));
    p.ellipse(50, 38, 30, 24, ginger);
    p.line(40, 22, 42, 30, 3, 0xFFC86A16);
    p.line(50, 20, 50, 29, 3, 0xFFC86A16);
    p.line(60, 22, 58, 30, 3, 0xFFC86A16);
    p.ellipse(50, 48, 11, 8, light);
    p.polygon({{46, 43}, {54, 43}, {50, 47}}, ink::palette(P::kPink));
    for (float dy : {-2.0f, 3.0f}) {
        // The outer end moves by twice dy, which fans the whiskers out: for -2 the line runs from
        // y 46 up to 42, for 3 from 51 down to 52.
        p.line(36, 48 + dy, 18, 46 + dy * 2, 1.2f, ink::palette(P::kDarkBrown));
        p.line(64, 48 + dy, 82, 46 + dy * 2, 1.2f, ink::palette(P::kDarkBrown));
    }
    p.ellipse(39, 36, 3.5f, 4.5f, ink::palette(P::kGreen));
    p.ellipse(61, 36, 3.5f, 4.5f, ink::palette(P::kGreen));
    // Narrow black slits over the green replace the round eye() that the other farm animals use.
    p.ellipse(39, 36, 1.2f, 3.5f, ink::palette(P::kBlack));
    p.ellipse(61, 36, 1.2f, 3.5f, ink::palette(P::kBlack));
}

void sheep(IconPen& p) {
    const uint32_t wool = ink::palette(P::kWhite), face = ink::palette(P::kDarkGrey);
    for (float x : {36.0f, 46.0f, 68.0f, 78.0f}) {
        p.rect(x - 3.5f, 64, x + 3.5f, 90, face);
    }
    // Each row is centre x, centre y and radius. Seven puffs form the bumpy edge, and the last,
    // largest one fills the middle that they leave open.
    const float puffs[][3] = {{40, 44, 14}, {56, 38, 15}, {72, 44, 14}, {82, 56, 12}, {66, 64, 14},
                              {48, 64, 14}, {34, 58, 12}, {58, 52, 18}};
    for (const auto& f : puffs) {
        p.circle(f[0], f[1], f[2], wool);
    }
    p.ellipse(10, 38, 8, 4, face);
    p.ellipse(22, 44, 12, 16, face);
    // The tuft goes over the top of the face and ends at y 37, clear of the eye, which begins at
    // about 39.
    p.circle(24, 28, 9, wool);
    eye(p, 18, 42, 2.6f);
}

// The gear is painted over the finished mole, so all three variants share one body. An empty or
// unknown gear leaves the mole bare.
void mole(IconPen& p, const std::string& gear) {
    const uint32_t fur = 0xFF5A4A42, pink = ink::palette(P::kPink);
    p.ellipse(50, 92, 40, 8, ink::palette(P::kBrown));  // the hill it comes out of
    p.ellipse(50, 62, 28, 30, fur);
    p.ellipse(50, 72, 14, 14, 0xFF7A685E);
    p.ellipse(24, 74, 9, 6, pink);
    p.ellipse(76, 74, 9, 6, pink);
    for (float x : {18.0f, 22.0f, 26.0f}) {
        p.line(x, 78, x - 2, 84, 1.4f, ink::palette(P::kCream));
    }
    // Mirror image of the left paw about x 50: 18 pairs with 82, and the claws spread outwards on
    // both sides.
    for (float x : {74.0f, 78.0f, 82.0f}) {
        p.line(x, 78, x + 2, 84, 1.4f, ink::palette(P::kCream));
    }
    p.ellipse(50, 54, 7, 5, pink);
    p.circle(42, 44, 2.6f, ink::palette(P::kBlack));
    p.circle(58, 44, 2.6f, ink::palette(P::kBlack));
    p.line(36, 55, 24, 52, 1, ink::palette(P::kBlack));
    p.line(64, 55, 76, 52, 1, ink::palette(P::kBlack));
    if (gear == "bucket") {
        // The bucket is upside down, its wide rim at the bottom. The rim ends at y 38, above the
        // eyes, whose tops are at about 41.
        p.polygon({{30, 36}, {70, 36}, {64, 8}, {36, 8}}, ink::palette(P::kGrey));
        p.rect(28, 32, 72, 38, 0xFF7A7A7A);
        p.line(38, 14, 62, 14, 2, 0xFFBDBDBD);
    } else if (gear == "helmet") {
        std::vector<Point> dome;
        // Seventeen points trace the upper half of an ellipse from left to right: i = 0 gives (24,
        // 32), i = 8 the top at (50, 10) and i = 16 (76, 32). The flat edge that closes the shape
        // at y 32 disappears under the brim, which spans 30 to 37.
        for (int i = 0; i <= 16; ++i) {
            const float a = 3.14159265f * float(i) / 16.0f;
            dome.push_back({50 - 26 * std::cos(a), 32 - 22 * std::sin(a)});
        }
        p.polygon(dome, ink::palette(P::kYellow));
        p.rect(16, 30, 84, 37, ink::palette(P::kYellow));
        p.rect(46, 12, 54, 30, 0xFFE0B020);
    }
}

}  // namespace

// Only paints the shapes; the outline is left to the caller, since it has to follow the last
// shape. An unknown name paints nothing and reports nothing. The storage atlas also calls this,
// with "bear_caged".
void paintCreature(IconPen& pen, const std::string& name) {
    if (name == "chicken") {
        chicken(pen);
    } else if (name == "cow") {
        cow(pen);
    } else if (name == "dog") {
        dog(pen);
    } else if (name == "pig") {
        pig(pen);
    } else if (name == "bear") {
        bear(pen);
    } else if (name == "bear_caged") {
        bearInItsBox(pen);
    } else if (name == "cat") {
        cat(pen);
    } else if (name == "sheep") {
        sheep(pen);
    } else if (name == "mole") {
        mole(pen, "");
    } else if (name == "mole_bucket") {
        mole(pen, "bucket");
    } else if (name == "mole_helmet") {
        mole(pen, "helmet");
    }
}

// Nothing is painted here: each recipe holds a path, a size and a function that paints once it is
// given a canvas. Every name adds two recipes, the item icon first and then the large picture.
std::vector<PictureRecipe> creaturePictures() {
    std::vector<PictureRecipe> out;
    for (const std::string& name : kCreatureNames) {
        // As an item (in the shop, the storage and the goals) the bear is the one in its box: the
        // farm only ever keeps, counts and sells a caught bear.
        const std::string item = name == "bear" ? "bear_caged" : name;
        // The string is captured by value because item ends with this pass of the loop, while the
        // recipe outlives it.
        out.push_back({"store/textures/ui/icons/creatures/" + name + ".png", 128, 128, [item](Canvas& c) {
                           IconPen pen = itemIconPen(c);
                           paintCreature(pen, item);
                           pen.outline();
                       }});
        // This one captures name rather than item, which is what keeps the large bear out of its
        // box.
        out.push_back({"store/textures/ui/icons/creatures_big/" + name + ".png", 256, 256, [name](Canvas& c) {
                           IconPen pen(c);
                           paintCreature(pen, name);
                           pen.outline();
                       }});
    }
    return out;
}

}  // namespace quorlund::pictures
