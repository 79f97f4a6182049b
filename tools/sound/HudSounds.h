#pragma once
// The sounds of the HUD: the goals panel's rising blip when a goal's count grows and its
// bright two-note call when a goal is reached.
#include <vector>

#include "SoundCatalogue.h"

namespace soundtool {

std::vector<SoundRecipe> hudSounds();

}  // namespace soundtool
