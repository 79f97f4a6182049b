#pragma once
// Every sound the generator writes: a path below the build folder, the channel count and the
// recipe that synthesises it. The ending of the path picks the format (".wav" or ".ogg"). Each
// family of sounds lives in its own source file; the catalogue lists the families.
#include <functional>
#include <string>
#include <vector>

#include "Synth.h"

namespace soundtool {

struct SoundRecipe {
    std::string path;
    int channels = 1;
    std::function<std::vector<float>(const Synth&)> make;
};

class SoundCatalogue {
public:
    static constexpr int kRate = 44100;

    static std::vector<SoundRecipe> all();
    // The first sounds of the engine: button clicks, purchases, the home music and the fixtures
    // the sound tests listen for.
    static std::vector<SoundRecipe> engineSounds();
    // The animals' two calls each, the bear's fall and the knock of its capture box.
    static std::vector<SoundRecipe> animalSounds();
};

}  // namespace soundtool
