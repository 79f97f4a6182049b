#pragma once
// The collections' exchange: a piece swapped in the shuffle and the chime of the pieces won.
#include <vector>

#include "SoundCatalogue.h"

namespace soundtool {

std::vector<SoundRecipe> mapSounds();

}  // namespace soundtool
