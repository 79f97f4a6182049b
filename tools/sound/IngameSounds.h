#pragma once
// The in-level menu's sounds: the two chimes the options play as volume samples.
#include <vector>

#include "SoundCatalogue.h"

namespace soundtool {

std::vector<SoundRecipe> ingameSounds();

}  // namespace soundtool
