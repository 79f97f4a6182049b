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

uint32_t c(int cell) { return ink::palette(cell); }

// Small shapes the pieces are made of, on the 100-unit square.
void lump(IconPen& p, uint32_t colour, uint32_t shine) {
    p.polygon({{16, 74}, {22, 42}, {46, 24}, {74, 30}, {86, 58}, {70, 82}, {34, 86}}, colour);
    p.line(40, 38, 58, 34, 3, shine);
}
// The upper half of an ellipse.
void dome(IconPen& p, float cx, float cy, float rx, float ry, uint32_t colour) {
    std::vector<Point> points;
    for (int i = 0; i <= 20; ++i) {
        const float a = 3.14159265f * float(i) / 20.0f;
        points.push_back({cx - rx * std::cos(a), cy - ry * std::sin(a)});
    }
    p.polygon(points, colour);
}
void mound(IconPen& p, uint32_t colour) { p.ellipse(50, 78, 40, 22, colour); }
void paper(IconPen& p, uint32_t colour, uint32_t ink) {
    p.rect(22, 12, 78, 88, colour);
    for (float y = 28; y < 80; y += 12) {
        p.line(30, y, 70, y, 2.5f, ink);
    }
}
void bottle(IconPen& p, uint32_t glass, uint32_t label) {
    p.rounded(32, 36, 68, 90, 10, glass);
    p.rect(42, 12, 58, 38, glass);
    p.rect(40, 8, 60, 16, c(P::kDarkGrey));
    p.rect(32, 54, 68, 70, label);
}
void disc(IconPen& p, uint32_t outer, uint32_t inner, float hole) {
    p.circle(50, 50, 38, outer);
    p.circle(50, 50, hole, inner);
}
void stick(IconPen& p, uint32_t colour, float width) { p.line(20, 84, 80, 16, width, colour); }
void box(IconPen& p, uint32_t colour, uint32_t band) {
    p.rect(18, 30, 82, 86, colour);
    p.rect(18, 30, 82, 42, band);
}
void cup(IconPen& p, uint32_t colour) {
    p.line(70, 40, 86, 48, 6, colour);
    p.line(86, 48, 72, 70, 6, colour);
    p.rounded(20, 30, 72, 88, 10, colour);
    p.ellipse(46, 32, 26, 6, c(P::kBrown));
}
void flower(IconPen& p, uint32_t petals, uint32_t middle) {
    p.line(50, 90, 50, 50, 4, c(P::kGreen));
    for (int i = 0; i < 6; ++i) {
        const float a = float(i) * 1.047f;
        p.circle(50 + 16 * std::cos(a), 40 + 16 * std::sin(a), 11, petals);
    }
    p.circle(50, 40, 10, middle);
}
void hat(IconPen& p, uint32_t colour, uint32_t band) {
    p.ellipse(50, 70, 42, 10, colour);
    p.rounded(28, 30, 72, 70, 12, colour);
    p.rect(28, 58, 72, 64, band);
}
void shoe(IconPen& p, uint32_t colour) {
    p.rect(30, 14, 54, 70, colour);
    p.rounded(30, 58, 84, 84, 10, colour);
}

// The maintenance set's pot of green paint, its lid off and a drip down the side.
void paintPot(IconPen& p) {
    p.polygon({{22, 36}, {78, 36}, {72, 90}, {28, 90}}, c(P::kGrey));
    p.ellipse(50, 36, 28, 8, c(P::kGreen));
    p.polygon({{60, 40}, {70, 40}, {66, 64}, {62, 60}}, c(P::kGreen));
    p.line(22, 36, 50, 10, 2.5f, c(P::kDarkGrey));
    p.line(78, 36, 50, 10, 2.5f, c(P::kDarkGrey));
}

struct Piece {
    const char* name;
    Painter paint;
};

struct Set {
    const char* name;
    uint32_t colour;
    std::array<Piece, 5> pieces;
};

const std::array<Set, 17>& sets() {
    static const std::array<Set, 17> table = {{
        {"resources", 0xFFB9A48A,
         {{{"coal", [](IconPen& p) { lump(p, 0xFF333333, 0xFF777777); }},
           {"peat", [](IconPen& p) { p.rect(16, 40, 84, 80, 0xFF5B3A1E); p.line(16, 54, 84, 54, 2, 0xFF3A2410); }},
           {"sand", [](IconPen& p) { mound(p, c(P::kSand)); }},
           {"silver", [](IconPen& p) { lump(p, ink::kSilver, 0xFFFFFFFF); }},
           {"stone", [](IconPen& p) { lump(p, c(P::kGrey), 0xFFC8C8C8); }}}}},
        {"supermarket", 0xFF9CCBF0,
         {{{"cheese", [](IconPen& p) { paintGood(p, 324); }},
           {"cola", [](IconPen& p) { bottle(p, 0xFF5B1E12, c(P::kRed)); }},
           {"hotdog", [](IconPen& p) { p.rounded(10, 40, 90, 70, 15, 0xFFE9B46A); p.rounded(14, 46, 86, 60, 7, 0xFFB5533C); }},
           {"noodles", [](IconPen& p) { box(p, 0xFFFFFFFF, c(P::kRed)); p.line(36, 30, 44, 8, 3, c(P::kBrown)); p.line(52, 30, 64, 8, 3, c(P::kBrown)); }},
           {"pork", [](IconPen& p) { paintGood(p, 309); }}}}},
        {"delivery", 0xFFF5C932,
         {{{"dogtag", [](IconPen& p) { p.rounded(28, 24, 72, 84, 16, ink::kSilver); p.circle(50, 34, 5, c(P::kDarkGrey)); }},
           {"parachute", [](IconPen& p) { dome(p, 50, 40, 40, 28, c(P::kRed)); p.line(14, 40, 46, 80, 1.5f, c(P::kDarkGrey)); p.line(86, 40, 54, 80, 1.5f, c(P::kDarkGrey)); p.rect(42, 76, 58, 90, c(P::kBrown)); }},
           {"ticket", [](IconPen& p) { p.rect(12, 30, 88, 70, c(P::kOrange)); p.line(64, 30, 64, 70, 2, 0xFFFFFFFF); p.text("T", 38, 60, 26, 0xFFFFFFFF); }},
           {"radiophone", [](IconPen& p) { p.rounded(30, 26, 70, 90, 8, c(P::kDarkGrey)); p.line(60, 26, 66, 6, 3, c(P::kBlack)); p.rect(36, 34, 64, 50, c(P::kLightGreen)); }},
           {"tire", [](IconPen& p) { disc(p, c(P::kBlack), c(P::kGrey), 16); }}}}},
        {"trade", 0xFF9BD46A,
         {{{"flyer", [](IconPen& p) { paper(p, 0xFFFFF4D0, c(P::kRed)); }},
           {"banknotes", [](IconPen& p) { p.rect(12, 30, 88, 70, c(P::kLightGreen)); p.circle(50, 50, 12, c(P::kDarkGreen)); p.text("$", 50, 58, 18, 0xFFFFFFFF); }},
           {"creditcard", [](IconPen& p) { p.rounded(12, 28, 88, 74, 8, c(P::kBlue)); p.rect(12, 38, 88, 46, c(P::kBlack)); p.rect(20, 54, 36, 64, ink::kGold); }},
           {"documents", [](IconPen& p) { p.rect(16, 24, 84, 84, c(P::kSand)); paper(p, 0xFFFFFFFF, c(P::kGrey)); }},
           {"vault", [](IconPen& p) { p.rect(16, 16, 84, 84, c(P::kDarkGrey)); disc(p, c(P::kGrey), c(P::kDarkGrey), 8); }}}}},
        {"studio", 0xFFF2A0B4,
         {{{"pillow", [](IconPen& p) { p.rounded(14, 30, 86, 74, 18, c(P::kPink)); }},
           {"rug", [](IconPen& p) { p.rect(14, 24, 86, 80, c(P::kRed)); p.rect(24, 34, 76, 70, c(P::kYellow)); }},
           {"hat", [](IconPen& p) { hat(p, c(P::kDarkBrown), c(P::kRed)); }},
           {"threads", [](IconPen& p) { paintGood(p, 311); }},
           {"tie", [](IconPen& p) { p.polygon({{42, 10}, {58, 10}, {54, 22}, {64, 80}, {50, 92}, {36, 80}, {46, 22}}, c(P::kBlue)); }}}}},
        {"control", 0xFFD9C38A,
         {{{"respirator", [](IconPen& p) { p.ellipse(50, 50, 30, 24, c(P::kGrey)); p.circle(30, 60, 10, c(P::kDarkGrey)); p.circle(70, 60, 10, c(P::kDarkGrey)); }},
           {"spray", [](IconPen& p) { bottle(p, c(P::kGreen), 0xFFFFFFFF); }},
           {"net", [](IconPen& p) { p.line(20, 90, 46, 50, 4, c(P::kBrown)); p.circle(62, 34, 26, 0xFFF4F1EA); p.line(44, 20, 80, 48, 1.5f, c(P::kGrey)); p.line(48, 52, 76, 16, 1.5f, c(P::kGrey)); }},
           {"mousetrap", [](IconPen& p) { p.rect(14, 54, 86, 80, c(P::kSand)); p.rect(24, 40, 76, 46, ink::kSilver); p.polygon({{60, 56}, {76, 56}, {68, 48}}, c(P::kYellow)); }},
           {"cage", [](IconPen& p) { p.ellipse(50, 30, 30, 14, c(P::kGrey)); for (float x = 24; x <= 76; x += 13) p.line(x, 30, x, 86, 3, c(P::kGrey)); p.rect(18, 84, 82, 90, c(P::kDarkGrey)); }}}}},
        {"driver", 0xFF9A9A9A,
         {{{"wheel", [](IconPen& p) { disc(p, c(P::kDarkGrey), c(P::kSky), 28); p.circle(50, 50, 8, c(P::kDarkGrey)); p.line(22, 50, 78, 50, 5, c(P::kDarkGrey)); }},
           {"ruder", [](IconPen& p) { p.line(50, 14, 50, 86, 5, c(P::kDarkGrey)); p.circle(50, 14, 8, c(P::kBlack)); p.rect(40, 70, 60, 86, c(P::kDarkGrey)); }},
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
           {"apron", [](IconPen& p) { p.polygon({{34, 14}, {66, 14}, {66, 40}, {80, 44}, {74, 90}, {26, 90}, {20, 44}, {34, 40}}, 0xFFFFFFFF); p.rect(40, 56, 60, 70, c(P::kRed)); }},
           {"hoover", [](IconPen& p) { p.rounded(16, 50, 66, 84, 14, c(P::kRed)); p.line(60, 56, 84, 16, 4, c(P::kGrey)); p.circle(28, 86, 6, c(P::kBlack)); p.circle(56, 86, 6, c(P::kBlack)); }},
           {"gloves", [](IconPen& p) { p.rounded(22, 30, 50, 86, 10, c(P::kYellow)); p.rounded(52, 30, 80, 86, 10, c(P::kYellow)); p.ellipse(22, 50, 6, 10, c(P::kYellow)); p.ellipse(80, 50, 6, 10, c(P::kYellow)); }},
           {"cleaner", [](IconPen& p) { bottle(p, c(P::kSky), c(P::kBlue)); }}}}},
        {"farm", 0xFF5DAA3C,
         {{{"certificate", [](IconPen& p) { paper(p, 0xFFFFF4D0, c(P::kGrey)); p.circle(66, 76, 10, c(P::kRed)); }},
           {"medal", [](IconPen& p) { p.polygon({{36, 8}, {50, 8}, {56, 40}, {44, 40}}, c(P::kBlue)); p.circle(50, 62, 26, ink::kGold); p.circle(50, 62, 18, ink::kGoldDark); }},
           {"statue", [](IconPen& p) { p.rect(30, 76, 70, 90, c(P::kGrey)); p.circle(50, 30, 14, ink::kGold); p.rounded(36, 40, 64, 76, 8, ink::kGold); }},
           {"photo", [](IconPen& p) { p.rect(16, 20, 84, 82, c(P::kBrown)); p.rect(22, 26, 78, 76, c(P::kSky)); p.ellipse(50, 76, 30, 14, c(P::kGreen)); }},
           {"cover", [](IconPen& p) { p.rect(20, 14, 80, 88, c(P::kDarkGreen)); p.text("F", 50, 64, 34, ink::kGold); }}}}},
        {"autumn", 0xFFE07A2A,
         {{{"book", [](IconPen& p) { p.rect(20, 14, 80, 88, c(P::kOrange)); p.rect(26, 20, 74, 82, c(P::kCream)); p.line(34, 40, 66, 40, 3, c(P::kBrown)); }},
           {"leaf", [](IconPen& p) { p.polygon({{50, 8}, {86, 44}, {72, 50}, {80, 74}, {50, 66}, {20, 74}, {28, 50}, {14, 44}}, c(P::kOrange)); p.line(50, 20, 50, 92, 2.5f, c(P::kBrown)); }},
           {"mushroom", [](IconPen& p) { p.rect(40, 50, 60, 88, c(P::kCream)); p.ellipse(50, 46, 38, 24, c(P::kRed)); p.circle(36, 38, 5, 0xFFFFFFFF); p.circle(62, 34, 6, 0xFFFFFFFF); }},
           {"umbrella", [](IconPen& p) { dome(p, 50, 46, 40, 32, c(P::kBlue)); p.line(50, 42, 50, 84, 3, c(P::kDarkGrey)); p.line(50, 84, 40, 84, 3, c(P::kDarkGrey)); }},
           {"basket", [](IconPen& p) { p.line(26, 46, 50, 14, 4, c(P::kBrown)); p.line(74, 46, 50, 14, 4, c(P::kBrown)); p.polygon({{14, 46}, {86, 46}, {76, 88}, {24, 88}}, c(P::kSand)); p.line(18, 62, 82, 62, 2, c(P::kBrown)); }}}}},
        {"winter", 0xFFDCEAF6,
         {{{"cone", [](IconPen& p) { p.polygon({{50, 10}, {76, 80}, {24, 80}}, c(P::kBrown)); for (float y = 30; y < 80; y += 12) p.line(30, y, 70, y, 2, c(P::kDarkBrown)); }},
           {"santahat", [](IconPen& p) { p.polygon({{20, 76}, {80, 76}, {60, 20}, {86, 30}}, c(P::kRed)); p.rect(16, 72, 84, 86, 0xFFFFFFFF); p.circle(86, 30, 8, 0xFFFFFFFF); }},
           {"tree", [](IconPen& p) { p.polygon({{50, 8}, {84, 78}, {16, 78}}, c(P::kDarkGreen)); p.rect(44, 78, 56, 92, c(P::kBrown)); p.circle(40, 50, 4, c(P::kRed)); p.circle(60, 62, 4, c(P::kYellow)); }},
           {"snowflake", [](IconPen& p) { for (int i = 0; i < 3; ++i) { const float a = float(i) * 1.047f; p.line(50 - 38 * std::cos(a), 50 - 38 * std::sin(a), 50 + 38 * std::cos(a), 50 + 38 * std::sin(a), 6, c(P::kSky)); } }},
           {"mitten", [](IconPen& p) { p.rounded(26, 20, 70, 88, 18, c(P::kRed)); p.ellipse(74, 50, 8, 14, c(P::kRed)); p.rect(26, 74, 70, 88, 0xFFFFFFFF); }}}}},
        {"spring", 0xFFBCE6A0,
         {{{"snowdrop", [](IconPen& p) { flower(p, 0xFFFFFFFF, c(P::kLightGreen)); }},
           {"boots", [](IconPen& p) { shoe(p, c(P::kGreen)); }},
           {"bunny", [](IconPen& p) { p.ellipse(38, 22, 8, 20, 0xFFFFFFFF); p.ellipse(62, 22, 8, 20, 0xFFFFFFFF); p.circle(50, 56, 26, 0xFFFFFFFF); p.circle(40, 52, 3, c(P::kBlack)); p.circle(60, 52, 3, c(P::kBlack)); p.circle(50, 62, 4, c(P::kPink)); }},
           {"egg", [](IconPen& p) { p.ellipse(50, 54, 28, 36, c(P::kSky)); p.line(24, 48, 76, 48, 5, c(P::kPink)); p.line(24, 64, 76, 64, 5, c(P::kYellow)); }},
           {"maypole", [](IconPen& p) { p.line(50, 8, 50, 92, 5, c(P::kBrown)); p.line(50, 12, 20, 70, 3, c(P::kRed)); p.line(50, 12, 80, 70, 3, c(P::kBlue)); p.line(50, 12, 36, 80, 3, c(P::kYellow)); }}}}},
        {"summer", 0xFFFFE070,
         {{{"stuff", [](IconPen& p) { p.ellipse(50, 80, 40, 10, c(P::kSand)); p.polygon({{30, 80}, {50, 40}, {70, 80}}, c(P::kRed)); p.circle(74, 26, 12, c(P::kYellow)); }},
           {"icecream", [](IconPen& p) { p.polygon({{32, 44}, {68, 44}, {50, 92}}, 0xFFE9B46A); p.circle(40, 38, 14, c(P::kPink)); p.circle(60, 38, 14, 0xFFFFFFFF); p.circle(50, 24, 13, c(P::kBrown)); }},
           {"camomille", [](IconPen& p) { flower(p, 0xFFFFFFFF, c(P::kYellow)); }},
           {"butterfly", [](IconPen& p) { p.ellipse(30, 36, 20, 18, c(P::kOrange)); p.ellipse(70, 36, 20, 18, c(P::kOrange)); p.ellipse(32, 66, 14, 14, c(P::kYellow)); p.ellipse(68, 66, 14, 14, c(P::kYellow)); p.rounded(46, 24, 54, 80, 4, c(P::kBlack)); }},
           {"sunglasses", [](IconPen& p) { p.rounded(10, 38, 46, 66, 10, c(P::kBlack)); p.rounded(54, 38, 90, 66, 10, c(P::kBlack)); p.line(46, 44, 54, 44, 4, c(P::kBlack)); }}}}},
        {"space", 0xFF3A4A8A,
         {{{"satelite", [](IconPen& p) { p.rect(10, 40, 36, 60, c(P::kBlue)); p.rect(64, 40, 90, 60, c(P::kBlue)); p.rounded(38, 34, 62, 66, 6, ink::kSilver); p.line(50, 34, 50, 14, 2, c(P::kGrey)); }},
           {"headgear", [](IconPen& p) { p.circle(50, 50, 36, 0xFFFFFFFF); p.ellipse(50, 50, 24, 18, c(P::kSky)); }},
           {"tube", [](IconPen& p) { p.rect(30, 20, 70, 78, ink::kSilver); p.polygon({{30, 78}, {70, 78}, {56, 92}, {44, 92}}, c(P::kGrey)); p.rect(40, 8, 60, 20, c(P::kRed)); }},
           {"photo", [](IconPen& p) { p.rect(16, 20, 84, 82, 0xFFFFFFFF); p.rect(22, 26, 78, 76, 0xFF1A1A3A); p.circle(50, 51, 16, c(P::kSky)); p.circle(66, 36, 3, 0xFFFFFFFF); }},
           {"moonstone", [](IconPen& p) { lump(p, 0xFFBFC8E0, 0xFFFFFFFF); p.circle(40, 60, 6, 0xFF9AA4BE); p.circle(62, 50, 4, 0xFF9AA4BE); }}}}},
        {"fisher", 0xFF5A9AD0,
         {{{"rod", [](IconPen& p) { stick(p, c(P::kBrown), 4); p.line(80, 16, 84, 70, 1, c(P::kDarkGrey)); p.circle(84, 74, 4, c(P::kRed)); }},
           {"cork", [](IconPen& p) { p.ellipse(50, 40, 18, 24, c(P::kRed)); p.ellipse(50, 66, 18, 12, 0xFFFFFFFF); p.line(50, 10, 50, 24, 3, c(P::kDarkGrey)); }},
           {"raincoat", [](IconPen& p) { p.polygon({{34, 14}, {66, 14}, {84, 88}, {16, 88}}, c(P::kYellow)); p.line(50, 24, 50, 88, 2, c(P::kOrange)); }},
           {"fish", [](IconPen& p) { p.ellipse(44, 50, 32, 18, c(P::kSky)); p.polygon({{70, 50}, {94, 32}, {94, 68}}, c(P::kSky)); p.circle(26, 46, 4, c(P::kBlack)); }},
           {"bait", [](IconPen& p) { p.line(24, 70, 44, 40, 8, c(P::kPink)); p.line(44, 40, 66, 56, 8, c(P::kPink)); p.line(66, 56, 80, 30, 8, c(P::kPink)); }}}}},
    }};
    return table;
}

void card(IconPen& p, uint32_t colour, const Painter& paint) {
    p.rounded(4, 4, 96, 96, 14, colour);
    p.rounded(10, 10, 90, 90, 10, 0xFFFFF8EC);
    IconPen inside = p.sub(16, 16, 68);
    paint(inside);
}

// A set's sign: its first piece in a ring of the set's colour.
void setSign(IconPen& pen, const Set& set) {
    pen.circle(50, 50, 46, set.colour);
    pen.circle(50, 50, 34, 0xFFFFF8EC);
    IconPen inside = pen.sub(28, 28, 44);
    set.pieces[0].paint(inside);
}

}  // namespace

void paintCollectionPiece(IconPen& pen, int set, int piece) {
    const Set& shown = sets()[size_t(std::clamp(set, 0, int(sets().size()) - 1))];
    card(pen, shown.colour, shown.pieces[size_t(std::clamp(piece, 0, 4))].paint);
}

void paintCollectionSet(IconPen& pen, int set) {
    setSign(pen, sets()[size_t(std::clamp(set, 0, int(sets().size()) - 1))]);
}

std::vector<PictureRecipe> collectionPictures() {
    std::vector<PictureRecipe> out;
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
            const std::string file = setName + "_" + piece.name + ".png";
            const Painter paint = piece.paint;
            for (bool disabled : {false, true}) {
                out.push_back({std::string("store/textures/ui/icons/") + (disabled ? "collection_disabled/" : "collection/") +
                                   file,
                               128, 128, [colour, paint, disabled](Canvas& canvas) {
                                   IconPen pen(canvas);
                                   card(pen, colour, paint);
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
