#pragma once
// The four story places (the snowy town, the grandparents' farm, the player's farm, the village)
// with the tags their characters, trees and props stand at, the walkers' paths and the town's
// fountains, snowman, lamp glow and blizzard; the materials of the player's-farm buildings.
#include <string>
#include <utility>
#include <vector>

#include "MaterialWriter.h"
#include "ModelDescription.h"

namespace quorlund::models {

std::vector<ModelDescription> storyModels();
std::vector<std::pair<std::string, MaterialWriter>> storyMaterials();

}  // namespace quorlund::models
