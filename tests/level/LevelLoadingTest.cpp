/*
 * Loads play scenes without a visible window and checks what loading leaves behind: progress
 * reports, music, walkers, buildings, camera, transport models, script results and log lines. The
 * fixture resets the profile and selects the first level, and a test that needs another level or
 * saved setting changes the profile before it builds its TestPlayScene. The scene then reads its
 * surroundings from the fixture's recording renderer, sound manager and HUD. Several tests judge
 * success by the captured log, so the capture is opened before the work it watches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "PlaySceneFixture.h"
#include "graphics/Camera.h"
#include "model/Building.h"
#include "model/Creature.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"
#include "resource/ResourceData.h"
#include "script/Script.h"
#include "sound/SoundBank.h"

namespace vek::test {
namespace {

class LevelLoadingTest : public PlaySceneFixture {};

// Wraps Lua source held in a string as a resource record, so that a test can run its own level
// script in place of a shipped one.
std::unique_ptr<tesk::Script> scriptFrom(const std::string& source) {
    tesk::ResourceData record("level.lua", source);
    return tesk::Script::createFromResource(record);
}

TEST_F(LevelLoadingTest, ProgressIsReportedInOrderAndTheSceneWaitsToOpen) {
    TestPlayScene scene(&progress, kLocationGrandFarm);
    scene.load();
    // The full sequence is compared, so adding, dropping or reordering a loading step means
    // updating this list.
    EXPECT_EQ(progress.values, (std::vector<int32_t>{0, 5, 8, 10, 40, 60, 70, 82, 85, 90, 96, 98, 100}));
    EXPECT_EQ(scene.getStatus(), GAME_STATUS_TO_OPEN);
    EXPECT_TRUE(scene.menu().called("load"));
    EXPECT_TRUE(scene.menu().called("setTransportIcons 3"));
    // The scene under test notes the file names asked for and returns no cursor, so this proves
    // the requests and their order, not that the files load.
    EXPECT_EQ(scene.cursors, (std::vector<std::string>{"store/hammer_1.cur", "store/hammer_2.cur"}));
    EXPECT_EQ(scene.getFireworkSoundCount(), static_cast<size_t>(SceneGamePlay::kFireworkSounds));
}

TEST_F(LevelLoadingTest, MusicFollowsTheRoll) {
    // The rolls sit on both sides of each switch: 25 is the last for the first tune, 26 and 50
    // bound the second, and 51 starts the third.
    struct Case {
        int roll;
        const char* music;
    } const cases[] = {{25, "store/music/music_scene_alt1"},
                       {26, "store/music/music_scene_alt2"},
                       {50, "store/music/music_scene_alt2"},
                       {51, "store/music/music_home2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        TestPlayScene scene(nullptr, kLocationGrandFarm, c.roll);
        scene.load();
        EXPECT_EQ(scene.getMusicName(), c.music);
        EXPECT_TRUE(scene.sounds().hasSound("theme1"));
    }
}

// A plain TEST, because walkersForLevel is static and needs neither a scene nor the profile. The
// indices pair up around the band edges, such as 6 with 7 and 18 with 19; -1 and 91 lie outside
// the bands and give an empty list.
TEST(Walkers, FollowTheLevelIndex) {
    struct Case {
        int index;
        std::vector<std::string> names;
        std::vector<std::string> firstIdle;
    } const cases[] = {
        {0, {"helper_2"}, {"idle", "happy"}},
        {6, {"helper_2"}, {"idle", "happy"}},
        {7, {"grandma", "grandpa"}, {"idle", "glasses", "talk_1"}},
        {18, {"grandma", "grandpa"}, {"idle", "glasses", "talk_1"}},
        {19, {"trader"}, {"idle", "pocket", "gape"}},
        {90, {"alien"}, {"idle", "fly", "tilt"}},
        {91, {}, {}},
        {-1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const std::vector<Walker> walkers = SceneGamePlay::walkersForLevel(c.index);
        std::vector<std::string> names;
        for (const Walker& walker : walkers) {
            names.push_back(walker.name);
        }
        EXPECT_EQ(names, c.names);
        // Only the first walker's idle list is compared, and an empty band has no element 0 to
        // read.
        if (!walkers.empty()) {
            EXPECT_EQ(walkers[0].idle, c.firstIdle);
        }
    }
}

// Every band's walkers are shipped with the animations their band plays.
TEST_F(LevelLoadingTest, EveryWalkerIsShippedWithItsAnimations) {
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    tesk::test::CapturedLog log;
    for (int index : {0, 7, 19, 20, 35, 50, 65, 80}) {
        for (const Walker& walker : SceneGamePlay::walkersForLevel(index)) {
            SCOPED_TRACE(walker.name);
            // Names are put together from the walker and the animation: "grandma" gives
            // store/models/npc_grandma.mob, and an animation "glasses" for her would be read from
            // store/models/animation/npc_grandma_glasses.mobsa. Renaming a walker therefore means
            // renaming its files.
            std::unique_ptr<tesk::MOModel> model = content->CreateModel("store/models/npc_" + walker.name + ".mob");
            ASSERT_NE(model, nullptr);
            for (const std::string& animation : walker.animations) {
                EXPECT_TRUE(model->AddAnimation(content->LoadAnimation("store/models/animation/npc_" + walker.name + "_" +
                                                                       animation + ".mobsa")));
                EXPECT_TRUE(model->SetAnimation(animation)) << animation;
            }
        }
    }
    // A problem that was logged without failing one of the calls above is caught here.
    EXPECT_EQ(log.entries().find("class=\"error\""), std::string::npos) << log.entries();
    EXPECT_EQ(log.entries().find("class=\"warning\""), std::string::npos) << log.entries();
}

TEST_F(LevelLoadingTest, TheFirstLevelBringsItsHelperAndItsFarm) {
    tesk::test::CapturedLog log;
    TestPlayScene scene(nullptr, kLocationGrandFarm);
    scene.load();
    // This level has a single walker, so slot 0 holds a model and slot 1 stays null.
    ASSERT_NE(scene.getNpcModel(0), nullptr);
    EXPECT_EQ(scene.getNpcModel(1), nullptr);
    EXPECT_EQ(scene.getIdleAnimations(0), (std::vector<std::string>{"idle", "happy"}));
    ASSERT_NE(scene.getLocationModel(), nullptr);
    ASSERT_NE(scene.getSkyTexture(), nullptr);
    // The level script's well and storage stand at their tags.
    ASSERT_EQ(scene.getBuildings().size(), 2u);
    for (const auto& building : scene.getBuildings()) {
        // Slot 11 is the well. The size check above leaves one other building, which is taken to
        // be the storage.
        const char* tag = building->getFarmSlot() == 11 ? "tag_well" : "tag_storage";
        const tesk::Vector3f at = scene.getLocationModel()->getTag(tag)->position;
        EXPECT_NEAR(building->getPosition().x, at.x, 0.01f) << tag;
        EXPECT_NEAR(building->getPosition().y, at.y, 0.01f) << tag;
    }
    // Times are kept in milliseconds: 240000 is four minutes and 300000 is five.
    EXPECT_EQ(scene.getGoldTime(), 240000);
    EXPECT_EQ(scene.getSilverTime(), 300000);
    // Levels 1 and 2 have no combo meter.
    EXPECT_TRUE(scene.menu().called("showCombometer 0"));
}

// The great feast in town, the last level of the story, with every building at its top level:
// its cows are drawn smaller than each workshop and the storage, and still larger than its pigs
// and hens (sizes as drawn: the model's largest extent at the scale it is drawn).
TEST_F(LevelLoadingTest, TheLastLevelsCowsStandSmallerThanItsBuildings) {
    // Replaces the level chosen by the fixture, and must come before the scene is built and
    // loaded.
    profile->setCurrentLevel("90_the_great_feast");
    TestPlayScene scene(nullptr, kLocationTown);
    scene.load();
    // A starting value larger than a real building; the later check that it has dropped proves
    // that at least one building was measured.
    float smallestBuilding = 1e9f;
    for (const auto& building : scene.getBuildings()) {
        ASSERT_NE(building->getModel(), nullptr) << building->getType();
        // The well is a small structure beside the farm, not a house.
        if (building->getFarmSlot() != 11) {
            smallestBuilding = std::min(smallestBuilding, building->getModel()->getMaxSize() * building->getModel()->scale.x);
        }
    }
    std::map<int32_t, float> animals;
    for (const Creature* animal : scene.getCreatures()) {
        ASSERT_NE(animal->getModel(), nullptr) << animal->getType();
        // Keyed by type, so of several animals of one kind the last one's size is kept.
        animals[animal->getType()] = animal->getModel()->getMaxSize() * animal->getModel()->scale.x;
    }
    // Checked before the map is indexed, because operator[] would add a missing cow with size 0,
    // which would pass as smaller than the buildings.
    ASSERT_EQ(animals.count(Creature::kCow), 1u);
    ASSERT_LT(smallestBuilding, 1e9f);
    EXPECT_LT(animals[Creature::kCow], smallestBuilding);
    EXPECT_GT(animals[Creature::kCow], animals[Creature::kPig]);
    EXPECT_GT(animals[Creature::kCow], animals[Creature::kChicken]);
}

TEST_F(LevelLoadingTest, CameraByWindowSizeAndTheSavedOne) {
    {
        // The wide window (1280 by 800, ratio 1.6) gets a nearer eye than the two narrower shapes
        // below, 1.25 and 1.33, which share one. These cases run before a camera is saved, as a
        // saved one takes the place of the default.
        TestPlayScene scene(nullptr, kLocationGrandFarm, 80, 1280, 800);
        scene.load();
        EXPECT_FLOAT_EQ(scene.getCamera()->getPosition().y, -1352.71f);
    }
    for (auto [w, h] : {std::pair{1280, 1024}, std::pair{1024, 768}}) {
        TestPlayScene scene(nullptr, kLocationGrandFarm, 80, w, h);
        scene.load();
        EXPECT_FLOAT_EQ(scene.getCamera()->getPosition().y, -1500.71f) << w << "x" << h;
        EXPECT_FLOAT_EQ(scene.getCamera()->getTarget().z, -253.0f);
    }
    const float target[3] = {1, 2, 3};
    const float eye[3] = {4, -900, 500};
    // The target goes in first and the eye second; the eye comes back as the camera's position.
    // This window would otherwise get the y of -1500.71 seen above, so -900 shows that the saved
    // view won.
    profile->saveCamera(target, eye, 0.6f, 0, 0.5f);
    TestPlayScene scene(nullptr, kLocationGrandFarm, 80, 1280, 1024);
    scene.load();
    EXPECT_EQ(scene.getCamera()->getPosition(), tesk::Vector3f(4, -900, 500));
    EXPECT_EQ(scene.getCamera()->getTarget(), tesk::Vector3f(1, 2, 3));
    EXPECT_FLOAT_EQ(scene.getZoomBlend(), 0.6f);
    EXPECT_EQ(scene.getZoomMode(), 0);
    EXPECT_FLOAT_EQ(scene.getZoomBlendTarget(), 0.5f);
}

TEST_F(LevelLoadingTest, AThrowingOnInitLogsOneLineAndTheSceneStillLoads) {
    tesk::test::CapturedLog log;
    TestPlayScene scene(&progress, kLocationGrandFarm);
    // The gold time is set before the error is raised: two minutes and no seconds become 120000.
    // What a script did before it threw stays in force.
    scene.runLevelScript(scriptFrom("function onInit() Scene:setGoldTime(2, 0); error('broken farm') end"));
    EXPECT_EQ(scene.getGoldTime(), 120000);
    const std::string entries = log.entries();
    EXPECT_EQ(log.count("Level script throw exception"), 1u) << entries;
    EXPECT_NE(entries.find("broken farm"), std::string::npos);
    // The combo meter step after "onInit" is skipped.
    EXPECT_FALSE(scene.menu().called("showCombometer 0"));
    // Both texts are ruled out, since either value would mean that the step had run.
    EXPECT_FALSE(scene.menu().called("showCombometer 1"));
}

TEST_F(LevelLoadingTest, ALevelOutsideTheDatabaseLoadsNoScript) {
    tesk::test::CapturedLog log;
    TestPlayScene scene(nullptr, kLocationGrandFarm);
    // The return value is true even though no script is loaded, so a caller learns of the missing
    // level from getLevelScript() and the log.
    EXPECT_TRUE(scene.loadLevel("../../x"));
    EXPECT_TRUE(scene.loadLevel(""));
    EXPECT_EQ(scene.getLevelScript(), nullptr);
    EXPECT_EQ(scene.getGoldTime(), 0);
    EXPECT_NE(log.entries().find("SceneFarm::loadLevel()"), std::string::npos);
}

TEST_F(LevelLoadingTest, TransportModelsAndSoundsFollowTheirLevels) {
    TestPlayScene scene(nullptr, kLocationGrandFarm);
    scene.load();
    // The levels are raised after loading, so the models must be loaded again to follow them.
    // Transport 1 at level 2 gives car_2.mob, and transport 2 at level 3 gives plane_3.mob.
    profile->setTransportLevel(1, 2);
    profile->setTransportLevel(2, 3);
    scene.loadTransportModels();
    ASSERT_NE(scene.getCar(), nullptr);
    ASSERT_NE(scene.getPlane(), nullptr);
    // Relies on the content manager giving the same master for a repeated name.
    EXPECT_EQ(scene.getCar()->getMaster(), tesk::ContentManager::getInstance()->LoadModel("store/models/car_2.mob"));
    EXPECT_EQ(scene.getPlane()->getMaster(), tesk::ContentManager::getInstance()->LoadModel("store/models/plane_3.mob"));
    EXPECT_FLOAT_EQ(scene.getPlane()->scale.x, 0.85f);
    EXPECT_TRUE(scene.sounds().hasSound("truck"));
    EXPECT_TRUE(scene.sounds().hasSound("plane"));
    // The plane's scale depends on its level: 0.85 at level 3, 0.7 at level 4.
    profile->setTransportLevel(2, 4);
    scene.loadTransportModels();
    EXPECT_FLOAT_EQ(scene.getPlane()->scale.x, 0.7f);
}

// Every level of the shipped database loads headless without a warning or an error.
TEST_F(LevelLoadingTest, EveryShippedLevelLoadsCleanly) {
    const std::vector<LevelInfo*> levels = profile->getAllLevels();
    // Without this an empty database would pass, as the loop would have nothing to check.
    ASSERT_FALSE(levels.empty());
    for (const LevelInfo* level : levels) {
        SCOPED_TRACE(level->name);
        profile->setCurrentLevel(level->name);
        // A new capture for each level keeps one level's lines out of the next one's result.
        tesk::test::CapturedLog log;
        {
            // The inner block destroys the scene before the log is read, so lines written while it
            // is torn down are judged too.
            TestPlayScene scene(nullptr, locationOfScene(level->scene));
            scene.load();
            EXPECT_NE(scene.getLevelScript(), nullptr);
            EXPECT_GT(scene.getGoldTime(), 0);
        }
        // An animal's start and end are logged as warnings by design; the level's own lines are
        // what must stay clean.
        const std::string entries =
            log.entriesWithoutLinesHolding({"Creature::init() AI initialization", "Creature::~Creature()"});
        EXPECT_EQ(entries.find("class=\"warning\""), std::string::npos) << entries;
        EXPECT_EQ(entries.find("class=\"error\""), std::string::npos) << entries;
    }
}

// A level name that begins another would let the content manager pick the wrong script.
TEST_F(LevelLoadingTest, NoLevelNameBeginsAnother) {
    const std::vector<LevelInfo*> levels = profile->getAllLevels();
    for (const LevelInfo* a : levels) {
        for (const LevelInfo* b : levels) {
            // Compares records and not names, so two records sharing a name fail as well. Each
            // pair comes up in both orders, which is needed because only the shorter name can
            // begin the longer.
            if (a != b) {
                // With a start of 0, rfind can match only at the beginning. A level named "1_warm"
                // would give 0 against "1_warm_welcome" and fail.
                EXPECT_NE(b->name.rfind(a->name, 0), 0u) << a->name << " begins " << b->name;
            }
        }
    }
}

}  // namespace
}  // namespace vek::test
