#pragma once
// The story scenes' props: the credits ride (camera and walkers on tag paths), the player's
// farm's wharf and kite, the village's bug paths, the smoke tube, the robot helper, the flying
// saucer's glow and sparks, the saucer stuck in the ground, the shovel and the photo.
#include <vector>

#include "ModelDescription.h"

namespace quorlund::models {

std::vector<ModelDescription> storyPropModels();

}  // namespace quorlund::models
