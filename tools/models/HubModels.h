#pragma once
// The planet hub's models: the planet with its four location icons and the places of its trees
// and grass, its water and its stones.
#include <string>
#include <utility>
#include <vector>

#include "MaterialWriter.h"
#include "ModelDescription.h"

namespace quorlund::models {

std::vector<ModelDescription> hubModels();
// The icons' materials: the palette's, one an icon, so that each glows alone under the pointer.
std::vector<std::pair<std::string, MaterialWriter>> hubMaterials();
// What lives and moves on it: animals and their stages, the ufo, the satellite, birds' and
// walker's paths, grass, the folding map and the level map's clouds.
std::vector<ModelDescription> hubLifeModels();

}  // namespace quorlund::models
