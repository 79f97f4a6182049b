#include "PictureCatalogue.h"

#include <algorithm>
#include <iterator>

#include "ScreenPictures.h"
#include "TripPictures.h"

namespace quorlund::pictures {

// One entry a family of pictures.
std::vector<PictureRecipe> PictureCatalogue::all() {
    std::vector<PictureRecipe> pictures = enginePictures();
    std::ranges::move(screenPictures(), std::back_inserter(pictures));
    for (PictureRecipe& recipe : tripPictures()) {
        pictures.push_back(std::move(recipe));
    }
    return pictures;
}

}  // namespace quorlund::pictures
