/*
 * Joins the recipe lists of the picture families into one vector, in the order of the calls. The
 * families return fresh vectors, so their recipes are moved rather than copied, which spares the
 * paths and the painters' captured data.
 */
#include "PictureCatalogue.h"

#include <algorithm>
#include <iterator>

#include "HubPictures.h"
#include "HudPictures.h"
#include "IngamePictures.h"
#include "MapPictures.h"
#include "ScreenPictures.h"
#include "StoryPictures.h"
#include "TripPictures.h"

namespace quorlund::pictures {

// One entry a family of pictures.
std::vector<PictureRecipe> PictureCatalogue::all() {
    // The engine's own list becomes the start of the result, and the others are appended to it.
    // Recipes are not compared: if two families gave the same path, both would stay in the list.
    std::vector<PictureRecipe> pictures = enginePictures();
    std::ranges::move(screenPictures(), std::back_inserter(pictures));
    std::ranges::move(creaturePictures(), std::back_inserter(pictures));
    std::ranges::move(goodsPictures(), std::back_inserter(pictures));
    std::ranges::move(buildingPictures(), std::back_inserter(pictures));
    std::ranges::move(characterPictures(), std::back_inserter(pictures));
    std::ranges::move(achievementPictures(), std::back_inserter(pictures));
    std::ranges::move(collectionPictures(), std::back_inserter(pictures));
    std::ranges::move(hintPictures(), std::back_inserter(pictures));
    std::ranges::move(tripPictures(), std::back_inserter(pictures));
    std::ranges::move(ingamePictures(), std::back_inserter(pictures));
    std::ranges::move(storyPictures(), std::back_inserter(pictures));
    std::ranges::move(hubPictures(), std::back_inserter(pictures));
    std::ranges::move(mapPictures(), std::back_inserter(pictures));
    std::ranges::move(storyPortraitPictures(), std::back_inserter(pictures));
    // A new family shows up in the catalogue once its list is appended above.
    return pictures;
}

}  // namespace quorlund::pictures
