#pragma once
// The in-level HUD's pictures: the medal stopwatches, the two ends of the transport path, the
// coin and the path strip.
#include <vector>

#include "PictureCatalogue.h"

namespace quorlund::pictures {

std::vector<PictureRecipe> ingamePictures();

}  // namespace quorlund::pictures
