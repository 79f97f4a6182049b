#pragma once
// The creatures of the farm field: the mole with its heap, armour and hit effects, and the
// shooting targets (birds, fruit, butterflies, fish, frog, owl, bee, tumbleweed, web) with the
// path models whose tags carry them and the burst a shot target leaves.
#include <vector>

#include "ModelDescription.h"

namespace quorlund::models {

std::vector<ModelDescription> fieldModels();

}  // namespace quorlund::models
