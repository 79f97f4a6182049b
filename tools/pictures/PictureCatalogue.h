#pragma once
// Every picture the generator writes: a path below the build folder (".png"), its size and the
// painter that draws it. Each family of pictures lives in its own source file; the catalogue
// lists the families.
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace quorlund::pictures {

struct PictureRecipe {
    std::string path;
    int width = 0;
    int height = 0;
    std::function<void(Canvas&)> paint;
};

class PictureCatalogue {
public:
    static std::vector<PictureRecipe> all();
    // The pictures the engine's controls need (the text field's caret).
    static std::vector<PictureRecipe> enginePictures();
};

}  // namespace quorlund::pictures
