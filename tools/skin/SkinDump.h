#pragma once
// The dump mode: reads a ".moss" file with the engine's own skin loader and lists what it
// holds (fonts, controls, elements, states with borders and texture coordinates).
#include <ostream>
#include <string>

namespace skin {

class SkinDump {
public:
    // False when the engine refuses the file.
    static bool dump(const std::string& path, std::ostream& out);
};

}  // namespace skin
