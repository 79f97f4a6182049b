// The shipped content of the field creatures and the fireworks (tests run in the build folder):
// every model loads with its animations under the names the game plays and the tags it looks
// up; the path models carry their tags along the curve, facing the way they go, the XML ones
// through the XML readers; the mole sounds decode and are neither silent nor clipped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/Matrix4f.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOModel.h"
#include "resource/ModelLoader.h"
#include "sound/WavDecoder.h"
#include "support/CapturedLog.h"

namespace vek::test {
namespace {

using tesk::ContentManager;
using tesk::MOModel;
using tesk::Vector3f;

// One row of the content table. The load test pairs files[i] with names[i], so the two lists must
// have the same length; tags may be empty for a model the game only draws.
struct Shipped {
    std::string model;               // below store/models/
    std::vector<std::string> files;  // animations below store/models/animation/
    std::vector<std::string> names;  // the names inside them, in the same order
    std::vector<std::string> tags;   // tags the game looks up
};

// Counts from 1, not 0: numbered("tag_bird_", 3) gives tag_bird_1, tag_bird_2 and tag_bird_3. A
// count of 0 gives an empty list.
std::vector<std::string> numbered(const std::string& prefix, int count, const std::string& suffix = "") {
    std::vector<std::string> out;
    for (int index = 1; index <= count; ++index) {
        out.push_back(prefix + std::to_string(index) + suffix);
    }
    return out;
}

// Builds the table in two parts: rows written out one by one, then families whose names follow a
// pattern and are generated by the loops below. New content needs a row here to be covered by the
// load test.
std::vector<Shipped> shipped() {
    std::vector<Shipped> all = {
        {"mole.mob",
         {"mole_grab.mobsa", "mole_in.mobsa", "mole_out.mobsa", "mole_hit.mobsa", "mole_idle.mobsa",
          "mole_hide.mobsa", "mole_shake_off.mobsa"},
         {"grab", "in", "out", "hit", "idle", "hide", "shake_off"},
         {"tag_mole_head", "tag_product"}},
        {"mole_ground.mob",
         {"mole_ground_grab.mobva", "mole_ground_in.mobva", "mole_ground_out.mobva", "mole_ground_hit.mobva",
          "mole_ground_idle.mobva", "mole_ground_hide.mobva"},
         {"grab", "in", "out", "hit", "idle", "hide"},
         {}},
        {"mole_bucket.mob", {"mole_bucket.mobva"}, {"process"}, {}},
        {"mole_helmet.mob", {"mole_helmet.mobva"}, {"process"}, {}},
        {"head_stars.mob", {"head_stars"}, {"process"}, {}},
        {"hit_coin", {"hit_coin.mobva"}, {"process"}, {}},
        {"mole_hit_effect.mob", {"mole_hit_effect.mobva"}, {"process"}, {}},
        {"bird.mob", {"bird_fly.mobsa"}, {"fly"}, {}},
        {"bird_small.mob", {"bird_small_fly.mobsa"}, {"fly"}, {}},
        {"bird_path.mob", {"bird_path.moxva"}, {"process"}, numbered("tag_bird_", 3)},
        {"small_bird_path.mob", {"small_bird_path.moxva"}, {"process"}, numbered("tag_small_bird_", 3)},
        {"apple.mob", {"apple_start"}, {"start"}, {}},
        {"ashberry.mob", {"ashberry_start", "ashberry_decay"}, {"start", "decay"}, {}},
        {"maple_1.mob", {"maple_1_start"}, {"start"}, {}},
        {"butterfly_path.mox", {"butterfly_path.moxva"}, {"process"}, numbered("butterfly_tag_", 5)},
        {"butterfly_path", {"butterfly_path"}, {"process"}, numbered("butterfly_tag_", 5)},
        {"fish_carp.mob", {"fish_carp_swim"}, {"swim"}, {}},
        {"fish_small.mob", {"fish_small_swim"}, {"swim"}, {}},
        {"frog.mob", {"frog_idle", "frog_jump", "frog_look"}, {"idle", "jump", "look"}, {}},
        {"owl.mob",
         {"owl_fly.mobsa", "owl_fly_float.mobsa", "owl_idle.mobsa"},
         {"fly", "fly_float", "idle"},
         {}},
        {"bee.mob", {"bee"}, {"process"}, {}},
        {"bee_path.mob", {"bee_path.moxva"}, {"process"}, {"tag_bee"}},
        {"tumbleweed.mob", {"tumbleweed_twist"}, {"process"}, {}},
        {"tumbleweed_path_game_village",
         {"tumbleweed_path_game_village"},
         {"process"},
         numbered("tag_tumbleweed_", 6)},
        {"web.mob", {}, {}, {}},
        {"web_path", {"web_path"}, {"process"}, {"tag_web"}},
        {"shoot_effect.mob", {"shoot_effect"}, {"process"}, {}},
    };
    // The number appears in all three names: for 2 the model is butterfly_2.mob, the file
    // butterfly_fly_2 and the clip inside it fly_2.
    for (int n = 1; n <= 4; ++n) {
        const std::string number = std::to_string(n);
        all.push_back({"butterfly_" + number + ".mob", {"butterfly_fly_" + number}, {"fly_" + number}, {}});
    }
    // Model and animation share one name per location, such as game_village_owl_path, and each
    // must carry ten owl tags.
    for (const char* location : {"grand_farm", "player_farm", "village"}) {
        const std::string path = std::string("game_") + location + "_owl_path";
        all.push_back({path, {path}, {"process"}, numbered("tag_owl_", 10)});
    }
    // Gathers names only, since a firework's model and animation file are called the same and its
    // clip is "process": 12 numbered ones, 15 by kind, 4 types and 3 rockets, 34 in all.
    std::vector<std::string> fireworks = numbered("firework_", 12);
    for (const char* kind : {"stars", "summer", "autumn", "candy", "plumage"}) {
        // The empty suffix stands for the plain name, so "stars" gives firework_stars,
        // firework_stars_6 and firework_stars_8.
        for (const char* suffix : {"", "_6", "_8"}) {
            fireworks.push_back(std::string("firework_") + kind + suffix);
        }
    }
    for (const std::string& name : numbered("firework_type_", 4)) {
        fireworks.push_back(name);
    }
    for (const char* name : {"rocket_spray", "firework_rocket", "firework_rocket_spray"}) {
        fireworks.push_back(name);
    }
    for (const std::string& name : fireworks) {
        all.push_back({name, {name}, {"process"}, {}});
    }
    return all;
}

// Loads through a content manager of its own and not the shared instance, so each test starts with
// nothing loaded by another.
class FieldContentTest : public ::testing::Test {
protected:
    // The loaders are registered with a null renderer: these tests read the content and draw
    // nothing.
    void SetUp() override { tesk::ModelLoader::registerAll(manager, nullptr); }

    // Declared before the manager, so it is built first and destroyed last and is in place for the
    // manager's whole life.
    tesk::test::CapturedLog log;
    ContentManager manager{ContentManager::Settings{"", nullptr, false}};
};

TEST_F(FieldContentTest, EveryModelLoadsWithItsAnimationsAndTags) {
    for (const Shipped& entry : shipped()) {
        // Puts the model's name into the message of a failure inside this pass, which a loop over
        // a table would otherwise not tell.
        SCOPED_TRACE(entry.model);
        MOModel* model = manager.LoadModel("store/models/" + entry.model);
        ASSERT_NE(model, nullptr);
        // The sum is checked because a path model may consist of tags alone, without a mesh.
        EXPECT_GT(model->getMeshCount() + model->getTagCount(), 0);
        for (const std::string& tag : entry.tags) {
            EXPECT_NE(model->getTag(tag), nullptr) << tag;
        }
        // Guards the loop below, which indexes both lists with one counter.
        ASSERT_EQ(entry.files.size(), entry.names.size());
        for (size_t index = 0; index < entry.files.size(); ++index) {
            tesk::MOAnimation* animation =
                manager.LoadAnimation("store/models/animation/" + entry.files[index]);
            ASSERT_NE(animation, nullptr) << entry.files[index];
            // The game plays a clip by the name stored inside the file, so a right file with a
            // wrong inner name would load and still never play.
            EXPECT_EQ(animation->GetName(), entry.names[index]) << entry.files[index];
            EXPECT_TRUE(animation->isPlayable()) << entry.files[index];
            // AddAnimation may decline a clip; that is accepted only if the model already holds
            // this very animation under the expected name.
            EXPECT_TRUE(model->AddAnimation(animation) ||
                        model->getAnimation(entry.names[index]) == animation)
                << entry.files[index];
        }
    }
    // Looked at once, after all the loads, because a loader can log a complaint and still return a
    // model. The whole log is printed on failure, as the trace of a single model is gone by then.
    const std::string entries = log.entries();
    EXPECT_EQ(entries.find("class=\"error\""), std::string::npos) << entries;
    EXPECT_EQ(entries.find("class=\"warning\""), std::string::npos) << entries;
}

// Judges by the first byte alone. A missing or empty file yields end-of-file, which is not '<', so
// it counts as not XML; so does a file that starts with a blank or a byte order mark.
bool isXml(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return in.get() == '<';
}

// Each path tag moves along the way over the animation and looks where it goes: its -y axis
// (the way the models face) points along the step it takes; the XML names are XML on disk.
TEST_F(FieldContentTest, PathTagsRideTheirCurvesFacingAhead) {
    struct Case {
        const char* model;
        const char* animation;
        const char* tag;
        // Only true is checked; a false row isn't tested for being binary.
        bool xml;
        bool facesAhead;  // owl and butterfly tags carry the game's turn undone: checked in the entity tests
    };
    const Case cases[] = {
        {"bird_path.mob", "bird_path.moxva", "tag_bird_2", true, true},
        {"small_bird_path.mob", "small_bird_path.moxva", "tag_small_bird_1", true, true},
        {"butterfly_path.mox", "butterfly_path.moxva", "butterfly_tag_3", true, false},
        {"bee_path.mob", "bee_path.moxva", "tag_bee", true, true},
        {"web_path", "web_path", "tag_web", false, true},
        {"tumbleweed_path_game_village", "tumbleweed_path_game_village", "tag_tumbleweed_4", false, true},
        {"game_grand_farm_owl_path", "game_grand_farm_owl_path", "tag_owl_7", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        if (c.xml) {
            EXPECT_TRUE(isXml(std::string("store/models/animation/") + c.animation));
        }
        MOModel* master = manager.LoadModel(std::string("store/models/") + c.model);
        ASSERT_NE(master, nullptr);
        std::unique_ptr<MOModel> path = master->createInstance();
        // The instance may already have the clip from its master, in which case having "process"
        // is enough.
        ASSERT_TRUE(
            path->AddAnimation(manager.LoadAnimation(std::string("store/models/animation/") + c.animation)) ||
            path->getAnimation("process") != nullptr);
        path->play("process");
        path->setLoop(false);
        // A zero step puts the tag at the start of its curve before the first position is read.
        path->update(0.0f);
        tesk::MOTag* tag = path->getTag(c.tag);
        ASSERT_NE(tag, nullptr);
        const float total = path->getCurrentAnimation()->getTotalTime();
        // Copied by value, because the tag pointer stays the same and its position changes with
        // each update.
        const Vector3f start = tag->position;
        // Updates add up: 0.4 and then 0.02 of the total sample the tag at 40% and 42% of the way.
        // On a 10-second path that is 4.0 and 4.2 seconds, close enough for the difference to give
        // the direction of travel.
        path->update(total * 0.4f);
        const Vector3f before = tag->position;
        path->update(total * 0.02f);
        const Vector3f after = tag->position;
        EXPECT_GT(Vector3f::distance(start, after), 50.0f);
        if (c.facesAhead) {
            tesk::Matrix4f matrix;
            tag->getMatrix(matrix);
            // Row vectors: -y turned is minus the matrix's second row.
            const Vector3f facing(-matrix[4], -matrix[5], -matrix[6]);
            Vector3f step = after - before;
            // Climbing and sinking are left out: only the heading over the ground is compared.
            step.z = 0;
            // Normalizing a step of almost no length would give a meaningless direction, so the
            // test stops here first.
            ASSERT_GT(step.length(), 0.1f);
            // For unit vectors a dot product of 0.8 is an angle of about 37 degrees, which leaves
            // room for curves and interpolation.
            EXPECT_GT(Vector3f::dot(facing, step.normalized()), 0.8f);
        }
        // A further full length takes the time to 1.42 of the total, past the end, where a clip
        // that doesn't loop must have stopped.
        path->update(total);
        EXPECT_FALSE(path->isPlaying());
    }
}

TEST(FieldSounds, MoleSoundsDecodeAndAreNeitherSilentNorClipped) {
    for (const char* name :
         {"sfx_mole_kick", "sfx_mole", "sfx_mole_coins", "sfx_mole_laugh", "sfx_mole_still"}) {
        SCOPED_TRACE(name);
        std::ifstream in(std::string("store/sounds/") + name + ".wav", std::ios::binary);
        ASSERT_TRUE(in);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string data = bytes.str();
        tesk::WavDecoder::Pcm pcm;
        std::string error;
        ASSERT_TRUE(
            tesk::WavDecoder::decode(reinterpret_cast<const uint8_t*>(data.data()), data.size(), pcm, error))
            << error;
        // The loop below joins bytes in pairs, which makes sense for 16-bit samples only.
        ASSERT_EQ(pcm.bitsPerSample, 16);
        int peak = 0;
        // The bound at + 1 keeps a stray last byte from being read as half a sample. Channels are
        // not told apart: the peak is over all of them.
        for (size_t at = 0; at + 1 < pcm.samples.size(); at += 2) {
            // Low byte first: 0x34, 0x12 gives 0x1234, or 4660, and 0x00, 0x80 gives -32768
            // through the cast to a signed type.
            const int16_t sample = static_cast<int16_t>(pcm.samples[at] | (pcm.samples[at + 1] << 8));
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        // Full scale is 32767, so the peak has to be clearly audible and still stay short of the
        // limit, where clipped samples would sit.
        EXPECT_GT(peak, 3000);
        EXPECT_LT(peak, 32000);
        // The size counts bytes, not samples: at 22050 Hz more than 2205 bytes are needed, about a
        // twentieth of a second of 16-bit mono.
        EXPECT_GT(pcm.samples.size(), static_cast<size_t>(pcm.frequency / 10));
    }
}

}  // namespace
}  // namespace vek::test
