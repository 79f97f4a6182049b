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

// Where the truck and the plane stand on every farm, and where their trips start and end. The
// truck stands up its road, clear of the window's edge on the widest and the narrowest windows
// with the board that sells its next level beside it.
inline const Vector3f kTruckHome{590, -250, 0};
inline const Vector3f kPlaneHome{-760, 420, 0};

std::vector<ModelDescription> locationModels();
std::vector<std::pair<std::string, MaterialWriter>> locationMaterials();
// The seasonal palette pictures (below the content tree) with the cells they repaint.
std::vector<std::pair<std::string, std::vector<std::pair<int, uint32_t>>>> seasonalPalettes();

}  // namespace quorlund::models
