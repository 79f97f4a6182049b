#pragma once
// The farm buildings: 17 types at levels 1-4, each with its "process" work animation, the
// storage's box tags, the crate, and the construction and upgrade effects.
#include <string>
#include <utility>
#include <vector>

#include "MaterialWriter.h"
#include "ModelDescription.h"

namespace quorlund::models {

std::vector<ModelDescription> buildingModels();
// The material of the construction and upgrade effects, by file name below materials/.
std::vector<std::pair<std::string, MaterialWriter>> buildingMaterials();
// Pictures laid out as the palette (the effects' texture), by path below the content folder.
std::vector<std::string> buildingPictures();

}  // namespace quorlund::models
