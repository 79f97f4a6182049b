// The goods: egg, a bowl of beaten eggs, milk bottle, cream jug, a fleece, bread, sugar, pork,
// minced meat on a tray, a spool of yarn, cake, a bottle of rennet, a packet of egg powder,
// butter, sausages, frankfurters hung to smoke, coal, undyed cloth, dyes, a stack of dyed cloth,
// chalk, shirt, cheese, grilled sausages and coins; as drop icons (128 px) and as the storage
// chart's atlas of 48-px cells (the caught bear, in its box, in a cell of its own). Each good has
// a shape of its own, so that a good and what a building makes of it never differ by colour
// alone.
#include "HudPictures.h"

#include <array>
#include <cmath>
#include <vector>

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

// A mixing bowl of beaten eggs, the whisk still in it.
void beatenEggs(IconPen& p) {
    std::vector<Point> bowl;
    for (int i = 0; i <= 12; ++i) {
        const float a = 3.14159265f * float(i) / 12.0f;
        bowl.push_back({50 + 42 * std::cos(a), 52 + 36 * std::sin(a)});
    }
    p.line(64, 46, 86, 10, 6, c(P::kWood));
    p.polygon(bowl, c(P::kTerracotta));
    p.rect(12, 62, 88, 68, 0xFFF3E3C0);
    p.ellipse(50, 52, 42, 11, 0xFFE08A5E);
    p.ellipse(50, 53, 37, 8, 0xFFF7C531);
    for (const auto& b : {std::array<float, 3>{34, 52, 3.5f}, {46, 55, 2.5f}, {40, 49, 2}, {72, 53, 3}}) {
        p.circle(b[0], b[1], b[2], 0xFFFFE79A);
    }
    for (float dx : {-6.0f, 0.0f, 6.0f}) {
        p.line(64, 47, 60 + dx, 55, 1.5f, c(P::kGrey));
    }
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

// A shorn fleece: a soft heap of curly wool, nothing like the yarn spun from it.
void wool(IconPen& p) {
    const uint32_t fleece = 0xFFF6F0E4;
    const uint32_t curl = 0xFFD8CDB6;
    for (const auto& puff : {std::array<float, 3>{28, 64, 20}, {50, 56, 24}, {72, 64, 20}, {38, 44, 17},
                             {62, 42, 18}, {50, 74, 20}, {20, 76, 13}, {80, 76, 13}}) {
        p.circle(puff[0], puff[1], puff[2], fleece);
    }
    for (const auto& c : {std::array<float, 2>{34, 58}, {54, 48}, {66, 62}, {44, 72}, {26, 74}, {74, 76}, {58, 76}}) {
        p.line(c[0] - 5, c[1], c[0], c[1] - 4, 2, curl);
        p.line(c[0], c[1] - 4, c[0] + 5, c[1], 2, curl);
    }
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

// A leg of pork: wide at the cut, narrowing to the bone's knuckle.
void pork(IconPen& p) {
    const uint32_t meat = 0xFFF29FA8;
    const uint32_t rind = 0xFFF7C8C8;
    p.line(66, 36, 86, 16, 8, 0xFFF3EEDF);
    p.circle(86, 10, 6, 0xFFF3EEDF);
    p.circle(92, 18, 6, 0xFFF3EEDF);
    p.polygon({{10, 62}, {20, 38}, {44, 26}, {66, 30}, {74, 40}, {66, 62}, {44, 84}, {22, 86}}, rind);
    p.ellipse(30, 66, 18, 16, meat);
    p.circle(30, 66, 5, 0xFFF3EEDF);
}

// Minced meat, heaped on a butcher's tray: the butchery's mince, ready for the sausage kitchen.
void mince(IconPen& p) {
    p.ellipse(50, 58, 30, 26, 0xFFC9444A);
    p.ellipse(46, 50, 20, 16, 0xFFD9606A);
    p.rect(4, 66, 96, 92, 0xFFE4ECF0);
    p.rect(4, 66, 96, 72, 0xFFF6F9FA);
    for (const auto& d : {std::array<float, 2>{34, 56}, {40, 44}, {52, 38}, {62, 46}, {68, 56}, {48, 60},
                          {58, 56}, {30, 62}, {44, 50}, {56, 48}, {50, 66}, {64, 64}}) {
        p.circle(d[0], d[1], 2.6f, 0xFFF2A0A0);
        p.circle(d[0] + 3, d[1] + 2, 2, 0xFF9E2A30);
    }
}

// Spun from the wool and not yet dyed: the wool's own cream on a wooden spool.
void spool(IconPen& p) {
    p.rect(26, 14, 74, 22, c(P::kBrown));
    p.rect(26, 82, 74, 90, c(P::kBrown));
    p.rect(32, 22, 68, 82, 0xFFF1E4C8);
    for (float y = 28; y < 80; y += 8) {
        p.line(32, y, 68, y + 4, 1.5f, 0xFFC9B48E);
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

// A squat bottle of rennet with a cork and a label: a few drops set the cheese dairy's curd.
void rennet(IconPen& p) {
    p.rounded(24, 48, 76, 90, 14, 0xFF2F7A46);
    p.polygon({{28, 54}, {40, 40}, {60, 40}, {72, 54}}, 0xFF2F7A46);
    p.rect(41, 30, 59, 42, 0xFF2F7A46);
    p.rounded(39, 18, 61, 32, 4, c(P::kWood));
    p.rect(30, 58, 70, 80, 0xFFF3E3C0);
    p.polygon({{50, 61}, {57, 71}, {50, 77}, {43, 71}}, c(P::kSky));
    p.line(30, 52, 30, 84, 3, 0xFF6FB98A);
}

// A packet of egg powder with its egg on the label, some powder spilt beside it.
void eggPowder(IconPen& p) {
    p.polygon({{54, 90}, {62, 76}, {74, 70}, {86, 74}, {94, 90}}, 0xFFF9E39A);
    p.rect(16, 24, 62, 90, c(P::kOrange));
    p.rect(16, 18, 62, 30, 0xFFD9741E);
    p.ellipse(39, 58, 16, 20, 0xFFFFFFFF);
    p.ellipse(39, 60, 9, 12, 0xFFFBF3E4);
    p.ellipse(39, 64, 5, 5, c(P::kYellow));
    for (const auto& d : {std::array<float, 2>{70, 82}, {80, 80}, {76, 86}, {86, 85}}) {
        p.circle(d[0], d[1], 1.5f, 0xFFE9C45A);
    }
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

// Two frankfurters, smoked brown, hung by their strings from the smokehouse's pole.
void frankfurters(IconPen& p) {
    p.line(12, 14, 88, 14, 5, c(P::kWood));
    for (float x : {34.0f, 66.0f}) {
        p.line(x, 14, x, 26, 2, 0xFFF3E3C0);
        p.line(x, 34, x + (x < 50 ? -3 : 3), 80, 20, 0xFF6E2E14);
        p.rect(x - 7, 28, x + 7, 32, 0xFFF3E3C0);
        p.line(x - 4, 40, x - 5, 70, 3, 0xFFA5552E);
    }
}

void coal(IconPen& p) {
    p.polygon({{14, 80}, {24, 54}, {44, 48}, {52, 66}, {40, 86}}, 0xFF333333);
    p.polygon({{44, 84}, {54, 58}, {76, 52}, {88, 74}, {72, 90}}, 0xFF2A2A2A);
    p.polygon({{30, 56}, {40, 24}, {64, 20}, {70, 46}, {50, 58}}, 0xFF3C3C3C);
    p.line(42, 30, 58, 28, 2, 0xFF6E6E6E);
    p.line(58, 62, 74, 58, 2, 0xFF6E6E6E);
}

// A bolt of cloth as it leaves the loom, in the yarn's own colour, one end unrolled: the dye
// works colours it.
void cloth(IconPen& p) {
    p.polygon({{20, 70}, {66, 70}, {90, 88}, {40, 88}}, 0xFFDCCBA4);
    p.rect(14, 30, 72, 76, 0xFFE6D6B2);
    for (float x = 20; x < 72; x += 8) {
        p.line(x, 30, x, 76, 1.2f, 0xFFC4AE84);
    }
    for (float y = 36; y < 76; y += 8) {
        p.line(14, y, 72, y, 1.2f, 0xFFCFBC94);
    }
    p.ellipse(74, 53, 10, 23, 0xFFD3BF96);
    p.ellipse(74, 53, 4, 8, c(P::kBrown));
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

// Cloth out of the dye works: three lengths in new colours, folded on a stack, one end hanging.
void dyedCloth(IconPen& p) {
    const uint32_t layers[3][2] = {{c(P::kPurple), 0xFFB58AD6}, {c(P::kOrange), 0xFFFFC27A}, {c(P::kRed), 0xFFF08A80}};
    for (int i = 0; i < 3; ++i) {
        const float top = 26 + float(i) * 20;
        p.rounded(12, top, 80, top + 20, 8, layers[i][0]);
        p.line(20, top + 15, 74, top + 15, 1.5f, layers[i][1]);
    }
    p.polygon({{76, 26}, {90, 30}, {90, 72}, {82, 66}, {76, 46}}, c(P::kPurple));
    p.line(86, 34, 86, 64, 1.5f, 0xFFB58AD6);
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

// Sausages on the grill's grate: browned, with its black marks across them.
void grilledSausages(IconPen& p) {
    p.rounded(8, 42, 92, 88, 6, c(P::kDarkGrey));
    for (float x = 18; x < 90; x += 12) {
        p.line(x, 44, x, 86, 2.5f, c(P::kGrey));
    }
    for (float y : {54.0f, 76.0f}) {
        p.line(18, y, 82, y, 17, 0xFFC0642A);
        p.line(22, y - 4, 46, y - 4, 2.5f, 0xFFE09060);
        for (float x = 30; x < 80; x += 14) {
            p.line(x - 4, y + 6, x + 4, y - 6, 3, 0xFF3A1A08);
        }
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
        case 302: beatenEggs(p); break;
        case 303: bottle(p); break;
        case 304: jug(p); break;
        case 305: wool(p); break;
        case 307: bread(p); break;
        case 308: sugar(p); break;
        case 309: pork(p); break;
        case 310: mince(p); break;
        case 311: spool(p); break;
        case 312: cake(p); break;
        case 313: rennet(p); break;
        case 314: eggPowder(p); break;
        case 315: butter(p); break;
        case 316: sausages(p); break;
        case 317: frankfurters(p); break;
        case 318: coal(p); break;
        case 319: cloth(p); break;
        case 320: dyes(p); break;
        case 321: dyedCloth(p); break;
        case 322: chalk(p); break;
        case 323: shirt(p); break;
        case 324: cheese(p); break;
        case 325: grilledSausages(p); break;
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
                       paintCell(atlas, 0, 4 * 48, 48, [](IconPen& pen) { paintCreature(pen, "bear_caged"); });
                   }});
    return out;
}

}  // namespace quorlund::pictures
