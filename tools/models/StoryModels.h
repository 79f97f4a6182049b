#pragma once
// The four story places (the snowy town, the grandparents' farm, the player's farm, the village)
// with the tags their characters, trees and props stand at, the walkers' paths and the town's
// fountains, snowman, lamp glow and blizzard.
#include <vector>

#include "ModelDescription.h"

namespace quorlund::models {

std::vector<ModelDescription> storyModels();

}  // namespace quorlund::models
