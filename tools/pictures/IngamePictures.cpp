/*
 * Builds the recipes for the pictures seen during a level and in its transport and shop screens,
 * pairing a path and a size with a painter. Calling the builder draws nothing: a painter runs when
 * somebody hands it a canvas, which can be long after the builder returned, so the lambdas hold
 * copies of the loop values they need. The simple pictures come from local helpers that measure in
 * fractions of the canvas, while vehicles, medals and the padlock go through an IconPen and its
 * 100 x 100 grid. In both cases shapes cover what was painted before them, so order matters, and
 * the outline follows the shapes.
 */
#include "IngamePictures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "IconPen.h"

namespace quorlund::pictures {

namespace {

constexpr uint32_t kOutline = 0xFF3A2A1Eu;

// A stopwatch: crown, side button, a face ringed in the medal's colour and two hands.
void stopwatch(Canvas& c, uint32_t ring, uint32_t face) {
    // The shapes are fractions of the canvas, so one drawing serves the 96 px timer and the 64 px
    // small one. Crown and button come first, letting the ring cover their lower ends.
    const float w = static_cast<float>(c.width());
    const float h = static_cast<float>(c.height());
    c.roundedRect(w * 0.42f, h * 0.02f, w * 0.58f, h * 0.16f, w * 0.03f, ring);
    c.rect(w * 0.47f, h * 0.12f, w * 0.53f, h * 0.2f, ring);
    c.polygon({{w * 0.74f, h * 0.16f}, {w * 0.84f, h * 0.24f}, {w * 0.78f, h * 0.3f}, {w * 0.68f, h * 0.22f}}, ring);
    c.ellipse(w * 0.5f, h * 0.58f, w * 0.42f, h * 0.4f, ring);
    // The face is a smaller ellipse laid over the ring's, so the visible ring is the difference of
    // the radii: at 96 px, 0.42 - 0.32 of the width, about 10 px.
    c.ellipse(w * 0.5f, h * 0.58f, w * 0.32f, h * 0.3f, face);
    c.line({w * 0.5f, h * 0.58f}, {w * 0.5f, h * 0.36f}, w * 0.05f, kOutline);
    c.line({w * 0.5f, h * 0.58f}, {w * 0.66f, h * 0.64f}, w * 0.04f, kOutline);
    // The hub goes on last to cover the point where the two hands meet.
    c.ellipse(w * 0.5f, h * 0.58f, w * 0.04f, h * 0.04f, kOutline);
    // The band scales with the picture but never drops below 2 px: a 96 px canvas gets 2.4, while
    // a 64 px one would get 1.6 and is held at 2.
    c.outline(std::max(2.0f, w / 40.0f), kOutline);
}

void coin(Canvas& c) {
    const float w = static_cast<float>(c.width());
    const float h = static_cast<float>(c.height());
    c.ellipse(w * 0.5f, h * 0.5f, w * 0.44f, h * 0.44f, 0xFFE8B423u);
    c.ellipse(w * 0.5f, h * 0.5f, w * 0.33f, h * 0.33f, 0xFFFFD54Au);
    // The x passed to text is the left edge, so half the measured width is taken off the centre.
    // Measuring and drawing must use the same size and bold flag, or the sign slides off the
    // middle.
    c.text("$", w * 0.5f - Canvas::textWidth("$", h * 0.5f, true) / 2.0f, h * 0.68f, h * 0.5f, 0xFFB07A10u, true);
    c.outline(std::max(2.0f, w / 30.0f), kOutline);
}

// The end of the path: a round sign with a little scene of the place.
void place(Canvas& c, const std::string& kind) {
    const float w = static_cast<float>(c.width());
    const float h = static_cast<float>(c.height());
    c.ellipse(w * 0.5f, h * 0.5f, w * 0.46f, h * 0.46f, 0xFFBFE3F5u);
    // The grass fills the box below 0.62 of the height, cut to the sign's circle by the test. The
    // test takes its radius from the width alone while the sky ellipse uses width and height, so
    // the two edges agree on a square canvas such as the 96 x 96 used here.
    c.shape(0, h * 0.62f, w, h, [w, h](float x, float y) {
        return std::hypot(x - w * 0.5f, y - h * 0.5f) < w * 0.46f;
    }, 0xFF7DBA4Au);
    if (kind == "city") {
        c.rect(w * 0.2f, h * 0.34f, w * 0.38f, h * 0.7f, 0xFFB9B2A4u);
        c.rect(w * 0.42f, h * 0.2f, w * 0.6f, h * 0.7f, 0xFF8E96A8u);
        c.rect(w * 0.64f, h * 0.4f, w * 0.8f, h * 0.7f, 0xFFC9A27Au);
        // Rows of windows start at 0.26, 0.36, 0.46 and 0.56 of the height; 0.66 ends the loop.
        // The lowest row stops at 0.61, clear of the tower's foot at 0.7.
        for (float y = 0.26f; y < 0.64f; y += 0.1f) {
            c.rect(w * 0.46f, h * y, w * 0.5f, h * (y + 0.05f), 0xFFFFE38Au);
            c.rect(w * 0.52f, h * y, w * 0.56f, h * (y + 0.05f), 0xFFFFE38Au);
        }
    } else if (kind == "village") {
        // The value is the left wall of a house. Walls are 0.24 wide and the roof overhangs by
        // 0.03 on both sides, so the first roof ends at 0.49, just where the second begins.
        for (float x : {0.22f, 0.52f}) {
            c.rect(w * x, h * 0.5f, w * (x + 0.24f), h * 0.7f, 0xFFE8DCC0u);
            c.polygon({{w * (x - 0.03f), h * 0.5f}, {w * (x + 0.12f), h * 0.34f}, {w * (x + 0.27f), h * 0.5f}}, 0xFFB5473Au);
        }
    } else {
        // A farm: a red barn; the grand farm adds a silo.
        c.rect(w * 0.26f, h * 0.44f, w * 0.66f, h * 0.72f, 0xFFC0392Bu);
        c.polygon({{w * 0.22f, h * 0.46f}, {w * 0.46f, h * 0.26f}, {w * 0.7f, h * 0.46f}}, 0xFF8B2A1Eu);
        c.rect(w * 0.4f, h * 0.56f, w * 0.52f, h * 0.72f, 0xFFF3E3C0u);
        // This branch takes any kind not matched above, including "player_farm", which gets the
        // barn without the silo.
        if (kind == "grand_farm") {
            c.rect(w * 0.7f, h * 0.3f, w * 0.82f, h * 0.72f, 0xFFB9B2A4u);
            c.ellipse(w * 0.76f, h * 0.3f, w * 0.06f, h * 0.05f, 0xFF8E96A8u);
        }
    }
    c.outline(std::max(2.0f, w / 40.0f), kOutline);
}

// The storage barn: a wide red barn with a white cross door.
void barn(Canvas& c) {
    const float w = static_cast<float>(c.width());
    const float h = static_cast<float>(c.height());
    c.rect(w * 0.14f, h * 0.42f, w * 0.86f, h * 0.88f, 0xFFC0392Bu);
    c.polygon({{w * 0.08f, h * 0.44f}, {w * 0.5f, h * 0.12f}, {w * 0.92f, h * 0.44f}}, 0xFF5A3A1Cu);
    c.rect(w * 0.36f, h * 0.56f, w * 0.64f, h * 0.88f, 0xFFF3E3C0u);
    c.line({w * 0.36f, h * 0.56f}, {w * 0.64f, h * 0.88f}, w * 0.03f, 0xFFC0392Bu);
    c.line({w * 0.64f, h * 0.56f}, {w * 0.36f, h * 0.88f}, w * 0.03f, 0xFFC0392Bu);
    c.outline(std::max(2.0f, w / 60.0f), kOutline);
}

// The send button's picture: the vehicle in its paint at that level with a green go arrow; greyed
// when it cannot go.
void accept(Canvas& c, bool car, int level, bool disabled) {
    const float w = static_cast<float>(c.width());
    const float h = static_cast<float>(c.height());
    // The arrow is painted before the vehicle, so the vehicle covers it where they overlap.
    c.polygon({{w * 0.56f, h * 0.12f}, {w * 0.96f, h * 0.12f}, {w * 0.96f, h * 0.04f}, {w * 1.0f, h * 0.2f},
               {w * 0.96f, h * 0.36f}, {w * 0.96f, h * 0.28f}, {w * 0.56f, h * 0.28f}}, 0xFF4E9A35u);
    // The square is 0.8 of the width and centred on the height. On the 160 x 128 canvas used below
    // that is a 128 px square at (16, 0), which fills the height exactly; a flatter canvas would
    // push it over the top and bottom.
    IconPen pen(c, w * 0.1f, h * 0.5f - w * 0.4f, w * 0.8f);
    // paintTransport asks whether to draw the plane, hence the negated flag.
    paintTransport(pen, !car, level);
    pen.outline();
    if (disabled) {
        // Greying comes last so that it takes in the arrow and the outline as well as the vehicle.
        c.greyscale();
    }
}

}  // namespace

std::vector<PictureRecipe> ingamePictures() {
    std::vector<PictureRecipe> out;
    const struct {
        const char* name;
        uint32_t ring, face;
    } timers[] = {{"gold", 0xFFE8B423u, 0xFFFFF3C4u}, {"silver", 0xFFB9C2CCu, 0xFFF4F6F8u}, {"plain", 0xFF8B5E34u, 0xFFF3E3C0u}};
    for (const auto& timer : timers) {
        // Copied into locals because the timers table is gone by the time the painters run.
        const uint32_t ring = timer.ring, face = timer.face;
        out.push_back({std::string("store/textures/ui/timer_") + timer.name + ".png", 96, 96,
                       [ring, face](Canvas& c) { stopwatch(c, ring, face); }});
        // The boards show a level's medal beside its gold time and the time it took: the medal
        // itself, as on the level map; without a medal, the plain stopwatch.
        const std::string name = timer.name;
        out.push_back({std::string("store/textures/ui/timer_") + timer.name + "_small.png", 64, 64,
                       [ring, face, name](Canvas& c) {
                           // The name decides the drawing here: "gold" and "silver" give medals,
                           // which bring their own colours, so ring and face matter for "plain"
                           // alone.
                           if (name == "plain") {
                               stopwatch(c, ring, face);
                               return;
                           }
                           IconPen pen(c);
                           paintLevelMedal(pen, name == "gold");
                           pen.outline();
                       }});
    }
    // The left picture shows the player's farm whatever the destination, so the four left files
    // are alike and differ in name; the right one shows the place itself.
    for (const char* end : {"city", "player_farm", "village", "grand_farm"}) {
        const std::string kind = end;
        out.push_back({"store/textures/ui/transport/left_" + kind + ".png", 96, 96,
                       [](Canvas& c) { place(c, "player_farm"); }});
        out.push_back({"store/textures/ui/transport/right_" + kind + ".png", 96, 96,
                       [kind](Canvas& c) { place(c, kind); }});
    }
    out.push_back({"store/textures/ui/coin.png", 64, 64, [](Canvas& c) { coin(c); }});
    out.push_back({"store/textures/ui/transport/path.png", 512, 32, [](Canvas& c) {
                       const float w = static_cast<float>(c.width());
                       c.roundedRect(4, 8, w - 4, 24, 8, 0xFFC9B48Au);
                       // Dashes are 14 px long with 18 px gaps. They start at 24, 56, 88 and so on
                       // up to 472, which makes 15, the last ending at 486, inside the strip's
                       // right edge at 508.
                       for (float x = 24; x < w - 24; x += 32) {
                           c.rect(x, 14, x + 14, 18, 0xFFF3E3C0u);
                       }
                       c.outline(2.0f, kOutline);
                   }});
    for (int level = 1; level <= 4; ++level) {
        for (const bool plane : {false, true}) {
            const std::string name = std::string(plane ? "plane_" : "car_") + std::to_string(level);
            out.push_back({"store/textures/ui/shop/" + name + ".png", 256, 160, [plane, level](Canvas& c) {
                               // A 200 px square centred across the 256 px width (28 + 200 + 28)
                               // and resting on the bottom edge (-40 + 200 = 160). At 2 px a unit,
                               // design height 20 falls on the canvas's top edge, so the vehicle
                               // has to sit below that.
                               IconPen pen(c, 28, -40, 200);
                               paintTransport(pen, plane, level);
                               pen.outline();
                           }});
        }
    }
    out.push_back({"store/textures/ui/shop/storage_4.png", 256, 160, [](Canvas& c) { barn(c); }});
    // Sixteen files: two vehicles, four levels, ready and disabled. The level follows the disabled
    // mark, as in "plane_accept_disabled_3.png".
    for (const bool car : {true, false}) {
        for (int level = 1; level <= 4; ++level) {
            for (const bool disabled : {false, true}) {
                // Level 1 keeps the plain names the layouts start with.
                const std::string name = std::string("store/textures/ui/") + (car ? "car" : "plane") + "_accept" +
                                         (disabled ? "_disabled" : "") +
                                         (level > 1 ? "_" + std::to_string(level) : std::string()) + ".png";
                // A button's glyph is drawn square: the 160 x 128 picture stands in the middle of
                // a square.
                out.push_back({name, 160, 160, [car, level, disabled](Canvas& c) {
                                   // The button is painted on its own canvas because accept takes
                                   // its proportions from the canvas size; pasting at y 16 leaves
                                   // 16 px free above and below (16 + 128 + 16 = 160).
                                   Canvas wide(160, 128);
                                   accept(wide, car, level, disabled);
                                   c.paste(wide, 0, 16);
                               }});
            }
        }
    }
    // A cell the transport's level does not open yet: a padlock.
    out.push_back({"store/textures/ui/shop/free_cell.png", 64, 64, [](Canvas& c) {
                       // A 36 px square with 14 px free on the left and right of the 64 px cell.
                       IconPen pen(c, 14, 12, 36);
                       const uint32_t steel = 0xFF8E96A8u;
                       // The shackle is a half circle of twelve 15-degree strokes. Angles run from
                       // pi to two pi, where the sine is negative, and y grows downward, so the
                       // arc bulges upward from (28, 42) to (72, 42).
                       for (int i = 0; i < 12; ++i) {
                           const float a0 = 3.14159f + float(i) * 0.2618f, a1 = a0 + 0.2618f;
                           pen.line(50 + 22 * std::cos(a0), 42 + 22 * std::sin(a0), 50 + 22 * std::cos(a1),
                                    42 + 22 * std::sin(a1), 10, steel);
                       }
                       // The legs are centred on the arc's ends, x 28 and 72, and are as wide as
                       // its stroke. They reach down to 54 so that the body, painted next from 50,
                       // covers their ends.
                       pen.rect(23, 40, 33, 54, steel);
                       pen.rect(67, 40, 77, 54, steel);
                       pen.rounded(14, 50, 86, 98, 10, 0xFFC9A55Au);
                       pen.rounded(20, 56, 80, 62, 3, 0xFFE3C77Eu);
                       pen.circle(50, 72, 7, 0xFF4A3A22u);
                       pen.polygon({{46, 74}, {54, 74}, {56, 88}, {44, 88}}, 0xFF4A3A22u);
                       pen.outline();
                   }});
    return out;
}

}  // namespace quorlund::pictures
