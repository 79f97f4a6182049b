#include <gtest/gtest.h>

#include <filesystem>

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
    CapturedLog log;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("store/models")) {
        const std::string name = entry.path().generic_string();
        const std::string extension = entry.path().extension().string();
        if (extension == ".mob" || extension == ".mox") {
            EXPECT_GT(manager.LoadModel(name)->getMeshCount() + manager.LoadModel(name)->getTagCount(), 0) << name;
        } else if (extension == ".mobsa" || extension == ".moxsa" || extension == ".mobva" || extension == ".moxva") {
            MOAnimation* animation = manager.LoadAnimation(name);
            ASSERT_NE(animation, nullptr) << name;
            EXPECT_TRUE(animation->isPlayable()) << name;
        } else if (extension == ".mom") {
            EXPECT_NE(manager.LoadMaterial(name), nullptr) << name;
        } else {
            continue;
        }
        ++files;
    }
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
    EXPECT_EQ(walk->GetName(), "walk");
    ASSERT_TRUE(chicken->AddAnimation(walk));
    EXPECT_EQ(chicken->getWrappedMeshAt(0)->getMaterialFileName(), "skinned.mom");
    EXPECT_GT(chicken->getMaxSizeZ(), 20.0f);
    EXPECT_LT(chicken->getMaxSizeZ(), 40.0f);
    chicken->play("walk");
    chicken->setLoop(true);
    const Vector3f before = chicken->getFirstMesh()->getBufferVertices().back().position;
    chicken->update(0.2f);
    EXPECT_TRUE(chicken->isPlaying());
    EXPECT_NE(chicken->getFirstMesh()->getBufferVertices().back().position, before);

    for (const char* name : {"store/models/materials/default.mom", "store/models/materials/skinned.mom"}) {
        MOMaterial* material = manager.LoadMaterial(name);
        ASSERT_NE(material, nullptr) << name;
        ASSERT_NE(material->getSlot("diffuse"), nullptr) << name;
        EXPECT_EQ(material->getSlot("diffuse")->key, "store/textures/models/palette") << name;
    }
    EXPECT_TRUE(std::filesystem::exists("store/textures/models/palette.png"));
}

}  // namespace
}  // namespace tesk::test
