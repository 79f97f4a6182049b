/*
 * Paints a handful of 128 x 128 pictures on the design grid, one small function for each, and
 * wraps them as recipes. The functions put down flat shapes from back to front and leave out the
 * outline, which the shared wrapper adds once they are done.
 */
#include "MapPictures.h"

#include "IconPen.h"

namespace quorlund::pictures {

namespace {

constexpr uint32_t kParchment = 0xFFF3E3C0;
constexpr uint32_t kShade = 0xFFC9B48A;

void emptySlot(IconPen& pen) {
    pen.rounded(8, 8, 92, 92, 16, kShade);
    pen.rounded(16, 16, 84, 84, 12, kParchment);
    // Two crossing strokes of equal length, centred on (50, 50), make a plus sign.
    pen.line(50, 32, 50, 68, 8, kShade);
    pen.line(32, 50, 68, 50, 8, kShade);
}

void round(IconPen& pen) {
    pen.circle(50, 50, 44, 0xFFFFF8E6);
    pen.circle(50, 50, 36, 0xFFF7EACB);
}

void egg(IconPen& pen) {
    pen.ellipse(50, 56, 30, 38, 0xFFFFF8E6);
    pen.ellipse(42, 42, 9, 14, 0xFFFFFFFF);
    pen.ellipse(62, 70, 14, 12, 0xFFEDE0C4);
}

void nutPaste(IconPen& pen) {
    pen.rounded(24, 34, 76, 90, 10, 0xFF8A5A32);
    pen.rounded(30, 48, 70, 78, 6, 0xFFF3E3C0);
    pen.circle(50, 63, 9, 0xFF6B4A2E);
    // The lid is painted after the jar and overlaps its top by two units, so no gap shows between
    // them.
    pen.rounded(20, 18, 80, 36, 6, ink::palette(4));
    pen.rect(20, 28, 80, 32, 0xFFFFFFFF);
}

void sweater(IconPen& pen) {
    const uint32_t wool = ink::palette(11);
    pen.polygon(
        {{30, 20}, {70, 20}, {94, 40}, {84, 56}, {74, 50}, {74, 88}, {26, 88}, {26, 50}, {16, 56}, {6, 40}},
        wool);
    pen.rect(26, 62, 74, 70, 0xFFFFFFFF);
    pen.ellipse(50, 22, 12, 6, 0xFFFFFFFF);
}

}  // namespace

std::vector<PictureRecipe> mapPictures() {
    // Takes a plain function pointer and copies it into the painter, so nothing refers back to
    // this call when the picture is drawn later.
    auto recipe = [](const char* path, void (*paint)(IconPen&)) {
        return PictureRecipe{path, 128, 128, [paint](Canvas& canvas) {
                                 IconPen pen(canvas);
                                 paint(pen);
                                 pen.outline();
                             }};
    };
    return {
        recipe("store/textures/ui/icons/collection/set/empty.png", emptySlot),
        recipe("store/textures/ui/round.png", round),
        recipe("store/textures/ui/icons/drop/bonus_egg.png", egg),
        recipe("store/textures/ui/icons/drop/bonus_nut_paste.png", nutPaste),
        recipe("store/textures/ui/icons/drop/bonus_sweater.png", sweater),
    };
}

}  // namespace quorlund::pictures
