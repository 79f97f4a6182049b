// The picture generator: paints every picture of the catalogue and writes it as PNG below the
// build folder given as the only argument.
#include <cstdio>
#include <filesystem>
#include <string>

#include "PictureCatalogue.h"
#include "PngWriter.h"

using namespace quorlund::pictures;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorlund_pictures <build folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    bool ok = true;
    for (const PictureRecipe& recipe : PictureCatalogue::all()) {
        const std::string path = root + "/" + recipe.path;
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
        Canvas canvas(recipe.width, recipe.height);
        recipe.paint(canvas);
        if (!quorlund::models::PngWriter::write(path, recipe.width, recipe.height, canvas.rgba())) {
            std::fprintf(stderr, "quorlund_pictures: can't write '%s'\n", path.c_str());
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
