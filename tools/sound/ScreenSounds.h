#pragma once
// The sounds of the start-up and the menus: the hub's music, the menu effects, the clouds
// between hub and map and the title's chime.
#include <vector>

#include "SoundCatalogue.h"

namespace soundtool {

std::vector<SoundRecipe> screenSounds();

}  // namespace soundtool
