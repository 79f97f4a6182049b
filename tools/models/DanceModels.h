#pragma once
// The outro's dancers: each the same figure as its character (the same human skeleton, so the
// character's walk and idle play on it) under store/models/dance/, with the dance moves shared by
// all nine, written once per dancer under its own file prefix and played by their short names.
#include <string>
#include <vector>

#include "ModelDescription.h"

namespace quorlund::models {

// The moves every dancer has, by the short name the outro plays them by.
const std::vector<std::string>& danceMoves();

std::vector<ModelDescription> danceModels();

}  // namespace quorlund::models
