#include "PictureCatalogue.h"

#include <algorithm>
#include <iterator>

#include "ScreenPictures.h"

namespace quorlund::pictures {

// One entry a family of pictures.
std::vector<PictureRecipe> PictureCatalogue::all() {
    std::vector<PictureRecipe> pictures = enginePictures();
    std::ranges::move(screenPictures(), std::back_inserter(pictures));
    return pictures;
}

}  // namespace quorlund::pictures
