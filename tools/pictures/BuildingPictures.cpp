// The buildings in four levels each (they grow with the level: a small shed, an annex, a
// chimney and a second storey with a flag), each marked with a sign of what it makes, and the
// truck and the plane in four levels as their models show them.
#include "HudPictures.h"

#include <algorithm>
#include <array>

#include "IconPen.h"
#include "Palette.h"
#include "TransportPaint.h"

namespace quorlund::pictures {

namespace {

using P = quorlund::models::Palette;

// One workshop's row in the table below. The name does double duty: paintBuilding looks the row up
// by it and buildingPictures builds the file name from it, so renaming a row also renames its four
// pictures.
struct BuildingStyle {
    const char* name;
    uint32_t wall;
    uint32_t roof;
    int sign;  // the good shown on its sign; 0: none
};

// The size must match the rows. A spare slot would hold a null name, which both paintBuilding and
// buildingPictures would go on to read as a string.
constexpr std::array<BuildingStyle, 15> kWorkshops = {{
    {"mixer", 0xFFD9C38A, 0xFF3F7F2E, 302},     {"dryer", 0xFFE8E0D0, 0xFF3A6FC4, 314},
    {"bakery", 0xFFF2E3C0, 0xFFB5533C, 307},    {"confect", 0xFFF7D4DE, 0xFFD6456E, 312},
    {"butcher", 0xFFF2E3C0, 0xFF8E1F1A, 310},   {"separator", 0xFFE4EEF6, 0xFF3A6FC4, 304},
    {"butter", 0xFFFFF1B8, 0xFFC8921A, 315},    {"spinner", 0xFFE9DCC9, 0xFF7A4E9A, 311},
    {"cheese", 0xFFFFE9A8, 0xFFD08A18, 324},    {"sausage", 0xFFEED7C4, 0xFF9A4A2C, 316},
    {"paint", 0xFFE6F0E0, 0xFF2F8F6B, 321},     {"weaver", 0xFFDCE6F4, 0xFF2F5AA3, 319},
    {"studio", 0xFFF4E4F0, 0xFFB03A8A, 323},    {"smoke", 0xFFC9B8A6, 0xFF4E4E4E, 317},
    {"grill", 0xFFE9CDB0, 0xFFD63A2F, 325},
}};

uint32_t c(int cell) { return ink::palette(cell); }

// Painted first by each building. The strip starts at 88, so walls that end at 90 sink two units
// into it and show no gap.
void ground(IconPen& p) { p.rounded(2, 88, 98, 96, 4, c(P::kGreen)); }

// A workshop: the house grows with the level; the sign shows its product.
void workshop(IconPen& p, const BuildingStyle& style, int level) {
    ground(p);
    // The house stays centred on x = 50 and stands on 90 while it grows. Level 1 gives 52 by 31,
    // so left is 24, right 76 and top 59; level 4 gives 76 by 46, with left 12, right 88 and top
    // 44.
    const float w = 44 + 8 * float(level);
    const float h = 26 + 5 * float(level);
    const float left = 50 - w / 2, right = 50 + w / 2, bottom = 90, top = bottom - h;
    // Annex and chimney come before the house because later shapes cover earlier ones: the front
    // wall hides the annex's inner six units.
    if (level >= 2) {  // an annex on the right
        p.rect(right - 6, bottom - h * 0.6f, right + 10, bottom, style.wall);
        p.polygon({{right - 8, bottom - h * 0.6f}, {right + 12, bottom - h * 0.6f}, {right + 2, bottom - h * 0.6f - 10}},
                  style.roof);
    }
    if (level >= 3) {  // a chimney with smoke
        // The foot goes down to top - 4, below the slope of the roof at that place, so the roof
        // painted next hides it and the stack seems to rise out of the tiles.
        p.rect(right - 18, top - 26, right - 10, top - 4, c(P::kDarkGrey));
        p.circle(right - 12, top - 32, 4, 0xFFE0E0E0);
        p.circle(right - 6, top - 38, 3, 0xFFE0E0E0);
    }
    p.rect(left, top, right, bottom, style.wall);
    // The eaves hang six units past each wall and two units below its top, which hides the joint.
    // The ridge rises faster than the wall: it is 20 above top at level 1 and 26 at level 4.
    p.polygon({{left - 6, top + 2}, {right + 6, top + 2}, {50, top - 18 - 2 * float(level)}}, style.roof);
    if (level >= 4) {  // a second storey window in the gable and a flag
        p.line(50, top - 20 - 2 * float(level), 50, top - 38 - 2 * float(level), 1.6f, c(P::kDarkBrown));
        p.polygon({{50, top - 38 - 2 * float(level)}, {64, top - 33 - 2 * float(level)}, {50, top - 28 - 2 * float(level)}},
                  c(P::kRed));
    }
    p.rect(44, bottom - 16, 56, bottom, c(P::kBrown));
    const int windows = level >= 3 ? 2 : 1;
    for (int i = 0; i < windows; ++i) {
        // The first window keeps to the left wall; the second, from level 3 on, mirrors it at the
        // right, since right - 14 plus the width of 8 leaves the same margin of 6.
        const float x = i == 0 ? left + 6 : right - 14;
        p.rect(x, top + 8, x + 8, top + 16, c(P::kSky));
    }
    // The sign: a white disc with the product on the wall above the door.
    const float sign = 20 + 2 * float(level);
    // Painted after door and windows, so the disc wins where they meet: at level 1 it reaches down
    // to 80 while the door begins at 74.
    p.circle(50, top + sign / 2 - 2, sign / 2 + 1, 0xFFFFFFFF);
    // The product gets its own smaller pen, centred on the disc's x. At level 1 sign is 22, so an
    // 18 wide square from 41 to 59 lies on a disc of radius 12.
    IconPen inside = p.sub(50 - sign / 2 + 2, top - 1, sign - 4);
    paintGood(inside, style.sign);
}

void well(IconPen& p, int level) {
    ground(p);
    // Half the width of the well; the later parts hang on it, so posts and roof widen with the
    // level from 25 to 34.
    const float r = 22 + 3 * float(level);
    p.rect(50 - r, 62, 50 + r, 88, c(P::kGrey));
    for (float y : {68.0f, 76.0f, 84.0f}) {
        p.line(50 - r, y, 50 + r, y, 1.2f, c(P::kDarkGrey));
    }
    // The water is centred on the wall's top edge and painted over it, so its lower half makes the
    // near rim look round.
    p.ellipse(50, 62, r, 6, c(P::kBlue));
    if (level >= 2) {
        p.rect(50 - r + 2, 24, 50 - r + 7, 62, c(P::kBrown));
        p.rect(50 + r - 7, 24, 50 + r - 2, 62, c(P::kBrown));
        // The roof covers the top of both posts, which start at 24, above its lower edge at 28.
        // The rope then starts at that edge and ends inside the bucket.
        p.polygon({{50 - r - 6, 28}, {50 + r + 6, 28}, {50, 8}}, c(P::kRed));
        p.line(50, 28, 50, 48, 1.2f, c(P::kDarkBrown));
        p.rect(45, 46, 55, 56, c(P::kBrown));
    }
    if (level >= 3) {
        p.line(50 + r - 2, 36, 50 + r + 10, 40, 2, c(P::kDarkGrey));
    }
    if (level >= 4) {
        // This column has a fixed place, unlike the parts tied to r. At level 4 the well's left
        // edge is 16 and its post spans 18 to 23, so the column from 14 to 24 stands in front of
        // them.
        p.rect(14, 40, 24, 88, c(P::kGrey));
        p.circle(19, 34, 9, c(P::kSky));
        p.line(12, 34, 26, 34, 2, c(P::kDarkGrey));
    }
}

void storage(IconPen& p, int level) {
    ground(p);
    const float w = 46 + 8 * float(level);
    const float h = 30 + 6 * float(level);
    const float left = 50 - w / 2, right = 50 + w / 2, top = 90 - h;
    p.rect(left, top, right, 90, c(P::kRed));
    // A trapezoid, wider than the walls at the eaves and narrower at the top; it overlaps the wall
    // by four units.
    p.polygon({{left - 6, top + 4}, {right + 6, top + 4}, {right - 4, top - 14}, {left + 4, top - 14}}, c(P::kDarkRed));
    p.rect(38, 90 - h * 0.6f, 62, 90, 0xFFF4F1EA);
    p.line(38, 90 - h * 0.6f, 62, 90, 2, c(P::kRed));
    p.line(62, 90 - h * 0.6f, 38, 90, 2, c(P::kRed));
    // The silos are added after the barn and overlap its walls by four units, so they stand in
    // front of it; the left one starts 14 units lower than the right.
    if (level >= 3) {
        p.rect(right - 4, top - 4, right + 12, 90, c(P::kGrey));
        p.ellipse(right + 4, top - 4, 8, 4, c(P::kDarkGrey));
    }
    if (level >= 4) {
        p.rect(left - 12, top + 10, left + 4, 90, c(P::kGrey));
        p.ellipse(left - 4, top + 10, 8, 4, c(P::kDarkGrey));
    }
    p.circle(50, top + 6, 5, 0xFFFFFFFF);
}

PictureRecipe recipe(const std::string& path, const std::function<void(IconPen&)>& paint) {
    // The painter is captured by copy because the recipe runs it after this function has returned.
    // The outline must come last, as it surrounds only what is already painted.
    return {path, 128, 128, [paint](Canvas& canvas) {
                IconPen pen(canvas);
                paint(pen);
                pen.outline();
            }};
}

}  // namespace

void paintBuilding(IconPen& p, const std::string& name, int level) {
    level = std::clamp(level, 1, 4);
    if (name == "well") {
        well(p, level);
    } else if (name == "storage") {
        storage(p, level);
    }
    // For "well" and "storage" this loop finds nothing, as no row has those names; a row added
    // under either would be painted on top. An unknown name leaves the picture empty.
    for (const BuildingStyle& style : kWorkshops) {
        if (name == style.name) {
            workshop(p, style, level);
        }
    }
}

void paintTransport(IconPen& p, bool plane, int level) {
    using quorlund::models::planePaint;
    using quorlund::models::truckPaint;
    level = std::clamp(level, 1, 4);
    if (!plane) {
        // The model's cab is a painted box at the front over a low wooden bed that lengthens
        // with the level; the wheels are charcoal.
        const float length = 56 + 9 * float(level);
        // Level 1 gives a length of 65, from 17.5 to 82.5; level 4 gives 92, from 4 to 96.
        const float back = 50 - length / 2, front = 50 + length / 2;
        const float cabBack = front - length * 0.36f;
        const uint32_t paint = c(truckPaint(level));
        // The bed runs two units under the cab, which is painted later, so no slit shows between
        // them.
        p.rect(back, 62, cabBack + 2, 74, c(P::kWood));
        // The spacing is fixed, so a longer bed gets more planks: four at level 1, six at level 4.
        for (float x = back + 8; x < cabBack - 2; x += 9) {
            p.line(x, 63, x, 73, 1.2f, c(P::kBrown));
        }
        p.rounded(cabBack, 40, front, 76, 5, paint);
        p.rounded(cabBack + 5, 45, front - 4, 57, 3, c(P::kSky));
        p.rect(front - 4, 66, front + 1, 71, c(P::kYellow));
        for (const float x : {back + length * 0.2f, front - length * 0.18f}) {
            p.circle(x, 78, 10, c(P::kCharcoal));
            p.circle(x, 78, 4, c(P::kGrey));
        }
        return;
    }
    // The model: a painted body with its wings and tail, a dark propeller at the nose and two
    // struts to the ground; it grows by a fifth with each level.
    const float size = 0.72f + 0.1f * float(level);
    const float half = 44 * size, left = 50 - half, right = 50 + half;
    const uint32_t paint = c(planePaint(level));
    // Levels 1 and 2 share the orange trim.
    const uint32_t shade = c(level == 3 ? P::kGrey : level == 4 ? P::kBlue : P::kOrange);
    // Struts and wheels keep their places at every level; their upper ends lie within the body,
    // which is painted over them.
    p.line(46, 58, 42, 80, 3, c(P::kDarkGrey));
    p.line(58, 58, 62, 80, 3, c(P::kDarkGrey));
    p.circle(42, 82, 5, c(P::kCharcoal));
    p.circle(62, 82, 5, c(P::kCharcoal));
    p.polygon({{left + 2, 52}, {left + 2, 52 - 26 * size}, {left + 14 * size, 52 - 26 * size}, {left + 26 * size, 50}},
              paint);
    p.ellipse(50, 54, half, 11 * size, paint);
    p.rounded(left + 4, 52, left + 26 * size, 57, 2, shade);
    p.rounded(42 - 14 * size, 53, 54 + 14 * size, 59, 3, shade);
    p.ellipse(right - 16 * size, 49, 9 * size, 5 * size, c(P::kSky));
    p.rect(right - 2, 51, right + 3, 57, c(P::kDarkGrey));
    p.ellipse(right + 4, 54, 3, 22 * size, c(P::kDarkGrey));
}

std::vector<PictureRecipe> buildingPictures() {
    std::vector<PictureRecipe> out;
    const std::string folder = "store/textures/ui/icons/buildings/";
    for (int level = 1; level <= 4; ++level) {
        const std::string suffix = "_" + std::to_string(level) + ".png";
        out.push_back(recipe(folder + "well" + suffix, [level](IconPen& p) { paintBuilding(p, "well", level); }));
        out.push_back(recipe(folder + "storage" + suffix, [level](IconPen& p) { paintBuilding(p, "storage", level); }));
        for (const BuildingStyle& style : kWorkshops) {
            const std::string name = style.name;
            // Name and level are captured by value, since both loop variables have moved on by the
            // time a recipe paints.
            out.push_back(recipe(folder + name + suffix, [name, level](IconPen& p) { paintBuilding(p, name, level); }));
        }
        out.push_back(recipe("store/textures/ui/icons/transport/car" + suffix,
                             [level](IconPen& p) { paintTransport(p, false, level); }));
        out.push_back(recipe("store/textures/ui/icons/transport/plane" + suffix,
                             [level](IconPen& p) { paintTransport(p, true, level); }));
    }
    return out;
}

}  // namespace quorlund::pictures
