#pragma once
// The pictures of the collections and the animal book: the empty slot, the round count badge
// and the bonus drops the book shows for an animal (egg, nut paste, sweater).
#include <vector>

#include "PictureCatalogue.h"

namespace quorlund::pictures {

std::vector<PictureRecipe> mapPictures();

}  // namespace quorlund::pictures
