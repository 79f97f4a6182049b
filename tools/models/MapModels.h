#pragma once
// The level map: "map_ground" (the island with the level givers' spots as tags, tree tags and
// the four landmark meshes "planet_icon_1..4" that progress reveals) and "map_wave" (the sea
// around it, its crests rolling in "process").
#include <vector>

#include "ModelDescription.h"

namespace quorlund::models {

std::vector<ModelDescription> mapModels();

}  // namespace quorlund::models
