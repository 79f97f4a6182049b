#pragma once
// The main menu's title ("logo": the game's name in blocks on a wooden board; "logo_effects":
// leaves around it), both in window pixels for an orthographic pass, and the clouds that close
// and open between the hub and the level map ("map_clouds").
#include <string>
#include <utility>
#include <vector>

#include "MaterialWriter.h"
#include "ModelDescription.h"

namespace quorlund::models {

std::vector<ModelDescription> logoModels();
// The clouds' own material ("map_clouds.mom"), which the game colours as they fade.
std::vector<std::pair<std::string, MaterialWriter>> logoMaterials();

}  // namespace quorlund::models
