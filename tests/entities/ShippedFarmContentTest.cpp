// The shipped content the farm's entities ask for: every building, effect, crate, tag, item and
// grass file loads through the engine's loaders without a warning and has what the code plays
// and reads; every machine sound decodes and is neither silent nor clipped; the ground textures
// are there.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/Format.h"
#include "model/Building.h"
#include "model/Item.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOModel.h"
#include "resource/ModelLoader.h"
#include "sound/WavDecoder.h"
#include "support/CapturedLog.h"

namespace vek::test {
namespace {

// Loads the real files from the store folder through a content manager of its own and checks them
// against what the entities need. modelWith pairs a model with a clip and proves that they fit;
// the tests walk through codes and levels, then search the captured log, so that a file which
// loads with a complaint fails too. Sounds bypass the manager and go straight to the decoder. The
// paths are relative, so the tests must run from the folder that holds store.
class ShippedFarmContentTest : public ::testing::Test {
protected:
    // The null renderer lets the loaders read models without a graphics device.
    void SetUp() override { tesk::ModelLoader::registerAll(manager, nullptr); }

    // The model with its animation added, or a failure.
    tesk::MOModel* modelWith(const std::string& model, const std::string& animation, const char* name) {
        // Failures here use EXPECT with an early return, because the ASSERT macros can only be
        // used in functions that return void.
        tesk::MOModel* loaded = manager.LoadModel(model);
        EXPECT_NE(loaded, nullptr) << model;
        if (loaded == nullptr) {
            return nullptr;
        }
        tesk::MOAnimation* clip = manager.LoadAnimation(animation);
        EXPECT_NE(clip, nullptr) << animation;
        if (clip == nullptr) {
            return nullptr;
        }
        // The entities play clips by name, so a clip that loads under another name would be of no
        // use to them.
        EXPECT_EQ(clip->GetName(), name) << animation;
        // The clip is tried on an instance made for this purpose; the pointer returned is the
        // loaded model itself.
        EXPECT_TRUE(loaded->createInstance()->AddAnimation(clip)) << animation << " fits " << model;
        return loaded;
    }

    // Declared before the manager, so it is already capturing when the manager is built and still
    // there when it is destroyed.
    tesk::test::CapturedLog log;
    tesk::ContentManager manager{tesk::ContentManager::Settings{"", nullptr, false}};
};

// Covers 17 bases at four levels, 68 models with their work clips, then the storage's box tags,
// the crate and the two building effects.
TEST_F(ShippedFarmContentTest, BuildingsAtEveryLevelWithTheirWork) {
    for (int base = 100; base <= 180; base += 5) {
        for (int level = 1; level <= 4; ++level) {
            const std::string name = Building::modelNameOf(base);
            tesk::MOModel* model = modelWith(tesk::format("store/models/%s_%d.mob", name, level),
                                             tesk::format("store/models/animation/%s_%d.mobva", name, level), "process");
            ASSERT_NE(model, nullptr);
            // Both bounds catch a model exported at the wrong scale, which would load without any
            // warning.
            EXPECT_GT(model->getMaxSizeXY(), 60.0f) << name << level;
            EXPECT_LT(model->getMaxSizeXY(), 220.0f) << name << level;
        }
    }
    for (int level = 1; level <= 4; ++level) {
        tesk::MOModel* tags = manager.LoadModel(tesk::format("store/models/storage_tag_%i", level));
        ASSERT_NE(tags, nullptr);
        // The storage has four places for boxes at level 1 and eight from level 2 on.
        const int count = level == 1 ? 4 : 8;
        for (int u = 1; u <= count; ++u) {
            EXPECT_NE(tags->getTag(tesk::format("tag_box_item_%i", u)), nullptr) << level << " " << u;
        }
        // The loop above proves that the numbered tags exist; the exact count also rules out extra
        // ones.
        EXPECT_EQ(tags->getTagCount(), count);
    }
    EXPECT_GT(manager.LoadModel("store/models/box_item")->getMeshCount(), 0);
    for (const char* effect : {"building_buy", "building_upgrade"}) {
        modelWith(std::string("store/models/") + effect, std::string("store/models/animation/") + effect, "process");
        // modelWith hands back only the model, so the clip is fetched again by name to read its
        // length.
        tesk::MOAnimation* clip = manager.LoadAnimation(std::string("store/models/animation/") + effect);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->getFrameCount(), 40) << effect << ": well past the swap frame 30";
    }
    // Searched last so that it covers all the loads above; the whole log is printed on failure.
    EXPECT_EQ(log.entries().find("class=\"warning\""), std::string::npos) << log.entries();
    EXPECT_EQ(log.entries().find("class=\"error\""), std::string::npos) << log.entries();
}

TEST_F(ShippedFarmContentTest, ItemsAndGrass) {
    // The range runs over the unused codes as well. A code without a file is skipped, so this loop
    // checks the files that are named, not which codes ought to have one.
    for (int type = 300; type <= 402; ++type) {
        const char* file = Item::modelFileOf(type);
        if (file == nullptr) {
            continue;
        }
        tesk::MOModel* model = manager.LoadModel(file);
        ASSERT_NE(model, nullptr) << type;
        EXPECT_GT(model->getMeshCount(), 0) << type;
        EXPECT_GT(model->getMaxSize(), 8.0f) << type;
        EXPECT_LT(model->getMaxSize(), 40.0f) << type;
    }
    // Each of the six variants needs both clips. The results are ignored because modelWith records
    // its own failures.
    for (int variant = 1; variant <= 6; ++variant) {
        modelWith(tesk::format("store/models/grass_%d.mob", variant),
                  tesk::format("store/models/animation/grass_%d_start", variant), "start");
        modelWith(tesk::format("store/models/grass_%d.mob", variant),
                  tesk::format("store/models/animation/grass_%d_wiggle", variant), "wiggle");
    }
    EXPECT_EQ(log.entries().find("class=\"warning\""), std::string::npos) << log.entries();
    EXPECT_EQ(log.entries().find("class=\"error\""), std::string::npos) << log.entries();
    // Only the presence of these textures is checked; they are not decoded here.
    for (const char* texture : {"shadow.png", "aura_buildings.png", "aura_item.png"}) {
        EXPECT_TRUE(std::filesystem::exists(std::string("store/textures/") + texture)) << texture;
    }
}

// Measures peak, mean loudness and length of each sound, since a file can decode without error and
// still be silent, clipped or cut short.
TEST_F(ShippedFarmContentTest, MachineSoundsDecodeAudiblyWithoutClipping) {
    const char* sounds[] = {"sfx_well_1",         "sfx_well_2",      "sfx_well_3",  "sfx_mix",     "sfx_dryer",
                            "sfx_bakery",         "sfx_confectionary", "sfx_butcher", "sfx_separator", "sfx_butter",
                            "sfx_spin",           "sfx_cheese",      "sfx_sausage", "sfx_dye",     "sfx_weaver",
                            "sfx_parlour",        "sfx_smoke",       "sfx_grill",   "sfx_product_off", "sfx_plant_grass"};
    for (const char* sound : sounds) {
        const std::string path = std::string("store/sounds/") + sound + ".wav";
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        // The extra parentheses round the first iterator keep the compiler from reading this line
        // as a function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        tesk::WavDecoder::Pcm pcm;
        std::string error;
        ASSERT_TRUE(tesk::WavDecoder::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), pcm, error))
            << path << ": " << error;
        // Has to come before the cast below, which would turn samples of another width into noise.
        ASSERT_EQ(pcm.bitsPerSample, 16) << path;
        const auto* samples = reinterpret_cast<const int16_t*>(pcm.samples.data());
        // Two bytes make one sample, and the samples of all channels are counted together.
        const size_t count = pcm.samples.size() / 2;
        int peak = 0;
        double energy = 0.0;
        for (size_t i = 0; i < count; ++i) {
            // Widened to int before abs, so -32768 becomes 32768 and fails the clipping check
            // instead of overflowing.
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
            // Summed as double because one full-scale square is already about 1.07 billion, and
            // two would overflow a 32-bit int.
            energy += static_cast<double>(samples[i]) * samples[i];
        }
        // An empty file divides by 1 rather than 0 and then fails on an rms of 0.
        const double rms = std::sqrt(energy / static_cast<double>(std::max<size_t>(count, 1)));
        EXPECT_LT(peak, 32767) << path << " clips";
        EXPECT_GT(peak, 3000) << path << " is nearly silent";
        EXPECT_GT(rms, 300.0) << path;
        // Asks for more than a tenth of a second on one channel: over 4410 samples at 44100 Hz.
        EXPECT_GT(count, static_cast<size_t>(pcm.frequency / 10)) << path;
    }
}

}  // namespace
}  // namespace vek::test
