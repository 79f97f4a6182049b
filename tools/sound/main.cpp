// Writes every sound of the catalogue below the build folder given as the only argument:
//   store/sounds/*.wav   short effects, 16-bit, 44.1 kHz
//   store/music/*.ogg    music loops, Ogg Vorbis
//   fixtures/sound/*     known tones for the tests that listen to what is played
#include <cstdio>
#include <filesystem>
#include <string>

#include "OggWriter.h"
#include "SoundCatalogue.h"
#include "WavWriter.h"

using soundtool::OggWriter;
using soundtool::SoundCatalogue;
using soundtool::SoundRecipe;
using soundtool::Synth;
using soundtool::WavWriter;

namespace {

bool write(const std::string& path, const SoundRecipe& recipe, const Synth& synth) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    const std::vector<float> samples = recipe.make(synth);
    const bool ogg = path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
    const bool ok = ogg ? OggWriter::write(path, samples, recipe.channels, SoundCatalogue::kRate, 0.3f)
                        : WavWriter::write(path, samples, recipe.channels, SoundCatalogue::kRate);
    if (!ok) {
        std::fprintf(stderr, "sound_gen: cannot write %s\n", path.c_str());
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_gen <build folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    const Synth synth(SoundCatalogue::kRate);
    bool ok = true;
    for (const SoundRecipe& recipe : SoundCatalogue::all()) {
        ok = write(root + "/" + recipe.path, recipe, synth) && ok;
    }
    return ok ? 0 : 1;
}
