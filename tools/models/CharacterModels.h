#pragma once
// The player's character in each outfit, grown-up and child, on the walkers' human skeleton,
// with the gestures the story scenes and the hub play.
#include <vector>

#include "ModelDescription.h"

namespace quorlund::models {

std::vector<ModelDescription> characterModels();

}  // namespace quorlund::models
