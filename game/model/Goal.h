#pragma once
// One level goal: obtain `target` of a type code during the level. Owned by the profile
// manager's goal list; the HUD reads it.
#include <cstdint>

namespace vek {

struct Goal {
    uint8_t reached = 0;
    int32_t uid = 0;
    int32_t target = 0;
    int32_t progress = 0;
};

}  // namespace vek
