// The characters, each drawn once as a head and shoulders in the clothes, hair and hat their
// models wear, and used for the dialogue portraits, the hint pictures, the helper's icon and the
// 4 x 4 atlas of faces. The two robot helpers get a tin face in their models' colours: robot 1
// grey, robot 2 (the farm helper who speaks the tutorial, also the helper's icon) orange.
#include "HudPictures.h"

#include <array>
#include <cmath>
#include <map>

#include "CharacterModels.h"
#include "PersonLook.h"
#include "IconPen.h"
#include "Palette.h"

namespace quorlund::pictures {

namespace {

using P = quorlund::models::Palette;

enum class Hat { None, Chef, Cowboy, Straw, Top };
enum class Hair { Short, Long, Bun, Bald, Spiky };
// What is worn over the shirt: dungarees' bib and straps, a vest, or blossoms on the shirt.
enum class Over { Nothing, Dungarees, Vest, Blossoms };

struct Look {
    uint32_t skin = ink::kSkin;
    uint32_t hair = 0xFF6B4226;
    Hair style = Hair::Short;
    Hat hat = Hat::None;
    uint32_t hatColour = 0xFFD63A2F;
    uint32_t shirt = 0xFF3A6FC4;
    bool beard = false;
    bool moustache = false;
    bool glasses = false;
    bool alien = false;
    Over over = Over::Nothing;
    uint32_t overColour = 0;
    uint32_t hatBand = 0xFFD63A2F;
};

// A person's portrait look from the look the person's model is dressed in.
Look lookOf(const quorlund::models::PersonLook& worn) {
    using quorlund::models::Hairdo;
    using quorlund::models::Headwear;
    Look l;
    l.skin = ink::palette(worn.skin);
    l.hair = ink::palette(worn.hair);
    l.style = worn.hairdo == Hairdo::Long    ? Hair::Long
              : worn.hairdo == Hairdo::Bun   ? Hair::Bun
              : worn.hairdo == Hairdo::Bald  ? Hair::Bald
              : worn.hairdo == Hairdo::Spiky ? Hair::Spiky
                                             : Hair::Short;
    l.hat = worn.hat == Headwear::Brimmed  ? Hat::Straw
            : worn.hat == Headwear::Cowboy ? Hat::Cowboy
            : worn.hat == Headwear::Chef   ? Hat::Chef
            : worn.hat == Headwear::Top    ? Hat::Top
                                           : Hat::None;
    l.hatColour = ink::palette(worn.hatColour);
    l.hatBand = ink::palette(worn.hatBand);
    l.shirt = ink::palette(worn.top);
    l.beard = worn.beard;
    l.moustache = worn.moustache;
    l.glasses = worn.glasses;
    l.alien = worn.antennae;
    l.over = worn.dungarees ? Over::Dungarees : Over::Nothing;
    l.overColour = ink::palette(worn.bottom);
    return l;
}

// The people by their portraits' names ("major" is the mayor's dialogue portrait).
const std::map<std::string, Look>& looks() {
    static const std::map<std::string, Look> table = [] {
        std::map<std::string, Look> t;
        for (const quorlund::models::PersonLook& worn : quorlund::models::peopleLooks()) {
            t[worn.name] = lookOf(worn);
        }
        t["major"] = t["mayor"];
        return t;
    }();
    return table;
}

// A robot's colours; the trim (antenna, mouth, lamp rims) is the same dark tin for both.
struct RobotLook {
    uint32_t tin;
    uint32_t shade;  // the tin's underside
    uint32_t lamps;
    uint32_t limbs;  // neck and ear bolts
    uint32_t bulb;
};

const std::map<std::string, RobotLook>& robots() {
    static const std::map<std::string, RobotLook> table = [] {
        const RobotLook grey{0xFFBCC2C8, 0xFF8E969E, ink::palette(P::kCyan), ink::palette(P::kDarkGrey),
                             ink::palette(P::kRed)};
        const RobotLook orange{ink::palette(P::kOrange), 0xFFC0661A, ink::palette(P::kCyan),
                               ink::palette(P::kDarkGrey), ink::palette(P::kGreen)};
        return std::map<std::string, RobotLook>{{"helper_1", grey}, {"helper_2", orange}, {"helper", orange}};
    }();
    return table;
}

void robotFace(IconPen& p, const RobotLook& r) {
    const uint32_t trim = ink::palette(P::kCharcoal);
    const uint32_t shine = 0xFFFFFFFF;
    // The box body with its chest lamp, and the neck.
    p.rounded(14, 80, 86, 112, 8, r.shade);
    p.rounded(14, 80, 86, 106, 8, r.tin);
    p.rounded(36, 85, 64, 97, 3, r.lamps);
    p.rect(40, 66, 60, 84, r.limbs);
    p.rect(40, 72, 60, 75, trim);
    // The antenna and its bulb.
    p.line(50, 24, 50, 10, 3.0f, trim);
    p.circle(50, 9, 6.5f, r.bulb);
    p.circle(47.8f, 6.8f, 2.0f, shine);
    // Ear bolts, then the square head with its darker underside and rivets.
    p.rounded(12, 36, 22, 56, 3, r.limbs);
    p.rounded(78, 36, 88, 56, 3, r.limbs);
    p.rounded(19, 20, 81, 71, 8, r.shade);
    p.rounded(19, 20, 81, 65, 8, r.tin);
    for (const Point& rivet : {Point{25, 26}, Point{75, 26}, Point{25, 62}, Point{75, 62}}) {
        p.circle(rivet.x, rivet.y, 2.0f, r.shade);
    }
    // Lamp eyes in dark rims, each with a glint.
    for (const float x : {36.0f, 64.0f}) {
        p.circle(x, 40, 10.5f, trim);
        p.circle(x, 40, 7.5f, r.lamps);
        p.circle(x - 2.5f, 37.5f, 2.4f, shine);
    }
    // The mouth grille.
    p.rounded(34, 53, 66, 61, 2.5f, trim);
    for (const float x : {40.0f, 46.0f, 52.0f, 58.0f}) {
        p.line(x + 1, 55, x + 1, 59, 1.6f, r.shade);
    }
}

void clothes(IconPen& p, const Look& l) {
    p.rounded(16, 78, 84, 110, 20, l.shirt);
    p.rect(42, 66, 58, 82, l.skin);
    switch (l.over) {
        case Over::Dungarees:
            p.rect(34, 78, 40, 100, l.overColour);
            p.rect(60, 78, 66, 100, l.overColour);
            p.rounded(32, 92, 68, 112, 4, l.overColour);
            p.circle(37, 95, 2.6f, ink::palette(P::kYellow));
            p.circle(63, 95, 2.6f, ink::palette(P::kYellow));
            break;
        case Over::Vest:
            p.polygon({{22, 84}, {40, 80}, {44, 112}, {18, 112}}, l.overColour);
            p.polygon({{78, 84}, {60, 80}, {56, 112}, {82, 112}}, l.overColour);
            break;
        case Over::Blossoms:
            // An open collar, and big blossoms over the shirt.
            p.polygon({{42, 80}, {50, 94}, {58, 80}}, l.skin);
            p.polygon({{34, 78}, {42, 78}, {48, 92}, {38, 90}}, 0xFFFFFFFF);
            p.polygon({{66, 78}, {58, 78}, {52, 92}, {62, 90}}, 0xFFFFFFFF);
            for (const auto& b : {std::array<float, 2>{26, 94}, {72, 92}, {44, 104}, {62, 106}, {22, 106}, {80, 104}}) {
                for (int i = 0; i < 5; ++i) {
                    const float a = float(i) * 1.2566f;
                    p.circle(b[0] + 3.2f * std::cos(a), b[1] + 3.2f * std::sin(a), 2.6f, 0xFFFFFFFF);
                }
                p.circle(b[0], b[1], 1.8f, ink::palette(P::kYellow));
            }
            break;
        case Over::Nothing:
            break;
    }
}

void face(IconPen& p, const Look& l) {
    // Shoulders and neck, dressed.
    clothes(p, l);
    if (l.style == Hair::Long) {
        // Strands down both sides, kept clear of the chin so they never read as a beard.
        p.rounded(20, 26, 38, 82, 9, l.hair);
        p.rounded(62, 26, 80, 82, 9, l.hair);
    }
    if (l.style == Hair::Bun) {
        p.circle(50, 16, 11, l.hair);
    }
    if (l.alien) {
        p.line(38, 24, 30, 6, 2.5f, l.skin);
        p.line(62, 24, 70, 6, 2.5f, l.skin);
        p.circle(30, 6, 4, ink::palette(P::kRed));
        p.circle(70, 6, 4, ink::palette(P::kRed));
    }
    p.ellipse(23, 48, 5, 8, l.skin);
    p.ellipse(77, 48, 5, 8, l.skin);
    p.ellipse(50, 46, 26, 28, l.skin);
    switch (l.style) {
        case Hair::Short:
        case Hair::Long:
        case Hair::Bun:
            p.polygon({{24, 40}, {28, 22}, {44, 16}, {62, 17}, {74, 24}, {76, 40}, {66, 28}, {50, 26}, {34, 28}}, l.hair);
            break;
        case Hair::Spiky:
            p.polygon({{24, 40}, {22, 20}, {34, 24}, {36, 10}, {46, 20}, {52, 6}, {58, 20}, {68, 10}, {68, 24}, {78, 20},
                       {76, 40}, {64, 28}, {36, 28}},
                      l.hair);
            break;
        case Hair::Bald:
            p.ellipse(25, 38, 4, 8, l.hair);
            p.ellipse(75, 38, 4, 8, l.hair);
            break;
    }
    const uint32_t eyes = l.alien ? ink::palette(P::kBlack) : 0xFF3A2410;
    p.ellipse(40, 46, l.alien ? 6.0f : 3.2f, l.alien ? 8.0f : 4.0f, eyes);
    p.ellipse(60, 46, l.alien ? 6.0f : 3.2f, l.alien ? 8.0f : 4.0f, eyes);
    p.circle(41, 44.5f, 1.2f, 0xFFFFFFFF);
    p.circle(61, 44.5f, 1.2f, 0xFFFFFFFF);
    if (l.glasses) {
        p.line(33, 46, 47, 46, 1.2f, 0xFF3A2410);
        p.line(53, 46, 67, 46, 1.2f, 0xFF3A2410);
        p.line(33, 41, 33, 51, 1.2f, 0xFF3A2410);
        p.line(47, 41, 47, 51, 1.2f, 0xFF3A2410);
        p.line(53, 41, 53, 51, 1.2f, 0xFF3A2410);
        p.line(67, 41, 67, 51, 1.2f, 0xFF3A2410);
        p.line(33, 41, 47, 41, 1.2f, 0xFF3A2410);
        p.line(53, 41, 67, 41, 1.2f, 0xFF3A2410);
        p.line(33, 51, 47, 51, 1.2f, 0xFF3A2410);
        p.line(53, 51, 67, 51, 1.2f, 0xFF3A2410);
    }
    p.ellipse(50, 54, 4, 3, l.alien ? 0xFF7FB455 : ink::kSkinDark);
    p.ellipse(36, 58, 5, 3, l.alien ? 0xFF7FB455 : 0xFFF2A0A0);
    p.ellipse(64, 58, 5, 3, l.alien ? 0xFF7FB455 : 0xFFF2A0A0);
    if (l.beard) {
        p.polygon({{28, 54}, {36, 66}, {50, 80}, {64, 66}, {72, 54}, {64, 62}, {50, 64}, {36, 62}}, l.hair);
    }
    if (l.moustache) {
        p.ellipse(43, 60, 8, 3, l.hair);
        p.ellipse(57, 60, 8, 3, l.hair);
    }
    p.line(44, 64, 56, 64, 1.6f, 0xFF8E1F1A);
    switch (l.hat) {
        case Hat::Chef:
            p.rect(32, 14, 68, 26, l.hatColour);
            p.circle(38, 10, 9, l.hatColour);
            p.circle(50, 6, 10, l.hatColour);
            p.circle(62, 10, 9, l.hatColour);
            break;
        case Hat::Cowboy:
            p.ellipse(50, 26, 38, 6, l.hatColour);
            p.rounded(32, 6, 68, 26, 8, l.hatColour);
            p.rect(32, 19, 68, 23, l.hatBand);
            break;
        case Hat::Straw:
            p.ellipse(50, 26, 36, 6, l.hatColour);
            p.rounded(34, 10, 66, 26, 8, l.hatColour);
            p.rect(34, 20, 66, 24, l.hatBand);
            break;
        case Hat::Top:
            p.ellipse(50, 24, 28, 4, l.hatColour);
            p.rect(36, 0, 64, 24, l.hatColour);
            p.rect(36, 18, 64, 21, l.hatBand);
            break;
        case Hat::None:
            break;
    }
}

struct AtlasCell {
    const char* name;
    int column, row;  // counted from 1
};

// The game reads a cell by character code: the player's looks 0..5 are the codes 510 to 515 in
// the cells (4, 3), (4, 4), (4, 1), (4, 2), (3, 4), (3, 1), each the look's grown-up portrait, and
// grandma's face is code 517 in (3, 3).
constexpr std::array<AtlasCell, 16> kAtlas = {{{"grandpa", 1, 3},       {"helper_1", 1, 4},     {"elder", 2, 3},
                                               {"confect", 3, 2},       {"mayor", 2, 2},        {"cook", 1, 1},
                                               {"trader", 1, 2},        {"alien", 2, 1},        {"male_farmer", 4, 3},
                                               {"male_hawai", 4, 4},    {"male_cowboy", 4, 1},  {"female_farmer", 4, 2},
                                               {"female_hawai", 3, 4},  {"female_cowboy", 3, 1}, {"helper", 2, 4},
                                               {"grandma", 3, 3}}};

PictureRecipe portrait(const std::string& path, const std::string& name, int size) {
    return {path, size, size, [name](Canvas& canvas) {
                IconPen pen(canvas);
                paintCharacter(pen, name);
                pen.outline();
            }};
}

// The player's six looks, by the names of their portraits.
struct PlayerLook {
    const char* name;
    bool female;
    int outfit;
};
constexpr PlayerLook kPlayerLooks[] = {{"male_farmer", false, 0},   {"male_hawai", false, 1},  {"male_cowboy", false, 2},
                                       {"female_farmer", true, 0},  {"female_hawai", true, 1}, {"female_cowboy", true, 2}};

}  // namespace

void paintPlayerLook(IconPen& pen, bool female, int outfit) {
    using quorlund::models::PlayerHat;
    using quorlund::models::PlayerTop;
    const quorlund::models::PlayerOutfit worn = quorlund::models::playerOutfit(female, outfit);
    Look look;
    look.skin = ink::palette(P::kSkin);
    look.hair = ink::palette(worn.hair);
    look.style = female ? Hair::Long : Hair::Short;
    look.shirt = ink::palette(worn.shirt);
    look.over = worn.top == PlayerTop::Dungarees ? Over::Dungarees
                : worn.top == PlayerTop::Vest    ? Over::Vest
                                                 : Over::Blossoms;
    look.overColour = worn.top == PlayerTop::Vest ? ink::palette(P::kDarkBrown) : ink::palette(worn.trousers);
    if (worn.hat == PlayerHat::Straw) {
        look.hat = Hat::Straw;
        look.hatColour = ink::palette(P::kButter);
        look.hatBand = ink::palette(P::kRed);
    } else if (worn.hat == PlayerHat::Cowboy) {
        look.hat = Hat::Cowboy;
        look.hatColour = ink::palette(P::kBrown);
        look.hatBand = ink::palette(P::kDarkBrown);
    }
    face(pen, look);
}

void paintCharacter(IconPen& pen, const std::string& name) {
    for (const PlayerLook& look : kPlayerLooks) {
        if (name == look.name) {
            paintPlayerLook(pen, look.female, look.outfit);
            return;
        }
    }
    const auto robot = robots().find(name);
    if (robot != robots().end()) {
        robotFace(pen, robot->second);
        return;
    }
    const auto found = looks().find(name);
    if (found != looks().end()) {
        face(pen, found->second);
    }
}

std::vector<PictureRecipe> characterPictures() {
    std::vector<PictureRecipe> out;
    for (const char* name : {"grandpa", "helper_2", "helper_1", "elder", "confect", "mayor", "cook", "trader", "alien"}) {
        out.push_back(portrait(std::string("store/textures/ui/hint/npc_") + name + ".png", name, 128));
    }
    out.push_back(portrait("store/textures/ui/icons/helper.png", "helper", 128));
    for (const char* name : {"grandpa", "grandma", "elder", "confect", "major", "cook", "trader", "alien", "helper_2",
                             "boy", "girl", "male_hawai", "male_cowboy", "male_farmer", "female_hawai",
                             "female_cowboy", "female_farmer"}) {
        out.push_back(portrait(std::string("store/textures/ui/icons/cutscene/npc_") + name + ".png", name, 256));
    }
    out.push_back({"store/textures/ui/icons/npcs.png", 512, 512, [](Canvas& atlas) {
                       // Each face keeps a clear edge inside its cell, so that a cell drawn
                       // filtered shows nothing of the face beside or below it.
                       constexpr int kGutter = 2;
                       for (const AtlasCell& cell : kAtlas) {
                           const std::string name = cell.name;
                           paintCell(atlas, (cell.column - 1) * 128 + kGutter, (cell.row - 1) * 128 + kGutter,
                                     128 - 2 * kGutter, [name](IconPen& pen) { paintCharacter(pen, name); });
                       }
                   }});
    return out;
}

}  // namespace quorlund::pictures
