// The sky-box generator: paints the cube maps of the farm locations below the given content
// folder (the build's store/ parent).
#include <cstdio>
#include <filesystem>
#include <string>

#include "DdsCubeWriter.h"
#include "SkyPainter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorlund_skyboxes <folder holding store/>\n");
        return 2;
    }
    const std::string root = argv[1];
    std::error_code error;
    std::filesystem::create_directories(root + "/store/textures/skybox", error);
    bool ok = true;
    for (const skytool::Sky& sky : skytool::SkyPainter::locationSkies()) {
        const std::string path = root + "/" + sky.file;
        if (!skytool::DdsCubeWriter(skytool::SkyPainter::kSide, skytool::SkyPainter::faces(sky)).save(path)) {
            std::fprintf(stderr, "quorlund_skyboxes: can't write '%s'\n", path.c_str());
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
