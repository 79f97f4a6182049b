#include "PictureCatalogue.h"

namespace quorlund::pictures {

// One entry a family of pictures.
std::vector<PictureRecipe> PictureCatalogue::all() {
    std::vector<PictureRecipe> pictures = enginePictures();
    return pictures;
}

}  // namespace quorlund::pictures
