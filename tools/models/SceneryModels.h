#pragma once
// The play scene's scenery and trips: clouds, light rays, falling leaves, the rainbow, the
// village's tornado, birds, sand and insects, the town's blizzard and lamp glow, the waving
// grass of each location, the truck and the plane of every transport level, and the trip
// panels and their start and finish effects (tag-only models animated by XML animations).
#include <string>
#include <utility>
#include <vector>

#include "ModelDescription.h"

namespace quorlund::models {

std::vector<ModelDescription> sceneryModels();
// The trips' XML per-vertex animations (".moxva"): a file below store/models/animation/ and its
// text.
std::vector<std::pair<std::string, std::string>> tripAnimations();

}  // namespace quorlund::models
