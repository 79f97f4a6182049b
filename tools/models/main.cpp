// The model generator: writes every model, animation, material and the palette picture that
// the catalogue describes below the given content folder (the build's store/ parent).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BuildingModels.h"
#include "LocationModels.h"
#include "ModelBuilder.h"
#include "ModelCatalogue.h"
#include "Palette.h"
#include "PngWriter.h"
#include "SceneryModels.h"

using namespace quorlund::models;

namespace {

// Hands ok back unchanged, so that a caller can fold the result into its own flag with &= and go
// on to the next file. Only a failure prints.
bool report(bool ok, const std::string& path) {
    if (!ok) {
        std::fprintf(stderr, "quorlund_models: can't write '%s'\n", path.c_str());
    }
    return ok;
}

// The size test has to come first: with a text shorter than the ending the subtraction would wrap
// round and compare would throw out_of_range.
bool endsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// Names starting with "store/" are written below the content root, others below the default folder.
std::string placed(const std::string& root, const std::string& folder, const std::string& file) {
    // rfind from position 0 can match only at the very start of the name. "store/a.mo" becomes
    // root/store/a.mo, while "a.mo" is glued straight onto folder, which must therefore end in a
    // slash.
    const std::string path = file.rfind("store/", 0) == 0 ? root + "/" + file : folder + file;
    // Taking an error code keeps create_directories from throwing. Nobody reads it here, so a
    // folder that can't be made comes to light only through the caller's write.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return path;
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return report(static_cast<bool>(out), path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorlund_models <folder holding store/>\n");
        // 2 stands for a wrong call, 1 at the end for a run in which something failed.
        return 2;
    }
    const std::string root = argv[1];
    const std::string models = root + "/store/models/";
    std::error_code error;
    // The material and trip animation writes below don't create their folders, so these must exist
    // before them.
    for (const std::string& folder : {models + "animation", models + "materials", root + "/store/textures/models"}) {
        std::filesystem::create_directories(folder, error);
    }
    // Joined with &=, which always runs its right side: after one failure the remaining files are
    // still tried, and the exit code remembers it.
    bool ok = true;
    const std::string palette = root + "/" + ModelCatalogue::kPaletteFile;
    ok &= report(PngWriter::write(palette, Palette::kSize, Palette::kSize, Palette::pixels()), palette);
    for (const std::string& picture : buildingPictures()) {
        const std::string path = root + "/" + picture;
        // Building pictures may name folders that were not made above, so each one makes its own
        // parent first.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
        ok &= report(PngWriter::write(path, Palette::kSize, Palette::kSize, Palette::pixels()), path);
    }
    for (const auto& [file, alpha] : translucentPalettes()) {
        const std::string path = root + "/" + file;
        ok &= report(PngWriter::write(path, Palette::kSize, Palette::kSize, Palette::pixels({}, alpha)), path);
    }
    for (const auto& [file, cells] : seasonalPalettes()) {
        const std::string path = root + "/" + file;
        ok &= report(PngWriter::write(path, Palette::kSize, Palette::kSize, Palette::pixels(cells)), path);
    }
    for (const auto& [file, material] : ModelCatalogue::materials()) {
        ok &= report(material.save(models + "materials/" + file), models + "materials/" + file);
    }
    for (const ModelDescription& description : ModelCatalogue::models()) {
        const ModelBuilder builder(description);
        // The file's ending picks the format: ".mox" is written as text from modelXml(), any other
        // name goes through the model's own save.
        const bool xml = endsWith(description.file, ".mox");
        if (xml && builder.hasGeometry()) {
            std::fprintf(stderr, "quorlund_models: '%s' has parts; XML models hold tags only\n", description.file.c_str());
            // The model is left out, but the loop body goes on: its animations are still built and
            // written, and the run ends with 1.
            ok = false;
        } else if (xml) {
            ok &= writeText(placed(root, models, description.file), builder.modelXml());
        } else {
            const std::string path = placed(root, models, description.file);
            ok &= report(builder.model().save(path), path);
        }
        for (const SkeletalAnimation& animation : description.animations) {
            const std::string path = placed(root, models + "animation/", animation.file);
            ok &= report(builder.skeletal(animation)->SaveToFile(path), path);
        }
        for (const PervertexAnimation& animation : description.morphs) {
            const auto built = builder.pervertex(animation);
            if (endsWith(animation.file, ".moxva") && builder.hasGeometry()) {
                std::fprintf(stderr, "quorlund_models: '%s' moves parts; XML animations hold tags only\n",
                             animation.file.c_str());
                ok = false;
            } else if (endsWith(animation.file, ".moxva")) {
                ok &= writeText(placed(root, models + "animation/", animation.file), ModelBuilder::pervertexXml(*built));
            } else {
                ok &= built->SaveToFile(placed(root, models + "animation/", animation.file));
            }
        }
    }
    for (const auto& [file, text] : tripAnimations()) {
        const std::string path = models + "animation/" + file;
        // The order below matters: fwrite runs first, then fclose whenever the file was opened,
        // even after a short write, so the handle is not leaked. A failed fclose counts as a
        // failed write, because buffered bytes may reach the disk only then.
        std::FILE* out = std::fopen(path.c_str(), "wb");
        const bool written = out != nullptr && std::fwrite(text.data(), 1, text.size(), out) == text.size();
        ok &= report(out != nullptr && std::fclose(out) == 0 && written, path);
    }
    return ok ? 0 : 1;
}
