#pragma once
// The picture families of the HUD: every icon and hint picture the game's icon tables, hints,
// notifications, pop-ups and combo meter read below "store/textures/ui/". One source file per
// family.
#include <vector>

#include "PictureCatalogue.h"

namespace quorlund::pictures {

std::vector<PictureRecipe> creaturePictures();
std::vector<PictureRecipe> goodsPictures();
std::vector<PictureRecipe> buildingPictures();
std::vector<PictureRecipe> characterPictures();
std::vector<PictureRecipe> achievementPictures();
std::vector<PictureRecipe> collectionPictures();
std::vector<PictureRecipe> hintPictures();

}  // namespace quorlund::pictures
