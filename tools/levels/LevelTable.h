#pragma once
// Reads the campaign table (store/campaign.levels): one block per level, opened by
//     level <lid> <name> <text key "$level_" + the words of the name>
// and followed by lines of "key value" words. Scalar keys may share a line (giver, place,
// script, money, truck, plane, bears, gold, silver, estimate); a list key takes the rest of its
// line as items separated by commas (after, build, animals, unlock, stock, goals, moles, drops,
// events, plan) and "story" takes the rest of its line as a note. "#" starts a comment.
// The file's head explains every key; LevelChecks judges what the rows say.
#include <string>
#include <vector>

#include "LevelRow.h"

namespace quorlund::levels {

class LevelTable {
public:
    // The rows in table order; false with "line N: what is wrong" in error at the first fault.
    static bool read(const std::string& text, std::vector<LevelRow>& rows, std::string& error);
    // "m:ss" as milliseconds; -1 when malformed.
    static int parseTime(const std::string& text);
    // Milliseconds as "m:ss" (rounded down to the second).
    static std::string formatTime(int ms);
};

}  // namespace quorlund::levels
