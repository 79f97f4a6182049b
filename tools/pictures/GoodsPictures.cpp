// The goods: egg, feed sack, milk bottle, cream jug, wool, bread, sugar, pork, steak, thread,
// cake, yeast jar, powder bag, butter, sausages, smoked ham, coal, cloth, dyes, paint, chalk,
// shirt, cheese, grilled leg and coins; as drop icons (128 px) and as the storage chart's
// atlas of 48-px cells (the bear in its own cell).
#include "HudPictures.h"

#include <array>
#include <cmath>

#include "IconPen.h"
#include "Palette.h"

namespace quorlund::pictures {

namespace {

using P = quorlund::models::Palette;

struct GoodName {
    int uid;
    const char* name;
};

constexpr std::array<GoodName, 25> kGoods = {{{301, "chicken"}, {302, "mixer"},   {303, "cow"},     {304, "separator"},
                                              {305, "sheep"},   {307, "bakery"},  {308, "sugar"},   {309, "pig"},
                                              {310, "butcher"}, {311, "spinner"}, {312, "confect"}, {313, "ferment"},
                                              {314, "dryer"},   {315, "butter"},  {316, "sausage"}, {317, "smoker"},
                                              {318, "coal"},    {319, "weaver"},  {320, "color"},   {321, "paint"},
                                              {322, "chalk"},   {323, "studio"},  {324, "cheese"},  {325, "grill"},
                                              {400, "money"}}};

// Storage atlas cells (column, row) of the goods that have one.
struct Cell {
    int uid, column, row;
};
constexpr std::array<Cell, 24> kCells = {{{301, 0, 0}, {302, 0, 1}, {303, 2, 0}, {304, 5, 0}, {305, 3, 0}, {307, 4, 0},
                                          {308, 1, 3}, {309, 1, 0}, {310, 0, 2}, {311, 4, 1}, {312, 2, 1}, {313, 4, 3},
                                          {314, 1, 1}, {315, 3, 1}, {316, 1, 2}, {317, 2, 2}, {318, 2, 3}, {319, 4, 2},
                                          {320, 3, 3}, {321, 5, 2}, {322, 5, 3}, {323, 0, 3}, {324, 5, 1}, {325, 3, 2}}};

uint32_t c(int cell) { return ink::palette(cell); }

void egg(IconPen& p) {
    p.ellipse(50, 56, 28, 36, 0xFFFBF3E4);
    p.ellipse(40, 40, 7, 11, 0xFFFFFFFF);
}

void sack(IconPen& p, uint32_t colour, uint32_t band) {
    p.polygon({{26, 30}, {74, 30}, {84, 90}, {16, 90}}, colour);
    p.polygon({{30, 30}, {38, 12}, {50, 24}, {62, 12}, {70, 30}}, colour);
    p.rect(28, 28, 72, 34, band);
}

void bottle(IconPen& p) {
    p.rounded(28, 34, 72, 92, 12, 0xFFFFFFFF);
    p.rect(38, 14, 62, 36, 0xFFFFFFFF);
    p.rect(36, 8, 64, 16, c(P::kBlue));
    p.rect(28, 56, 72, 74, c(P::kSky));
    p.text("MILK", 50, 70, 12, c(P::kBlue));
}

void jug(IconPen& p) {
    p.line(68, 36, 84, 42, 6, c(P::kBlue));
    p.line(84, 42, 84, 62, 6, c(P::kBlue));
    p.line(84, 62, 70, 70, 6, c(P::kBlue));
    p.polygon({{24, 24}, {70, 24}, {76, 90}, {20, 90}}, c(P::kBlue));
    p.polygon({{14, 18}, {30, 24}, {24, 32}}, c(P::kBlue));
    p.ellipse(47, 25, 23, 6, c(P::kCream));
    p.ellipse(48, 62, 16, 12, 0xFFFFFFFF);
}

void wool(IconPen& p) {
    p.circle(50, 54, 34, 0xFFF6F0E4);
    for (float o : {-16.0f, -5.0f, 6.0f, 17.0f}) {
        const float half = std::sqrt(34.0f * 34.0f - o * o) - 6.0f;
        p.line(50 - half, 54 + o - 3, 50 + half, 54 + o + 3, 2, 0xFFCFC3AE);
    }
    p.line(78, 70, 94, 88, 3, 0xFFF6F0E4);
}

void bread(IconPen& p) {
    p.ellipse(50, 62, 42, 26, 0xFFD99A4E);
    p.ellipse(50, 56, 38, 20, 0xFFE9B46A);
    for (float x : {32.0f, 48.0f, 64.0f}) {
        p.line(x - 4, 46, x + 6, 64, 3, 0xFFB5722E);
    }
}

void sugar(IconPen& p) {
    p.rect(16, 50, 46, 80, 0xFFFFFFFF);
    p.rect(54, 50, 84, 80, 0xFFFFFFFF);
    p.rect(35, 20, 65, 50, 0xFFFFFFFF);
    p.rect(16, 50, 46, 56, 0xFFE8E4DC);
    p.rect(54, 50, 84, 56, 0xFFE8E4DC);
    p.rect(35, 20, 65, 26, 0xFFE8E4DC);
}

// A leg of ham: wide at the cut, narrowing to the bone's knuckle.
void ham(IconPen& p, uint32_t meat, uint32_t rind) {
    p.line(66, 36, 86, 16, 8, 0xFFF3EEDF);
    p.circle(86, 10, 6, 0xFFF3EEDF);
    p.circle(92, 18, 6, 0xFFF3EEDF);
    p.polygon({{10, 62}, {20, 38}, {44, 26}, {66, 30}, {74, 40}, {66, 62}, {44, 84}, {22, 86}}, rind);
    p.ellipse(30, 66, 18, 16, meat);
    p.circle(30, 66, 5, 0xFFF3EEDF);
}

void steak(IconPen& p) {
    p.ellipse(50, 54, 40, 30, 0xFFC93A36);
    p.ellipse(50, 54, 34, 24, 0xFFE0575A);
    p.circle(62, 48, 8, 0xFFF3EEDF);
    p.line(30, 60, 52, 44, 2, 0xFFF4C2C0);
}

void spool(IconPen& p) {
    p.rect(26, 14, 74, 22, c(P::kBrown));
    p.rect(26, 82, 74, 90, c(P::kBrown));
    p.rect(32, 22, 68, 82, c(P::kRed));
    for (float y = 28; y < 80; y += 8) {
        p.line(32, y, 68, y + 4, 1.5f, c(P::kDarkRed));
    }
}

void cake(IconPen& p) {
    p.rect(18, 50, 82, 88, c(P::kPink));
    p.rect(18, 62, 82, 68, 0xFFFFFFFF);
    p.ellipse(50, 50, 32, 9, 0xFFFFF4F0);
    for (float x : {30.0f, 50.0f, 70.0f}) {
        p.circle(x, 44, 6, c(P::kRed));
    }
    p.rect(48, 22, 52, 40, c(P::kYellow));
    p.ellipse(50, 18, 3, 5, c(P::kOrange));
}

void jar(IconPen& p) {
    p.rounded(22, 28, 78, 90, 12, 0xFFBFE3F0);
    p.rect(26, 16, 74, 30, c(P::kRed));
    p.rounded(26, 44, 74, 86, 8, 0xFFF1E0B4);
    for (const auto& b : {std::array<float, 3>{38, 58, 5}, {56, 66, 6}, {46, 76, 4}, {62, 52, 3}}) {
        p.circle(b[0], b[1], b[2], 0xFFFFF8E6);
    }
}

void powder(IconPen& p) {
    p.polygon({{24, 24}, {76, 24}, {80, 90}, {20, 90}}, 0xFFF7F2E8);
    p.polygon({{24, 24}, {76, 24}, {70, 12}, {30, 12}}, c(P::kSky));
    p.circle(50, 58, 14, c(P::kSky));
    p.circle(50, 58, 8, 0xFFFFFFFF);
}

void butter(IconPen& p) {
    p.polygon({{10, 44}, {40, 26}, {90, 36}, {62, 56}}, 0xFFFFE680);
    p.polygon({{10, 44}, {62, 56}, {62, 86}, {10, 74}}, c(P::kYellow));
    p.polygon({{62, 56}, {90, 36}, {90, 66}, {62, 86}}, 0xFFE0B020);
}

void sausages(IconPen& p) {
    for (int i = 0; i < 3; ++i) {
        const float y = 30 + float(i) * 20;
        p.rounded(14, y - 8, 86, y + 8, 8, 0xFFB5533C);
        p.line(24, y - 3, 40, y - 5, 2, 0xFFD7826A);
    }
}

void coal(IconPen& p) {
    p.polygon({{14, 80}, {24, 54}, {44, 48}, {52, 66}, {40, 86}}, 0xFF333333);
    p.polygon({{44, 84}, {54, 58}, {76, 52}, {88, 74}, {72, 90}}, 0xFF2A2A2A);
    p.polygon({{30, 56}, {40, 24}, {64, 20}, {70, 46}, {50, 58}}, 0xFF3C3C3C);
    p.line(42, 30, 58, 28, 2, 0xFF6E6E6E);
    p.line(58, 62, 74, 58, 2, 0xFF6E6E6E);
}

void cloth(IconPen& p) {
    p.rect(14, 30, 78, 76, c(P::kBlue));
    for (float x = 20; x < 78; x += 10) {
        p.line(x, 30, x, 76, 1.5f, c(P::kSky));
    }
    p.ellipse(80, 53, 10, 23, 0xFF2F5AA3);
    p.ellipse(80, 53, 4, 8, c(P::kSky));
}

void dyes(IconPen& p) {
    const uint32_t colours[3] = {c(P::kRed), c(P::kYellow), c(P::kBlue)};
    for (int i = 0; i < 3; ++i) {
        const float x = 22 + float(i) * 28;
        p.rounded(x - 11, 40, x + 11, 88, 6, 0xFFE8F4F8);
        p.rounded(x - 9, 56, x + 9, 86, 5, colours[i]);
        p.rect(x - 5, 26, x + 5, 40, 0xFFE8F4F8);
        p.rect(x - 6, 20, x + 6, 28, c(P::kBrown));
    }
}

void paintBucket(IconPen& p) {
    p.polygon({{22, 36}, {78, 36}, {72, 90}, {28, 90}}, ink::palette(P::kGrey));
    p.ellipse(50, 36, 28, 8, c(P::kGreen));
    p.polygon({{60, 40}, {70, 40}, {66, 64}, {62, 60}}, c(P::kGreen));
    p.line(22, 36, 50, 10, 2.5f, c(P::kDarkGrey));
    p.line(78, 36, 50, 10, 2.5f, c(P::kDarkGrey));
}

void chalk(IconPen& p) {
    p.rounded(14, 30, 86, 46, 6, 0xFFFFFFFF);
    p.rounded(20, 52, 82, 68, 6, 0xFFF5F0E6);
    p.rounded(24, 74, 74, 88, 6, 0xFFFFFFFF);
}

void shirt(IconPen& p) {
    p.polygon({{32, 14}, {68, 14}, {92, 30}, {82, 46}, {72, 40}, {72, 90}, {28, 90}, {28, 40}, {18, 46}, {8, 30}},
              c(P::kRed));
    p.polygon({{40, 14}, {50, 26}, {60, 14}}, 0xFFFFFFFF);
    for (float y : {36.0f, 50.0f, 64.0f, 78.0f}) {
        p.circle(50, y, 2.5f, 0xFFFFFFFF);
    }
}

void cheese(IconPen& p) {
    p.polygon({{10, 70}, {86, 40}, {90, 76}, {14, 90}}, 0xFFF5C932);
    p.polygon({{10, 70}, {86, 40}, {70, 30}}, 0xFFFFE070);
    for (const auto& h : {std::array<float, 3>{40, 74, 5}, {64, 70, 4}, {78, 58, 3}, {28, 82, 3}}) {
        p.circle(h[0], h[1], h[2], 0xFFD9A820);
    }
}

void grilled(IconPen& p) {
    p.line(64, 40, 86, 16, 10, 0xFFF3EEDF);
    p.circle(88, 12, 6, 0xFFF3EEDF);
    p.circle(80, 18, 6, 0xFFF3EEDF);
    p.ellipse(44, 60, 32, 26, 0xFFB8632A);
    for (float o : {-12.0f, 0.0f, 12.0f}) {
        p.line(26 + o, 48, 50 + o, 78, 3, 0xFF6E3412);
    }
}

void coins(IconPen& p) {
    for (int i = 0; i < 4; ++i) {
        const float y = 80 - float(i) * 12;
        p.ellipse(42, y, 28, 9, ink::kGoldDark);
        p.ellipse(42, y - 3, 28, 9, ink::kGold);
    }
    p.circle(70, 48, 20, ink::kGoldDark);
    p.circle(70, 46, 19, ink::kGold);
    p.text("$", 70, 54, 22, ink::kGoldDark);
}

}  // namespace

void paintGood(IconPen& p, int uid) {
    switch (uid) {
        case 301:
        case 306: egg(p); break;
        case 302: sack(p, 0xFFD9C38A, c(P::kGreen)); p.text("FEED", 50, 70, 14, c(P::kDarkGreen)); break;
        case 303: bottle(p); break;
        case 304: jug(p); break;
        case 305: wool(p); break;
        case 307: bread(p); break;
        case 308: sugar(p); break;
        case 309: ham(p, 0xFFF29FA8, 0xFFF7C8C8); break;
        case 310: steak(p); break;
        case 311: spool(p); break;
        case 312: cake(p); break;
        case 313: jar(p); break;
        case 314: powder(p); break;
        case 315: butter(p); break;
        case 316: sausages(p); break;
        case 317: ham(p, 0xFFB5533C, 0xFF7A3218); break;
        case 318: coal(p); break;
        case 319: cloth(p); break;
        case 320: dyes(p); break;
        case 321: paintBucket(p); break;
        case 322: chalk(p); break;
        case 323: shirt(p); break;
        case 324: cheese(p); break;
        case 325: grilled(p); break;
        case 400: coins(p); break;
        default: break;
    }
}

std::vector<PictureRecipe> goodsPictures() {
    std::vector<PictureRecipe> out;
    for (const GoodName& good : kGoods) {
        const int uid = good.uid;
        out.push_back({std::string("store/textures/ui/icons/drop/item_") + good.name + ".png", 128, 128,
                       [uid](Canvas& canvas) {
                           IconPen pen = itemIconPen(canvas);
                           paintGood(pen, uid);
                           pen.outline();
                       }});
    }
    out.push_back({"store/textures/ui/icons/items_storage.png", 6 * 48, 5 * 48, [](Canvas& atlas) {
                       for (const Cell& cell : kCells) {
                           const int uid = cell.uid;
                           paintCell(atlas, cell.column * 48, cell.row * 48, 48,
                                     [uid](IconPen& pen) { paintGood(pen, uid); });
                       }
                       paintCell(atlas, 0, 4 * 48, 48, [](IconPen& pen) { paintCreature(pen, "bear"); });
                   }});
    return out;
}

}  // namespace quorlund::pictures
