#pragma once
// The story scenes' ground marks: a boot print, a chicken's three-toed print and the car's
// tyre track, which tiles along its length.
#include <vector>

#include "PictureCatalogue.h"

namespace quorlund::pictures {

std::vector<PictureRecipe> storyPictures();
// The story characters' hint portraits missing from the character family.
std::vector<PictureRecipe> storyPortraitPictures();

}  // namespace quorlund::pictures
