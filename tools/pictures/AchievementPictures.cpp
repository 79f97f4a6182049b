// The trophies: a gold cup carrying a sign of the deed that earned it, and its grey form for a
// trophy not yet won. (A level's medal, won for time, is a medal: they never look alike.)
#include "HudPictures.h"

#include <cmath>

#include "IconPen.h"
#include "Palette.h"

namespace quorlund::pictures {

namespace {

using P = quorlund::models::Palette;

uint32_t c(int cell) { return ink::palette(cell); }

void star(IconPen& p, float cx, float cy, float r, uint32_t colour) {
    std::vector<Point> points;
    for (int i = 0; i < 10; ++i) {
        // Starts at -90 degrees, the top, because y grows downwards, and steps by 36 degrees. Odd
        // points sit at 45 % of the radius and form the notches: with r = 40 around (50, 52) the
        // first tip is (50, 12) and the next notch about (60.6, 37.4).
        const float a = -1.5708f + float(i) * 0.6283f;
        const float radius = i % 2 == 0 ? r : r * 0.45f;
        points.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    p.polygon(points, colour);
}

// Like the other signs, it is laid out in a square of 100 by 100 units, which the caller's pen
// scales to its place.
void arrowUp(IconPen& p, uint32_t colour) {
    p.polygon({{50, 14}, {80, 46}, {62, 46}, {62, 86}, {38, 86}, {38, 46}, {20, 46}}, colour);
}

void clock(IconPen& p) {
    p.circle(50, 52, 34, 0xFFFFFFFF);
    // Both hands start at the dial's centre and are drawn after it, as later shapes cover earlier
    // ones.
    p.line(50, 52, 50, 28, 4, c(P::kBlack));
    p.line(50, 52, 68, 60, 4, c(P::kBlack));
    p.rect(44, 10, 56, 18, c(P::kDarkGrey));
}

// A product left too long on the field: a spoilt egg, cracked and smelling, flies about it.
void spoilt(IconPen& p) {
    p.ellipse(50, 60, 26, 32, 0xFFB9B48A);
    p.ellipse(42, 48, 6, 9, 0xFFD8D3AA);
    p.line(36, 52, 48, 62, 3, c(P::kDarkBrown));
    p.line(48, 62, 44, 72, 3, c(P::kDarkBrown));
    p.line(48, 62, 60, 58, 3, c(P::kDarkBrown));
    for (const float x : {30.0f, 50.0f, 70.0f}) {
        // Each wisp is two strokes that meet at their bend: for x = 30 from (26, 24) to (34, 16)
        // to (28, 6).
        p.line(x - 4, 24, x + 4, 16, 3, c(P::kGreen));
        p.line(x + 4, 16, x - 2, 6, 3, c(P::kGreen));
    }
    p.circle(82, 34, 4, c(P::kBlack));
    p.circle(16, 40, 4, c(P::kBlack));
}

// A product kept safe: an egg with a tick.
void kept(IconPen& p) {
    p.ellipse(42, 56, 26, 34, 0xFFFBF3E4);
    p.ellipse(34, 40, 6, 9, 0xFFFFFFFF);
    // The two strokes of the tick share the point (66, 80); move both ends together.
    p.line(52, 62, 66, 80, 9, c(P::kGreen));
    p.line(66, 80, 94, 36, 9, c(P::kGreen));
}

void plane(IconPen& p) {
    p.ellipse(50, 50, 40, 9, c(P::kSky));
    // The wings mirror each other about y = 50, the middle line of the body.
    p.polygon({{40, 50}, {62, 50}, {46, 14}, {38, 14}}, c(P::kBlue));
    p.polygon({{40, 50}, {62, 50}, {46, 86}, {38, 86}}, c(P::kBlue));
    p.polygon({{84, 50}, {94, 34}, {94, 66}}, c(P::kBlue));
}

void hammer(IconPen& p) {
    p.line(30, 84, 62, 36, 8, c(P::kBrown));
    p.polygon({{44, 30}, {70, 14}, {84, 36}, {58, 52}}, c(P::kDarkGrey));
}

void target(IconPen& p) {
    for (int i = 0; i < 4; ++i) {
        // The largest disc goes first and each smaller one covers its middle: radii 38, 28, 18 and
        // 8, in turn red and white.
        p.circle(50, 50, 38 - float(i) * 10, i % 2 == 0 ? c(P::kRed) : 0xFFFFFFFF);
    }
}

void gear(IconPen& p) {
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * 0.7854f;
        // Eight thick spokes run out from the centre, 45 degrees apart. The disc of radius 28
        // drawn next hides their inner parts, and what stands out beyond it reads as teeth.
        p.line(50, 50, 50 + 38 * std::cos(a), 50 + 38 * std::sin(a), 12, c(P::kGrey));
    }
    p.circle(50, 50, 28, c(P::kGrey));
    p.circle(50, 50, 10, c(P::kDarkGrey));
}

void question(IconPen& p) { p.text("?", 50, 84, 80, c(P::kBlue)); }

void bolt(IconPen& p) { p.polygon({{58, 6}, {24, 56}, {46, 56}, {38, 94}, {76, 40}, {54, 40}}, c(P::kYellow)); }

void loop(IconPen& p) {
    for (int i = 0; i < 14; ++i) {
        // Fourteen short chords of 0.38 radians make an arc of 5.32, about 305 degrees, and leave
        // a gap at the upper right. The arrowhead below sits over the arc's start at (80, 50) and
        // points up into that gap.
        const float a0 = float(i) * 0.38f, a1 = float(i + 1) * 0.38f;
        p.line(50 + 30 * std::cos(a0), 50 + 30 * std::sin(a0), 50 + 30 * std::cos(a1), 50 + 30 * std::sin(a1), 10,
               c(P::kGreen));
    }
    p.polygon({{80, 30}, {96, 56}, {66, 56}}, c(P::kGreen));
}

void bars(IconPen& p) {
    p.rect(14, 14, 86, 86, c(P::kSky));
    // The bars are the middles of strips 8 wide, drawn over the sky so that it shows between them.
    for (float x : {24.0f, 42.0f, 60.0f, 78.0f}) {
        p.rect(x - 4, 10, x + 4, 90, c(P::kDarkGrey));
    }
}

void ark(IconPen& p) {
    p.polygon({{8, 54}, {92, 54}, {78, 82}, {22, 82}}, c(P::kBrown));
    p.rect(30, 30, 70, 54, c(P::kCream));
    p.polygon({{26, 32}, {74, 32}, {50, 14}}, c(P::kRed));
}

void tag(IconPen& p) {
    p.polygon({{14, 50}, {40, 20}, {88, 20}, {88, 80}, {40, 80}}, c(P::kRed));
    p.circle(34, 50, 6, 0xFFFFFFFF);
    p.text("0", 64, 62, 30, 0xFFFFFFFF);
}

void pot(IconPen& p) {
    p.ellipse(50, 40, 30, 8, ink::kGold);
    p.ellipse(50, 64, 36, 26, c(P::kBlack));
    for (float x : {36.0f, 50.0f, 64.0f}) {
        p.circle(x, 38, 8, ink::kGold);
    }
}

void wheat(IconPen& p) {
    for (float x : {34.0f, 50.0f, 66.0f}) {
        p.line(x, 90, x, 36, 3, c(P::kGreen));
        // Four pairs of grains, at y = 14, 22, 30 and 38; the right one of each pair hangs 4
        // lower, which staggers the ear.
        for (float y = 14; y < 40; y += 8) {
            p.ellipse(x - 4, y, 4, 6, ink::kGold);
            p.ellipse(x + 4, y + 4, 4, 6, ink::kGold);
        }
    }
}

void palm(IconPen& p) {
    p.circle(76, 24, 14, c(P::kYellow));
    p.line(40, 90, 46, 34, 6, c(P::kBrown));
    for (float a : {-2.6f, -2.0f, -1.2f, -0.5f}) {
        // The added 14 bends the fronds down. For -2.6 the tip lies near (20, 37), below the crown
        // at y = 34, while for -1.2 it stays above it, near (57, 27).
        p.line(46, 34, 46 + 30 * std::cos(a), 34 + 22 * std::sin(a) + 14, 6, c(P::kGreen));
    }
}

void collection(IconPen& p) {
    p.rounded(10, 20, 46, 56, 6, c(P::kRed));
    p.rounded(54, 20, 90, 56, 6, c(P::kBlue));
    p.rounded(10, 62, 46, 98, 6, c(P::kGreen));
    p.rounded(54, 62, 90, 98, 6, c(P::kYellow));
}

void building(IconPen& p) {
    p.rect(22, 44, 78, 90, c(P::kCream));
    p.polygon({{14, 46}, {86, 46}, {50, 14}}, c(P::kRed));
    p.rect(44, 66, 56, 90, c(P::kBrown));
}

void well(IconPen& p) {
    p.rect(24, 56, 76, 90, c(P::kGrey));
    p.ellipse(50, 56, 26, 6, c(P::kBlue));
    p.rect(26, 22, 31, 56, c(P::kBrown));
    p.rect(69, 22, 74, 56, c(P::kBrown));
    p.polygon({{18, 26}, {82, 26}, {50, 6}}, c(P::kRed));
}

void truck(IconPen& p) {
    p.rect(8, 34, 62, 72, c(P::kBrown));
    p.rounded(60, 44, 92, 74, 6, c(P::kRed));
    p.rect(66, 50, 86, 60, c(P::kSky));
    p.circle(24, 78, 10, c(P::kBlack));
    p.circle(76, 78, 10, c(P::kBlack));
}

void fuel(IconPen& p) {
    p.rounded(22, 26, 78, 90, 8, c(P::kRed));
    p.rect(56, 12, 70, 28, c(P::kDarkGrey));
    p.line(34, 44, 66, 76, 5, c(P::kYellow));
}

void storage(IconPen& p) {
    p.rect(14, 34, 86, 90, c(P::kRed));
    p.polygon({{8, 36}, {92, 36}, {50, 8}}, c(P::kDarkRed));
    p.rect(36, 56, 64, 90, 0xFFF4F1EA);
    for (float x : {20.0f, 32.0f, 68.0f, 80.0f}) {
        p.rect(x - 5, 20, x + 5, 30, c(P::kYellow));
    }
}

// A full storage with goods spoiling before it.
void overflowing(IconPen& p) {
    storage(p);
    // A half-size square over the lower right: the egg's centre (50, 60) lands at (52 + 25, 44 +
    // 30) = (77, 74), in front of the storage.
    IconPen corner = p.sub(52, 44, 50);
    spoilt(corner);
}

// The sign on each trophy's cup, by trophy name.
void sign(IconPen& p, const std::string& name) {
    // Names are compared letter by letter with those listed in achievementPictures(), so keep each
    // spelling the same in both places. A name without a branch paints nothing, and the cup shows
    // an empty disc.
    if (name == "airborne") plane(p);
    else if (name == "all_in" || name == "banker") paintGood(p, 400);
    else if (name == "catcher_in_the_sand") kept(p);
    else if (name == "stop_hammertime") hammer(p);
    else if (name == "catmaniac") paintCreature(p, "cat");
    else if (name == "baby_boom") paintCreature(p, "chicken");
    else if (name == "entreprneur" || name == "industrious") building(p);
    else if (name == "farming_vacation") palm(p);
    else if (name == "fast_and_full") storage(p);
    else if (name == "serious_business") truck(p);
    else if (name == "fields_of_gold") wheat(p);
    else if (name == "golden_child") paintLevelMedal(p, true);
    else if (name == "master_farmer") star(p, 50, 52, 40, ink::kGold);
    else if (name == "golden_pot") pot(p);
    else if (name == "hard_choises") question(p);
    else if (name == "hectically_busy") spoilt(p);
    else if (name == "just_for_a_minute") clock(p);
    else if (name == "here_we_go_again") loop(p);
    else if (name == "hitech") gear(p);
    else if (name == "humans_best_friends") paintCreature(p, "dog");
    else if (name == "iron_curtain") bars(p);
    else if (name == "light_finish") bolt(p);
    else if (name == "livestock_life") paintCreature(p, "cow");
    else if (name == "master_collector") collection(p);
    else if (name == "no_gas_wasted") fuel(p);
    else if (name == "noahs_ark") ark(p);
    else if (name == "overproduction") overflowing(p);
    else if (name == "sold_out") tag(p);
    else if (name == "super_shooter") target(p);
    else if (name == "unstopable_progress") arrowUp(p, c(P::kGreen));
    else if (name == "well_well_used") well(p);
    else if (name == "zoos_best_friend") paintCreature(p, "bear");
}

}  // namespace

// Paints from back to front in the pen's square of 100 units, so the order of the calls decides
// what covers what. The outline is left to the caller.
void paintTrophy(IconPen& p, const std::string& name) {
    // Base, stem and handles, then the bowl with its rim and shine.
    p.rounded(24, 86, 76, 98, 3, ink::kGoldDark);
    p.rounded(32, 78, 68, 88, 3, ink::kGold);
    p.rect(44, 62, 56, 80, ink::kGoldDark);
    // side mirrors the handle about x = 50: the right one runs through (84, 12), (96, 20), (90,
    // 40) and (78, 48). Both come before the bowl, which hides their upper ends.
    for (const float side : {-1.0f, 1.0f}) {
        p.line(50 + side * 34, 12, 50 + side * 46, 20, 7, ink::kGoldDark);
        p.line(50 + side * 46, 20, 50 + side * 40, 40, 7, ink::kGoldDark);
        p.line(50 + side * 40, 40, 50 + side * 28, 48, 7, ink::kGoldDark);
    }
    p.polygon({{14, 6}, {86, 6}, {80, 40}, {64, 60}, {36, 60}, {20, 40}}, ink::kGold);
    p.rect(14, 4, 86, 10, ink::kGoldDark);
    p.circle(50, 32, 21, 0xFFFFF4D0);
    p.ellipse(24, 24, 3, 10, 0xFFFFFFFF);
    // The square for the sign shares its centre with the pale disc: 32 + 18 = 50 and 14 + 18 = 32.
    // Move the two together.
    IconPen inside = p.sub(32, 14, 36);
    sign(inside, name);
}

// Lists two recipes for each trophy, the won and the grey form. The painting itself waits in the
// lambda of each recipe.
std::vector<PictureRecipe> achievementPictures() {
    const char* names[] = {"airborne",         "all_in",          "banker",           "catcher_in_the_sand",
                           "catmaniac",        "baby_boom",       "entreprneur",      "farming_vacation",
                           "fast_and_full",    "fields_of_gold",  "golden_child",     "golden_pot",
                           "hard_choises",     "hectically_busy", "here_we_go_again", "hitech",
                           "humans_best_friends", "industrious",  "iron_curtain",     "just_for_a_minute",
                           "light_finish",     "livestock_life",  "master_collector", "master_farmer",
                           "no_gas_wasted",    "noahs_ark",       "overproduction",   "serious_business",
                           "sold_out",         "stop_hammertime", "super_shooter",    "unstopable_progress",
                           "well_well_used",   "zoos_best_friend"};
    std::vector<PictureRecipe> out;
    for (const char* name : names) {
        // The lambda keeps its own copies of the name and the flag, since both variables are gone
        // by the time a recipe from the returned list is run.
        const std::string n = name;
        for (bool disabled : {false, true}) {
            // The file name follows from the trophy's name: "airborne" gives airborne.png and
            // airborne_disabled.png.
            out.push_back({"store/textures/ui/icons/achievements/" + n + (disabled ? "_disabled" : "") + ".png", 128,
                           128, [n, disabled](Canvas& canvas) {
                               IconPen pen(canvas);
                               // A margin round the cup: its handles reach its picture's sides, and
                               // the book's cells and the results' row fit the picture to them.
                               IconPen cup = pen.sub(7, 7, 86);
                               paintTrophy(cup, n);
                               // Grey first, so that the outline stays as dark as on every other picture.
                               if (disabled) {
                                   canvas.greyscale();
                               }
                               pen.outline();
                           }});
        }
    }
    return out;
}

}  // namespace quorlund::pictures
