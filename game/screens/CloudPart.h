#pragma once
// One soft round sprite of a hub cloud, and a cloud shape: the parts in file order.
#include <vector>

#include "core/Vector3f.h"

namespace vek {

struct CloudPart {
    tesk::Vector3f position;  // in the cloud's own frame, z up
    float radius = 0.0f;      // half the sprite's size
    float depth = 0.0f;       // distance to the camera at the last draw
};

using CloudShape = std::vector<CloudPart>;

}  // namespace vek
