/*
 * Drives the story scenes from outside and checks which models, props, sounds, menus and messages
 * a place brings and how it answers time, keys and clicks. One environment, holding a recording
 * renderer, a sound manager and the content loaders, is made on first use and then shared, so a
 * change a test makes to its renderer has to be undone by that test. The fixture refills the level
 * list and resets the profile before its tests, which then unlock levels, set an outfit or mark
 * hints before they build the scene that depends on them. TestScene stands in for the game by
 * fixing the window size, the frame time and the clock, while Messages records what a scene sends
 * out. Most scenes are then loaded, updated and rendered by hand, so a test decides how many
 * frames pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/DeviceManager.h"
#include "graphics/MP_Manager.h"
#include "graphics/RenderTestHost.h"
#include "graphics/Texture.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "level/GameStatus.h"
#include "level/ISceneMessage.h"
#include "model/LevelInfo.h"
#include "model/ProfileManager.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/RecordingInterface.h"
#include "resource/ContentManager.h"
#include "resource/ResourceData.h"
#include "resource/MOEmitter.h"
#include "resource/MOMaterial.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"
#include "resource/WrappedMesh.h"
#include "resource/ModelLoader.h"
#include "sound/Sound.h"
#include "sound/SoundBank.h"
#include "sound/SoundLoader.h"
#include "sound/al/OpenALSoundManager.h"
#include "gui/Control.h"
#include "screens/AchievementsMenu.h"
#include "screens/Customization.h"
#include "story/BriefMenu.h"
#include "story/SceneGameBrief.h"
#include "story/Trail.h"
#include "support/CapturedLog.h"
#include "support/CountingParticles.h"

namespace vek::test {
namespace {

// The content manager with its loaders over a recording renderer; made once and kept (the
// content manager keeps pointers into it).
struct StoryEnvironment {
    // The renderer is handed this host's address. As a member declared first, the host is complete
    // before the constructor body makes the renderer.
    tesk::test::RenderTestHost host{1280, 800};
    std::unique_ptr<tesk::DirectX9SceneManager> renderer;
    std::unique_ptr<tesk::OpenALSoundManager> sound;

    // The order matters: the texture and model loaders take the renderer's pointer and the sound
    // loader takes the sound manager, so both exist before the loaders are registered. The
    // particle library is read through the content manager and therefore comes last.
    StoryEnvironment() {
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        renderer = std::make_unique<tesk::DirectX9SceneManager>(&host, new tesk::gfx::RecordingInterface());
        renderer->loadDirect3D();
        renderer->onApplicationInit();
        sound = std::make_unique<tesk::OpenALSoundManager>();
        tesk::TextureLoader::registerWith(*content, renderer.get(), [] { return -1; });
        tesk::ModelLoader::registerAll(*content, renderer.get());
        tesk::SoundLoader::registerWith(*content, *sound);
        tesk::MP_Manager::getInstance()->loadDefaultLibrary(*content);
    }
    // Returns a reference to the static pointer, so that get() can fill it, while the tear-down
    // can look at it without creating an environment.
    static StoryEnvironment*& instance() {
        static StoryEnvironment* environment = nullptr;
        return environment;
    }
    // Creates the environment on the first call. Nothing deletes it, so raw pointers to its
    // renderer stay good for the whole run; only its sound is released early.
    static StoryEnvironment& get() {
        if (instance() == nullptr) {
            instance() = new StoryEnvironment();
        }
        return *instance();
    }
};

// The sound device closes before the process ends: OpenAL's own clean-up at exit races its mixer.
class StoryEnvironmentEnd : public ::testing::Environment {
public:
    // Asks instance() and not get(): a run whose tests never needed the environment must not open
    // a sound device just to close it. The reset touches the sound alone and leaves the renderer
    // and the loaders in place.
    void TearDown() override {
        if (StoryEnvironment::instance() != nullptr) {
            StoryEnvironment::instance()->sound.reset();
        }
    }
};
// The initializer is what counts here: it registers the tear-down before main starts, as
// googletest wants it before the tests run. Googletest takes ownership of the object, so nothing
// here may delete it.
const ::testing::Environment* const kStoryEnvironmentEnd =
    ::testing::AddGlobalTestEnvironment(new StoryEnvironmentEnd);

class Messages : public ISceneMessage {
public:
    // Each callback appends to a list of its own, so the order is kept within one kind of message
    // but not between kinds. The second argument of menuAction is dropped.
    void setLoadingProgress(int32_t percent) override { progress.push_back(percent); }
    void menuAction(int32_t action, int32_t) override { actions.push_back(action); }
    void postCommand(int32_t command) override { commands.push_back(command); }
    void startBrief(int32_t story) override { stories.push_back(story); }
    int32_t getScreenState() const override { return 0; }
    std::vector<int32_t> progress;
    std::vector<int32_t> actions;
    std::vector<int32_t> commands;
    std::vector<int32_t> stories;
};

class TestScene : public SceneGameBrief {
public:
    // The base constructor runs before width_ and height_ are set, so the window size is only
    // usable from calls made after construction, such as load(). The sound manager is null unless
    // a test passes one.
    TestScene(ISceneMessage* message, int32_t kind, int32_t width = 1280, int32_t height = 800,
              tesk::SoundManager* sound = nullptr)
        : SceneGameBrief(message, kind, sound), width_(width), height_(height) {}
    using SceneGameBrief::setHoveredId;
    // Milliseconds between two frames as the scene's clock reports them. It is public so that a
    // test can change it between construction and render(); 16 becomes a step of 0.016 seconds.
    float delta = 16.0f;

protected:
    tesk::Renderer* renderer() const override { return StoryEnvironment::get().renderer.get(); }
    int32_t windowWidth() const override { return width_; }
    int32_t windowHeight() const override { return height_; }
    // A fixed sixtieth of a second makes time countable in calls: the footprint test takes 540
    // draws as nine seconds.
    float frameTime() const override { return 1.0f / 60.0f; }
    float clockDelta() const override { return delta; }
    // Without a brief menu, keys and clicks reach the scene's own handling with no question in
    // between. SceneWithMenu brings the real menu back.
    std::unique_ptr<BriefMenu> createMenu() override { return nullptr; }

private:
    int32_t width_;
    int32_t height_;
};

class StorySceneTest : public ::testing::Test {
protected:
    // The first call is made for its side effect: the loaders must be registered before a test
    // loads content. The profile is a singleton that outlives the test, so levels, progress and
    // outfit are set anew each time.
    void SetUp() override {
        StoryEnvironment::get();
        profile = ProfileManager::getInstance();
        // Levels at the lids where the story places change their cast.
        std::string levels = "<levels>";
        // The numbers sit on both sides of the changes, for example 7 and 8 for the grand farm and
        // 19, 20 and 21 for the player's farm and the town. Dropping one would make a cast case
        // read an earlier level as the last unlocked.
        for (int lid : {7, 8, 19, 20, 21, 30, 36, 51, 66, 81, 90}) {
            levels += "<level lid=\"" + std::to_string(lid) + "\" name=\"story_" + std::to_string(lid) +
                      "\" giver=\"granddad\" scene=\"scene_grand_farm\"/>";
        }
        // These two lie above 90, the highest lid passed to unlockUpTo, so they never become the
        // last unlocked level there. They exist to give the town and the village a level that can
        // be started.
        levels += "<level lid=\"95\" name=\"story_town\" scene=\"scene_town\"/>"
                  "<level lid=\"96\" name=\"story_village\" scene=\"scene_village\"/></levels>";
        tesk::ResourceData resource("store/levels.xml", levels);
        profile->updateData(resource);
        profile->resetProgress();
        profile->setCharacter(0);
    }
    // Unlocks every level up to lid (the last unlocked level the loader reads).
    void unlockUpTo(int lid) {
        // Only sets the flag and never clears it. Calling this with 81 and then with 20 would
        // leave 81 unlocked, so a loop over lids has to reset the progress before each case.
        for (LevelInfo* level : profile->getAllLevels()) {
            if (level->lid <= lid) {
                level->flags |= LevelInfo::kUnlocked;
            }
        }
    }
    // Growing up is reached by completing the level with lid 7. The reset comes first so that a
    // case asking for a child is not left with the completion of the case before it.
    void setGrownUp(bool grownUp) {
        profile->resetProgress();
        if (grownUp) {
            LevelInfo* level = profile->getLevelByLid(7);
            ASSERT_NE(level, nullptr);
            // levelCompleted() is given no level, so the current level has to be chosen before it
            // is called.
            profile->setCurrentLevel(level->name);
            profile->levelCompleted(1000, 0);
        }
    }

    ProfileManager* profile = nullptr;
};

// Tells a model by its address: the content manager hands out the same object for the same path,
// so loading each candidate again and comparing pointers finds the stem. A model that matches none
// gives an empty string, which no case expects.
std::string stemOf(const tesk::MOModel* model) {
    for (const char* stem : {"npc_male", "npc_male_hawaii", "npc_male_cowboy", "npc_female", "npc_female_hawaii",
                             "npc_female_cowgirl", "npc_boy", "npc_girl"}) {
        if (model == tesk::ContentManager::getInstance()->LoadModel(std::string("store/models/") + stem + ".mob")) {
            return stem;
        }
    }
    return "";
}

TEST_F(StorySceneTest, ThePlayerWearsTheOutfitAsChildOrGrownUp) {
    // Outfits 0 to 2 are male and 3 to 5 female, and a child has one model whatever the outfit, so
    // 2 gives npc_boy and 5 gives npc_girl. Ignoring progress turns a grown-up player back into
    // the child, as the second case shows, and forceAdult wins over both a child's progress and
    // the ignore flag, as the fourth and eighth show.
    struct Case {
        int outfit;
        bool grownUp;
        bool ignoreProgress;
        bool forceAdult;
        const char* stem;
    } const cases[] = {
        {2, true, false, false, "npc_male_cowboy"}, {2, true, true, false, "npc_boy"},
        {2, false, false, false, "npc_boy"},         {2, false, true, true, "npc_male_cowboy"},
        {0, true, false, false, "npc_male"},         {1, true, false, false, "npc_male_hawaii"},
        {3, true, false, false, "npc_female"},       {4, false, false, true, "npc_female_hawaii"},
        {5, true, false, false, "npc_female_cowgirl"}, {5, false, false, false, "npc_girl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        setGrownUp(c.grownUp);
        profile->setCharacter(c.outfit);
        // loadNpc() is called on the class and does not use this object, but the scene is kept
        // alive around it because a scene owns the content group on top.
        TestScene scene(nullptr, SceneGameBrief::kPlayerFarm);
        tesk::MOModel* slot = nullptr;
        SceneGameBrief::loadNpc(slot, c.ignoreProgress, c.forceAdult);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(stemOf(slot), c.stem);
        // A loaded character stands without a playing clip; whoever uses it has to start one. The
        // loop below checks that the clips to choose from are there in every model.
        EXPECT_EQ(slot->getCurrentAnimation(), nullptr);
        for (const char* clip : {"walk", "idle", "round", "talk_1"}) {
            EXPECT_NE(slot->getAnimation(clip), nullptr) << clip;
        }
    }
}

TEST_F(StorySceneTest, AnUnknownOutfitLeavesTheSlotAndOneOutfitSharesItsModel) {
    TestScene scene(nullptr, SceneGameBrief::kPlayerFarm);
    tesk::MOModel marker;
    // The slot starts at a real object instead of null, so a slot left alone can be told from one
    // that was cleared.
    tesk::MOModel* slot = &marker;
    profile->setCharacter(7);
    SceneGameBrief::loadNpc(slot, false, false);
    EXPECT_EQ(slot, &marker);
    profile->setCharacter(1);
    tesk::MOModel* first = nullptr;
    tesk::MOModel* second = nullptr;
    SceneGameBrief::loadNpc(first, false, true);
    SceneGameBrief::loadNpc(second, false, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // Both slots hold one object, so moving the character through one moves it for the other as
    // well. Code that wants two figures in the same outfit cannot place them apart this way.
    first->transform.setTranslation({5, 6, 7});
    EXPECT_EQ(second->transform.getTranslation(), (tesk::Vector3f{5, 6, 7}));
}

// A hand-keyed foot: the tag's height is set frame by frame.
TEST_F(StorySceneTest, AFootPrintsOnceEachTimeItLifts) {
    TestScene scene(nullptr, SceneGameBrief::kGrandFarm);
    tesk::MOModel walker;
    tesk::MOTag* foot = walker.addTag("tag_foot_l");
    ASSERT_NE(foot, nullptr);
    // Remembers between calls which feet have already printed in their present lift. The caller
    // owns it, one per walker, and it has to be carried from frame to frame or every frame with a
    // raised foot would print.
    int32_t flags = 0;
    // Traced through: 0, 1 and 1.5 do not print because the limit must be exceeded, 2.0 prints,
    // and 3.0 and 1.6 belong to the same lift. 1.4 arms the foot again, 1.5 is still not above the
    // limit, 2.5 prints the second time and 0.5 adds nothing.
    const float heights[] = {0.0f, 1.0f, 1.5f, 2.0f, 3.0f, 1.6f, 1.4f, 1.5f, 2.5f, 0.5f};
    std::vector<size_t> counts;
    for (float h : heights) {
        foot->position = {0, 0, h};
        // A null texture is enough here: the print is recorded when the foot lifts, and the
        // texture matters only for drawing.
        scene.trackFootprints(walker, nullptr, flags);
        counts.push_back(scene.footprints().size());
    }
    // Prints at the first lift above 1.5 and again after the foot was below 1.5.
    EXPECT_EQ(counts, (std::vector<size_t>{0, 0, 0, 1, 1, 1, 1, 1, 2, 2}));
    // The print lies 9 units behind the foot along the walker's y axis.
    EXPECT_NEAR(scene.footprints()[0]->matrix.getTranslation().y, -9.0f, 1e-3f);

    // High up: no print, but the step counts as printed.
    TestScene high(nullptr, SceneGameBrief::kGrandFarm);
    walker.transform.setTranslation({0, 0, 30});
    // Cleared by hand, so that the 1 expected below can only come from this call and not from the
    // steps above.
    flags = 0;
    foot->position = {0, 0, 2};
    high.trackFootprints(walker, nullptr, flags);
    EXPECT_TRUE(high.footprints().empty());
    // The left foot's bit is 1. It is set though nothing was printed, so the same lift cannot
    // leave a late print when the walker comes down.
    EXPECT_EQ(flags, 1);

    // Without foot tags nothing prints.
    tesk::MOModel bare;
    bare.addTag("tag_hand");
    flags = 0;
    high.trackFootprints(bare, nullptr, flags);
    // The list was empty after the step before, so the same scene can serve again to show that a
    // model without foot tags adds nothing.
    EXPECT_TRUE(high.footprints().empty());
}

TEST_F(StorySceneTest, TheShippedWalkLeavesFootprintsFromBothFeet) {
    TestScene scene(nullptr, SceneGameBrief::kGrandFarm);
    tesk::MOModel* npc = nullptr;
    profile->setCharacter(0);
    SceneGameBrief::loadNpc(npc, false, true);
    ASSERT_NE(npc, nullptr);
    // Loaded characters are shared, and a height left on this one by another user could put it
    // above the range in which feet print.
    npc->transform.setIdentity();
    npc->play("walk");
    // The 80 frames last about 1.33 seconds and run past the end of one cycle, so the clip has to
    // repeat for the second pair of steps.
    npc->setLoop(true);
    int32_t flags = 0;
    // A walk cycle and a half at 60 frames a second: right, left, right, left.
    for (int frame = 0; frame < 80; ++frame) {
        // The clip moves the foot tags, so the model is advanced before they are read. One flags
        // variable serves both feet, each with its own bit.
        npc->update(1.0f / 60.0f);
        scene.trackFootprints(*npc, nullptr, flags);
    }
    EXPECT_EQ(scene.footprints().size(), 4u);
}

TEST_F(StorySceneTest, FootprintsFadeAfterSixSecondsAndLeaveAfterNine) {
    TestScene scene(nullptr, SceneGameBrief::kGrandFarm);
    tesk::MOModel walker;
    tesk::MOTag* foot = walker.addTag("tag_foot_r");
    int32_t flags = 0;
    foot->position = {0, 0, 2};
    scene.trackFootprints(walker, nullptr, flags);
    ASSERT_EQ(scene.footprints().size(), 1u);
    // 538 draws of a sixtieth of a second are about 8.97 seconds, so the print must still be
    // there. The four that follow make 542, or about 9.03 seconds. Two frames of slack on either
    // side keep rounding in the summed time from deciding the result.
    for (int frame = 0; frame < 60 * 9 - 2; ++frame) {
        scene.drawFootprints();
    }
    EXPECT_EQ(scene.footprints().size(), 1u);
    for (int frame = 0; frame < 4; ++frame) {
        scene.drawFootprints();
    }
    EXPECT_TRUE(scene.footprints().empty());
}

TEST(Trail, PointsAlternateSidesAndNearPointsAreIgnored) {
    Trail trail;
    trail.setUp(0, 0, 1);
    trail.setHalfWidth(12);
    // A vertex takes the colour that is set when its point is added, so this has to come before
    // the points.
    trail.setColour(0xc8ffffffu);
    trail.addPoint(5, 0, 0);  // within 10 of the start
    EXPECT_TRUE(trail.vertices().empty());
    trail.addPoint(0, 20, 0);
    // Only 5 units from the last accepted point at y 20, so it is dropped. The next one at 40 is
    // 20 away and counts. Of the five points added, three become vertices.
    trail.addPoint(0, 25, 0);  // a standing car
    trail.addPoint(0, 40, 0);
    trail.addPoint(0, 60, 0);
    ASSERT_EQ(trail.vertices().size(), 3u);
    // Driving along +y with z up: the side is +x; the first vertex goes left.
    EXPECT_EQ(trail.vertices()[0].position, (tesk::Vector3f{-12, 20, 0}));
    // The second accepted point goes to the other side, 12 units to the right, so the vertices
    // zigzag along the path. The texture's u follows the side: 0 on the left and 1 on the right.
    EXPECT_EQ(trail.vertices()[1].position, (tesk::Vector3f{12, 40, 0}));
    EXPECT_EQ(trail.vertices()[0].u, 0.0f);
    EXPECT_EQ(trail.vertices()[1].u, 1.0f);
    EXPECT_EQ(trail.vertices()[2].v, 1.0f);
    EXPECT_EQ(trail.vertices()[2].colour, 0xc8ffffffu);
}

TEST(Trail, VerticesFadeOneStepAPassAndLeaveTogether) {
    StoryEnvironment& env = StoryEnvironment::get();
    Trail short_;
    short_.setUp(0, 0, 1);
    short_.setColour(0x01ffffffu);
    short_.addPoint(0, 20, 0);
    short_.addPoint(0, 40, 0);
    // Ten draws of half a second would be several fading passes, and one pass would already take
    // the alpha of 1 to nothing. The two vertices are still there because a trail this short is
    // skipped whole.
    for (int i = 0; i < 10; ++i) {
        short_.draw(*env.renderer, 0.5f);
    }
    EXPECT_EQ(short_.vertices().size(), 2u);  // fewer than 3: neither faded nor drawn

    Trail trail;
    trail.setUp(0, 0, 1);
    // The alpha is the top byte. The first two vertices get 2 and the next two get 5, so one pair
    // runs out while the other is still visible.
    trail.setColour(0x02ffffffu);
    trail.addPoint(0, 20, 0);
    trail.addPoint(0, 40, 0);
    trail.setColour(0x05ffffffu);
    trail.addPoint(0, 60, 0);
    trail.addPoint(0, 80, 0);
    // A pass takes two draws here: one carries the timer over its limit and the next does the
    // fading. The alphas go from 2, 2, 5, 5 to 1, 1, 4, 4 after two draws, and after four the
    // first pair is removed and the other stands at 3, 3.
    trail.draw(*env.renderer, 0.5f);  // the timer passes 0.3
    trail.draw(*env.renderer, 0.5f);  // first pass
    ASSERT_EQ(trail.vertices().size(), 4u);
    EXPECT_EQ(trail.vertices()[0].colour >> 24, 1u);
    EXPECT_EQ(trail.vertices()[3].colour >> 24, 4u);
    trail.draw(*env.renderer, 0.5f);
    trail.draw(*env.renderer, 0.5f);  // second pass: both 1s leave together
    ASSERT_EQ(trail.vertices().size(), 2u);
    EXPECT_EQ(trail.vertices()[0].colour >> 24, 3u);
}

TEST(TreeTags, NamesPickTreeAndSeason) {
    using Season = SceneGameBrief::Season;
    // The prefix and the planet flag decide how a name is read. Under the env prefix a name with
    // no season and no number still gives tree 1, and an unknown word such as oak leaves the
    // season normal but keeps the number 4. Autumn 5 gives tree 0 there yet keeps its season, and
    // a name with another prefix gives tree 0.
    struct Case {
        const char* name;
        bool planet;
        int tree;
        Season season;
    } const cases[] = {
        {"tag_env_tree_winter_2", false, 2, Season::Winter},
        {"tag_env_tree_3", false, 1, Season::Normal},
        {"tag_env_tree_autumn_5", false, 0, Season::Autumn},
        {"tag_env_tree_summer_0", false, 1, Season::Normal},
        {"tag_env_tree_oak_4", false, 4, Season::Normal},
        {"tag_env_tree_", false, 1, Season::Normal},
        {"tag_planet_tree_winter_9", true, 4, Season::Winter},
        {"tag_planet_tree_autumn_3", true, 3, Season::Autumn},
        {"tag_other_tree_1", false, 0, Season::Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SceneGameBrief::TreeTag read =
            SceneGameBrief::readTreeTag(c.name, c.planet ? "tag_planet_tree" : "tag_env_tree", c.planet);
        EXPECT_EQ(read.tree, c.tree);
        // Skips the season only for the case that expects neither a tree nor a season, the foreign
        // prefix: a tag that names no tree has no season worth fixing.
        if (c.tree != 0 || c.season != Season::Normal) {
            EXPECT_EQ(read.season, c.season);
        }
    }
}

TEST_F(StorySceneTest, TheCastFollowsTheLastUnlockedLevel) {
    // The rows stand in pairs around a change: on the grand farm slot 1 is empty at 7 and filled
    // at 8. A later level does not always add people: on the player's farm slot 1 is filled at 20
    // and empty again at 90.
    struct Case {
        int32_t kind;
        int lid;
        std::vector<bool> cast;  // slots 1 to 4
    } const cases[] = {
        {SceneGameBrief::kGrandFarm, 7, {false, true, false, false}},
        {SceneGameBrief::kGrandFarm, 8, {true, true, false, false}},
        {SceneGameBrief::kGrandFarm, 81, {true, true, true, false}},
        {SceneGameBrief::kGrandFarm, 90, {true, true, true, true}},
        {SceneGameBrief::kTown, 20, {false, false, false, false}},
        {SceneGameBrief::kTown, 21, {true, false, false, false}},
        {SceneGameBrief::kTown, 36, {true, true, false, false}},
        {SceneGameBrief::kVillage, 51, {true, false, false, false}},
        {SceneGameBrief::kVillage, 66, {true, true, false, false}},
        {SceneGameBrief::kPlayerFarm, 19, {false, true, false, false}},
        {SceneGameBrief::kPlayerFarm, 20, {true, true, false, false}},
        {SceneGameBrief::kPlayerFarm, 90, {false, true, false, false}},
        {12, 19, {true, true, false, false}},
        {23, 19, {true, true, false, false}},
        {26, 19, {true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " lid " << c.lid);
        // Needed in every round because unlocking only adds. After the grand farm's 90 the town's
        // row for 20 would otherwise still see 90 as the last unlocked level.
        profile->resetProgress();
        unlockUpTo(c.lid);
        Messages messages;
        TestScene scene(&messages, c.kind);
        scene.load();
        for (int slot = 0; slot < 4; ++slot) {
            // getCast() counts from 0 while the trace names the slots from 1.
            EXPECT_EQ(scene.getCast(slot) != nullptr, c.cast[static_cast<size_t>(slot)]) << "slot " << slot + 1;
        }
        EXPECT_EQ(scene.getShovel() != nullptr, c.kind == SceneGameBrief::kGrandFarm && c.lid >= 90);
        // Loading alone does not start the scene; it waits in this state for its first update.
        EXPECT_EQ(scene.getStatus(), GAME_STATUS_TO_OPEN);
        ASSERT_FALSE(messages.progress.empty());
        EXPECT_TRUE(std::is_sorted(messages.progress.begin(), messages.progress.end()));
    }
}

TEST_F(StorySceneTest, MusicAndCameraByPlaceAndWindow) {
    // Kind 27 shares the town's camera but has its own music. The player's farm depends on the
    // window's shape: at 1280 by 800, a ratio of 1.6, the far eye is at -1027.122, while the two
    // narrower shapes, 1.33 and 1.25, put it 200 units further back.
    struct Case {
        int32_t kind;
        int32_t width;
        int32_t height;
        const char* music;
        float farEyeY;
    } const cases[] = {
        {SceneGameBrief::kTown, 1280, 800, "store/music/music_town", -1276.997f},
        {27, 1280, 800, "store/sounds/ogg_vek_irishdance", -1276.997f},
        {SceneGameBrief::kGrandFarm, 1280, 800, "store/music/music_gramps", -982.82f},
        {SceneGameBrief::kVillage, 1280, 800, "store/music/music_village", -1797.324f},
        {SceneGameBrief::kPlayerFarm, 1280, 800, "store/music/music_home", -1027.122f},
        {SceneGameBrief::kPlayerFarm, 1024, 768, "store/music/music_home", -1227.122f},
        {SceneGameBrief::kPlayerFarm, 1280, 1024, "store/music/music_home", -1227.122f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TestScene scene(nullptr, c.kind, c.width, c.height);
        scene.load();
        EXPECT_EQ(scene.getMusicName(), c.music);
        EXPECT_FLOAT_EQ(scene.getPresets().farEye.y, c.farEyeY);
    }
}

TEST_F(StorySceneTest, HelpNotesAreAddedOnlyWhileNotYetShown) {
    // One scene at a time: each owns the content group on top.
    {
        TestScene fresh(nullptr, SceneGameBrief::kPlayerFarm);
        fresh.load();
        // The size counts the scene's help triggers. With hints 35 and 38 marked as shown, two of
        // the six are not added, which leaves the four expected below.
        EXPECT_EQ(fresh.size(), 6u);
    }
    profile->setHintShown(35);
    profile->setHintShown(38);
    {
        TestScene seen(nullptr, SceneGameBrief::kPlayerFarm);
        seen.load();
        EXPECT_EQ(seen.size(), 4u);
        EXPECT_EQ(seen.getTrigger("help_notification_farm_main"), nullptr);
        // A note fired from a click opens and marks itself shown.
        seen.fireEvent(10, 1, tesk::Variable());
        EXPECT_TRUE(seen.isHelpOpen());
        EXPECT_TRUE(profile->isHintShown(36));
    }
    // With hints switched off none is added, whatever has been shown before.
    profile->setHintsOff(1);
    {
        TestScene off(nullptr, SceneGameBrief::kPlayerFarm);
        off.load();
        EXPECT_EQ(off.size(), 0u);
    }
    // The switch lives in the shared profile, so it is put back for the tests that follow.
    profile->setHintsOff(0);
}

TEST_F(StorySceneTest, EscEndsQuickScenesAndTheCreditsAndTheClampHolds) {
    for (int32_t kind : {SceneGameBrief::kTown, SceneGameBrief::kVillage, SceneGameBrief::kCredits}) {
        TestScene scene(nullptr, kind);
        // The first update opens the scene and sets it to play, the state in which the key below
        // is answered.
        scene.update();
        EXPECT_EQ(scene.getStatus(), GAME_STATUS_PLAY);
        // The key code travels in the upper 16 bits, and 27 is Esc.
        scene.onKeyUp(27u << 16, 0, 0);
        EXPECT_EQ(scene.getStatus(), GAME_STATUS_EXIT);
    }
    // The credits are quicker to leave than a place: they end as soon as the key goes down, and a
    // click ends them too.
    TestScene credits(nullptr, SceneGameBrief::kCredits);
    credits.update();
    credits.onKeyDown(27u << 16, 0, 0);
    EXPECT_EQ(credits.getStatus(), GAME_STATUS_EXIT);
    TestScene clicked(nullptr, SceneGameBrief::kCredits);
    clicked.update();
    clicked.onPointerUp(10, 10, 3);
    EXPECT_EQ(clicked.getStatus(), GAME_STATUS_EXIT);
    TestScene town(nullptr, SceneGameBrief::kTown);
    town.onKeyDown(27u << 16, 0, 0);
    EXPECT_NE(town.getStatus(), GAME_STATUS_EXIT);

    // The step is limited to the range from 0 to 0.05 seconds: 200 ms gives 0.05, 16 ms gives
    // 0.016 and a clock that runs backwards by 5 ms gives 0. A long pause therefore cannot make
    // the scene jump, and time cannot run back.
    for (float delta : {200.0f, 16.0f, -5.0f}) {
        TestScene scene(nullptr, SceneGameBrief::kTown);
        scene.delta = delta;
        scene.render(true, true);
        EXPECT_FLOAT_EQ(scene.getStep(), delta > 50.0f ? 0.05f : delta < 0.0f ? 0.0f : delta / 1000.0f);
    }
}

TEST_F(StorySceneTest, GrandparentsOfferTheSameLastLevel) {
    // Makes story_30 the last unlocked level. Its giver in the level list is the grandfather, and
    // still both grandparents must come up with the same list.
    unlockUpTo(30);
    TestScene scene(nullptr, SceneGameBrief::kGrandFarm);
    const std::vector<LevelInfo*> grandpa = scene.levelsOffered(0);
    const std::vector<LevelInfo*> grandma = scene.levelsOffered(1);
    EXPECT_EQ(grandpa, grandma);
    EXPECT_TRUE(scene.levelsOffered(4).empty());
}

TEST_F(StorySceneTest, AConfirmedLevelStartsAtItsOwnPlace) {
    struct Case {
        int32_t kind;
        const char* level;
        int32_t action;
    } const cases[] = {
        {SceneGameBrief::kTown, "story_town", LevelsDatabase::kLocationTown},
        {SceneGameBrief::kVillage, "story_village", LevelsDatabase::kLocationVillage},
        {SceneGameBrief::kGrandFarm, "story_30", LevelsDatabase::kLocationGrandFarm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The confirmed level is taken from the profile, not passed in, so it has to be current
        // before the start is asked for.
        profile->setCurrentLevel(c.level);
        Messages messages;
        TestScene scene(&messages, c.kind);
        scene.update();
        scene.startConfirmedLevel();
        // Comparing the whole list also proves that the start is sent once. The scene then leaves,
        // as the game goes on to the level.
        EXPECT_EQ(messages.actions, (std::vector<int32_t>{c.action}));
        EXPECT_EQ(scene.getStatus(), GAME_STATUS_EXIT);
    }
}

// The props each place brings: the farm's cows at their tags, wharf and kite; the village's
// bugs, tornado and sand; the intro's photo; the credits' ride and walkers; none elsewhere.
TEST_F(StorySceneTest, EachPlaceLoadsItsProps) {
    // One unlock serves all rows, since they differ only in the kind of scene. At 90 no prop can
    // be missing merely for lack of progress.
    unlockUpTo(90);
    struct Case {
        int32_t kind;
        int cows;
        bool farm, village, photo, credits;
    } const cases[] = {
        {SceneGameBrief::kTown, 0, false, false, false, false},
        {SceneGameBrief::kPlayerFarm, 3, true, false, false, false},
        {SceneGameBrief::kVillage, 0, false, true, false, false},
        {26, 3, true, false, true, false},
        {SceneGameBrief::kCredits, 0, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TestScene scene(nullptr, c.kind);
        scene.load();
        for (int i = 0; i < SceneGameBrief::kExtras; ++i) {
            tesk::MOModel* cow = scene.getExtra(i);
            EXPECT_EQ(cow != nullptr, i < c.cows) << i;
            if (cow != nullptr) {
                // The extras count from 0 and their tags from 1, so the first cow stands at
                // tag_animal_1.
                tesk::MOTag* spot = scene.getLocationModel()->getTag("tag_animal_" + std::to_string(i + 1));
                ASSERT_NE(spot, nullptr);
                EXPECT_EQ(cow->transform.getTranslation(), spot->position);
                EXPECT_EQ(cow->getCurrentAnimation(), cow->getAnimation("idle"));
            }
        }
        EXPECT_EQ(scene.getWharf() != nullptr, c.farm);
        EXPECT_EQ(scene.getKite() != nullptr, c.farm);
        EXPECT_EQ(scene.getBug(2) != nullptr, c.village);
        EXPECT_EQ(scene.getTornado() != nullptr, c.village);
        EXPECT_EQ(scene.getPhoto() != nullptr, c.photo);
        EXPECT_EQ(scene.getCredits() != nullptr, c.credits);
        // The kite and the credits are moved by running the scene, so one frame has to pass before
        // their positions are compared.
        scene.update();
        scene.render(true, true);
        if (c.farm) {
            tesk::MOTag* string = scene.getKiteTag()->getTag("tag_kite_qs_player_farm");
            ASSERT_NE(string, nullptr);
            // The kite follows the tag at the end of its string, which belongs to the kite's own
            // tag model and not to the place.
            EXPECT_EQ(scene.getKite()->transform.getTranslation(), string->position);
        }
        if (c.credits) {
            // The line is at 880, which is 1.1 times the window's height of 800. A smaller value
            // is higher on the screen, so a single frame must already have lifted the text above
            // it.
            EXPECT_LT(scene.getCreditsTop(), 1.1f * 800.0f) << "the text rolls up";
            for (int slot = 0; slot < 4; ++slot) {
                EXPECT_NE(scene.getCast(slot), nullptr) << slot;
                EXPECT_NE(scene.getWalker(slot), nullptr) << slot;
            }
        }
    }
}

// The loading bar passes every step of its place's load, the tail's 80 and 90 included; the
// grand farm also notes its steps 25, 40 and 70 as warnings.
TEST_F(StorySceneTest, TheLoadingBarPassesEveryStepOfItsPlace) {
    // The lists are compared as a whole, so a step that is added, dropped, repeated or sent out of
    // order shows. The places differ in the middle: only the grand farm has a 16, and the town
    // alone has a 15 and a 30 with a 25 between.
    struct Case {
        int32_t kind;
        std::vector<int32_t> steps;
    } const cases[] = {
        {SceneGameBrief::kTown, {2, 10, 15, 20, 25, 30, 40, 50, 70, 80, 90}},
        {SceneGameBrief::kPlayerFarm, {2, 10, 20, 40, 50, 60, 70, 80, 90}},
        {SceneGameBrief::kGrandFarm, {2, 10, 16, 20, 25, 40, 70, 80, 90}},
        {SceneGameBrief::kVillage, {2, 10, 30, 40, 50, 60, 70, 80, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Made anew in each round and before the scene, so that it catches this load alone and the
        // grand farm's notes cannot be found under another place.
        tesk::test::CapturedLog log;
        Messages messages;
        TestScene scene(&messages, c.kind);
        scene.load();
        EXPECT_EQ(messages.progress, c.steps);
        // The grand farm's steps say what they count.
        std::string notes;
        // Builds the notes as one text, so the search succeeds only if the log holds them in this
        // order with nothing between them.
        for (const std::string& step : tesk::test::CapturedLog::grandFarmSteps()) {
            notes += "\t\t<li class=\"warning\">" + step + "\n</li>\n";
        }
        // Compared as two truths, so the check works both ways: the grand farm must have the notes
        // and the other places must not.
        EXPECT_EQ(log.entries().find(notes) != std::string::npos, c.kind == SceneGameBrief::kGrandFarm)
            << log.entries();
    }
}

// Every story place, quick scene or cut scene, carries its particle effect on a tag "root" at
// its origin (snow over the town's quick scene, the magic light elsewhere), moves it as the
// place is drawn and lets the renderer draw the particles once a frame.
TEST_F(StorySceneTest, EveryPlaceCarriesItsEffectAndDrawsItsParticles) {
    StoryEnvironment& env = StoryEnvironment::get();
    tesk::test::CountingParticles particles;
    // The renderer keeps the address of a local object, which is why it is set back to null at the
    // end; the renderer is shared and lives on.
    env.renderer->setParticleStep(&particles);
    struct Case {
        int32_t kind;
        const char* effect;
    } const cases[] = {
        {SceneGameBrief::kTown, "snow"},          {15, "magic_light"}, {SceneGameBrief::kGrandFarm, "magic_light"},
        {SceneGameBrief::kPlayerFarm, "magic_light"}, {SceneGameBrief::kVillage, "magic_light"},
        {8, "magic_light"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TestScene scene(nullptr, c.kind);
        scene.load();
        ASSERT_NE(scene.getLocationModel(), nullptr);
        tesk::MOTag* root = scene.getLocationModel()->getTag("root");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->position, (tesk::Vector3f{0, 0, 0}));
        tesk::MOEmitter* emitter = scene.emitters().get("root");
        ASSERT_NE(emitter, nullptr);
        EXPECT_EQ(emitter->getEffectName(), c.effect);
        // Having an emitter on the tag is not enough: this one is null when the effect's name is
        // not found in the particle library that the environment loaded.
        EXPECT_NE(emitter->getParticleEmitter(), nullptr) << "the shipped library has the effect";
        EXPECT_TRUE(emitter->isActive());
        // Set to zero after loading, so that the count covers the frames below only: one update
        // and two renders must give two passes, one for each render.
        particles.passes = 0;
        scene.update();
        scene.render(true, true);
        scene.render(true, true);
        EXPECT_EQ(particles.passes, 2);
    }
    env.renderer->setParticleStep(nullptr);
}

// On the player's farm the building under the pointer glows alone, in a material of its own; a
// move along a row or a column of pixels changes nothing until both coordinates have moved.
TEST_F(StorySceneTest, TheFarmBuildingUnderThePointerGlowsAloneAfterAMoveOnBothAxes) {
    TestScene scene(nullptr, SceneGameBrief::kPlayerFarm);
    scene.load();
    ASSERT_NE(scene.getLocationModel(), nullptr);
    // The order is that of the hotspot numbers, gallery 0 to barn 4, so one index serves for the
    // mesh, its material and the hovered id.
    const char* const meshes[] = {"qs_player_farm_gallery", "qs_player_farm_shop", "qs_player_farm_pf_house",
                                  "qs_player_farm_gate", "qs_player_farm_barn"};
    std::vector<tesk::MOMaterial*> materials;
    for (const char* mesh : meshes) {
        tesk::WrappedMesh* wrapped = scene.getLocationModel()->getWrappedMesh(mesh);
        ASSERT_NE(wrapped, nullptr) << mesh;
        ASSERT_NE(wrapped->getMaterial(), nullptr) << mesh;
        // If two buildings shared a material, a highlight set on one would light the other as
        // well.
        EXPECT_EQ(std::count(materials.begin(), materials.end(), wrapped->getMaterial()), 0) << mesh;
        materials.push_back(wrapped->getMaterial());
    }
    // Reads the highlights at the time of the call, so one lambda gives the state before and after
    // a move.
    const auto glowing = [&materials] {
        std::vector<float> values;
        for (tesk::MOMaterial* material : materials) {
            values.push_back(material->highlight);
        }
        return values;
    };
    int32_t x = 100;
    int32_t y = 100;
    for (int building = 0; building < SceneGameBrief::kHotspots; ++building) {
        SCOPED_TRACE(building);
        // The id is set by hand and comes first, because the move handler reads it to choose the
        // building.
        scene.setHoveredId(SceneGameBrief::kHoveredHotspot + building);
        // Both coordinates go up by one, so each move is handled. After five rounds the last
        // handled position is (105, 105).
        scene.onPointerMove(++x, ++y);
        std::vector<float> expected(5, 0.0f);
        expected[static_cast<size_t>(building)] = 1.5f;
        EXPECT_EQ(glowing(), expected);
    }
    const std::vector<float> barn = glowing();
    // The pointer now counts as being over the gallery, yet the moves to (110, 105) and (105, 98)
    // each keep one coordinate of the last handled position, so the barn goes on glowing. The move
    // to (111, 97) changes both and lights the gallery.
    scene.setHoveredId(SceneGameBrief::kHoveredHotspot);
    // Each differs from the last move handled, (x, y), in one coordinate only.
    scene.onPointerMove(x + 5, y);
    scene.onPointerMove(x, y - 7);
    EXPECT_EQ(glowing(), barn) << "a move along a row, then along a column";
    scene.onPointerMove(x + 6, y - 8);
    EXPECT_FLOAT_EQ(materials[0]->highlight, 1.5f);
    scene.setHoveredId(1);  // the trader or the player: no building
    scene.onPointerMove(x + 7, y - 9);
    EXPECT_EQ(glowing(), std::vector<float>(5, 0.0f));
}

// A click sound that is still playing when it is asked again, and counts how often it was.
class StillPlayingSound : public tesk::Sound {
public:
    void play() override { ++plays; }
    // Claims to be playing from the first play on. Code that starts the click only when it is
    // silent would stop at a count of 1.
    bool queryPlaying() const override { return plays > 0; }
    int plays = 0;
};

// The player clicks building after building of the farm faster than the click sound lasts: each
// click answers with "menu_click", not just the first.
TEST_F(StorySceneTest, EveryClickOnAFarmBuildingPlaysTheClickSound) {
    // Declared before the scene, so it is destroyed after it and the scene's sound bank never
    // points at a dead sound.
    StillPlayingSound click;
    // A player who has read the farm's help notes: none of them takes the next click.
    for (int hint = 0; hint < ProfileManager::kHints; ++hint) {
        profile->setHintShown(hint);
    }
    TestScene scene(nullptr, SceneGameBrief::kPlayerFarm);
    scene.load();
    // The shipped sound has to go before the counting one can take its name, and its removal
    // proves that the scene had loaded it.
    ASSERT_TRUE(scene.sounds().removeSound("menu_click")) << "the scene loads its click sound";
    ASSERT_TRUE(scene.sounds().addSound("menu_click", click));
    for (int building = 0; building < SceneGameBrief::kHotspots; ++building) {
        // The building is picked by the hovered id, so the click can stay at one point of the
        // window in every round.
        scene.setHoveredId(SceneGameBrief::kHoveredHotspot + building);
        scene.onPointerUp(640, 400, 1);
        EXPECT_EQ(click.plays, building + 1) << building;
        ASSERT_NE(scene.getFarmMenu(), nullptr);
        EXPECT_FALSE(scene.getFarmMenu()->closeSubScreen()) << building << ": the building's sub-screen was open";
        scene.getFarmMenu()->draw();  // the next frame puts the farm's own menu back
    }
    // The bank holds a sound it does not own, so the name is taken out before the local object
    // goes away.
    scene.sounds().removeSound("menu_click");
}

// The barn opened with its first-time note over it: each Esc takes the box on top, the note,
// then the board; only the third leaves the farm.
TEST_F(StorySceneTest, OnTheFarmEscTakesTheNoteThenTheBoardThenLeaves) {
    profile->setHintShown(35);  // the farm's welcome has been read
    TestScene scene(nullptr, SceneGameBrief::kPlayerFarm);
    scene.load();
    scene.update();
    scene.setHoveredId(SceneGameBrief::kHoveredHotspot + 4);  // the barn
    scene.onPointerUp(640, 400, 1);
    AchievementsMenu* farm = scene.getFarmMenu();
    ASSERT_NE(farm, nullptr);
    // Both boxes must be open at this point, the note over the board, or the three presses below
    // would prove nothing about their order.
    ASSERT_TRUE(scene.isHelpOpen());
    ASSERT_EQ(farm->getOpenSubScreen(), AchievementsMenu::kCollectionList);
    scene.onKeyUp(27u << 16, 0, 0);
    EXPECT_FALSE(scene.isHelpOpen()) << "the note goes first";
    // The scene and the farm's menu each tell whether the note is open, and the two have to agree.
    // The board under it must still be there.
    EXPECT_FALSE(farm->isHelpDialogShown());
    EXPECT_TRUE(farm->isSubScreenOpen());
    scene.onKeyUp(27u << 16, 0, 0);
    EXPECT_FALSE(farm->isSubScreenOpen());
    EXPECT_NE(scene.getStatus(), GAME_STATUS_EXIT);
    scene.onKeyUp(27u << 16, 0, 0);
    EXPECT_EQ(scene.getStatus(), GAME_STATUS_EXIT);
}

// The house opened for the first time: the player does what its note says while the note speaks,
// picks an outfit and clicks OK. The outfit is stored, and the note about the house goes with
// the house's pop-up instead of speaking on over the farm.
TEST_F(StorySceneTest, OnTheFarmOkInTheHouseTakesTheOutfitAndTheHousesNote) {
    profile->setHintShown(35);  // the farm's welcome has been read
    // The farm's menus lay out at the scene's window.
    tesk::DeviceManager* device = tesk::DeviceManager::getInstance();
    const int32_t width = device->getWindowWidth();
    const int32_t height = device->getWindowHeight();
    device->setWindowSize(1280, 800);
    // Restores the window size in its destructor, so a failed assertion that leaves the test early
    // puts it back too. Being declared before the scene, it acts only after the scene is gone.
    struct SizeBack {
        tesk::DeviceManager* device;
        int32_t width, height;
        ~SizeBack() { device->setWindowSize(width, height); }
    } back{device, width, height};
    TestScene scene(nullptr, SceneGameBrief::kPlayerFarm);
    scene.load();
    scene.update();
    scene.setHoveredId(SceneGameBrief::kHoveredHotspot + 2);  // the house
    scene.onPointerUp(640, 400, 1);
    AchievementsMenu* farm = scene.getFarmMenu();
    ASSERT_NE(farm, nullptr);
    ASSERT_TRUE(scene.isHelpOpen());
    ASSERT_EQ(farm->getOpenSubScreen(), AchievementsMenu::kCustomization);
    // A draw lays out the sub-screen, so it comes before the buttons' rectangles are read.
    farm->draw();
    // The buttons count from 1 and the outfits from 0, so button 3 stands for outfit 2. The order
    // is part of the test: the choice first, then the OK that stores it and closes the house.
    for (const char* name : {"button-custom-3", "button-player-custom-ok"}) {
        tesk::GUI::Control* button = farm->customization().find(name);
        ASSERT_NE(button, nullptr) << name;
        const tesk::Rect r = button->GetAbsoluteRect();
        // The middle of the button, for example 150 for edges at 100 and 200, which keeps the
        // click clear of the borders.
        const auto x = static_cast<int32_t>((r.left + r.right) / 2);
        const auto y = static_cast<int32_t>((r.top + r.bottom) / 2);
        // Move, press and release follow each other as with a real mouse. The draw and the update
        // then let a frame pass, so that the second button meets the state the first one left.
        scene.onPointerMove(x, y);
        scene.onPointerDown(x, y, 1);
        scene.onPointerUp(x, y, 1);
        farm->draw();
        scene.update();
    }
    // The fixture starts with outfit 0, so a 2 can only come from the clicks, which also had to
    // get past the open note.
    EXPECT_EQ(profile->getCharacter(), 2) << "the outfit and OK took the clicks";
    EXPECT_FALSE(farm->isSubScreenOpen());
    EXPECT_FALSE(scene.isHelpOpen()) << "the house's note goes with the house";
    EXPECT_FALSE(farm->isHelpDialogShown());
    EXPECT_NE(scene.getStatus(), GAME_STATUS_EXIT);
}

// A scene with the brief menu the game gives it.
class SceneWithMenu : public TestScene {
public:
    using TestScene::TestScene;

protected:
    // Names the base version outright, because TestScene's override in between returns null.
    std::unique_ptr<BriefMenu> createMenu() override { return SceneGameBrief::createMenu(); }
};

// Esc answers an open question as its cancel does before it skips or leaves anything: the cut
// scene's skip question goes back to the scene, a place's level question back to the place.
TEST_F(StorySceneTest, EscCancelsTheOpenQuestionBeforeSkippingOrLeaving) {
    {
        SceneWithMenu cutScene(nullptr, 19);  // a cut-scene kind without a place
        cutScene.load();
        cutScene.update();
        ASSERT_TRUE(cutScene.isCutScene());
        ASSERT_NE(cutScene.getMenu(), nullptr);
        cutScene.onKeyUp(27u << 16, 0, 0);
        EXPECT_TRUE(cutScene.getMenu()->isConfirmationShown()) << "Esc asks to skip";
        cutScene.onKeyUp(27u << 16, 0, 0);
        EXPECT_FALSE(cutScene.getMenu()->isConfirmationShown()) << "a second Esc is the question's cancel";
        // The cancel must not be taken for a skip, or the scene would end on the next check.
        EXPECT_FALSE(cutScene.getMenu()->consumeSkipClick());
        cutScene.onKeyUp(27u << 16, 0, 0);
        EXPECT_TRUE(cutScene.getMenu()->isConfirmationShown()) << "and a third asks again";
    }
    SceneWithMenu town(nullptr, SceneGameBrief::kTown);
    town.load();
    town.update();
    ASSERT_NE(town.getMenu(), nullptr);
    // Opens the question directly instead of clicking a character, as only the answer to Esc
    // matters here.
    town.getMenu()->showLevelConfirmation("Level");
    town.onKeyUp(27u << 16, 0, 0);
    EXPECT_NE(town.getStatus(), GAME_STATUS_EXIT) << "Esc cancels the question, the town stays";
    // The cancel must leave no confirmation behind, since a confirmed question would start the
    // level.
    EXPECT_FALSE(town.getMenu()->isConfirmed());
    town.getMenu()->draw();
    town.onKeyUp(27u << 16, 0, 0);
    EXPECT_EQ(town.getStatus(), GAME_STATUS_EXIT);
}

// Leaving a story place silences every sound, the ones played outside the scene's own bank too.
TEST_F(StorySceneTest, LeavingAPlaceStopsEverySound) {
    StoryEnvironment& env = StoryEnvironment::get();
    tesk::SoundBank outside;
    // A sound the scene itself never loads, played as a sub-screen or a menu plays its own.
    ASSERT_TRUE(outside.LoadSound("store/sounds/amb_frogs.wav", "frogs"));
    tesk::Sound* frogs = outside.getSound("frogs");
    ASSERT_NE(frogs, nullptr);
    {
        // The scene is given the environment's sound manager; without one it could not reach a
        // sound outside its own bank.
        TestScene scene(nullptr, SceneGameBrief::kTown, 1280, 800, env.sound.get());
        scene.load();
        // Looped, so the sound cannot end by itself. When it is silent after the block, the
        // scene's destruction at the closing brace has stopped it.
        frogs->playLooped();
        ASSERT_TRUE(frogs->queryPlaying());
    }
    EXPECT_FALSE(frogs->queryPlaying());
}

// Footprints and wheel tracks take their textures off the stage when drawn, so that the next
// untextured drawing is not painted with them.
TEST_F(StorySceneTest, GroundMarksLeaveNoTextureBound) {
    StoryEnvironment& env = StoryEnvironment::get();
    tesk::gfx::Device* device = env.renderer->getDevice();
    ASSERT_NE(device, nullptr);
    tesk::Texture* print = tesk::ContentManager::getInstance()->LoadTexture2D("store/textures/footprint/npc_trail.png", true);
    ASSERT_NE(print, nullptr);
    print->bind(0);
    // Proves first that a bound texture can be seen in the recorded state; otherwise finding none
    // later would say nothing.
    ASSERT_NE(device->getState().textures[0], nullptr) << "a bound texture shows on the stage";

    Trail trail;
    trail.setUp(0, 0, 1);
    trail.loadTexture();
    ASSERT_NE(trail.getTexture(), nullptr);
    // Four points 20 units apart: far enough from each other to be accepted and more than the
    // three vertices a trail needs before it is drawn at all.
    for (float y : {20.0f, 40.0f, 60.0f, 80.0f}) {
        trail.addPoint(0, y, 0);
    }
    trail.draw(*env.renderer, 0.016f);
    EXPECT_EQ(device->getState().textures[0], nullptr) << "after a track";

    TestScene scene(nullptr, SceneGameBrief::kGrandFarm);
    tesk::MOModel walker;
    walker.addTag("tag_foot_l")->position = {0, 0, 2};
    int32_t flags = 0;
    scene.trackFootprints(walker, print, flags);
    ASSERT_EQ(scene.footprints().size(), 1u);
    // The track has just cleared the stage, so the texture is bound again. Without this the last
    // check would pass even if drawing a footprint did nothing to the stage.
    print->bind(0);
    scene.drawFootprints();
    EXPECT_EQ(device->getState().textures[0], nullptr) << "after a footprint";
}

}  // namespace
}  // namespace vek::test
