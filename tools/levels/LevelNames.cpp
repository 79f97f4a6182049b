/*
 * Translates between the table's words and the game's numbers by searching small constant tables
 * from front to back. Both directions share the same rows, so a word and its code cannot drift
 * apart. Unknown input gives a marker value, not an error, and the caller has to test for it.
 */
#include "LevelNames.h"

#include <algorithm>
#include <iterator>

namespace quorlund::levels {

namespace {

struct Word {
    const char* word;
    int code;
};

// No row may use code 0, because codeOf() returns it for an unknown word.
constexpr Word kCountables[] = {
    {"chicken", 1},
    {"cow", 2},
    {"dog", 3},
    {"pig", 4},
    {"bear", 5},
    {"cat", 6},
    {"sheep", 7},
    {"egg", 301},
    {"beaten_eggs", 302},
    {"milk", 303},
    {"cream", 304},
    {"wool", 305},
    {"bread", 307},
    {"sugar", 308},
    {"pork", 309},
    {"minced_meat", 310},
    {"yarn", 311},
    {"cake", 312},
    {"rennet", 313},
    {"egg_powder", 314},
    {"butter", 315},
    {"sausage", 316},
    {"frankfurter", 317},
    {"coal", 318},
    {"cloth", 319},
    {"dye", 320},
    {"dyed_cloth", 321},
    {"chalk", 322},
    {"clothes", 323},
    {"cheese", 324},
    {"grilled_sausage", 325},
    {"coins", 400},
};

// Codes go up in fives because the numbers after a base belong to its levels: LevelEstimate prices
// a level 2 mixer as 112.
constexpr Word kBuildings[] = {
    {"well", 100},         {"storage", 105},        {"mixer", 110},        {"dryer", 115},
    {"bakery", 120},       {"confectionery", 125},  {"butchery", 130},     {"separator", 135},
    {"butter_churn", 140}, {"spinning_wheel", 145}, {"cheese_dairy", 150}, {"sausage_kitchen", 155},
    {"dye_works", 160},    {"weaving_mill", 165},   {"studio", 170},       {"smokehouse", 175},
    {"grill", 180},
};

// The position is the giver's number, so a new giver goes at the end; inserting one would renumber
// those after it.
constexpr const char* kGivers[] = {"granddad", "grandma", "pet",    "head", "confect",
                                   "mayor",    "chef",    "trader", "alien"};
constexpr const char* kPlaces[] = {"town", "player_farm", "village", "grand_farm"};

template <size_t N>
int codeOf(const Word (&table)[N], const std::string& word) {
    // Comparing with a std::string checks the letters, not the pointers, and case counts.
    const auto it =
        std::find_if(std::begin(table), std::end(table), [&](const Word& w) { return word == w.word; });
    return it == std::end(table) ? 0 : it->code;
}

template <size_t N>
std::string wordOf(const Word (&table)[N], int code) {
    const auto it =
        std::find_if(std::begin(table), std::end(table), [&](const Word& w) { return code == w.code; });
    return it == std::end(table) ? "?" : it->word;
}

template <size_t N>
bool listed(const char* const (&table)[N], const std::string& word) {
    return std::find(std::begin(table), std::end(table), word) != std::end(table);
}

}  // namespace

int LevelNames::countable(const std::string& word) {
    return codeOf(kCountables, word);
}

int LevelNames::building(const std::string& word) {
    return codeOf(kBuildings, word);
}

// Fails with -1, since 0 is a real giver here, unlike the codes in the other tables.
int LevelNames::giverCode(const std::string& word) {
    const auto it = std::find(std::begin(kGivers), std::end(kGivers), word);
    return it == std::end(kGivers) ? -1 : static_cast<int>(it - std::begin(kGivers));
}

bool LevelNames::isPlace(const std::string& word) {
    return listed(kPlaces, word);
}

std::string LevelNames::countableWord(int uid) {
    return wordOf(kCountables, uid);
}

std::string LevelNames::buildingWord(int base) {
    return wordOf(kBuildings, base);
}

bool LevelNames::isPlaneGood(int uid) {
    // LevelEstimate tests this before it looks for a maker, so a code listed here is timed by
    // plane trips and paid for per unit.
    return uid == 308 || uid == 313 || uid == 318 || uid == 320 || uid == 322;
}

}  // namespace quorlund::levels
