#pragma once
// The farm buildings: 17 types at levels 1-4, each with its "process" work animation, the
// storage's box tags, the crate, and the construction and upgrade effects.
#include <vector>

#include "ModelDescription.h"

namespace quorlund::models {

std::vector<ModelDescription> buildingModels();

}  // namespace quorlund::models
