/*
 * Turns the game's integer codes for items, speakers, achievements and collection pieces into
 * texture paths, and loads the textures. Constant name tables supply the varying part of a path.
 * The path functions check the code's range, index a table and return an empty string for a code
 * without a picture; the getters pass that path to load, which turns an empty one into null. The
 * setNpc functions take another route: npcAtlasCell picks a cell of one shared atlas,
 * npcAtlasRegion converts it to pixels, and the control receives atlas and region together.
 */
#include "hud/IconTables.h"

#include <array>

#include "graphics/Texture.h"
#include "gui/Button.h"
#include "gui/Image.h"
#include "resource/ContentManager.h"

namespace vek {

namespace {

// Built at program start, so the path functions must not be called from another source file's
// static initialisers, where this string may not be constructed yet. Being a std::string, it also
// makes the + chains below concatenate instead of adding pointers.
const std::string kUi = "store/textures/ui/";

// Creature names by type code 1..11 (8 has none).
constexpr std::array<const char*, 12> kCreatures = {nullptr, "chicken", "cow",  "dog",         "pig",        "bear",
                                                    "cat",   "sheep",   nullptr, "mole", "mole_bucket", "mole_helmet"};

// Building names by block (base code 100 + 5 * block).
constexpr std::array<const char*, 17> kBuildings = {"well",      "storage", "mixer",  "dryer",  "bakery", "confect",
                                                    "butcher",   "separator", "butter", "spinner", "cheese", "sausage",
                                                    "paint",     "weaver",  "studio", "smoke",  "grill"};

// Goods names by type code 301..325.
constexpr std::array<const char*, 25> kGoods = {
    "chicken", "mixer",   "cow",  "separator", "sheep",  "chicken", "bakery", "sugar", "pig",
    "butcher", "spinner", "confect", "ferment", "dryer", "butter", "sausage", "smoker", "coal",
    "weaver",  "color",   "paint", "chalk",   "studio", "cheese", "grill"};

// Character names by type code 501..509.
constexpr std::array<const char*, 9> kCharacters = {"grandpa", "helper_2", "helper_1", "elder", "confect",
                                                    "mayor",   "cook",     "trader",   "alien"};

// Speakers 1..18 (3 has no portrait).
constexpr std::array<const char*, 19> kSpeakers = {
    nullptr,   "grandpa",  "grandma",    nullptr,       "elder",       "confect",      "major",
    "cook",    "trader",   "alien",      "helper_2",    "boy",         "girl",         "male_hawai",
    "male_cowboy", "male_farmer", "female_hawai", "female_cowboy", "female_farmer"};

// Indexed from 0, unlike the sets and pieces. The words go into the path letter for letter, so
// correcting a spelling here changes the file that is requested.
constexpr std::array<const char*, 34> kAchievements = {
    "airborne",         "all_in",          "banker",         "catcher_in_the_sand", "catmaniac",
    "baby_boom",        "entreprneur",     "farming_vacation", "fast_and_full",     "fields_of_gold",
    "golden_child",     "golden_pot",      "hard_choises",   "hectically_busy",     "here_we_go_again",
    "hitech",           "humans_best_friends", "industrious", "iron_curtain",       "just_for_a_minute",
    "light_finish",     "livestock_life",  "master_collector", "master_farmer",     "no_gas_wasted",
    "noahs_ark",        "overproduction",  "serious_business", "sold_out",          "stop_hammertime",
    "super_shooter",    "unstopable_progress", "well_well_used", "zoos_best_friend"};

// The order is shared with kPieces: set n owns pieces 5n-4 to 5n, so moving a name here means
// moving its row of five there.
constexpr std::array<const char*, 17> kSets = {"resources", "supermarket", "delivery", "trade",  "studio",    "control",
                                               "driver",    "cook",        "maintenance", "housekeeper", "farm",
                                               "autumn",    "winter",      "spring",   "summer", "space",     "fisher"};

// Five names per set, in the order of kSets. A name may recur in different sets (hat, book, photo)
// because piecePath puts the set's name before it.
constexpr std::array<const char*, 85> kPieces = {
    "coal",      "peat",      "sand",      "silver",     "stone",                     // resources
    "cheese",    "cola",      "hotdog",    "noodles",    "pork",                      // supermarket
    "dogtag",    "parachute", "ticket",    "radiophone", "tire",                      // delivery
    "flyer",     "banknotes", "creditcard", "documents", "vault",                     // trade
    "pillow",    "rug",       "hat",       "threads",    "tie",                       // studio
    "respirator", "spray",    "net",       "mousetrap",  "cage",                      // control
    "wheel",     "ruder",     "keys",      "crossing",   "baton",                     // driver
    "pot",       "book",      "hat",       "knife",      "mug",                       // cook
    "axe",       "saw",       "shovel",    "nail",       "paint",                     // maintenance
    "duster",    "apron",     "hoover",    "gloves",     "cleaner",                   // housekeeper
    "certificate", "medal",   "statue",    "photo",      "cover",                     // farm
    "book",      "leaf",      "mushroom",  "umbrella",   "basket",                    // autumn
    "cone",      "santahat",  "tree",      "snowflake",  "mitten",                    // winter
    "snowdrop",  "boots",     "bunny",     "egg",        "maypole",                   // spring
    "stuff",     "icecream",  "camomille", "butterfly",  "sunglasses",                // summer
    "satelite",  "headgear",  "tube",      "photo",      "moonstone",                 // space
    "rod",       "cork",      "raincoat",  "fish",       "bait"};                     // fisher

// Atlas cells (column, row) of the characters 501..517, counted from 1.
constexpr std::array<std::array<int, 2>, 17> kNpcCells = {{{1, 3}, {1, 3}, {1, 4}, {2, 3}, {3, 2}, {2, 2}, {1, 1},
                                                          {1, 2}, {2, 1}, {4, 3}, {4, 4}, {4, 1}, {4, 2}, {3, 4},
                                                          {3, 1}, {2, 4}, {3, 3}}};

// Level within a block of five: the site and the first level share the level-1 picture.
int levelInBlock(int code) { return code % 5 == 0 ? 1 : code % 5; }

// An empty path means that the code has no picture, so it gives null without asking the content
// manager.
tesk::Texture* load(const std::string& path) {
    return path.empty() ? nullptr : tesk::ContentManager::getInstance()->LoadTexture2D(path, false);
}

// Pieces count from 1 and the set follows from the position. Piece 38 gives (38 - 1) / 5 = 7,
// "cook", and name 37, "hat", so the file is "cook_hat"; piece 23 gives "studio_hat".
std::string piecePath(const char* folder, int piece) {
    if (piece < 1 || piece > 85) {
        return {};
    }
    return kUi + folder + kSets[size_t((piece - 1) / 5)] + "_" + kPieces[size_t(piece - 1)];
}

// Fills region with left, top, right and bottom in atlas pixels and returns the atlas. On null the
// region is left unwritten, so callers must test the result before reading it.
tesk::Texture* npcAtlasRegion(int code, float region[4]) {
    int column = 0;
    int row = 0;
    if (!npcAtlasCell(code, column, row)) {
        return nullptr;
    }
    tesk::Texture* atlas = tesk::ContentManager::getInstance()->LoadTexture2D(kNpcAtlas, true);
    if (atlas == nullptr) {
        return nullptr;
    }
    // The atlas is a grid four cells wide, and the cell side taken from the width serves the rows
    // too, so the cells must be square. With a width of 1024, code 504 in column 2, row 3 gives
    // 256, 512, 512, 768.
    const float s = float(atlas->getWidth()) / 4.0f;
    region[0] = s * float(column - 1);
    region[1] = s * float(row - 1);
    region[2] = s * float(column);
    region[3] = s * float(row);
    return atlas;
}

}  // namespace

// The code ranges do not overlap, so the order of the tests does not matter. Codes in the gaps, 0
// among them, fall through to the empty path. Codes 510 to 515 and 517 have an atlas cell but no
// path here.
std::string itemIconPath(int uid) {
    // The null test has to come before the concatenation, since appending a null C string is
    // undefined; code 8 therefore falls through to the empty path.
    if (uid >= 1 && uid <= 11 && kCreatures[size_t(uid)] != nullptr) {
        return kUi + "icons/creatures/" + kCreatures[size_t(uid)];
    }
    // The blocks start at multiples of five, so one division finds the name and the remainder the
    // level: 107 gives "storage_2", while 105 and 106 both give "storage_1".
    if (uid >= 100 && uid <= 184) {
        return kUi + "icons/buildings/" + kBuildings[size_t((uid - 100) / 5)] + "_" + std::to_string(levelInBlock(uid));
    }
    // Codes 200 to 204 are cars and 205 to 209 planes, with levels counted as for buildings: 207
    // gives "plane_2".
    if (uid >= 200 && uid <= 209) {
        return kUi + "icons/transport/" + (uid < 205 ? "car_" : "plane_") + std::to_string(levelInBlock(uid));
    }
    if (uid >= 301 && uid <= 325) {
        return kUi + "icons/drop/item_" + kGoods[size_t(uid - 301)];
    }
    if (uid == 400) {
        return kUi + "icons/drop/item_money";
    }
    if (uid >= 501 && uid <= 509) {
        return kUi + "hint/npc_" + kCharacters[size_t(uid - 501)];
    }
    if (uid == 516) {
        return kUi + "icons/helper";
    }
    return {};
}

// Speaker numbers are a numbering of their own, not the type codes from 501 on: speaker 2 is
// "grandma", code 502 "helper_2".
std::string npcPortraitPath(int speaker) {
    if (speaker < 1 || speaker > 18 || kSpeakers[size_t(speaker)] == nullptr) {
        return {};
    }
    return kUi + "icons/cutscene/npc_" + kSpeakers[size_t(speaker)];
}

std::string achievementIconPath(int index) {
    return index >= 0 && index < 34 ? kUi + "icons/achievements/" + kAchievements[size_t(index)] : std::string();
}

// The empty path is passed on without the suffix; otherwise load would take "_disabled" for a real
// file name.
std::string achievementIconDisabledPath(int index) {
    const std::string path = achievementIconPath(index);
    return path.empty() ? path : path + "_disabled";
}

std::string collectionSetIconPath(int set) {
    return set >= 1 && set <= 17 ? kUi + "icons/collection/set/" + kSets[size_t(set - 1)] : std::string();
}

std::string collectionItemIconPath(int piece) { return piecePath("icons/collection/", piece); }

std::string collectionItemIconDisabledPath(int piece) { return piecePath("icons/collection_disabled/", piece); }

std::string creatureBigIconPath(int uid) {
    if (uid < 1 || uid > 11 || kCreatures[size_t(uid)] == nullptr) {
        return {};
    }
    return kUi + "icons/creatures_big/" + kCreatures[size_t(uid)];
}

// Column and row count from 1 and stay untouched when the result is false. The upper bound is a
// constant from the header, so raising it requires more entries in kNpcCells. Codes 501 and 502
// share a cell.
bool npcAtlasCell(int code, int& column, int& row) {
    if (code < 501 || code > kGrandmaAtlasCode) {
        return false;
    }
    column = kNpcCells[size_t(code - 501)][0];
    row = kNpcCells[size_t(code - 501)][1];
    return true;
}

// These getters return null for a code without a picture, so callers need to handle null.
tesk::Texture* getItemIcon(int uid) { return load(itemIconPath(uid)); }
tesk::Texture* getNpcPortrait(int speaker) { return load(npcPortraitPath(speaker)); }
tesk::Texture* getAchievementIcon(int index) { return load(achievementIconPath(index)); }
tesk::Texture* getAchievementIconDisabled(int index) { return load(achievementIconDisabledPath(index)); }
tesk::Texture* getCollectionSetIcon(int set) { return load(collectionSetIconPath(set)); }
tesk::Texture* getCollectionItemIcon(int piece) { return load(collectionItemIconPath(piece)); }
tesk::Texture* getCollectionItemIconDisabled(int piece) { return load(collectionItemIconDisabledPath(piece)); }
tesk::Texture* getCreatureBigIcon(int uid) { return load(creatureBigIconPath(uid)); }

// With an unknown code or an atlas that fails to load, the image keeps its previous picture; it is
// not cleared. The region array starts uninitialised and is read only after a non-null atlas shows
// that it was filled.
void setNpcIcon(int code, tesk::GUI::Image* image) {
    float r[4];
    tesk::Texture* atlas = image != nullptr ? npcAtlasRegion(code, r) : nullptr;
    if (atlas != nullptr) {
        image->set_textureRegion(atlas, r[0], r[1], r[2], r[3]);
    }
}

// Same rules as setNpcIcon, but the region becomes the button's glyph.
void setNpcButtonIcon(int code, tesk::GUI::Button* button) {
    float r[4];
    tesk::Texture* atlas = button != nullptr ? npcAtlasRegion(code, r) : nullptr;
    if (atlas != nullptr) {
        button->set_glyphRegion(atlas, r[0], r[1], r[2], r[3]);
    }
}

}  // namespace vek
