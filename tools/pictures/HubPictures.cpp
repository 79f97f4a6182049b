/*
 * Makes the recipes for a soft round glow and for the help pages, one 512 by 320 picture per entry
 * of a static table. An entry pairs a name with a scene, a function that places things on the page
 * through put. The small painters work in a pen's 100 units, while put and the scenes place them
 * in page pixels, and a later put covers an earlier one. helpPage lays the background, runs the
 * scene, then adds the frame and the mark. Nothing is painted until a recipe's function is called,
 * and that function still refers to its table entry.
 */
#include "HubPictures.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "IconPen.h"
#include "Palette.h"

namespace quorlund::pictures {

namespace {

using P = quorlund::models::Palette;
using Paint = std::function<void(IconPen&)>;

constexpr uint32_t kOutline = 0xFF2B1A0E;
constexpr uint32_t kInk = 0xFF3A2410;

uint32_t c(int cell) { return ink::palette(cell); }

// White and nearly opaque inside half the radius, fading to nothing at the rim: rings of faint
// white stacked from the rim inwards.
void glow(Canvas& canvas) {
    const float centre = canvas.width() / 2.0f;
    constexpr int kRings = 40;
    // The radii shrink from the full one to about 51 percent of it. One disc has an alpha of 16 in
    // 255, about 6 percent; all 40 blended over each other come to roughly 92 percent in the inner
    // half. Only the width is read, so the canvas has to be square.
    for (int i = 0; i < kRings; ++i) {
        const float r = centre * (1.0f - 0.5f * static_cast<float>(i) / kRings);
        canvas.ellipse(centre, centre, r, r, 0x10F4FAFFu);
    }
}

// One thing of a page, drawn as the HUD draws it: painted in a square of its own with the dark
// outline every picture has, then laid over the page with its top-left corner at (left, top).
void put(Canvas& page, float left, float top, float size, const Paint& paint) {
    // A layer of its own keeps the outline to this one thing; on the page it would take in what is
    // already there. Size and position lose their fractions in the casts.
    Canvas layer(static_cast<int>(size), static_cast<int>(size));
    IconPen pen(layer);
    paint(pen);
    pen.outline();
    page.stamp(layer, int(left), int(top));
}

// The small signs the pages point with.
void tuft(IconPen& p) {
    // Five blades with touching feet, leaning further out and growing shorter towards the sides:
    // the middle tip is at (50, 30), the leftmost at (12, 54). The remainder is compared with zero
    // because -1 % 2 is -1 in C++, and so both sides get the same colours.
    for (int i = -2; i <= 2; ++i) {
        const float x = 50 + float(i) * 14;
        p.polygon({{x - 7, 94}, {x + float(i) * 5, 30 + std::abs(float(i)) * 12}, {x + 7, 94}},
                  i % 2 == 0 ? c(P::kGreen) : c(P::kLightGreen));
    }
}

void pointer(IconPen& p) {
    // The tip is at (22, 4), not in the square's corner. To aim it, allow for that: put at (270,
    // 150) with size 50 it points at (281, 152).
    p.polygon({{22, 4}, {22, 80}, {40, 64}, {54, 94}, {68, 88}, {54, 58}, {78, 58}}, 0xFFFFFFFF);
}

void arrow(IconPen& p) { paintArrow(p, c(P::kGreen)); }

void coin(IconPen& p) {
    p.circle(50, 50, 40, ink::kGoldDark);
    p.circle(50, 50, 32, ink::kGold);
    p.text("$", 50, 66, 44, ink::kGoldDark);
}

void bubble(IconPen& p, const std::string& text) {
    // The tail reaches 4 units into the rounded box, to y 74, so that both form one white shape
    // for the outline to go round.
    p.polygon({{30, 70}, {46, 70}, {22, 94}}, 0xFFFFFFFF);
    p.rounded(6, 8, 94, 74, 18, 0xFFFFFFFF);
    p.text(text, 50, 60, 52, c(P::kRed));
}

void tick(IconPen& p) {
    p.line(14, 54, 40, 80, 14, c(P::kGreen));
    p.line(40, 80, 88, 22, 14, c(P::kGreen));
}

// Drops falling from the plane: short lines over the good.
void falling(IconPen& p) {
    for (const float x : {30.0f, 50.0f, 70.0f}) {
        p.line(x, 6, x, 34, 5, 0xFFFFFFFF);
    }
}

void townHouse(IconPen& p) {
    p.rect(16, 40, 84, 96, c(P::kCream));
    p.polygon({{8, 44}, {50, 8}, {92, 44}}, c(P::kRoof));
    for (const float x : {28.0f, 58.0f}) {
        p.rect(x, 52, x + 14, 66, c(P::kSky));
    }
    p.rect(42, 72, 58, 96, c(P::kBrown));
}

// The bear's cage: the wooden planks that each click builds up around it, the bear seen between
// them; broken, its planks lie about on the ground.
void cage(IconPen& p, bool broken) {
    const uint32_t plank = c(P::kPlank);
    if (broken) {
        // Each piece holds the two ends of a line, x0, y0, x1, y1. The first one spells out its
        // type because the bare braces after it have none, and the list takes its element type
        // from there.
        for (const auto& piece :
             {std::array<float, 4>{4, 84, 34, 94}, {66, 90, 96, 80}, {36, 96, 62, 90}, {12, 72, 26, 92}}) {
            p.line(piece[0], piece[1], piece[2], piece[3], 6, plank);
        }
        return;
    }
    p.rect(4, 8, 96, 15, plank);
    p.rect(4, 88, 96, 96, plank);
    // Posts 6 units wide from the top rail to the bottom one. The gaps stay unpainted, which is
    // what lets an animal put on the page earlier show through.
    for (const float x : {6.0f, 28.0f, 50.0f, 72.0f, 90.0f}) {
        p.rect(x - 3, 8, x + 3, 96, plank);
    }
}

// A goal card of the goals board, its good ticked off.
void goalCard(IconPen& p, int uid) {
    p.rounded(4, 4, 96, 96, 10, 0xFFF3E3C0);
    // The good goes first and the tick last, because their squares overlap at the good's lower
    // right corner and the tick must stay on top.
    IconPen good = p.sub(18, 8, 64);
    paintGood(good, uid);
    IconPen done = p.sub(50, 54, 44);
    tick(done);
}

// The trophies book: its grid of cups.
void book(IconPen& p) {
    p.rounded(2, 10, 98, 90, 8, 0xFFF3E3C0);
    // Three columns and two rows: cup 4 falls in column 1, row 1, at (38, 52). With three to a
    // row, the even and odd cups alternate down the columns as well.
    for (int i = 0; i < 6; ++i) {
        IconPen cup = p.sub(8 + float(i % 3) * 30, 16 + float(i / 3) * 36, 26);
        paintTrophy(cup, i % 2 == 0 ? "airborne" : "zoos_best_friend");
    }
}

// The HUD's animal buttons at the top left, one of them under the pointer.
void animalButtons(Canvas& page) {
    const char* animals[] = {"cow", "chicken", "sheep", "pig", "dog", "cat"};
    // Two columns and three rows, 58 pixels apart, so that the 54 pixel buttons keep a gap of 4.
    // The sheep, number 2, starts the second row at (16, 124).
    for (int i = 0; i < 6; ++i) {
        const std::string name = animals[i];
        put(page, 16 + float(i % 2) * 58, 66 + float(i / 2) * 58, 54, [name](IconPen& p) {
            p.circle(50, 50, 46, 0xFFF3E3C0);
            IconPen face = p.sub(16, 14, 68);
            paintCreature(face, name);
        });
    }
    // Put after the buttons so that it lies over them. Its tip comes to about (110, 102), on the
    // chicken's button.
    put(page, 100, 100, 44, pointer);
}

// This and the helpers below bind a painter's arguments into a Paint that put can call. They
// capture by value, since the Paint outlives the call that made it.
Paint creature(const std::string& name) {
    return [name](IconPen& p) { paintCreature(p, name); };
}
Paint good(int uid) {
    return [uid](IconPen& p) { paintGood(p, uid); };
}
Paint building(const std::string& name, int level) {
    return [name, level](IconPen& p) { paintBuilding(p, name, level); };
}
Paint transport(bool plane, int level) {
    return [plane, level](IconPen& p) { paintTransport(p, plane, level); };
}
Paint medal(bool gold) {
    return [gold](IconPen& p) { paintLevelMedal(p, gold); };
}
Paint trophy(const std::string& name) {
    return [name](IconPen& p) { paintTrophy(p, name); };
}
Paint piece(int set, int index) {
    return [set, index](IconPen& p) { paintCollectionPiece(p, set, index); };
}

// One help page: what its text says, shown on the farm's meadow.
struct HelpPage {
    // Serves as the picture's file name and as the source of its mark, so it has to keep the form
    // "help_page_10_2", with an underscore between the two numbers.
    const char* name;
    // Draws in page pixels on a canvas that already has its sky and meadow.
    std::function<void(Canvas&)> scene;
};

// "from -> to": a thing, the green arrow and what it becomes.
void becomes(Canvas& page, const Paint& from, const Paint& to, float size = 150) {
    // Both things stand on y 250, on either side of an 80 pixel arrow centred on x 256. With size
    // 170 they span 46 to 216 and 296 to 466, and the arrow's top at 125 puts its middle at 165,
    // level with theirs. A size above 216 would run off the 512 pixel page.
    put(page, 256 - 40 - size, 250 - size, size, from);
    put(page, 216, 250 - size / 2 - 40, 80, arrow);
    put(page, 296, 250 - size, size, to);
}

const std::vector<HelpPage>& helpPages() {
    // Built on the first call and kept until the program ends. The recipes hold references to
    // these entries, so the table must stay static and unchanged.
    static const std::vector<HelpPage> pages = {
        {"help_page_1_1",
         [](Canvas& page) {
             put(page, 50, 120, 130, creature("chicken"));
             put(page, 150, 190, 70, tuft);
             put(page, 330, 110, 140, creature("cow"));
             put(page, 260, 200, 70, tuft);
             put(page, 286, 186, 44, pointer);
         }},
        {"help_page_1_2",
         [](Canvas& page) {
             put(page, 60, 80, 170, building("well", 1));
             put(page, 230, 150, 70, arrow);
             for (int i = 0; i < 3; ++i) {
                 put(page, 310 + float(i) * 56, 190, 64, tuft);
             }
         }},
        {"help_page_2_1",
         [](Canvas& page) {
             put(page, 150, 80, 170, building("well", 1));
             put(page, 270, 150, 50, pointer);
             put(page, 350, 120, 80, coin);
         }},
        {"help_page_2_2",
         [](Canvas& page) { becomes(page, building("well", 1), building("well", 4), 170); }},
        {"help_page_3_1",
         [](Canvas& page) {
             animalButtons(page);
             put(page, 230, 140, 110, creature("chicken"));
             put(page, 350, 130, 120, creature("pig"));
             put(page, 320, 210, 60, tuft);
         }},
        {"help_page_4_1",
         [](Canvas& page) {
             put(page, 60, 120, 140, creature("cow"));
             put(page, 210, 170, 80, arrow);
             put(page, 310, 170, 90, tuft);
         }},
        {"help_page_4_2",
         [](Canvas& page) {
             put(page, 170, 140, 130, creature("pig"));
             // The tail's tip lands near (290, 155), inside the pig's square, so that the bubble
             // belongs to the pig.
             put(page, 270, 70, 90, [](IconPen& p) { bubble(p, "!"); });
         }},
        {"help_page_4_3",
         [](Canvas& page) {
             put(page, 70, 120, 130, creature("chicken"));
             put(page, 200, 200, 60, good(301));
             put(page, 226, 220, 40, pointer);
             put(page, 290, 120, 130, creature("sheep"));
             put(page, 410, 190, 70, good(305));
         }},
        {"help_page_5_1",
         [](Canvas& page) {
             put(page, 50, 150, 70, good(301));
             put(page, 110, 180, 70, good(303));
             put(page, 190, 160, 70, arrow);
             put(page, 270, 80, 180, building("storage", 1));
         }},
        {"help_page_5_2",
         [](Canvas& page) { becomes(page, building("storage", 1), building("storage", 4), 170); }},
        {"help_page_6_1",
         [](Canvas& page) {
             put(page, 30, 160, 80, good(301));
             put(page, 110, 170, 60, arrow);
             put(page, 176, 70, 170, building("mixer", 1));
             put(page, 346, 170, 60, arrow);
             put(page, 410, 160, 80, good(302));
         }},
        {"help_page_6_2",
         [](Canvas& page) {
             put(page, 60, 100, 150, building("storage", 1));
             put(page, 250, 80, 170, building("mixer", 1));
             put(page, 330, 170, 50, pointer);
         }},
        {"help_page_6_3",
         [](Canvas& page) {
             put(page, 110, 70, 180, building("mixer", 1));
             put(page, 300, 180, 80, good(302));
             put(page, 340, 210, 44, pointer);
         }},
        {"help_page_6_4",
         [](Canvas& page) {
             becomes(page, building("mixer", 1), building("mixer", 4), 170);
             // These two overlap the right edge of the upgraded building, which ends at 466, and
             // therefore come after becomes.
             put(page, 440, 200, 60, good(302));
             put(page, 440, 150, 60, good(302));
         }},
        {"help_page_6_5",
         [](Canvas& page) {
             put(page, 20, 120, 80, good(307));
             put(page, 20, 200, 80, good(308));
             put(page, 104, 170, 60, arrow);
             put(page, 170, 70, 170, building("confect", 1));
             put(page, 340, 170, 60, arrow);
             put(page, 404, 160, 90, good(312));
         }},
        {"help_page_7_1",
         [](Canvas& page) {
             put(page, 30, 90, 180, transport(false, 1));
             put(page, 220, 150, 70, arrow);
             put(page, 300, 90, 140, townHouse);
             put(page, 420, 170, 70, coin);
         }},
        {"help_page_7_2",
         [](Canvas& page) {
             put(page, 110, 80, 200, transport(false, 1));
             put(page, 260, 190, 50, pointer);
             put(page, 340, 160, 80, good(302));
         }},
        {"help_page_7_3",
         [](Canvas& page) {
             put(page, 40, 90, 200, transport(false, 2));
             for (int i = 0; i < 3; ++i) {
                 // Placed 34 pixels apart at a size of 44, each good overlaps the one before by
                 // 10, which makes them look like a packed load.
                 put(page, 56 + float(i) * 34, 172, 44, good(301));
             }
             put(page, 280, 150, 70, arrow);
             put(page, 360, 110, 80, coin);
             put(page, 400, 160, 80, coin);
         }},
        {"help_page_7_4",
         [](Canvas& page) {
             put(page, 60, 90, 200, transport(false, 1));
             put(page, 320, 100, 120, paintClock);
         }},
        {"help_page_7_5",
         [](Canvas& page) { becomes(page, transport(false, 1), transport(false, 4), 180); }},
        {"help_page_8_1",
         [](Canvas& page) {
             put(page, 140, 0, 220, transport(true, 1));
             const int goods[] = {308, 313, 318, 320, 322};
             // The count has to match the array. Steps of 86 leave 6 pixels between the goods, and
             // the last one ends at 470.
             for (int i = 0; i < 5; ++i) {
                 put(page, 46 + float(i) * 86, 200, 80, good(goods[i]));
             }
         }},
        {"help_page_8_2",
         [](Canvas& page) {
             put(page, 40, 40, 220, transport(true, 1));
             put(page, 280, 170, 80, good(308));
             put(page, 380, 160, 90, coin);
         }},
        {"help_page_8_3",
         [](Canvas& page) {
             put(page, 40, -20, 200, transport(true, 1));
             // The squares overlap, but the strokes end at about y 94, above the good's square,
             // which starts at 120.
             put(page, 260, 70, 70, falling);
             put(page, 260, 120, 70, good(308));
             put(page, 360, 200, 70, good(308));
             put(page, 392, 226, 40, pointer);
         }},
        {"help_page_9_1",
         [](Canvas& page) {
             put(page, 60, 90, 170, creature("bear"));
             put(page, 290, 130, 120, creature("sheep"));
         }},
        {"help_page_9_2",
         [](Canvas& page) {
             put(page, 170, 90, 170, creature("bear"));
             // The same position and size as the bear, and after it, so that the planks close
             // around it.
             put(page, 170, 90, 170, [](IconPen& p) { cage(p, false); });
             put(page, 320, 200, 50, pointer);
         }},
        {"help_page_9_3",
         [](Canvas& page) {
             put(page, 20, 130, 110, creature("bear"));
             put(page, 20, 130, 110, [](IconPen& p) { cage(p, false); });
             put(page, 140, 160, 60, arrow);
             put(page, 200, 90, 150, building("storage", 1));
             put(page, 340, 110, 150, transport(false, 1));
         }},
        {"help_page_9_4",
         [](Canvas& page) {
             put(page, 170, 90, 170, creature("bear"));
             // Larger and lower than the bear on purpose: the planks lie between 72 and 96 units,
             // which is about y 261 to 312 here, just below the bear's square that ends at 260.
             put(page, 150, 110, 210, [](IconPen& p) { cage(p, true); });
         }},
        {"help_page_10_1",
         [](Canvas& page) {
             put(page, 130, 110, 150, creature("cat"));
             put(page, 300, 200, 70, good(301));
         }},
        {"help_page_10_2",
         [](Canvas& page) {
             put(page, 60, 120, 140, creature("dog"));
             put(page, 200, 160, 70, arrow);
             put(page, 290, 90, 170, creature("bear"));
         }},
        {"help_page_11_1",
         [](Canvas& page) {
             const int goals[] = {301, 303, 400};
             for (int i = 0; i < 3; ++i) {
                 put(page, 76 + float(i) * 126, 110, 110, [uid = goals[i]](IconPen& p) { goalCard(p, uid); });
             }
         }},
        {"help_page_11_2",
         [](Canvas& page) {
             put(page, 70, 80, 150, medal(true));
             put(page, 200, 110, 110, paintClock);
             put(page, 320, 100, 130, medal(false));
         }},
        {"help_page_12_1",
         [](Canvas& page) {
             put(page, 40, 70, 110, medal(false));
             put(page, 60, 190, 80, piece(8, 2));
             put(page, 280, 70, 110, medal(true));
             put(page, 250, 190, 80, piece(10, 1));
             put(page, 340, 190, 80, piece(12, 3));
         }},
        {"help_page_12_2",
         [](Canvas& page) {
             for (int i = 0; i < 5; ++i) {
                 // The fifth piece ends at 320, where the arrow begins. The set number here and in
                 // paintCollectionSet below must be the same for the page to make sense.
                 put(page, 14 + float(i) * 62, 166, 58, piece(2, i));
             }
             put(page, 320, 160, 60, arrow);
             put(page, 390, 140, 100, [](IconPen& p) { paintCollectionSet(p, 2); });
         }},
        {"help_page_13_1",
         [](Canvas& page) {
             put(page, 70, 100, 130, trophy("airborne"));
             put(page, 200, 80, 150, trophy("zoos_best_friend"));
             put(page, 350, 100, 130, trophy("catmaniac"));
         }},
        {"help_page_13_2",
         [](Canvas& page) { put(page, 136, 40, 240, book); }},
        {"help_page_14_1",
         [](Canvas& page) {
             put(page, 40, 90, 180, transport(false, 1));
             put(page, 240, 150, 70, arrow);
             put(page, 320, 110, 140, good(400));
         }},
        {"help_page_14_2",
         [](Canvas& page) {
             put(page, 20, 130, 110, good(400));
             put(page, 130, 160, 60, arrow);
             put(page, 190, 150, 90, creature("chicken"));
             put(page, 280, 110, 130, building("mixer", 1));
             put(page, 400, 130, 100, transport(true, 1));
         }},
        {"help_page_14_3",
         [](Canvas& page) {
             put(page, 190, 130, 80, coin);
             put(page, 250, 160, 70, coin);
         }},
        {"help_page_14_4",
         [](Canvas& page) {
             put(page, 110, 110, 130, good(400));
             put(page, 260, 120, 110, [](IconPen& p) {
                 p.rounded(4, 4, 96, 96, 14, 0xFFF3E3C0);
                 p.text("1", 50, 72, 60, kInk);
             });
         }},
    };
    return pages;
}

// A page: sky over a meadow with the page's scene and its mark in the corner.
void helpPage(Canvas& canvas, const HelpPage& shown, const std::string& mark) {
    const float w = canvas.width();
    const float h = canvas.height();
    // The horizon is at 70 percent of the height, y 224 of 320, so things standing at about 250
    // have their feet on the meadow.
    canvas.gradient(0, 0, w, h * 0.7f, 0xFF9CCBF0, 0xFFDFF0FB);
    canvas.gradient(0, h * 0.7f, w, h, 0xFF7DBA4A, 0xFF5DAA3C);
    canvas.ellipse(w * 0.88f, h * 0.16f, 30, 30, 0xFFF5C932);
    // The scene comes before the frame and the mark, so that nothing it places can cover them.
    shown.scene(canvas);
    canvas.outline(4, kOutline);
    // The plate is the text's width plus 12 pixels on each side, the text starting at 24. Size 26
    // and the bold flag must agree in the measuring and the drawing, or the mark no longer fits
    // its plate.
    canvas.roundedRect(12, 12, 12 + Canvas::textWidth(mark, 26, true) + 24, 56, 10, 0xFFF3E3C0);
    canvas.text(mark, 24, 45, 26, kInk, true);
}

}  // namespace

std::vector<PictureRecipe> hubPictures() {
    std::vector<PictureRecipe> pictures{{"store/textures/atmosphere.png", 256, 256, glow}};
    for (const HelpPage& page : helpPages()) {
        const std::string name = page.name;
        // "help_page_10_2" is marked "10.2".
        std::string mark = name.substr(sizeof("help_page_") - 1);
        // sizeof counts the closing zero, hence the - 1: ten characters are cut off and "10_2" is
        // left. The underscore must be there, because find would otherwise return npos and the
        // index would lie outside the string.
        mark[mark.find('_')] = '.';
        // The page is captured by reference, which holds because it names an entry of the static
        // table; a loop variable that was a copy would be gone when the recipe runs. The mark is
        // local and is therefore copied.
        pictures.push_back({"store/textures/ui/help/" + name + ".png", 512, 320,
                            [&page, mark](Canvas& canvas) { helpPage(canvas, page, mark); }});
    }
    return pictures;
}

}  // namespace quorlund::pictures
