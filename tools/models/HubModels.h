#pragma once
// The planet hub's models: the planet with its four location icons and the places of its trees
// and grass, its water and its stones.
#include <vector>

#include "ModelDescription.h"

namespace quorlund::models {

std::vector<ModelDescription> hubModels();

}  // namespace quorlund::models
