/*
 * Checks the scenery of a loaded play scene frame by frame: clouds, trees, grass, the two walkers,
 * the tutorial marker, the car's glow and the particle pass. Tests open a location through the
 * fixture, render with a frame time they can set, and compare timers, transforms, materials or the
 * draws kept by the recording device. The feature table and the renderer are shared between tests,
 * so TearDown puts back a fresh table, and the test that hangs its own particle step into the
 * renderer takes it out again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/FeatureConfig.h"
#include "level/GameTutorial.h"
#include "level/PlaySceneFixture.h"
#include "model/GameTrigger.h"
#include "model/GameTriggers.h"
#include "model/LevelInfo.h"
#include "platform/gfx/RecordingDevice.h"
#include "resource/MOMaterial.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"
#include "support/CountingParticles.h"

namespace vek::test {
namespace {

// A play scene whose frame time the test sets.
class SteppedScene : public TestPlayScene {
public:
    using TestPlayScene::TestPlayScene;
    // Seconds per frame. frameTime() reads it on each call, so a test can change it between two
    // renders.
    float step = 1.0f / 60.0f;

protected:
    float frameTime() const override { return step; }
};

// The feature table with only the named feature priced, switched off by a slow CPU.
void switchOff(const std::string& feature) {
    std::string text =
        "Feature type,CPU (200),RAM (300),GPU "
        "(500),CPU_TIME,CPU_WEIGHT,RAM_TIME,RAM_WEIGHT,GPU_TIME,GPU_WEIGHT\n";
    // The table gets 27 rows: the named feature first with a CPU price of 10, then SPARE_1 to
    // SPARE_26 with prices of 0.
    for (int i = 0; i < 27; ++i) {
        text += (i == 0 ? feature : "SPARE_" + std::to_string(i)) + (i == 0 ? ",10,0,0" : ",0,0,0");
        // The first five rows also carry the time and weight pairs, the same for CPU, RAM and GPU:
        // 500,10 in row 0, then 400,20 and so on down to 100,50 in row 4.
        if (i < 5) {
            const std::string pair = std::to_string(500 - 100 * i) + "," + std::to_string(10 + 10 * i);
            text += "," + pair + "," + pair + "," + pair;
        } else {
            // Six empty fields keep these rows at the header's ten columns.
            text += ",,,,,,";
        }
        text += "\n";
    }
    tesk::FeatureConfig* config = tesk::FeatureConfig::getInstance();
    ASSERT_TRUE(config->loadText(text));
    // The CPU figure lies far above the table's largest time, 500, while the other two lie below
    // its smallest, 100, so that only the CPU is slow.
    config->score(100000.0, 50.0, 50.0, true);
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but goes on.
    ASSERT_FALSE(config->isEnabled(feature));
}

class WorldVisualsTest : public PlaySceneFixture {
protected:
    void TearDown() override {
        // The scene goes first, then the table is replaced, so that a feature switched off by one
        // test is not still off in the next.
        scene.reset();
        *tesk::FeatureConfig::getInstance() = tesk::FeatureConfig();
    }
    // The level has to be set before the scene is made, because the scene takes its level index
    // from the profile while it is being opened and keeps it.
    void open(int32_t location) {
        profile->setCurrentLevel("1_warm_welcome");
        scene = std::make_unique<SteppedScene>(nullptr, location);
        scene->load();
    }
    std::unique_ptr<SteppedScene> scene;
};

TEST(EnvTreeTags, NumberPicksTheTreeAndTheNameTheSeason) {
    // The number right after the season's name, less one, is the tree: summer_1_7 gives 0 and
    // autumn_2_1 gives 1, so a second number does not count. Tags without a usable tree give -1
    // with season 0, which is also summer's number, so only the tree value tells them apart.
    const struct {
        const char* tag;
        int32_t tree;
        int32_t season;
    } cases[] = {
        {"tag_env_tree_summer_1_7", 0, 0},       {"tag_env_tree_winter_4", 3, 2},
        {"tag_env_tree_autumn_2_1", 1, 1},       {"tag_env_tree_oak_5", -1, 0},
        {"tag_env_tree_oak_0", -1, 0},           {"tag_env_tree_3", -1, 0},
        {"tag_env_tree_oak_x2", -1, 0},          {"tag_env_tree__2", -1, 0},
        {"tag_env_tree_oak_99999999999", -1, 0}, {"tag_planet_tree_1", -1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SceneGamePlay::envTreeOfTag(c.tag), c.tree) << c.tag;
        EXPECT_EQ(SceneGamePlay::treeSeasonOfTag(c.tag), c.season) << c.tag;
    }
}

TEST_F(WorldVisualsTest, SwitchedOffFeaturesStandStill) {
    for (const char* feature : {"GAME_PLAY_CLOUD", "GAME_PLAY_TREE", "GAME_PLAY_GRASS"}) {
        SCOPED_TRACE(feature);
        switchOff(feature);
        open(kLocationGrandFarm);
        ASSERT_NE(scene->getCloudLayer(0), nullptr);
        ASSERT_NE(scene->getAnimatedGrass(), nullptr);
        // The baseline is read after loading, so the check is for movement and does not need the
        // clouds to start at 0.
        const float cloud = scene->getCloudLayer(0)->getTime();
        // Two frames of 1/60 s bring the grass timer to about 0.0133 (each adds the step over 2.5)
        // and the tree timer to about 0.0222 (the step over 1.5). A longer run could end on a
        // frame that has just set a timer back to 0, which would look like a switched off feature.
        for (int i = 0; i < 2; ++i) {
            scene->render(true, true);
        }
        // Each pass checks all three features: the named one stands still and the other two must
        // go on moving.
        const bool cloudOn = std::string(feature) != "GAME_PLAY_CLOUD";
        EXPECT_EQ(scene->getCloudLayer(0)->getTime() != cloud, cloudOn);
        EXPECT_EQ(scene->getTreeTimer() > 0.0f, std::string(feature) != "GAME_PLAY_TREE");
        EXPECT_EQ(scene->getGrassTimer() > 0.0f, std::string(feature) != "GAME_PLAY_GRASS");
        // Called by hand to drop the scene and the changed table before the next feature. The
        // later call by the test framework then finds a null scene and a fresh table.
        TearDown();
    }
}

TEST_F(WorldVisualsTest, AStalledFrameStepsOnlyTheClampedTime) {
    open(kLocationPlayerFarm);
    scene->step = 1.0f;
    scene->render(true, true);
    // 0.05 / 2.5 = 0.02 is below the grass threshold; 0.05 / 1.5 passes the tree's.
    EXPECT_FLOAT_EQ(scene->getGrassTimer(), 0.02f);
    EXPECT_FLOAT_EQ(scene->getTreeTimer(), 0.0f);
    // The second stalled frame would take the grass timer to 0.04, past its threshold, so it
    // starts again at 0.
    scene->render(true, true);
    EXPECT_FLOAT_EQ(scene->getGrassTimer(), 0.0f);
    scene->step = 1.0f / 60.0f;
    scene->render(true, true);
    // Both stalled frames left the tree timer at 0, so one normal frame gives exactly its own
    // share: (1/60) / 1.5 = 1/90.
    EXPECT_NEAR(scene->getTreeTimer(), 1.0f / 90.0f, 1e-6f);
}

TEST_F(WorldVisualsTest, WalkersStrollPauseOnAClickAndStayAwayInTheGrandpaLevels) {
    open(kLocationGrandFarm);
    ASSERT_NE(scene->getNpcModel(0), nullptr);
    scene->render(true, true);
    tesk::MOTag* tag = scene->getCrowdPath(0)->getTag("tag_npc_1");
    ASSERT_NE(tag, nullptr);
    tesk::Matrix4f at;
    tag->getMatrix(at);
    // The walker stands where the tag of its crowd path is in the same frame.
    EXPECT_EQ(scene->getNpcModel(0)->transform.getTranslation().x, at.getTranslation().x);
    EXPECT_EQ(scene->getNpcModel(0)->getCurrentAnimation(), scene->getNpcModel(0)->getAnimation("walk"));
    const float walked = scene->getCrowdPath(0)->getTime();
    scene->clickWalker(0);
    // A click holds the walker for 2 s. Meanwhile its path does not advance and the walk animation
    // gives way to another one.
    EXPECT_FLOAT_EQ(scene->getNpcPause(0), 2.0f);
    scene->render(true, true);
    EXPECT_FLOAT_EQ(scene->getCrowdPath(0)->getTime(), walked);
    EXPECT_NE(scene->getNpcModel(0)->getCurrentAnimation(), scene->getNpcModel(0)->getAnimation("walk"));
    // 130 frames of 1/60 s are about 2.17 s, enough to outlast the pause; -1 then means that no
    // pause is running.
    for (int i = 0; i < 130; ++i) {
        scene->render(true, true);
    }
    EXPECT_FLOAT_EQ(scene->getNpcPause(0), -1.0f);

    // The shipped database is short: the first record stands in for a level at index 8.
    scene.reset();
    LevelInfo* record = profile->getLevelByName("1_warm_welcome");
    ASSERT_NE(record, nullptr);
    const int32_t index = record->index;
    record->index = 8;
    open(kLocationGrandFarm);
    // The index is put back right after loading, ahead of the assertions, since a failed ASSERT
    // returns at once and would leave the profile's record changed.
    record->index = index;
    ASSERT_EQ(scene->getLevelIndex(), 8);
    ASSERT_NE(scene->getNpcModel(0), nullptr);
    const float start = scene->getCrowdPath(0)->getTime();
    scene->render(true, true);
    scene->clickWalker(0);
    // At this level index the click starts no pause, and the path has not moved during the frame.
    EXPECT_FLOAT_EQ(scene->getNpcPause(0), 0.0f);
    EXPECT_FLOAT_EQ(scene->getCrowdPath(0)->getTime(), start);
}

// Every place's walkers end their walk where and as they began it: the walk starts again from
// there, and a walk ending elsewhere showed the walker jump across the farm.
TEST_F(WorldVisualsTest, EveryWalkEndsWhereItStarts) {
    for (const int32_t location : {kLocationTown, kLocationGrandFarm, kLocationPlayerFarm, kLocationVillage}) {
        open(location);
        for (int walker = 0; walker < 2; ++walker) {
            SCOPED_TRACE("place " + std::to_string(location) + ", walker " + std::to_string(walker + 1));
            tesk::MOModel* path = scene->getCrowdPath(walker);
            ASSERT_NE(path, nullptr);
            const std::string name = "tag_npc_" + std::to_string(walker + 1);
            path->SetAnimation("process");
            path->resetAnimationFrames();
            path->setPlaying(true);
            // A step of 0 s applies the rewound first frame without moving on, so that start is
            // read at the very beginning of the walk.
            path->update(0.0f);
            tesk::MOTag* tag = path->getTag(name.c_str());
            ASSERT_NE(tag, nullptr);
            tesk::Matrix4f start;
            tag->getMatrix(start);
            tesk::Matrix4f end = start;
            float walked = 0.0f;
            float farthest = 0.0f;
            // The tag is read before each step, so end holds the last pose seen while the path was
            // still playing, at most 0.1 s short of the finish. The limit of 300 s stops a walk
            // that never ends, which then fails the isPlaying check.
            for (; path->isPlaying() && walked < 300.0f; walked += 0.1f) {
                tag->getMatrix(end);
                const tesk::Vector3f away = end.getTranslation() - start.getTranslation();
                farthest = std::max(farthest, std::sqrt(away.x * away.x + away.y * away.y));
                path->update(0.1f);
            }
            ASSERT_FALSE(path->isPlaying()) << "the walk ends";
            // A path that stands still would also end where it starts; going more than 500 away on
            // the ground plane rules that out.
            EXPECT_GT(farthest, 500.0f) << "the walker walks";
            const tesk::Vector3f gap = end.getTranslation() - start.getTranslation();
            EXPECT_LT(std::sqrt(gap.x * gap.x + gap.y * gap.y + gap.z * gap.z), 5.0f) << "after " << walked << " s";
            // Facing the way it set out: the tag's forward axis.
            const float facing = end.m[4] * start.m[4] + end.m[5] * start.m[5] + end.m[6] * start.m[6];
            // For axes of unit length the sum is the cosine of the angle between both poses, so
            // 0.95 allows a turn of about 18 degrees.
            EXPECT_GT(facing, 0.95f);
        }
        // open() builds the new scene before its assignment drops the old one; the reset here
        // keeps two scenes from existing at once.
        scene.reset();
    }
}

TEST_F(WorldVisualsTest, AWalkerWithoutItsTagStandsFarOffTheFarm) {
    open(kLocationGrandFarm);
    tesk::MOModel* npc = scene->getNpcModel(0);
    ASSERT_NE(npc, nullptr);
    ASSERT_TRUE(SceneGamePlay::placeWalker(*npc, *scene->getCrowdPath(0), 0));
    // Makes sure the walker is not already at the far position, so that the check after the failed
    // placement means something.
    EXPECT_NE(npc->transform.getTranslation(), tesk::Vector3f(10000.0f, 10000.0f, 10000.0f));
    const tesk::MOModel tagless;
    EXPECT_FALSE(SceneGamePlay::placeWalker(*npc, tagless, 0));
    EXPECT_EQ(npc->transform.getTranslation(), tesk::Vector3f(10000.0f, 10000.0f, 10000.0f));
    // Walker numbers count from 0 and tag names from 1, so 2 asks for tag_npc_3.
    EXPECT_FALSE(SceneGamePlay::placeWalker(*npc, *scene->getCrowdPath(0), 2)) << "no third walker's tag";
}

// The draws of the tutorial marker: the shadow square on the field's middle, 5 above the ground.
size_t markerDraws() {
    const auto* device =
        static_cast<const tesk::gfx::RecordingDevice*>(PlayEnvironment::get().renderer->getDevice());
    size_t found = 0;
    for (const tesk::gfx::RecordingDevice::DrawRecord& draw : device->getDraws()) {
        // The square is six vertices of five floats, 120 bytes. Shorter draws are skipped here,
        // which also keeps the copies below inside the buffer.
        if (draw.stride != 5 * sizeof(float) || draw.vertices.size() < 6 * 5 * sizeof(float)) {
            continue;
        }
        float corner[5];
        std::memcpy(corner, draw.vertices.data(), sizeof(corner));
        float opposite[5];
        // The third vertex, 40 bytes in, is the corner diagonally across from the first.
        std::memcpy(opposite, draw.vertices.data() + 2 * sizeof(opposite), sizeof(opposite));
        found += corner[0] == -50.0f && corner[1] == -50.0f && corner[2] == 5.0f && opposite[0] == 50.0f &&
                         opposite[1] == 50.0f && opposite[2] == 5.0f
                     ? 1
                     : 0;
    }
    return found;
}

TEST_F(WorldVisualsTest, TheTutorialMarkerShowsWhileLevel1WaitsForGrass) {
    open(kLocationGrandFarm);
    GameTutorial& tutorial = *scene->getTutorial();
    ASSERT_TRUE(tutorial.isActive());
    auto* device = static_cast<tesk::gfx::RecordingDevice*>(PlayEnvironment::get().renderer->getDevice());
    // The machine to its step 5 ("plant grass"): the opening pause, the welcome, the grass text.
    while (tutorial.getStep() < 5) {
        // The device adds up draws over frames, so its records are cleared to count this frame's
        // alone.
        device->clearRecords();
        scene->render(true, true);
        EXPECT_EQ(markerDraws(), 0u) << "step " << tutorial.getStep();
        // The trigger exists only during part of the opening, so it is looked up anew in each pass
        // and may be null.
        if (GameTrigger* opening = scene->triggers().getTrigger("tut1_1")) {
            opening->fired = true;
        }
        // Step 3 waits for a click. Setting the count in each pass also takes it back to 0 for the
        // other steps.
        scene->menu().nextClicks = tutorial.getStep() == 3 ? 1 : 0;
        tutorial.update(GAME_STATUS_PLAY);
    }
    ASSERT_EQ(tutorial.getStep(), 5);
    device->clearRecords();
    scene->render(true, true);
    EXPECT_EQ(markerDraws(), 1u);
    // Firing the trigger by hand takes the place of planting grass, and the next update leaves
    // step 5.
    scene->triggers().getTrigger("tut1_4")->fired = true;
    tutorial.update(GAME_STATUS_PLAY);
    ASSERT_EQ(tutorial.getStep(), 6);
    device->clearRecords();
    scene->render(true, true);
    EXPECT_EQ(markerDraws(), 0u);
}

TEST_F(WorldVisualsTest, TheCarGlowsUnderThePointerOnlyWithItsLockOpen) {
    open(kLocationGrandFarm);
    profile->setTransportLevel(ProfileManager::kTruck, 1);
    // The models are loaded again after the truck's level is set, as getCar() is needed below.
    scene->loadTransportModels();
    ASSERT_NE(scene->getCar(), nullptr);
    tesk::MOMaterial* material = scene->getCar()->getWrappedMeshAt(0)->getMaterial();
    ASSERT_NE(material, nullptr);
    scene->statusStack().back() = GAME_STATUS_PLAY;
    scene->setLock(3, true);
    scene->setHoveredId(1);
    scene->render(true, true);
    // A closed lock holds back only the glow; the car still counts as hovered.
    EXPECT_TRUE(scene->isCarHovered());
    EXPECT_FLOAT_EQ(material->highlight, 0.0f);
    scene->setLock(3, false);
    scene->render(true, true);
    EXPECT_FLOAT_EQ(material->highlight, 1.5f);
    scene->setHoveredId(-1);
    scene->render(true, true);
    EXPECT_FALSE(scene->isCarHovered());
    EXPECT_FLOAT_EQ(material->highlight, 0.0f);
}

TEST_F(WorldVisualsTest, ParticlesAreDrawnOnlyWithTheirFeature) {
    tesk::test::CountingParticles particles;
    PlayEnvironment::get().renderer->setParticleStep(&particles);
    open(kLocationTown);
    scene->render(true, true);
    EXPECT_EQ(particles.passes, 1);
    // Switched off after loading, so the unchanged count shows that the feature is asked for at
    // each frame and not just once on load.
    switchOff("GAME_PLAY_EFFECT");
    scene->render(true, true);
    EXPECT_EQ(particles.passes, 1);
    // The renderer outlives this local counter, so its pointer has to be taken out before the test
    // returns.
    PlayEnvironment::get().renderer->setParticleStep(nullptr);
}

}  // namespace
}  // namespace vek::test
