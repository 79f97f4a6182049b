#pragma once
// The farm locations: the four grounds with their building and tree tags, the walkers' crowd
// paths, the trees and their seasonal materials, the weather vane, the bird, the walkers of
// every level band and their click effect.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "MaterialWriter.h"
#include "ModelDescription.h"

namespace quorlund::models {

std::vector<ModelDescription> locationModels();
std::vector<std::pair<std::string, MaterialWriter>> locationMaterials();
// The seasonal palette pictures (below the content tree) with the cells they repaint.
std::vector<std::pair<std::string, std::vector<std::pair<int, uint32_t>>>> seasonalPalettes();

}  // namespace quorlund::models
