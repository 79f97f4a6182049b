// The collections: a set's badge (its colour and its first piece) and every piece on a card of
// its set's colour, plus the grey form of each piece for a piece not yet found. No names are
// painted in: the screens print them from the string table beside the pictures.
#include "HudPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "IconPen.h"
#include "Palette.h"

namespace quorlund::pictures {

namespace {

using P = quorlund::models::Palette;
using Painter = std::function<void(IconPen&)>;

// Turns a palette cell into the 32-bit colour the pen takes. The literals used beside it pack
// alpha, red, green and blue from the top byte down, so a colour written by hand needs the leading
// FF to be opaque.
uint32_t c(int cell) { return ink::palette(cell); }

// Small shapes the pieces are made of, on the 100-unit square.
void lump(IconPen& p, uint32_t colour, uint32_t shine) {
    // Coordinates run right and down, so a smaller y is higher up. The shine is painted after the
    // body because later shapes cover earlier ones, and nearly every picture here depends on that
    // order.
    p.polygon({{16, 74}, {22, 42}, {46, 24}, {74, 30}, {86, 58}, {70, 82}, {34, 86}}, colour);
    p.line(40, 38, 58, 34, 3, shine);
}
// The upper half of an ellipse.
void dome(IconPen& p, float cx, float cy, float rx, float ry, uint32_t colour) {
    std::vector<Point> points;
    for (int i = 0; i <= 20; ++i) {
        // The angle runs from 0 to pi in 21 points, and the sine is subtracted because y grows
        // downwards. With cx 50, cy 40, rx 40, ry 28 the outline starts at (10, 40), peaks at (50,
        // 12) and ends at (90, 40). Closing the polygon then gives the flat lower edge.
        const float a = 3.14159265f * float(i) / 20.0f;
        points.push_back({cx - rx * std::cos(a), cy - ry * std::sin(a)});
    }
    p.polygon(points, colour);
}
void bottle(IconPen& p, uint32_t glass, uint32_t label) {
    p.rounded(32, 36, 68, 90, 10, glass);
    p.rect(42, 12, 58, 38, glass);
    p.rect(40, 8, 60, 16, c(P::kDarkGrey));
    p.rect(32, 54, 68, 70, label);
}
// The hole is a second circle painted over the first, not a cut-out, so it shows the inner colour
// whatever lies behind. It must stay under the outer radius of 38 for a ring to remain: the tire's
// 16 leaves 22 units of black, the wheel's 28 leaves only 10.
void disc(IconPen& p, uint32_t outer, uint32_t inner, float hole) {
    p.circle(50, 50, 38, outer);
    p.circle(50, 50, hole, inner);
}
// The width is the last argument here but comes before the colour in the pen's own line call, so
// take care when swapping one for the other.
void stick(IconPen& p, uint32_t colour, float width) { p.line(20, 84, 80, 16, width, colour); }
void box(IconPen& p, uint32_t colour, uint32_t band) {
    p.rect(18, 30, 82, 86, colour);
    p.rect(18, 30, 82, 42, band);
}
void cup(IconPen& p, uint32_t colour) {
    // The handle goes first so that the body, which reaches x 72, covers its inner ends and the
    // join doesn't show.
    p.line(70, 40, 86, 48, 6, colour);
    p.line(86, 48, 72, 70, 6, colour);
    p.rounded(20, 30, 72, 88, 10, colour);
    // Centred on the body's middle (20 to 72 gives 46) with a radius of 26, so the drink spans the
    // cup exactly. Moving the body's sides means changing both numbers.
    p.ellipse(46, 32, 26, 6, c(P::kBrown));
}
void flower(IconPen& p, uint32_t petals, uint32_t middle) {
    p.line(50, 90, 50, 50, 4, c(P::kGreen));
    for (int i = 0; i < 6; ++i) {
        // 1.047 is about a third of pi, or 60 degrees, so six petals close the circle: petal 0
        // sits at (66, 40) and petal 3 at about (34, 40). Neighbouring centres are 16 apart and
        // each radius is 11, so the petals overlap without gaps.
        const float a = float(i) * 1.047f;
        p.circle(50 + 16 * std::cos(a), 40 + 16 * std::sin(a), 11, petals);
    }
    // Painted last to cover the middle, where the petals stop about 5 units short of the centre.
    p.circle(50, 40, 10, middle);
}
void hat(IconPen& p, uint32_t colour, uint32_t band) {
    // The brim comes before the crown, so the crown's lower edge at y 70 hides the far half of the
    // brim and the hat seems to stand in it.
    p.ellipse(50, 70, 42, 10, colour);
    p.rounded(28, 30, 72, 70, 12, colour);
    p.rect(28, 58, 72, 64, band);
}

// The maintenance set's pot of green paint, its lid off and a drip down the side.
void paintPot(IconPen& p) {
    p.polygon({{22, 36}, {78, 36}, {72, 90}, {28, 90}}, c(P::kGrey));
    // The paint's ellipse is centred on the pot's top edge and is as wide as it (22 to 78), which
    // turns the flat edge into an open rim. The drip below starts at y 40, inside this ellipse, so
    // the two greens run together.
    p.ellipse(50, 36, 28, 8, c(P::kGreen));
    p.polygon({{60, 40}, {70, 40}, {66, 64}, {62, 60}}, c(P::kGreen));
    p.line(22, 36, 50, 10, 2.5f, c(P::kDarkGrey));
    p.line(78, 36, 50, 10, 2.5f, c(P::kDarkGrey));
}

// A plump square cushion: its corners poke out, its sides pull in, and a button sewn in its
// middle gathers the cloth.
void pillow(IconPen& p) {
    const uint32_t cloth = c(P::kPink), shade = 0xFFE08AA2, light = 0xFFFBD0DC;
    // Listed in order round the square, since each corner is joined to the next one. Swapping two
    // of them would make the outline cross itself.
    const Point corners[4] = {{8, 18}, {92, 14}, {88, 86}, {12, 88}};
    std::vector<Point> outline;
    for (int side = 0; side < 4; ++side) {
        // The remainder joins the last corner back to the first, which closes the outline.
        const Point a = corners[side], b = corners[(side + 1) % 4];
        const Point middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
        // Points from the middle of the side to the centre of the square, so the same sum pulls
        // each of the four sides inwards without a case for its direction.
        const Point inward{50 - middle.x, 50 - middle.y};
        for (int i = 0; i < 8; ++i) {
            // Stops at 7/8 rather than 1, because the end of this side is the first point of the
            // next and would otherwise be added twice.
            const float t = float(i) / 8.0f;
            // Zero at the corner and greatest, 0.2, half way along, so corners stay put while
            // sides sag. On the first side, (8, 18) to (92, 14), the middle (50, 16) moves by 0.2
            // of (0, 34) and lands at (50, 22.8).
            const float pull = 0.2f * std::sin(3.14159265f * t);
            outline.push_back({a.x + (b.x - a.x) * t + inward.x * pull, a.y + (b.y - a.y) * t + inward.y * pull});
        }
    }
    p.polygon(outline, cloth);
    p.ellipse(36, 34, 16, 8, light);
    for (const Point& corner : corners) {
        // A crease runs from 12% to 50% of the way from the centre to the corner. For the corner
        // (8, 18) that is from about (45, 46) to (29, 34), so it starts just outside the button of
        // radius 5.
        p.line(50 + (corner.x - 50) * 0.12f, 50 + (corner.y - 50) * 0.12f, 50 + (corner.x - 50) * 0.5f,
               50 + (corner.y - 50) * 0.5f, 1.6f, shade);
    }
    p.circle(50, 50, 5, shade);
    p.circle(49, 49, 2.5f, light);
}

// Two raw pork chops as the shop sells them, side by side on a tray: each its pink eye of meat in
// a rim of white fat, with the rib bone running out of it.
void porkChops(IconPen& p) {
    p.rounded(2, 60, 98, 94, 6, 0xFFE2E6E8);
    // The second chop is the first moved 46 units right. The fat spans x 4 to 50, so the copy
    // spans 50 to 96: they touch without overlapping and both stay within the tray's 2 to 98.
    for (const float dx : {0.0f, 46.0f}) {
        // The bone is painted before the fat, which covers its lower end so that it seems to grow
        // out of the chop.
        p.line(30 + dx, 24, 34 + dx, 6, 8, 0xFFF6EEE0);
        p.circle(34 + dx, 6, 5, 0xFFF6EEE0);
        p.polygon({{6 + dx, 44}, {18 + dx, 24}, {40 + dx, 20}, {50 + dx, 36}, {50 + dx, 66}, {38 + dx, 84},
                   {16 + dx, 84}, {4 + dx, 66}},
                  0xFFFBF1E2);
        p.polygon({{12 + dx, 46}, {22 + dx, 30}, {38 + dx, 28}, {44 + dx, 40}, {44 + dx, 64}, {34 + dx, 77},
                   {18 + dx, 77}, {10 + dx, 64}},
                  0xFFE7727E);
        // The same bone colour again, on top of the meat this time, so the bone can be seen ending
        // inside the chop.
        p.circle(30 + dx, 28, 5, 0xFFF6EEE0);
        p.ellipse(26 + dx, 56, 8, 10, 0xFFF29AA4);
        p.line(16 + dx, 62, 36 + dx, 50, 1.4f, 0xFFFBF1E2);
    }
}

// A tailor's threads: three slim reels of coloured thread on wooden ends, and a needle with its
// thread through the eye.
void threads(IconPen& p) {
    // Each row pairs the body of the thread with the lighter colour for its windings, and the loop
    // below reads one row for each reel.
    const uint32_t colours[3][2] = {{c(P::kRed), 0xFFF08A80}, {c(P::kBlue), 0xFF8AB0E8}, {c(P::kYellow), 0xFFFFE98A}};
    for (int i = 0; i < 3; ++i) {
        // Gives reel centres at 20, 44 and 68. Each reel is 20 wide, which leaves 4 units between
        // them; the middle one is taller because its top is at 20 instead of 32.
        const float x = 20 + float(i) * 24;
        const float top = i == 1 ? 20.0f : 32.0f;
        p.rect(x - 10, top, x + 10, top + 6, c(P::kWood));
        p.rect(x - 10, 84, x + 10, 90, c(P::kWood));
        p.rect(x - 8, top + 6, x + 8, 84, colours[i][0]);
        // Each winding slopes down by 2, so stopping below 82 keeps its lower end above the wooden
        // foot at 84. The tall reel gets 9 windings and the short ones 7.
        for (float y = top + 10; y < 82; y += 6) {
            p.line(x - 8, y, x + 8, y + 2, 1.2f, colours[i][1]);
        }
    }
    p.line(58, 14, 92, 48, 2.4f, c(P::kGrey));
    // The eye is a cream dot over the needle, in the same cream as a card's inner panel, so it
    // reads as a hole there. The thread comes after it and starts at the same point, to look
    // passed through.
    p.ellipse(60, 16, 2.4f, 3.4f, 0xFFFFF8EC);
    p.line(60, 16, 70, 8, 1.4f, c(P::kRed));
    p.line(70, 8, 84, 14, 1.4f, c(P::kRed));
    p.line(84, 14, 80, 26, 1.4f, c(P::kRed));
}

// A can of bug spray: the can with a bug crossed out on its label, its cap's nozzle puffing a
// cloud of droplets.
void bugSpray(IconPen& p) {
    p.rounded(24, 34, 60, 92, 6, c(P::kGreen));
    p.ellipse(42, 34, 18, 5, 0xFF4E9A35);
    p.rect(34, 22, 50, 34, c(P::kDarkGrey));
    p.rect(48, 24, 56, 29, c(P::kDarkGrey));
    p.rect(28, 50, 56, 80, 0xFFFFFFFF);
    p.ellipse(42, 65, 6, 8, c(P::kBlack));
    // Three slanted strokes run right across the body, so each one makes a leg on both sides.
    for (const float dy : {-4.0f, 0.0f, 4.0f}) {
        p.line(32, 65 + dy, 52, 63 + dy, 1.4f, c(P::kBlack));
    }
    // The cross has to follow the bug and its legs, or they would cover it.
    p.line(31, 54, 53, 76, 3, c(P::kRed));
    p.line(53, 54, 31, 76, 3, c(P::kRed));
    // Each entry is x, y and radius. Only the first spells out its type; the loop takes the
    // element type from it, and the bare braces after it are converted to match. The other lists
    // of this form in the file work the same way, so keep the type when replacing a first entry.
    for (const auto& d : {std::array<float, 3>{64, 24, 3}, {72, 18, 4}, {72, 30, 3.5f}, {82, 14, 4.5f},
                          {82, 26, 5}, {84, 38, 4}, {92, 22, 4}, {92, 34, 3.5f}}) {
        p.circle(d[0], d[1], d[2], 0xFFCDEBC0);
    }
}

// A round cheese wheel with a wedge cut out of it, holes in the cut.
void cheeseWheel(IconPen& p) {
    const uint32_t rind = 0xFFE0A41C, side = 0xFFF5C932, top = 0xFFFFE070, cut = 0xFFFFE89A;
    // The wheel is built as a drum: the lower ellipse, a rectangle as wide as it, then the upper
    // ellipse. The rectangle hides the upper half of the lower ellipse, leaving a curved strip of
    // rind below y 66.
    p.ellipse(50, 66, 42, 16, rind);
    p.rect(8, 44, 92, 66, side);
    p.ellipse(50, 44, 42, 16, top);
    // The gap where the wedge was: its cut faces, lower and paler.
    p.polygon({{50, 44}, {86, 52}, {86, 74}, {50, 66}}, cut);
    p.polygon({{50, 44}, {66, 58}, {66, 80}, {50, 66}}, 0xFFFFF2C0);
    p.polygon({{50, 44}, {86, 52}, {66, 58}}, c(P::kCream));
    for (const auto& h : {std::array<float, 3>{72, 62, 3}, {80, 68, 2.5f}, {58, 68, 2.5f}, {30, 40, 3}, {40, 48, 2.5f}}) {
        p.circle(h[0], h[1], h[2], 0xFFD9A820);
    }
}

// A smooth, flat pebble, worn round by water, with a soft shine.
void pebble(IconPen& p) {
    // Four ellipses, each smaller, lighter and further up and to the left than the last, so the
    // dark one is left showing as shade along the lower right edge.
    p.ellipse(50, 62, 42, 26, 0xFF8E8E8E);
    p.ellipse(48, 58, 40, 23, c(P::kGrey));
    p.ellipse(40, 50, 20, 9, 0xFFB8B8B8);
    p.ellipse(34, 47, 8, 3, 0xFFDADADA);
}

// A snowdrop: its stem bows over and two white bells hang from it between narrow leaves.
void snowdrop(IconPen& p) {
    // The leaves come first so that the stem passes in front of them.
    p.polygon({{38, 96}, {24, 48}, {30, 46}, {46, 96}}, c(P::kDarkGreen));
    p.polygon({{56, 96}, {74, 52}, {80, 56}, {64, 96}}, c(P::kDarkGreen));
    p.line(50, 96, 50, 26, 3.5f, c(P::kGreen));
    p.line(50, 26, 60, 12, 3.5f, c(P::kGreen));
    p.line(60, 12, 72, 16, 3.5f, c(P::kGreen));
    p.line(50, 40, 36, 26, 3, c(P::kGreen));
    // Each entry is the centre of a bell, and all its parts are placed from it. The first hangs
    // under the bowed tip of the stem at (72, 16), the second under the side shoot that ends at
    // (36, 26).
    for (const auto& bell : {std::array<float, 2>{74, 34}, {32, 42}}) {
        // Centred on the very top of the bell, whose half height is 15, so the white painted next
        // hides the lower half of this green cap.
        p.circle(bell[0], bell[1] - 15, 4, c(P::kGreen));
        p.ellipse(bell[0], bell[1], 11, 15, 0xFFFFFFFF);
        p.polygon({{bell[0] - 11, bell[1] + 2}, {bell[0] - 16, bell[1] + 22}, {bell[0] - 3, bell[1] + 12}}, 0xFFFFFFFF);
        p.polygon({{bell[0] + 11, bell[1] + 2}, {bell[0] + 16, bell[1] + 22}, {bell[0] + 3, bell[1] + 12}}, 0xFFFFFFFF);
        p.ellipse(bell[0], bell[1] + 13, 4, 4, c(P::kLightGreen));
    }
}

// A boat's rudder: the wooden blade hung at the stern below the waterline, the tiller above it
// to steer by.
void rudder(IconPen& p) {
    p.polygon({{4, 22}, {60, 22}, {56, 48}, {4, 48}}, c(P::kRed));
    p.rect(4, 22, 60, 28, 0xFFFFFFFF);
    // The water is laid down after the upper hull but before the underwater part, blade and post,
    // so those stay visible through it.
    p.rect(0, 52, 100, 100, c(P::kSky));
    // Continues the hull from y 48 in a darker red and runs past the waterline at 52. It must
    // follow the water, or the part from 52 to 58 would be lost.
    p.polygon({{4, 48}, {56, 48}, {52, 58}, {4, 58}}, 0xFFB5473A);
    p.line(0, 52, 100, 52, 2.5f, 0xFFFFFFFF);
    p.polygon({{60, 40}, {86, 44}, {90, 84}, {70, 92}, {60, 92}}, c(P::kWood));
    p.line(74, 46, 77, 88, 1.5f, c(P::kBrown));
    // The post is painted over the blade's left edge at x 60, and the tiller then starts from it
    // near the top.
    p.line(60, 14, 60, 94, 6, c(P::kDarkBrown));
    p.line(60, 18, 30, 8, 5, c(P::kBrown));
    p.circle(30, 8, 4.5f, c(P::kDarkBrown));
}

// A jug of household cleaner with a handle and a screw cap, blue suds on the label and soap
// bubbles rising.
void cleaner(IconPen& p) {
    p.rounded(22, 30, 70, 92, 10, c(P::kSky));
    p.rect(30, 16, 46, 32, c(P::kSky));
    p.rect(28, 10, 48, 18, c(P::kBlue));
    p.line(52, 34, 66, 34, 5, c(P::kSky));
    p.line(66, 34, 68, 58, 5, c(P::kSky));
    // This makes the opening inside the handle by painting the card's cream over the jug, not by
    // cutting through it. On a card it looks like a hole; when the piece is painted without a card
    // it stays a cream patch.
    p.rounded(52, 38, 62, 54, 3, 0xFFFFF8EC);
    p.rect(28, 60, 64, 84, 0xFFFFFFFF);
    p.circle(38, 72, 6, c(P::kBlue));
    p.circle(48, 70, 5, c(P::kBlue));
    p.circle(55, 75, 4, c(P::kBlue));
    for (const auto& b : {std::array<float, 3>{80, 40, 7}, {86, 20, 5}, {74, 14, 4}, {88, 56, 4}}) {
        p.circle(b[0], b[1], b[2], 0xFFBFE3F7);
        // The glint moves up and left by 0.35 of the radius and is 0.3 of it in size, so it stays
        // inside a bubble of any size. For the bubble at (80, 40) with radius 7 it lands at
        // (77.55, 37.55) with radius 2.1.
        p.circle(b[0] - b[2] * 0.35f, b[1] - b[2] * 0.35f, b[2] * 0.3f, 0xFFFFFFFF);
    }
}

// Three bricks of cut peat stacked to dry, dark and fibrous.
void peat(IconPen& p) {
    const uint32_t brick = 0xFF5B3A1E, face = 0xFF6E4A28, fibre = 0xFF3A2410;
    // Top left corners of bricks 36 wide and 28 high. The third ends at y 58, where the lower two
    // begin, and spans x 33 to 69, so it rests across the gap between them at 50 to 52.
    for (const auto& b : {std::array<float, 2>{14, 58}, {52, 58}, {33, 30}}) {
        p.rect(b[0], b[1], b[0] + 36, b[1] + 28, brick);
        p.rect(b[0], b[1], b[0] + 36, b[1] + 7, face);
        // Gives four fibres, at 6, 14, 22 and 30 from the left edge. Each leans 3 units right, so
        // the last ends at 33, still inside the brick.
        for (float x = b[0] + 6; x < b[0] + 34; x += 8) {
            p.line(x, b[1] + 11, x + 3, b[1] + 24, 1.2f, fibre);
        }
    }
}

// A heap of fine sand, grains on its slopes.
void sandHeap(IconPen& p) {
    p.polygon({{6, 84}, {30, 54}, {44, 40}, {56, 38}, {70, 52}, {94, 84}}, c(P::kSand));
    // The lighter crest reuses three corners of the heap's own outline, so the two edges meet
    // exactly; move them together.
    p.polygon({{44, 40}, {56, 38}, {70, 52}, {60, 56}, {48, 50}}, 0xFFEAD8A8);
    // Rounds off the heap's straight base at y 84 in the same sand colour.
    p.ellipse(50, 84, 44, 6, c(P::kSand));
    for (const auto& g : {std::array<float, 2>{30, 70}, {42, 62}, {58, 68}, {70, 74}, {50, 78}, {22, 80}, {80, 80}}) {
        p.circle(g[0], g[1], 1.4f, 0xFFB09A6A);
    }
}

// A nugget of silver: a bright, faceted lump with a glint.
void silverNugget(IconPen& p) {
    p.polygon({{14, 66}, {26, 38}, {50, 26}, {78, 34}, {88, 60}, {70, 80}, {36, 84}}, ink::kSilverDark);
    // This face and the next share the edge from (36, 56) to (62, 52), and both reuse corners of
    // the dark outline beneath. Moving one shared corner alone would open a gap or spill over the
    // edge.
    p.polygon({{26, 38}, {50, 26}, {78, 34}, {62, 52}, {36, 56}}, ink::kSilver);
    p.polygon({{36, 56}, {62, 52}, {70, 80}, {36, 84}}, 0xFFBCC4CC);
    // A four-pointed star around (54, 34): the eight corners alternate between a far tip and a
    // near notch.
    p.polygon({{50, 30}, {54, 20}, {58, 30}, {68, 34}, {58, 38}, {54, 48}, {50, 38}, {40, 34}}, 0xFFFFFFFF);
}

// A soldier's tag on its ball chain, the name stamped in.
void dogTag(IconPen& p) {
    // Counts in floats, but the steps end at 0.98 and the next would be 1.05, so rounding can't
    // change the number of beads: 15.
    for (float t = 0; t <= 1.0f; t += 0.07f) {
        // Keeps to the part of the half circle between 0.15 and about 0.84 of pi, so the chain is
        // an arch that doesn't come down to its ends. The first bead is at about (20, 26).
        const float a = 3.14159265f * (0.15f + 0.7f * t);
        p.circle(50 - 34 * std::cos(a), 40 - 30 * std::sin(a), 2.2f, c(P::kGrey));
    }
    p.rounded(30, 36, 70, 90, 14, ink::kSilver);
    p.circle(50, 44, 4, c(P::kDarkGrey));
    for (const float y : {58.0f, 67.0f, 76.0f}) {
        p.line(38, y, 62, y, 2.2f, ink::kSilverDark);
    }
}

// A flyer: a bright printed leaf with a big heading, a picture and a few lines of text.
void flyer(IconPen& p) {
    p.polygon({{18, 14}, {80, 8}, {86, 88}, {24, 94}}, c(P::kYellow));
    p.polygon({{22, 18}, {78, 13}, {80, 30}, {24, 35}}, c(P::kRed));
    p.circle(40, 54, 10, c(P::kGreen));
    p.polygon({{56, 46}, {74, 44}, {76, 60}, {58, 62}}, c(P::kSky));
    for (const float y : {72.0f, 80.0f}) {
        // Each line rises 4 units from left to right, to follow the tilt of the leaf.
        p.line(30, y + 1, 76, y - 3, 2.2f, c(P::kDarkGrey));
    }
}

// Documents: a folder with its papers sticking out, held by a clip.
void documents(IconPen& p) {
    p.polygon({{12, 30}, {40, 30}, {46, 38}, {88, 38}, {88, 88}, {12, 88}}, 0xFFE0A85A);
    // The sheets lie between the back of the folder and its front flap. The flap is painted later
    // and covers everything below y 50, so the lines of text, at 26 to 42, are kept above that.
    p.rect(22, 20, 76, 70, 0xFFFFFFFF);
    p.rect(28, 14, 82, 64, 0xFFF5F5F0);
    for (const float y : {26.0f, 34.0f, 42.0f}) {
        p.line(34, y, 74, y, 2, c(P::kGrey));
    }
    p.rect(12, 50, 88, 88, 0xFFF0B868);
    p.rect(44, 8, 56, 22, c(P::kDarkGrey));
}

// A safe: a heavy steel box with its dial, handle and hinges, on short feet.
void vault(IconPen& p) {
    p.rounded(12, 12, 88, 86, 6, c(P::kDarkGrey));
    p.rounded(18, 18, 82, 80, 4, c(P::kGrey));
    // The hinges reach x 10 while the body starts at 12, so they stick out by 2 units and remain
    // visible against the steel.
    p.rect(10, 28, 16, 38, c(P::kCharcoal));
    p.rect(10, 60, 16, 70, c(P::kCharcoal));
    p.circle(44, 49, 14, c(P::kDarkGrey));
    p.circle(44, 49, 10, ink::kSilver);
    p.line(44, 49, 44, 41, 2, c(P::kBlack));
    p.line(66, 40, 66, 58, 5, c(P::kBlack));
    p.rect(16, 86, 26, 94, c(P::kCharcoal));
    p.rect(74, 86, 84, 94, c(P::kCharcoal));
}

// A half mask against dust: the face piece, two round filters at its sides, its strap.
void respirator(IconPen& p) {
    // The strap crosses the whole width and goes first, so the mask hides its middle and only the
    // ends show.
    p.line(8, 40, 92, 40, 4, c(P::kDarkGrey));
    p.polygon({{30, 30}, {50, 22}, {70, 30}, {76, 58}, {50, 80}, {24, 58}}, c(P::kGrey));
    p.polygon({{36, 34}, {50, 28}, {64, 34}, {68, 56}, {50, 72}, {32, 56}}, 0xFFB8B8B8);
    for (const float x : {20.0f, 80.0f}) {
        p.circle(x, 62, 14, c(P::kCharcoal));
        p.circle(x, 62, 9, c(P::kDarkGrey));
        // The outer slots lie 4 units off centre and reach 6 to each side, so their ends are about
        // 7.2 from the middle and stay inside the inner disc of radius 9.
        for (const float d : {-4.0f, 0.0f, 4.0f}) {
            p.line(x - 6, 62 + d, x + 6, 62 + d, 1.2f, c(P::kCharcoal));
        }
    }
    p.circle(50, 62, 7, c(P::kDarkGrey));
}

// A butterfly net: the long handle, the ring and the bag of netting hanging from it.
void net(IconPen& p) {
    const uint32_t mesh = c(P::kGrey), rim = c(P::kDarkGrey);
    p.line(10, 94, 40, 46, 5, c(P::kWood));
    p.polygon({{38, 30}, {90, 30}, {78, 64}, {66, 86}, {56, 66}}, 0xFFF4F1EA);
    // One fraction places two threads at a time, one running down the bag and one across it.
    for (const float t : {0.2f, 0.4f, 0.6f, 0.8f}) {
        // The upper end moves along the ring from x 38 to 90 while the lower end moves only
        // between 56 and 78, so the threads draw together towards the bottom. At 0.2 the thread
        // runs from (48.4, 30) to (60.4, 80).
        p.line(38 + 52 * t, 30, 66 - 10 * (1 - t) + 12 * t, 86 - 20 * std::abs(t - 0.5f), 1.2f, mesh);
        // The cross threads get shorter as the bag narrows: at 0.2 it spans x 44.8 to 84.8 at y
        // 39.6, at 0.8 only 47.2 to 75.2 at y 68.4.
        p.line(44 + 4 * t, 30 + 48 * t, 88 - 16 * t, 30 + 48 * t, 1.2f, mesh);
    }
    std::vector<Point> ring;
    // 25 points make 24 segments, the last point falling back on the first. Without it the ring
    // would have a gap on its right side.
    for (int i = 0; i <= 24; ++i) {
        const float a = 6.2831853f * float(i) / 24.0f;
        ring.push_back({64 + 26 * std::cos(a), 30 + 8 * std::sin(a)});
    }
    // Starts at 1 because each segment looks back at the point before it. The ring is made of
    // lines since a filled ellipse would hide the bag, and it is drawn last to cover the upper
    // ends of the threads.
    for (size_t i = 1; i < ring.size(); ++i) {
        p.line(ring[i - 1].x, ring[i - 1].y, ring[i].x, ring[i].y, 3, rim);
    }
}

// An apron with its bib, neck loop and ties, a pocket on the front.
void apron(IconPen& p) {
    // Loop and ties are painted before the cloth, which covers the ends where they join it.
    p.line(36, 20, 50, 6, 3, c(P::kBlue));
    p.line(64, 20, 50, 6, 3, c(P::kBlue));
    p.line(22, 50, 6, 60, 3, c(P::kBlue));
    p.line(78, 50, 94, 60, 3, c(P::kBlue));
    p.polygon({{34, 18}, {66, 18}, {68, 46}, {80, 50}, {76, 92}, {24, 92}, {20, 50}, {32, 46}}, c(P::kSky));
    p.rect(20, 46, 80, 52, c(P::kBlue));
    p.rounded(38, 62, 62, 80, 3, c(P::kBlue));
    p.line(38, 66, 62, 66, 1.5f, c(P::kSky));
}

// A pair of rubber gloves, fingers and thumbs spread.
void gloves(IconPen& p) {
    for (const float x : {8.0f, 52.0f}) {
        p.rounded(x + 4, 40, x + 36, 80, 8, c(P::kYellow));
        p.rect(x + 6, 74, x + 34, 92, 0xFFE0B020);
        for (int f = 0; f < 4; ++f) {
            const float fx = x + 7 + float(f) * 8;
            // Finger centres are 8 apart and each finger is 7 wide, leaving a gap of 1. The first
            // and last start 6 units lower, at y 24 rather than 18, so the tips follow the shape
            // of a hand.
            p.rounded(fx - 3.5f, 18 + (f == 0 || f == 3 ? 6.0f : 0.0f), fx + 3.5f, 46, 3.5f, c(P::kYellow));
        }
        // Tells the gloves apart by their left edge, 8 or 52. The left thumb runs from x 44 to 52
        // and the right one from 56 to 48, so they point towards each other and the gloves make a
        // mirrored pair.
        const bool left = x < 30;
        p.line(left ? x + 36 : x + 4, 56, left ? x + 44 : x - 4, 44, 7, c(P::kYellow));
    }
}

// A rolled diploma tied with a ribbon, its gold seal hanging.
void certificate(IconPen& p) {
    p.rect(14, 22, 86, 60, 0xFFFFF4D0);
    // The end ellipses are centred on the paper's half height, 41, with a half height of 19, so
    // they match its edges at 22 and 60 and make the flat sheet look rolled.
    p.ellipse(14, 41, 6, 19, 0xFFEFE0B0);
    p.ellipse(86, 41, 6, 19, 0xFFEFE0B0);
    for (const float y : {32.0f, 40.0f, 48.0f}) {
        p.line(26, y, 74, y, 1.6f, c(P::kGrey));
    }
    p.line(50, 60, 40, 90, 5, c(P::kRed));
    p.line(50, 60, 60, 90, 5, c(P::kRed));
    // The seal follows the ribbon so that it covers the point where both tails start.
    p.circle(50, 62, 12, ink::kGold);
    p.circle(50, 62, 7, ink::kGoldDark);
}

// A magazine: its title band across the top, a cover photo of a smiling face, headlines at the
// side.
void magazine(IconPen& p) {
    p.rect(18, 8, 82, 92, c(P::kWhite));
    p.rect(18, 8, 82, 24, c(P::kRed));
    p.rect(28, 13, 72, 19, 0xFFFFFFFF);
    p.rect(22, 28, 78, 88, c(P::kSky));
    p.circle(54, 56, 14, ink::kSkin);
    p.rounded(36, 70, 72, 90, 8, c(P::kGreen));
    p.line(50, 60, 58, 60, 1.6f, c(P::kDarkRed));
    p.line(24, 36, 38, 36, 3, c(P::kYellow));
    p.line(24, 44, 34, 44, 3, c(P::kYellow));
}

// A pine cone: an egg of overlapping scales on a short stalk.
void pineCone(IconPen& p) {
    p.line(50, 8, 50, 18, 3, c(P::kDarkBrown));
    p.ellipse(50, 54, 26, 38, c(P::kDarkBrown));
    for (int row = 0; row < 6; ++row) {
        const float y = 26 + float(row) * 11;
        // The width follows a sine so the cone swells in the middle: half is about 7.7 in the
        // first row, 21.8 in the fourth and 11.3 in the last. The 0.8 shifts the curve so that no
        // row shrinks to nothing.
        const float half = 22 * std::sin(3.14159265f * (float(row) + 0.8f) / 7.0f);
        // Scales are 11 apart from the left edge onwards, which gives two in the first row and
        // four in the fourth. The extra 0.1 keeps a scale that falls right on the edge from being
        // lost to rounding.
        for (float x = -half; x <= half + 0.1f; x += 11) {
            p.polygon({{50 + x - 5, y}, {50 + x + 5, y}, {50 + x, y + 8}}, c(P::kBrown));
        }
    }
}

// Father Christmas's hat: a red cone flopping over, a white fur brim and a white bobble.
void santaHat(IconPen& p) {
    p.polygon({{14, 76}, {86, 76}, {74, 44}, {56, 22}, {78, 30}, {88, 46}, {92, 40}, {80, 20}, {58, 12}, {36, 28},
               {24, 52}},
              c(P::kRed));
    // The brim comes after the cone and covers its straight base at y 76.
    p.rounded(10, 70, 90, 88, 9, 0xFFFFFFFF);
    p.circle(90, 42, 8, 0xFFFFFFFF);
}

// A pair of green rubber boots, side by side.
void boots(IconPen& p) {
    // Each boot is 38 wide at the foot, so the first spans 14 to 52 and the second, starting at
    // 48, covers the tip of its toe.
    for (const float x : {14.0f, 48.0f}) {
        p.rect(x, 16, x + 22, 74, c(P::kGreen));
        p.rounded(x, 62, x + 38, 86, 8, c(P::kGreen));
        p.rect(x - 1, 16, x + 23, 24, c(P::kDarkGreen));
        p.rect(x, 82, x + 38, 88, c(P::kDarkGreen));
    }
}

// A day at the beach: a striped sunshade in the sand, a bucket and spade, a ball.
void beachThings(IconPen& p) {
    p.ellipse(50, 86, 46, 10, c(P::kSand));
    // The pole goes first, so the sunshade painted over it hides its upper end at y 24.
    p.line(40, 86, 40, 24, 3, c(P::kDarkGrey));
    dome(p, 40, 30, 36, 20, c(P::kRed));
    for (const float x : {16.0f, 40.0f, 64.0f}) {
        // Each stripe is 12 wide at the rim and narrows to a point near the top, where its
        // distance from the pole shrinks to a fifth: the one at x 16 ends at 35.2 and the one at
        // 64 ends at 44.8.
        p.polygon({{x - 6, 30}, {x + 6, 30}, {40 + (x - 40) * 0.2f, 12}}, 0xFFFFFFFF);
    }
    p.polygon({{62, 64}, {82, 64}, {78, 86}, {66, 86}}, c(P::kBlue));
    p.line(64, 64, 72, 54, 2, c(P::kBlue));
    p.line(72, 54, 80, 64, 2, c(P::kBlue));
    p.line(88, 86, 92, 60, 2.5f, c(P::kYellow));
    p.circle(20, 78, 9, c(P::kYellow));
    p.line(11, 78, 29, 78, 3, c(P::kRed));
}

// Food for space: a squeezable tube with its cap, rolled up at the end, a meal on its label.
void spaceFoodTube(IconPen& p) {
    p.polygon({{34, 24}, {66, 24}, {70, 82}, {30, 82}}, ink::kSilver);
    p.rect(28, 80, 72, 90, ink::kSilverDark);
    p.rect(42, 10, 58, 24, c(P::kRed));
    p.rect(36, 40, 64, 66, 0xFFFFFFFF);
    p.circle(50, 53, 9, c(P::kOrange));
    p.line(44, 50, 56, 56, 2, c(P::kGreen));
}

// A stone from the moon: round and grey-blue, pitted with craters.
void moonStone(IconPen& p) {
    p.circle(50, 52, 38, 0xFFBFC8E0);
    p.ellipse(46, 48, 34, 32, 0xFFD2D9EA);
    for (const auto& crater : {std::array<float, 3>{36, 40, 9}, {62, 36, 6}, {58, 66, 10}, {32, 66, 5}, {74, 56, 4}}) {
        p.circle(crater[0], crater[1], crater[2], 0xFF9AA4BE);
        // The floor of the crater is 0.7 of its radius and shifted right and down by 0.2, which
        // just stays inside and leaves a dark crescent at the upper left. A crater at (36, 40)
        // with radius 9 gets its floor at (37.8, 41.8) with radius 6.3.
        p.circle(crater[0] + crater[2] * 0.2f, crater[1] + crater[2] * 0.2f, crater[2] * 0.7f, 0xFFAEB7CF);
    }
}

// An astronaut's helmet: the round white shell with its dark visor, a glint on it, and the
// collar ring it locks onto.
void spaceHelmet(IconPen& p) {
    // The collar is painted first so that the shell, which reaches down to y 82, overlaps it.
    p.rounded(22, 74, 78, 92, 6, c(P::kGrey));
    p.circle(50, 46, 36, 0xFFFFFFFF);
    p.ellipse(50, 48, 26, 20, 0xFF1A2A4A);
    p.ellipse(40, 40, 8, 5, c(P::kSky));
    p.rect(78, 36, 86, 52, c(P::kGrey));
    p.line(82, 36, 82, 20, 2, c(P::kDarkGrey));
    p.circle(82, 18, 3, c(P::kRed));
}

// A yellow raincoat with its hood, sleeves and buttons.
void raincoat(IconPen& p) {
    const uint32_t coat = c(P::kYellow), seam = 0xFFD9A81C;
    // Sleeves go before the body, whose straight sides then hide their inner edges. All three
    // share one colour, so no join shows.
    p.polygon({{30, 24}, {14, 40}, {8, 74}, {20, 76}, {26, 50}}, coat);
    p.polygon({{70, 24}, {86, 40}, {92, 74}, {80, 76}, {74, 50}}, coat);
    p.polygon({{30, 22}, {70, 22}, {78, 92}, {22, 92}}, coat);
    p.ellipse(50, 20, 18, 14, coat);
    p.ellipse(50, 22, 11, 9, seam);
    p.line(50, 32, 50, 92, 2, seam);
    for (const float y : {44.0f, 58.0f, 72.0f}) {
        p.circle(56, y, 2.6f, c(P::kOrange));
    }
}

// A fat worm for bait, wriggling, on a hook.
void bait(IconPen& p) {
    // The hook comes first, and the worm is painted across it.
    p.line(70, 10, 70, 62, 3, c(P::kGrey));
    p.line(70, 62, 62, 74, 3, c(P::kGrey));
    p.line(62, 74, 52, 66, 3, c(P::kGrey));
    std::vector<Point> worm;
    for (int i = 0; i <= 16; ++i) {
        const float t = float(i) / 16.0f;
        // The sine runs through 9 radians, nearly one and a half waves, while x goes from 14 to
        // 74. The first point is the head, at (14, 60).
        worm.push_back({14 + 60 * t, 60 + 14 * std::sin(t * 9.0f)});
    }
    for (size_t i = 1; i < worm.size(); ++i) {
        p.line(worm[i - 1].x, worm[i - 1].y, worm[i].x, worm[i].y, 10, c(P::kPink));
    }
    // Marks every third point from the third onwards, five rings in all, and leaves the head clear
    // for the eye painted last.
    for (size_t i = 2; i < worm.size(); i += 3) {
        p.circle(worm[i].x, worm[i].y, 2, 0xFFD9809A);
    }
    p.circle(worm.front().x, worm.front().y, 2, c(P::kBlack));
}

// One picture within a set. The name is used only to build the file name, and the painter draws on
// its own 100-unit square with no card behind it, so the same painter serves the card, the badge
// and the bare form.
struct Piece {
    const char* name;
    Painter paint;
};

// One collection. The colour fills the frame of its cards and the ring of its badge. The order of
// the pieces matters: the first one is shown on the badge, and callers pick a piece by its
// position from 0 to 4.
struct Set {
    const char* name;
    uint32_t colour;
    std::array<Piece, 5> pieces;
};

// The table behind every function below, built on the first call and kept until the program ends,
// so references into it stay valid. Row order is the set number callers pass: resources is 0,
// fisher is 16. The 17 must match the rows: too many won't compile, while too few would leave
// entries with a null name and an empty painter. Piece names repeat between sets, such as hat,
// book and photo, so a piece name alone identifies nothing.
const std::array<Set, 17>& sets() {
    static const std::array<Set, 17> table = {{
        {"resources", 0xFFB9A48A,
         {{{"coal", [](IconPen& p) { lump(p, 0xFF333333, 0xFF777777); }},
           {"peat", peat},
           {"sand", sandHeap},
           {"silver", silverNugget},
           {"stone", pebble}}}},
        {"supermarket", 0xFF9CCBF0,
         {{{"cheese", cheeseWheel},
           {"cola", [](IconPen& p) { bottle(p, 0xFF5B1E12, c(P::kRed)); }},
           {"hotdog", [](IconPen& p) { p.rounded(10, 40, 90, 70, 15, 0xFFE9B46A); p.rounded(14, 46, 86, 60, 7, 0xFFB5533C); }},
           {"noodles", [](IconPen& p) { box(p, 0xFFFFFFFF, c(P::kRed)); p.line(36, 30, 44, 8, 3, c(P::kBrown)); p.line(52, 30, 64, 8, 3, c(P::kBrown)); }},
           {"pork", porkChops}}}},
        {"delivery", 0xFFF5C932,
         {{{"dogtag", dogTag},
           {"parachute", [](IconPen& p) { dome(p, 50, 40, 40, 28, c(P::kRed)); p.line(14, 40, 46, 80, 1.5f, c(P::kDarkGrey)); p.line(86, 40, 54, 80, 1.5f, c(P::kDarkGrey)); p.rect(42, 76, 58, 90, c(P::kBrown)); }},
           {"ticket", [](IconPen& p) { p.rect(12, 30, 88, 70, c(P::kOrange)); p.line(64, 30, 64, 70, 2, 0xFFFFFFFF); p.text("T", 38, 60, 26, 0xFFFFFFFF); }},
           {"radiophone", [](IconPen& p) { p.rounded(30, 26, 70, 90, 8, c(P::kDarkGrey)); p.line(60, 26, 66, 6, 3, c(P::kBlack)); p.rect(36, 34, 64, 50, c(P::kLightGreen)); }},
           {"tire", [](IconPen& p) { disc(p, c(P::kBlack), c(P::kGrey), 16); }}}}},
        {"trade", 0xFF9BD46A,
         {{{"flyer", flyer},
           {"banknotes", [](IconPen& p) { p.rect(12, 30, 88, 70, c(P::kLightGreen)); p.circle(50, 50, 12, c(P::kDarkGreen)); p.text("$", 50, 58, 18, 0xFFFFFFFF); }},
           {"creditcard", [](IconPen& p) { p.rounded(12, 28, 88, 74, 8, c(P::kBlue)); p.rect(12, 38, 88, 46, c(P::kBlack)); p.rect(20, 54, 36, 64, ink::kGold); }},
           {"documents", documents},
           {"vault", vault}}}},
        {"studio", 0xFFF2A0B4,
         {{{"pillow", pillow},
           {"rug", [](IconPen& p) { p.rect(14, 24, 86, 80, c(P::kRed)); p.rect(24, 34, 76, 70, c(P::kYellow)); }},
           {"hat", [](IconPen& p) { hat(p, c(P::kDarkBrown), c(P::kRed)); }},
           {"threads", threads},
           {"tie", [](IconPen& p) { p.polygon({{42, 10}, {58, 10}, {54, 22}, {64, 80}, {50, 92}, {36, 80}, {46, 22}}, c(P::kBlue)); }}}}},
        {"control", 0xFFD9C38A,
         {{{"respirator", respirator},
           {"spray", bugSpray},
           {"net", net},
           {"mousetrap", [](IconPen& p) { p.rect(14, 54, 86, 80, c(P::kSand)); p.rect(24, 40, 76, 46, ink::kSilver); p.polygon({{60, 56}, {76, 56}, {68, 48}}, c(P::kYellow)); }},
           {"cage", [](IconPen& p) { p.ellipse(50, 30, 30, 14, c(P::kGrey)); for (float x = 24; x <= 76; x += 13) p.line(x, 30, x, 86, 3, c(P::kGrey)); p.rect(18, 84, 82, 90, c(P::kDarkGrey)); }}}}},
        {"driver", 0xFF9A9A9A,
         {{{"wheel", [](IconPen& p) { disc(p, c(P::kDarkGrey), c(P::kSky), 28); p.circle(50, 50, 8, c(P::kDarkGrey)); p.line(22, 50, 78, 50, 5, c(P::kDarkGrey)); }},
           {"ruder", rudder},
           {"keys", [](IconPen& p) { p.circle(36, 36, 16, ink::kGold); p.circle(36, 36, 6, c(P::kCream)); p.line(46, 46, 80, 80, 6, ink::kGold); p.line(70, 70, 80, 62, 4, ink::kGold); }},
           {"crossing", [](IconPen& p) { p.line(50, 40, 50, 92, 4, c(P::kGrey)); p.line(20, 14, 80, 56, 9, 0xFFFFFFFF); p.line(80, 14, 20, 56, 9, c(P::kRed)); }},
           {"baton", [](IconPen& p) { stick(p, 0xFFFFFFFF, 10); p.line(32, 68, 44, 52, 10, c(P::kRed)); p.line(56, 36, 68, 20, 10, c(P::kRed)); }}}}},
        {"cook", 0xFFF2E3C0,
         {{{"pot", [](IconPen& p) { p.rounded(16, 40, 84, 86, 10, c(P::kGrey)); p.rect(10, 44, 90, 50, c(P::kDarkGrey)); p.ellipse(50, 40, 34, 6, c(P::kDarkGrey)); }},
           {"book", [](IconPen& p) { p.rect(20, 14, 80, 88, c(P::kRed)); p.rect(26, 20, 74, 82, c(P::kCream)); p.text("R", 50, 64, 30, c(P::kRed)); }},
           {"hat", [](IconPen& p) { p.rect(28, 48, 72, 82, c(P::kGrey)); p.circle(36, 42, 16, c(P::kGrey)); p.circle(50, 32, 18, c(P::kGrey)); p.circle(64, 42, 16, c(P::kGrey)); p.rect(30, 50, 70, 80, 0xFFFFFFFF); p.circle(36, 42, 14, 0xFFFFFFFF); p.circle(50, 34, 16, 0xFFFFFFFF); p.circle(64, 42, 14, 0xFFFFFFFF); p.line(30, 66, 70, 66, 2, c(P::kGrey)); }},
           {"knife", [](IconPen& p) { p.polygon({{16, 76}, {70, 22}, {80, 30}, {30, 80}}, ink::kSilver); p.line(70, 28, 88, 10, 8, c(P::kBrown)); }},
           {"mug", [](IconPen& p) { cup(p, c(P::kBlue)); }}}}},
        {"maintenance", 0xFFF08A24,
         {{{"axe", [](IconPen& p) { p.line(30, 90, 62, 20, 6, c(P::kBrown)); p.polygon({{56, 14}, {84, 22}, {80, 46}, {60, 34}}, ink::kSilver); }},
           {"saw", [](IconPen& p) { p.polygon({{20, 40}, {86, 30}, {86, 60}, {20, 64}}, ink::kSilver); p.rounded(6, 34, 26, 70, 6, c(P::kRed)); }},
           {"shovel", [](IconPen& p) { p.line(50, 10, 50, 60, 6, c(P::kBrown)); p.polygon({{34, 56}, {66, 56}, {62, 86}, {50, 94}, {38, 86}}, c(P::kGrey)); }},
           {"nail", [](IconPen& p) { p.rect(46, 20, 54, 84, c(P::kGrey)); p.rect(34, 14, 66, 22, c(P::kDarkGrey)); p.polygon({{46, 84}, {54, 84}, {50, 94}}, c(P::kGrey)); }},
           {"paint", paintPot}}}},
        {"housekeeper", 0xFFB5E0F0,
         {{{"duster", [](IconPen& p) { p.line(30, 90, 50, 50, 5, c(P::kBrown)); for (int i = 0; i < 7; ++i) p.line(50, 50, 30 + float(i) * 8, 14, 4, c(P::kPink)); }},
           {"apron", apron},
           {"hoover", [](IconPen& p) { p.rounded(16, 50, 66, 84, 14, c(P::kRed)); p.line(60, 56, 84, 16, 4, c(P::kGrey)); p.circle(28, 86, 6, c(P::kBlack)); p.circle(56, 86, 6, c(P::kBlack)); }},
           {"gloves", gloves},
           {"cleaner", cleaner}}}},
        {"farm", 0xFF5DAA3C,
         {{{"certificate", certificate},
           {"medal", [](IconPen& p) { p.polygon({{36, 8}, {50, 8}, {56, 40}, {44, 40}}, c(P::kBlue)); p.circle(50, 62, 26, ink::kGold); p.circle(50, 62, 18, ink::kGoldDark); }},
           {"statue", [](IconPen& p) { p.rect(30, 76, 70, 90, c(P::kGrey)); p.circle(50, 30, 14, ink::kGold); p.rounded(36, 40, 64, 76, 8, ink::kGold); }},
           {"photo", [](IconPen& p) { p.rect(16, 20, 84, 82, c(P::kBrown)); p.rect(22, 26, 78, 76, c(P::kSky)); p.ellipse(50, 76, 30, 14, c(P::kGreen)); }},
           {"cover", magazine}}}},
        {"autumn", 0xFFE07A2A,
         {{{"book", [](IconPen& p) { p.rect(20, 14, 80, 88, c(P::kOrange)); p.rect(26, 20, 74, 82, c(P::kCream)); p.line(34, 40, 66, 40, 3, c(P::kBrown)); }},
           {"leaf", [](IconPen& p) { p.polygon({{50, 8}, {86, 44}, {72, 50}, {80, 74}, {50, 66}, {20, 74}, {28, 50}, {14, 44}}, c(P::kOrange)); p.line(50, 20, 50, 92, 2.5f, c(P::kBrown)); }},
           {"mushroom", [](IconPen& p) { p.rect(40, 50, 60, 88, c(P::kCream)); p.ellipse(50, 46, 38, 24, c(P::kRed)); p.circle(36, 38, 5, 0xFFFFFFFF); p.circle(62, 34, 6, 0xFFFFFFFF); }},
           {"umbrella", [](IconPen& p) { dome(p, 50, 46, 40, 32, c(P::kBlue)); p.line(50, 42, 50, 84, 3, c(P::kDarkGrey)); p.line(50, 84, 40, 84, 3, c(P::kDarkGrey)); }},
           {"basket", [](IconPen& p) { p.line(26, 46, 50, 14, 4, c(P::kBrown)); p.line(74, 46, 50, 14, 4, c(P::kBrown)); p.polygon({{14, 46}, {86, 46}, {76, 88}, {24, 88}}, c(P::kSand)); p.line(18, 62, 82, 62, 2, c(P::kBrown)); }}}}},
        {"winter", 0xFFDCEAF6,
         {{{"cone", pineCone},
           {"santahat", santaHat},
           {"tree", [](IconPen& p) { p.polygon({{50, 8}, {84, 78}, {16, 78}}, c(P::kDarkGreen)); p.rect(44, 78, 56, 92, c(P::kBrown)); p.circle(40, 50, 4, c(P::kRed)); p.circle(60, 62, 4, c(P::kYellow)); }},
           {"snowflake", [](IconPen& p) { for (int i = 0; i < 3; ++i) { const float a = float(i) * 1.047f; p.line(50 - 38 * std::cos(a), 50 - 38 * std::sin(a), 50 + 38 * std::cos(a), 50 + 38 * std::sin(a), 6, c(P::kSky)); } }},
           {"mitten", [](IconPen& p) { p.rounded(26, 20, 70, 88, 18, c(P::kRed)); p.ellipse(74, 50, 8, 14, c(P::kRed)); p.rect(26, 74, 70, 88, 0xFFFFFFFF); }}}}},
        {"spring", 0xFFBCE6A0,
         {{{"snowdrop", snowdrop},
           {"boots", boots},
           {"bunny", [](IconPen& p) { p.ellipse(38, 22, 8, 20, 0xFFFFFFFF); p.ellipse(62, 22, 8, 20, 0xFFFFFFFF); p.circle(50, 56, 26, 0xFFFFFFFF); p.circle(40, 52, 3, c(P::kBlack)); p.circle(60, 52, 3, c(P::kBlack)); p.circle(50, 62, 4, c(P::kPink)); }},
           {"egg", [](IconPen& p) { p.ellipse(50, 54, 28, 36, c(P::kSky)); p.line(24, 48, 76, 48, 5, c(P::kPink)); p.line(24, 64, 76, 64, 5, c(P::kYellow)); }},
           {"maypole", [](IconPen& p) { p.line(50, 8, 50, 92, 5, c(P::kBrown)); p.line(50, 12, 20, 70, 3, c(P::kRed)); p.line(50, 12, 80, 70, 3, c(P::kBlue)); p.line(50, 12, 36, 80, 3, c(P::kYellow)); }}}}},
        {"summer", 0xFFFFE070,
         {{{"stuff", beachThings},
           {"icecream", [](IconPen& p) { p.polygon({{32, 44}, {68, 44}, {50, 92}}, 0xFFE9B46A); p.circle(40, 38, 14, c(P::kPink)); p.circle(60, 38, 14, 0xFFFFFFFF); p.circle(50, 24, 13, c(P::kBrown)); }},
           {"camomille", [](IconPen& p) { flower(p, 0xFFFFFFFF, c(P::kYellow)); }},
           {"butterfly", [](IconPen& p) { p.ellipse(30, 36, 20, 18, c(P::kOrange)); p.ellipse(70, 36, 20, 18, c(P::kOrange)); p.ellipse(32, 66, 14, 14, c(P::kYellow)); p.ellipse(68, 66, 14, 14, c(P::kYellow)); p.rounded(46, 24, 54, 80, 4, c(P::kBlack)); }},
           {"sunglasses", [](IconPen& p) { p.rounded(10, 38, 46, 66, 10, c(P::kBlack)); p.rounded(54, 38, 90, 66, 10, c(P::kBlack)); p.line(46, 44, 54, 44, 4, c(P::kBlack)); }}}}},
        {"space", 0xFF3A4A8A,
         {{{"satelite", [](IconPen& p) { p.rect(10, 40, 36, 60, c(P::kBlue)); p.rect(64, 40, 90, 60, c(P::kBlue)); p.rounded(38, 34, 62, 66, 6, ink::kSilver); p.line(50, 34, 50, 14, 2, c(P::kGrey)); }},
           {"headgear", spaceHelmet},
           {"tube", spaceFoodTube},
           {"photo", [](IconPen& p) { p.rect(16, 20, 84, 82, 0xFFFFFFFF); p.rect(22, 26, 78, 76, 0xFF1A1A3A); p.circle(50, 51, 16, c(P::kSky)); p.circle(66, 36, 3, 0xFFFFFFFF); }},
           {"moonstone", moonStone}}}},
        {"fisher", 0xFF5A9AD0,
         {{{"rod", [](IconPen& p) { stick(p, c(P::kBrown), 4); p.line(80, 16, 84, 70, 1, c(P::kDarkGrey)); p.circle(84, 74, 4, c(P::kRed)); }},
           {"cork", [](IconPen& p) { p.ellipse(50, 40, 18, 24, c(P::kRed)); p.ellipse(50, 66, 18, 12, 0xFFFFFFFF); p.line(50, 10, 50, 24, 3, c(P::kDarkGrey)); }},
           {"raincoat", raincoat},
           {"fish", [](IconPen& p) { p.ellipse(44, 50, 32, 18, c(P::kSky)); p.polygon({{70, 50}, {94, 32}, {94, 68}}, c(P::kSky)); p.circle(26, 46, 4, c(P::kBlack)); }},
           {"bait", bait}}}},
    }};
    return table;
}

// Puts a piece on its card: a frame 6 units wide in the set's colour, a cream panel, then the
// piece.
void card(IconPen& p, uint32_t colour, const Painter& paint) {
    p.rounded(4, 4, 96, 96, 14, colour);
    p.rounded(10, 10, 90, 90, 10, 0xFFFFF8EC);
    // The piece keeps its own 100-unit coordinates and is scaled into a square of 68 starting at
    // 16. That leaves 16 on each side (16 + 68 + 16 = 100), which is 6 units clear of the panel's
    // edge at 10.
    IconPen inside = p.sub(16, 16, 68);
    paint(inside);
}

// A set's sign: its first piece in a ring of the set's colour.
void setSign(IconPen& pen, const Set& set) {
    pen.circle(50, 50, 46, set.colour);
    // Covers the middle of the first circle and leaves a ring 12 units wide, from 34 to 46.
    pen.circle(50, 50, 34, 0xFFFFF8EC);
    // A square of 44 starting at 28 is centred on 50. Its corners are about 31 from the centre,
    // inside the cream circle of 34, so a piece that keeps to its square can't touch the ring.
    IconPen inside = pen.sub(28, 28, 44);
    set.pieces[0].paint(inside);
}

}  // namespace

void paintCollectionPiece(IconPen& pen, int set, int piece) {
    // Numbers out of range are pulled to the nearest set rather than refused: -1 gives set 0 and
    // 99 gives set 16. The size is made an int first, so both limits have the same type as the
    // argument.
    const Set& shown = sets()[size_t(std::clamp(set, 0, int(sets().size()) - 1))];
    // The 4 is the last index of the five pieces in a set, and has to change with that count.
    card(pen, shown.colour, shown.pieces[size_t(std::clamp(piece, 0, 4))].paint);
}

// Takes the same numbers and limits as the card form, but runs the painter straight on the
// caller's pen: no frame, no cream panel and no shrinking, so the piece has the whole square.
void paintCollectionPieceAlone(IconPen& pen, int set, int piece) {
    const Set& shown = sets()[size_t(std::clamp(set, 0, int(sets().size()) - 1))];
    shown.pieces[size_t(std::clamp(piece, 0, 4))].paint(pen);
}

void paintCollectionSet(IconPen& pen, int set) {
    // Clamps the number like the piece functions. None of these three calls outline(), unlike the
    // recipes below, so a caller who wants it has to do that itself.
    setSign(pen, sets()[size_t(std::clamp(set, 0, int(sets().size()) - 1))]);
}

// Lists the files to make without painting anything yet; each recipe carries a function that
// paints when it is run. A set gives its badge, then each piece in colour and in grey, 1 + 5 * 2 =
// 11 recipes, so 187 for the 17 sets.
std::vector<PictureRecipe> collectionPictures() {
    std::vector<PictureRecipe> out;
    // The loop has to go by reference: the badge's function keeps a reference to this set and runs
    // after the loop is over. It points into the lasting table, whereas a copy made here would be
    // gone by then.
    for (const Set& set : sets()) {
        const std::string setName = set.name;
        const uint32_t colour = set.colour;
        out.push_back({"store/textures/ui/icons/collection/set/" + setName + ".png", 128, 128,
                       [&set](Canvas& canvas) {
                           IconPen pen(canvas);
                           setSign(pen, set);
                           pen.outline();
                       }});
        for (const Piece& piece : set.pieces) {
            // Joining the set's name to the piece's keeps files apart when sets share a piece
            // name: studio_hat.png and cook_hat.png. The colour and grey forms use the same file
            // name in different folders.
            const std::string file = setName + "_" + piece.name + ".png";
            const Painter paint = piece.paint;
            for (bool disabled : {false, true}) {
                // The folder is chosen by the flag. The explicit std::string is needed because two
                // plain character pointers can't be joined with a plus.
                out.push_back({std::string("store/textures/ui/icons/") + (disabled ? "collection_disabled/" : "collection/") +
                                   file,
                               128, 128, [colour, paint, disabled](Canvas& canvas) {
                                   IconPen pen(canvas);
                                   card(pen, colour, paint);
                                   // Greying works on the whole canvas after the card is painted,
                                   // so the frame loses the set's colour along with the piece. It
                                   // comes before outline(), whose result is therefore not greyed.
                                   if (disabled) {
                                       canvas.greyscale();
                                   }
                                   pen.outline();
                               }});
            }
        }
    }
    return out;
}

}  // namespace quorlund::pictures
