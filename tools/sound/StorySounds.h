#pragma once
// The story scenes' sounds: the music of the town, the grand farm and the village, the jig
// of the outro, footsteps on earth and stone, and the cut scenes' effects (the flying plate,
// the car, the fountain).
#include <vector>

#include "SoundCatalogue.h"

namespace soundtool {

std::vector<SoundRecipe> storySounds();

}  // namespace soundtool
