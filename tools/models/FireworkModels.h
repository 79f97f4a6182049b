#pragma once
// The level-end fireworks: rockets that rise and burst, bursts on their own (laid over a rocket
// of the same size), and the sprays. They are drawn in window pixels, turned half a circle about
// z, so they rise along +y and lie flat in x/y, facing z. A firework's origin is where it bursts
// (its rocket comes from below); a spray's is its foot.
#include <vector>

#include "ModelDescription.h"

namespace quorlund::models {

std::vector<ModelDescription> fireworkModels();

}  // namespace quorlund::models
