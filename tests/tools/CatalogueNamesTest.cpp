// Every generated file comes from one recipe: two families that ship the same name would
// silently overwrite each other, whichever the tool happens to write last.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "ModelCatalogue.h"
#include "PictureCatalogue.h"
#include "SoundCatalogue.h"

namespace {

void expectUnique(std::map<std::string, int>& seen, const std::string& path) {
    EXPECT_EQ(++seen[path], 1) << path << " comes from more than one recipe";
}

// Where the model tool writes a file: a name starting with "store/" stands as it is.
std::string placed(const std::string& folder, const std::string& file) {
    return file.rfind("store/", 0) == 0 ? file : folder + file;
}

TEST(CatalogueNames, EveryGeneratedFileHasOneRecipe) {
    std::map<std::string, int> seen;
    for (const quorlund::models::ModelDescription& model : quorlund::models::ModelCatalogue::models()) {
        expectUnique(seen, placed("store/models/", model.file));
        for (const quorlund::models::SkeletalAnimation& animation : model.animations) {
            expectUnique(seen, placed("store/models/animation/", animation.file));
        }
        for (const quorlund::models::PervertexAnimation& animation : model.morphs) {
            expectUnique(seen, placed("store/models/animation/", animation.file));
        }
    }
    for (const quorlund::pictures::PictureRecipe& picture : quorlund::pictures::PictureCatalogue::all()) {
        expectUnique(seen, picture.path);
    }
    for (const soundtool::SoundRecipe& sound : soundtool::SoundCatalogue::all()) {
        expectUnique(seen, sound.path);
    }
}

}  // namespace

namespace {

TEST(CatalogueSounds, EverySampleIsAFiniteNumber) {
    const soundtool::Synth synth(soundtool::SoundCatalogue::kRate);
    for (const soundtool::SoundRecipe& sound : soundtool::SoundCatalogue::all()) {
        const std::vector<float> samples = sound.make(synth);
        ASSERT_FALSE(samples.empty()) << sound.path;
        size_t bad = 0;
        for (float sample : samples) {
            bad += std::isfinite(sample) ? 0 : 1;
        }
        EXPECT_EQ(bad, 0u) << sound.path << " has samples that are not numbers";
    }
}

}  // namespace
