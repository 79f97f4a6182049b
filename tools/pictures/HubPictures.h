#pragma once
// The planet hub's pictures: the atmosphere's soft glow (also the clouds' puff) and the help
// book's 39 pages.
#include <vector>

#include "PictureCatalogue.h"

namespace quorlund::pictures {

std::vector<PictureRecipe> hubPictures();

}  // namespace quorlund::pictures
