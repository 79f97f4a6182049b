#pragma once
// The arithmetic behind a level's estimate: how long a player who follows the table's plan
// needs for every goal with what the level gives. Demand runs back through the recipes from the
// goals (and the goods a coins goal has the truck sell) to the animals, the plane and the stock;
// supply runs forward: an animal lays once a cycle, a building takes up to its level of each
// input a cycle, the plane brings what one trip holds, the truck pays when it is back. The
// result is the latest goal's time, with a tenth and 10 s added for the player's own clicks,
// rounded up to 5 s. A level that cannot be won this way gets its problems listed instead.
#include <string>
#include <vector>

#include "LevelFacts.h"
#include "LevelRow.h"

namespace quorlund::levels {

struct Estimate {
    int ms = 0;
    int costs = 0;  // coins the plan spends at the start
    std::vector<std::string> problems;
    std::string workings;  // one line per product made, for messages
};

class LevelEstimate {
public:
    static Estimate of(const LevelRow& row, const LevelFacts& facts);
};

}  // namespace quorlund::levels
