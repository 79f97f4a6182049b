#pragma once
// The play scene's scenery and trips: clouds, light rays, falling leaves, the rainbow, the
// village's tornado, birds, sand and insects, the town's blizzard and lamp glow, the waving
// grass of each location, the truck and the plane of every transport level, and the trip
// panels and their start and finish effects (tag-only models animated by XML animations).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "MaterialWriter.h"
#include "ModelDescription.h"

namespace quorlund::models {

std::vector<ModelDescription> sceneryModels();
// The trips' XML per-vertex animations (".moxva"): a file below store/models/animation/ and its
// text.
std::vector<std::pair<std::string, std::string>> tripAnimations();
// The light rays' material: blended, without depth writes, over a translucent palette.
std::vector<std::pair<std::string, MaterialWriter>> sceneryMaterials();
// Copies of the palette with every cell at one opacity: a picture below store/ and its alpha.
std::vector<std::pair<std::string, uint8_t>> translucentPalettes();

}  // namespace quorlund::models
