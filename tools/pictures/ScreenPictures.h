#pragma once
// The pictures of the start-up and the main menu: our logo marks, the loading pictures and the
// player characters' icons for the outfit choice.
#include <vector>

#include "PictureCatalogue.h"

namespace quorlund::pictures {

std::vector<PictureRecipe> screenPictures();

}  // namespace quorlund::pictures
