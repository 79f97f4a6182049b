// The hint window's and the HUD's small pictures: the light disc behind an item, the storage
// chart's lines, rings and sparkles, clock, a level's medals, arrows, the plus, the time plate,
// the red pointer arrow, the pop-up's wooden scrolls and the combo meter's graduation line.
#include "HudPictures.h"

#include <cmath>

#include "IconPen.h"
#include "Palette.h"

namespace quorlund::pictures {

namespace {

using P = quorlund::models::Palette;

uint32_t c(int cell) { return ink::palette(cell); }

// Wraps a painter that works in a pen's 100 by 100 units into a recipe for a square picture,
// outlined once all the shapes are down. The lambda copies paint and outlined because it runs
// after this call has returned, when the parameters are gone.
PictureRecipe square(const std::string& path, int size, const std::function<void(IconPen&)>& paint,
                     bool outlined = true) {
    return {path, size, size, [paint, outlined](Canvas& canvas) {
                IconPen pen(canvas);
                paint(pen);
                if (outlined) {
                    pen.outline();
                }
            }};
}

// A rolled wooden scroll, its curl on the outer end (the left one mirrored for the right).
void scroll(Canvas& canvas, bool right) {
    const float w = float(canvas.width()), h = float(canvas.height());
    // Only the horizontal positions are mirrored: on a 246 pixel wide picture x(30) is 30 for the
    // left scroll and 216 for the right one.
    auto x = [&](float v) { return right ? w - v : v; };
    const uint32_t wood = 0xFFC8904E, dark = 0xFF8A5A2C, light = 0xFFE6B878;
    canvas.polygon({{x(30), 14}, {x(w - 4), 22}, {x(w - 4), h - 22}, {x(30), h - 14}}, wood);
    // The grain fans out from the middle line: y 28 ends at 26.4 and y 48 at 50.4. The 36 is half
    // of the 72 pixel height, so another height needs another number here.
    for (float y : {28.0f, 38.0f, 48.0f}) {
        canvas.line({x(40), y}, {x(w - 16), y + (y - 36) * 0.2f}, 2.0f, dark);
    }
    canvas.line({x(36), 20}, {x(w - 10), 26}, 3.0f, light);
    // Largest first, so that each smaller ellipse leaves a band of the one below. At a height of
    // 72 the vertical radii are 30, 20 and 10; a height of 52 or less would leave nothing for the
    // last.
    canvas.ellipse(x(30), h / 2, 22, h / 2 - 6, wood);
    canvas.ellipse(x(30), h / 2, 14, h / 2 - 16, dark);
    canvas.ellipse(x(30), h / 2, 7, h / 2 - 26, light);
    canvas.outline(2.5f, ink::kOutline);
}

}  // namespace

void paintArrow(IconPen& p, uint32_t colour) {
    p.polygon({{8, 36}, {54, 36}, {54, 14}, {92, 50}, {54, 86}, {54, 64}, {8, 64}}, colour);
}

void paintClock(IconPen& p) {
    p.rect(44, 4, 56, 14, c(P::kDarkGrey));
    // White over red leaves a rim 7 units wide, whose top at 54 - 40 = 14 meets the button's lower
    // edge.
    p.circle(50, 54, 40, c(P::kRed));
    p.circle(50, 54, 33, 0xFFFFFFFF);
    p.line(50, 54, 50, 30, 5, c(P::kBlack));
    p.line(50, 54, 68, 62, 5, c(P::kBlack));
    p.circle(50, 54, 4, c(P::kBlack));
}

void paintLevelMedal(IconPen& p, bool gold) {
    const uint32_t light = gold ? ink::kGold : ink::kSilver;
    const uint32_t dark = gold ? ink::kGoldDark : ink::kSilverDark;
    // The ribbon: two bands meeting behind the medal's top.
    p.polygon({{22, 2}, {42, 2}, {58, 44}, {40, 48}}, c(P::kRed));
    p.polygon({{78, 2}, {58, 2}, {42, 44}, {60, 48}}, c(P::kBlue));
    p.line(32, 4, 48, 44, 3, 0xFFFFFFFF);
    p.line(68, 4, 52, 44, 3, 0xFFFFFFFF);
    // The medal goes over the ribbon and hides its lower ends: the disc starts at y 30, the bands
    // end at 44 and 48.
    p.circle(50, 64, 34, dark);
    p.circle(50, 64, 29, light);
    std::vector<Point> star;
    // Ten corners, 36 degrees apart, alternate between radius 20 and 8.5. The start at -90 degrees
    // points up because y grows downwards, so corner 0 lies at (50, 46).
    for (int i = 0; i < 10; ++i) {
        const float a = -1.5708f + float(i) * 0.62832f;
        const float r = i % 2 == 0 ? 20.0f : 8.5f;
        star.push_back({50 + r * std::cos(a), 66 + r * std::sin(a)});
    }
    p.polygon(star, dark);
    p.ellipse(38, 52, 5, 8, 0xFFFFFFFF);
}

std::vector<PictureRecipe> hintPictures() {
    const std::string ui = "store/textures/ui/";
    std::vector<PictureRecipe> out;
    out.push_back(square(ui + "hints/back.png", 96, [](IconPen& p) {
        p.circle(50, 50, 46, 0xFFE9D3A6);
        p.circle(50, 50, 40, 0xFFFFF4DC);
    }));
    // Painted in pixels without a pen: a pen scales by the shorter side, here 8 pixels, so its 100
    // units would span only 8 of the 128.
    out.push_back({ui + "line_horizontal.png", 128, 8, [](Canvas& canvas) {
                       canvas.roundedRect(0, 1, 128, 7, 3, 0xFF5A3A1C);
                   }});
    out.push_back({ui + "line_vertical.png", 8, 128, [](Canvas& canvas) {
                       canvas.roundedRect(1, 0, 7, 128, 3, 0xFF5A3A1C);
                   }});
    out.push_back(square(ui + "hints/round.png", 64, [](IconPen& p) {
        // 24 chords of 15 degrees close the circle. With width 10 around radius 38 they cover
        // about 33 to 43, and the middle stays unpainted.
        for (int i = 0; i < 24; ++i) {
            const float a0 = float(i) * 0.2618f, a1 = float(i + 1) * 0.2618f;
            p.line(50 + 38 * std::cos(a0), 50 + 38 * std::sin(a0), 50 + 38 * std::cos(a1), 50 + 38 * std::sin(a1), 10,
                   c(P::kYellow));
        }
    }));
    out.push_back(square(ui + "hints/pling.png", 64, [](IconPen& p) {
        p.polygon({{50, 2}, {60, 40}, {98, 50}, {60, 60}, {50, 98}, {40, 60}, {2, 50}, {40, 40}}, c(P::kYellow));
        p.circle(50, 50, 10, 0xFFFFFFFF);
    }));
    out.push_back(square(ui + "hints/clock.png", 64, paintClock));
    // The level map marks a level won in time with its medal (the pictures keep their names).
    out.push_back(square(ui + "hints/gold_cup.png", 128, [](IconPen& p) { paintLevelMedal(p, true); }));
    out.push_back(square(ui + "hints/silver_cup.png", 128, [](IconPen& p) { paintLevelMedal(p, false); }));
    out.push_back(square(ui + "hints/arrow_green.png", 64, [](IconPen& p) { paintArrow(p, c(P::kGreen)); }));
    out.push_back(square(ui + "hint_arrow.png", 64, [](IconPen& p) { paintArrow(p, c(P::kGreen)); }));
    out.push_back(square(ui + "hint_plus.png", 64, [](IconPen& p) {
        p.rect(38, 12, 62, 88, c(P::kGreen));
        p.rect(12, 38, 88, 62, c(P::kGreen));
    }));
    out.push_back({ui + "hints/timer.png", 128, 40, [](Canvas& canvas) {
                       canvas.roundedRect(3, 3, 125, 37, 16, 0xFFFFF4DC);
                       // A pen of 36 pixels set at (4, 2) puts the clock at the plate's left end,
                       // its centre near (22, 21). The outline is called on the canvas after the
                       // clock and so covers both together.
                       IconPen pen(canvas, 4, 2, 36);
                       paintClock(pen);
                       canvas.outline(2.0f, ink::kOutline);
                   }});
    out.push_back(square(ui + "hints/arrow_red.png", 64, [](IconPen& p) { paintArrow(p, c(P::kRed)); }));
    out.push_back({ui + "decor_left.png", 246, 72, [](Canvas& canvas) { scroll(canvas, false); }});
    out.push_back({ui + "decor_right.png", 246, 72, [](Canvas& canvas) { scroll(canvas, true); }});
    out.push_back({ui + "combometr_graduate.png", 64, 16, [](Canvas& canvas) {
                       canvas.roundedRect(2, 6, 62, 10, 2, 0xFFFFFFFF);
                       canvas.outline(1.5f, ink::kOutline);
                   }});
    return out;
}

}  // namespace quorlund::pictures
