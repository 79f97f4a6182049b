#pragma once
// Writes the level list "store/levels.xml" that the level database reads: one `level` element
// per row in table order (which is the order of the level indexes), with its lid, name, text
// key, script, giver, scene ("scene_" and the place), time (the gold time as minutes.seconds)
// and the levels that open it.
#include <string>
#include <vector>

#include "LevelRow.h"

namespace quorlund::levels {

class LevelFileWriter {
public:
    static std::string write(const std::vector<LevelRow>& rows);
    // A time as the level list writes it: minutes, a point and two digits of seconds.
    static std::string minutesDotSeconds(int ms);
};

}  // namespace quorlund::levels
