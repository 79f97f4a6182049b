/*
 * Loads model files from the store folder through a real ContentManager and checks that they load,
 * animate and stay in proportion. Each test makes its own manager and registers the model loaders
 * on it before the first load. A clip is loaded, added to a model and started by its short name;
 * update() then moves the model on, and the test reads the resulting vertex positions. Paths are
 * relative, so the working folder has to contain store. Two of the tests also search the captured
 * log for errors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOMaterial.h"
#include "resource/MOMesh.h"
#include "resource/MOModel.h"
#include "resource/ModelLoader.h"
#include "support/CapturedLog.h"

namespace tesk::test {
namespace {

// Every model, animation and material of the laid-out content tree (tests run in the build
// folder) loads through the content manager without a warning or an error.
TEST(ShippedModels, EveryFileLoadsCleanly) {
    ContentManager manager(ContentManager::Settings{"", nullptr, false});
    ModelLoader::registerAll(manager, nullptr);
    int files = 0;
    // Created before the first load, so the messages of every file in the walk end up in one log.
    CapturedLog log;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("store/models")) {
        const std::string name = entry.path().generic_string();
        const std::string extension = entry.path().extension().string();
        if (extension == ".mob" || extension == ".mox") {
            // Meshes and tags are added together, so a model that has only tags passes too.
            EXPECT_GT(manager.LoadModel(name)->getMeshCount() + manager.LoadModel(name)->getTagCount(), 0) << name;
        } else if (extension == ".mobsa" || extension == ".moxsa" || extension == ".mobva" || extension == ".moxva") {
            MOAnimation* animation = manager.LoadAnimation(name);
            ASSERT_NE(animation, nullptr) << name;
            EXPECT_TRUE(animation->isPlayable()) << name;
        } else if (extension == ".mom") {
            EXPECT_NE(manager.LoadMaterial(name), nullptr) << name;
        } else {
            // Skips the count below, so folders and files of other types don't help to reach the
            // minimum.
            continue;
        }
        ++files;
    }
    // Without a minimum, a folder with no matching files would pass with nothing checked.
    EXPECT_GE(files, 3);
    const std::string entries = log.entries();
    EXPECT_EQ(entries.find("class=\"error\""), std::string::npos) << entries;
    EXPECT_EQ(entries.find("class=\"warning\""), std::string::npos) << entries;
}

TEST(ShippedModels, ChickenWalks) {
    ContentManager manager(ContentManager::Settings{"", nullptr, false});
    ModelLoader::registerAll(manager, nullptr);
    MOModel* chicken = manager.LoadModel("store/models/chicken.mob");
    ASSERT_NE(chicken, nullptr);
    MOAnimation* walk = manager.LoadAnimation("store/models/animation/chicken_walk.mobsa");
    ASSERT_NE(walk, nullptr);
    // play() below selects the clip by this name and not by its file name.
    EXPECT_EQ(walk->GetName(), "walk");
    ASSERT_TRUE(chicken->AddAnimation(walk));
    EXPECT_EQ(chicken->getWrappedMeshAt(0)->getMaterialFileName(), "skinned.mom");
    EXPECT_GT(chicken->getMaxSizeZ(), 20.0f);
    EXPECT_LT(chicken->getMaxSizeZ(), 40.0f);
    chicken->play("walk");
    chicken->setLoop(true);
    // A copy, not a reference, so it keeps the old position when update() moves the vertices.
    const Vector3f before = chicken->getFirstMesh()->getBufferVertices().back().position;
    chicken->update(0.2f);
    EXPECT_TRUE(chicken->isPlaying());
    // The last vertex stands for the whole mesh: if it has moved after 0.2, the clip is reaching
    // the vertices.
    EXPECT_NE(chicken->getFirstMesh()->getBufferVertices().back().position, before);

    for (const char* name : {"store/models/materials/default.mom", "store/models/materials/skinned.mom"}) {
        MOMaterial* material = manager.LoadMaterial(name);
        ASSERT_NE(material, nullptr) << name;
        ASSERT_NE(material->getSlot("diffuse"), nullptr) << name;
        EXPECT_EQ(material->getSlot("diffuse")->key, "store/textures/models/palette") << name;
    }
    // The slot's key has no extension; the picture on disk that goes with it is a .png.
    EXPECT_TRUE(std::filesystem::exists("store/textures/models/palette.png"));
}

// The robot helpers wear one tin figure on skeletons of their own; a clip baked for another
// skeleton would lift the figure off the ground or pull it apart. Each plays every clip the game
// loads for it (the walkers' and the cut scenes') with its feet near the ground and its parts
// together, and stands about as tall as the people around it.
TEST(ShippedModels, RobotHelpersPlayEveryClipTheGameLoads) {
    struct Robot {
        const char* stem;
        std::vector<const char*> clips;
        float lowest, highest;  // its bind height must fall between
    };
    // The clip names serve twice, as the end of the file name and as the name given to
    // SetAnimation: "idle_2" is read from npc_helper_1_idle_2.mobsa.
    const Robot robots[] = {
        {"npc_helper_1", {"idle", "walk", "sorrow", "idle_2", "happy"}, 70.0f, 95.0f},
        {"npc_helper_2", {"idle", "walk", "happy", "sorrow", "round"}, 85.0f, 105.0f},
    };
    ContentManager manager(ContentManager::Settings{"", nullptr, false});
    ModelLoader::registerAll(manager, nullptr);
    CapturedLog log;
    for (const Robot& robot : robots) {
        MOModel* model = manager.LoadModel(std::string("store/models/") + robot.stem + ".mob");
        ASSERT_NE(model, nullptr) << robot.stem;
        ASSERT_EQ(model->getMeshCount(), 1) << robot.stem;
        // Taken before any clip is added, so it is the height at rest, and the limits below scale
        // with it. At a height of 80, the top must stay under 94 and the reach to the side under
        // 48.
        const float height = model->getMaxSizeZ();
        EXPECT_GT(height, robot.lowest) << robot.stem;
        EXPECT_LT(height, robot.highest) << robot.stem;
        for (const char* clip : robot.clips) {
            const std::string file = std::string("store/models/animation/") + robot.stem + "_" + clip + ".mobsa";
            ASSERT_TRUE(model->AddAnimation(manager.LoadAnimation(file))) << file;
            ASSERT_TRUE(model->SetAnimation(clip)) << file;
            model->setLoop(true);
            // Eight steps of 0.15 cover 1.2 of playing time, with the pose checked after each;
            // looping keeps shorter clips moving.
            for (int step = 0; step < 8; ++step) {
                model->update(0.15f);
                // The start values lie far outside any real figure, so the first vertex replaces
                // low and high. A mesh with no vertices would leave low at 1e9 and fail the ground
                // check.
                float low = 1e9f, high = -1e9f, wide = 0;
                for (const auto& vertex : model->getFirstMesh()->getBufferVertices()) {
                    low = std::min(low, vertex.position.z);
                    high = std::max(high, vertex.position.z);
                    // The farthest reach from the z axis along x or y, so about half the figure's
                    // width and not all of it.
                    wide = std::max({wide, std::abs(vertex.position.x), std::abs(vertex.position.y)});
                }
                // The lowest vertex may lie between -4 and 12, which leaves room for a lifted or
                // slightly sunken foot.
                EXPECT_GT(low, -4.0f) << file << " at step " << step;
                EXPECT_LT(low, 12.0f) << file << " at step " << step << ": off the ground";
                EXPECT_LT(high, height + 14.0f) << file << " at step " << step;
                EXPECT_LT(wide, height * 0.6f) << file << " at step " << step << ": pulled apart";
            }
        }
    }
    const std::string entries = log.entries();
    // Looks for errors only; unlike the first test, this one lets warnings pass.
    EXPECT_EQ(entries.find("class=\"error\""), std::string::npos) << entries;
}

}  // namespace
}  // namespace tesk::test
