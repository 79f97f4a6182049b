#pragma once
// The planet hub's music.
#include <vector>

#include "SoundCatalogue.h"

namespace soundtool {

std::vector<SoundRecipe> hubSounds();

}  // namespace soundtool
