#pragma once
// The sounds of the moles: the kick of a hit, the digging squeak, the coins of a knocked-out mole,
// its laugh and the tease of a mole that stays too long.
#include <vector>

#include "SoundCatalogue.h"

namespace soundtool {

std::vector<SoundRecipe> fieldSounds();

}  // namespace soundtool
