#pragma once
// The cut scenes' stages (tag-only models whose "process" animation moves the camera pair, the
// cast's spots and the props' paths over the place they play at), and the props and clips only
// the cut scenes use: the farm car with its wheel tags, the robot helper's extra clips.
#include <vector>

#include "ModelDescription.h"

namespace quorlund::models {

std::vector<ModelDescription> cutSceneModels();

}  // namespace quorlund::models
