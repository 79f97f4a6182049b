#pragma once
// The sounds of the farm locations: the level music, the ambience of the field and the
// feedback sounds of the play scene.
#include <vector>

#include "SoundCatalogue.h"

namespace soundtool {

std::vector<SoundRecipe> locationSounds();

}  // namespace soundtool
