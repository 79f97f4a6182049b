#pragma once
// One entry of the picking list the play scene collects from its entities: a circle on the
// field (radius and centre in world units) and the pick id of the entity it belongs to.
#include <cstdint>

namespace vek {

struct PickCircle {
    float radius = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t pickId = 0;
};

}  // namespace vek
