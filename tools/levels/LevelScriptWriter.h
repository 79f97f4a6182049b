#pragma once
// Writes a level's script ("store/scripts/levels/<name>.lua") from its table row: an "onInit"
// that sets the level up through the scene's and the profile's script methods, in the order
// the game needs (the storage before any stock, the goals after the start animals).
#include <string>

#include "LevelRow.h"

namespace quorlund::levels {

class LevelScriptWriter {
public:
    // Opens every script this tool writes, so that a stale one can be told from a hand-written one.
    static constexpr const char* kMarker = "written by quorlund_levels";

    static std::string write(const LevelRow& row);
};

}  // namespace quorlund::levels
