#pragma once
// The pictures of the play scene's trips and pointer effect: the trip column and clouds, the
// location's trip particles (leaves, a rolling stone, snow) and the on-screen selection ring.
#include <vector>

#include "PictureCatalogue.h"

namespace quorlund::pictures {

std::vector<PictureRecipe> tripPictures();

}  // namespace quorlund::pictures
