#pragma once
// What the campaign table must say so that the game can play it: lids that follow the table's
// order (a level's lid is its index + 1), names and text keys that match, known givers and
// places, a well and a storage on their slots, goals a player must work for (no coins the level
// already gives, no animals it already has), medal times in order and an estimate under the
// gold time, and every hand-written level leaves its set-up to its script. What the recipes,
// prices and trips make of a level is the estimate's (LevelEstimate) and is checked on the game.
#include <string>
#include <vector>

#include "LevelRow.h"

namespace quorlund::levels {

class LevelChecks {
public:
    // Every fault as "line N: level L: what", in table order; empty when the table is sound.
    static std::vector<std::string> check(const std::vector<LevelRow>& rows);
};

}  // namespace quorlund::levels
