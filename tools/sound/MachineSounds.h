#pragma once
// The farm buildings' work voices (whirr, clank, bubbling, splash) and the sounds of products
// on the field: spoiling and planting grass.
#include <vector>

#include "SoundCatalogue.h"

namespace soundtool {

std::vector<SoundRecipe> machineSounds();

}  // namespace soundtool
