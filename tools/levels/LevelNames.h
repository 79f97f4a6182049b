#pragma once
// The words of the level table and the numbers the game knows them by: animals, products,
// buildings, plane goods, the level givers and the play places. Type codes are the game's
// (stored in scripts and profiles); the table only names them.
#include <string>

namespace quorlund::levels {

class LevelNames {
public:
    // The type code of an animal ("chicken" 1 ... "sheep" 7), a product ("egg" 301 ...) or
    // "coins" (400); 0 when the word names none.
    static int countable(const std::string& word);
    // The base code (the site code, a multiple of five) of a building word ("well" 100,
    // "mixer" 110 ...); 0 when unknown.
    static int building(const std::string& word);
    // The giver's number as the level database keeps it (0 "granddad" ... 8 "alien"); -1 when
    // the word names none of the nine.
    static int giverCode(const std::string& word);
    // True for the four places a level is played at.
    static bool isPlace(const std::string& word);
    // The words back, for messages and tables; "?" when unknown.
    static std::string countableWord(int uid);
    static std::string buildingWord(int base);
    // True for the goods only the plane brings (sugar, rennet, coal, dye, chalk).
    static bool isPlaneGood(int uid);
};

}  // namespace quorlund::levels
