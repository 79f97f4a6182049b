#pragma once
// Writes a parsed skin source as a ".moss" skin file (version 0.3, little-endian) with its
// atlases painted and embedded as PNG; computes each state's nine-slice texture coordinates.
#include <string>

#include "SkinSource.h"

namespace skin {

class SkinWriter {
public:
    // The file bytes; false with a message when a state names an unknown atlas.
    static bool write(const SkinSource& source, std::string& out, std::string& error);
};

}  // namespace skin
