#pragma once
// The models of the HUD's goals panel, drawn in a pixel projection (y grows downwards) about
// 100 units across: a golden starburst that turns and a green tick that bobs, each with its
// animation "process".
#include <vector>

#include "ModelDescription.h"

namespace quorlund::models {

std::vector<ModelDescription> hudModels();

}  // namespace quorlund::models
