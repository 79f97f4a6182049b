#pragma once
// One player profile in the profile list: its id (the hash of the name), its file and the
// player's name. Owned by MultiProfile.
#include <cstdint>
#include <string>

#include "core/WString.h"

namespace vek {

struct ProfileEntry {
    uint32_t id = 0;
    std::string path;
    tesk::WString name;
};

}  // namespace vek
