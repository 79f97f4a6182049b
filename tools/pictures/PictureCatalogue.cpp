#include "PictureCatalogue.h"

#include <algorithm>
#include <iterator>

#include "ScreenPictures.h"

namespace quorlund::pictures {

// One entry a family of pictures.
std::vector<PictureRecipe> PictureCatalogue::all() {
<<<<<<< HEAD
    std::vector<PictureRecipe> pictures = enginePictures();
=======
    std::vector<PictureRecipe> pictures;
    std::ranges::move(screenPictures(), std::back_inserter(pictures));
>>>>>>> screens
    return pictures;
}

}  // namespace quorlund::pictures
