#pragma once
// The campaign table as the Markdown table of docs/levels.md: per level its lid and index,
// name, giver, place, story, starting money, buildings, animals, goals, the estimate and the
// medal times.
#include <string>
#include <vector>

#include "LevelRow.h"

namespace quorlund::levels {

class LevelMarkdown {
public:
    static std::string write(const std::vector<LevelRow>& rows);
};

}  // namespace quorlund::levels
