#pragma once
// The products lying on the field (one model per product code, as its "$item_" text names it),
// the three interaction goods and six tufts of grass that grow out of the ground and wiggle.
#include <vector>

#include "ModelDescription.h"

namespace quorlund::models {

std::vector<ModelDescription> itemModels();

}  // namespace quorlund::models
