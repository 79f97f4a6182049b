// The level map scene on the recording renderer: loading, the camera's easing and the 1024 x 768
// eye height, the spot adjustments, the frames and faces at every offered window size, rebuilding
// on resize, the first-time help, keys and the statuses of a scene being opened or left.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MapFixture.h"
#include "core/DeviceManager.h"
#include "graphics/Renderer.h"
#include "gui/Button.h"
#include "gui/Container.h"
#include "gui/List.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "gui/skin/SkinState.h"
#include "hud/LayoutFit.h"
#include "hud/PictureShape.h"
#include "model/ProfileManager.h"
#include "resource/ContentManager.h"
#include "resource/ResourceData.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"
#include "screens/GameSceneFactory.h"
#include "screens/MapMenu.h"
#include "screens/SceneMap.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace vek::test {
namespace {

// Tests the level map without looking at a rendered picture: window size and frame time are plain
// fields that a test sets, and results are read from the scene's controls, camera, log and
// recorded commands. A test builds the scene, sets the size, loads, and then runs frames, since
// loading already lays out the map. The fixture's own profile serves the single tests, while the
// window-size tests load the shipped levels into a second one. Scenes are given a profile and an
// owner from outside, so each is destroyed before those go.
class TestSceneMap : public SceneMap {
public:
    TestSceneMap(IMainMenu* owner, ProfileManager& profile, std::string folder = ".",
                 std::string ground = kGround)
        : SceneMap(owner, profile, std::move(folder), std::move(ground)) {}
    int32_t width = 1280;
    int32_t height = 720;
    float step = 1.0f / 60.0f;

protected:
    int32_t windowWidth() const override { return width; }
    int32_t windowHeight() const override { return height; }
    float frameTime() const override { return step; }
};

class SceneMapTest : public MapFixture {
protected:
    void TearDown() override {
        // The scene was built on the fixture's owner and profile, so it goes before the base class
        // tears down.
        scene.reset();
        MapFixture::TearDown();
    }
    // Only constructs the scene, leaving the test free to set size and step before load(). An
    // earlier scene is destroyed after the new one is built, so a test that wants just one alive
    // resets it first.
    void make(std::string folder = ".", std::string ground = SceneMap::kGround) {
        scene = std::make_unique<TestSceneMap>(&owner, profile, std::move(folder), std::move(ground));
    }
    // Valid only after load(): the pointer is dereferenced without a check.
    tesk::GUI::Container& container() { return *scene->menu().mapContainer(); }
    // Counts the direct children that are lists; panels and portraits in the same container are
    // passed over.
    int lists() {
        int count = 0;
        for (tesk::GUI::Control* child : container().children()) {
            count += dynamic_cast<tesk::GUI::List*>(child) != nullptr ? 1 : 0;
        }
        return count;
    }

    std::unique_ptr<TestSceneMap> scene;
};

TEST_F(SceneMapTest, LoadsTheIslandWithEveryGiverSpotAndGrid) {
    tesk::test::CapturedLog log;
    make();
    scene->load();
    EXPECT_EQ(scene->getSceneKind(), SceneMap::kSceneKind);
    ASSERT_NE(scene->getGround(), nullptr);
    for (int giver = 0; giver < MapMenu::kGivers; ++giver) {
        EXPECT_NE(scene->getSpotTag(giver), nullptr) << SceneMap::kSpotTags[giver];
    }
    EXPECT_EQ(lists(), MapMenu::kGivers);
    EXPECT_GE(scene->getGround()->getTagsByPrefix("tag_planet_tree").size(), 4u);
    EXPECT_NE(scene->getGround()->getMesh("planet_icon_4"), nullptr);
    // Runs frames as well as the load, so that messages logged while drawing are covered by the
    // checks below.
    scene->frame();
    scene->frame();
    // Nothing missing but, until the hub ships them, the drifting clouds.
    EXPECT_EQ(log.entries().find("has no tag"), std::string::npos) << log.entries();
    EXPECT_EQ(log.entries().find("Can't locate"), std::string::npos) << log.entries();
    EXPECT_EQ(log.entries().find("class=\"error\""), std::string::npos) << log.entries();
}

// The next scene loads while the renderer presents frames: the map must not leave its camera
// there when it goes.
TEST_F(SceneMapTest, TheRendererLetsGoOfTheMapsCameraWhenTheMapGoes) {
    make();
    scene->load();
    scene->frame();
    tesk::Renderer* renderer = tesk::DeviceManager::getInstance()->getRenderer();
    ASSERT_NE(renderer, nullptr);
    // Shows that the renderer really held this camera, without which the null check after the
    // reset would prove nothing.
    EXPECT_EQ(renderer->getCamera(), scene->getCamera());
    scene.reset();
    EXPECT_EQ(renderer->getCamera(), nullptr);
}

TEST_F(SceneMapTest, TheEyeStaysAt700In1024x768AndEasesElsewhere) {
    make();
    scene->width = 1024;
    scene->height = 768;
    scene->load();
    scene->frame();
    EXPECT_FLOAT_EQ(scene->getEye().z, 700.0f);
    // A step of 1 completes the easing in one frame at other sizes, so an eye still at 700 shows
    // that the window size is what holds it.
    scene->step = 1.0f;
    scene->frame();
    EXPECT_FLOAT_EQ(scene->getEye().z, 700.0f);
    scene->width = 1920;
    scene->height = 1080;
    struct Case {
        float step;
        float z;
    };
    const float goal = SceneMap::kEyeGoal.z;
    // The cases build on each other: the step of 0 leaves the eye at 700, so the step of 0.5
    // covers half the remaining way. If the goal were 900, it would reach 800.
    for (const Case c : {Case{0.0f, 700.0f}, Case{0.5f, 700.0f + (goal - 700.0f) * 0.5f}}) {
        scene->step = c.step;
        scene->easeCamera();
        EXPECT_NEAR(scene->getEye().z, c.z, 1e-3f) << c.step;
    }
    // A full step has to land on the goal itself, whatever distance is left.
    scene->step = 1.0f;
    scene->easeCamera();
    EXPECT_FLOAT_EQ(scene->getEye().z, goal);
    EXPECT_FLOAT_EQ(scene->getTarget().y, SceneMap::kTargetGoal.y);
}

// The shipped levels on the island at the window sizes a player may pick, with the first-time
// help shown: every giver's portrait and level frame lies on the screen, apart from every other
// giver's, from its own portrait and from the map's help, "farm" and "exit".
struct MapWindow {
    int32_t width;
    int32_t height;
    bool narrow;  // a short row keeps only the columns it fills
};

// Runs each test once for every window size in the list below. It uses its own profile, filled
// from the shipped level file, so the crowding on the map is that of the real game.
class SceneMapWindowTest : public SceneMapTest, public ::testing::WithParamInterface<MapWindow> {
protected:
    void SetUp() override { setUpAt(GetParam().width, GetParam().height); }
    void TearDown() override {
        // The controls are drawn with the skin, so the scene is released before the skin is
        // removed.
        scene.reset();
        if (measured) {
            // Its atlases go with this test's content: the next test loads the skin anew.
            tesk::ContentManager::getInstance()->removeObject(tesk::ContentType::Skin, skin);
            skin = nullptr;
        }
        SceneMapTest::TearDown();
    }
    // The skin and the pictures loaded from now on keep their pixels, for the checks that read
    // them; call before the map opens.
    void measurePictures() {
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        // The loader is swapped first and the cached skin dropped next; only then does LoadSkin
        // read the atlases again, this time through the new loader.
        content->registerLoader(tesk::ContentType::Texture2D, std::make_shared<SizedTextureLoader>());
        content->removeObject(tesk::ContentType::Skin, skin);
        skin = content->LoadSkin("store/gui/vek.moss");
        // Set before the assertion, so that TearDown still cleans up when the skin fails to load.
        measured = true;
        ASSERT_NE(skin, nullptr);
    }
    // The shipped levels on the island at the window's size, the camera at rest where it eases to.
    void openShippedMap() {
        std::unique_ptr<tesk::ResourceData> levels =
            tesk::ContentManager::getInstance()->FindResource("store/levels.xml");
        // A failed assertion returns from this helper only, which is why the tests ask
        // HasFatalFailure() after calling it.
        ASSERT_TRUE(levels != nullptr && levels->isOpen());
        ASSERT_TRUE(shipped.updateData(*levels));
        // Hints are on, so the first-time help takes up its room on the map.
        shipped.setHintsOff(0);
        scene = std::make_unique<TestSceneMap>(&owner, shipped);
        // The size must be known before load(), which lays out the grids for it.
        scene->width = GetParam().width;
        scene->height = GetParam().height;
        scene->load();
        // One frame with a full step brings the camera to rest, so the positions measured later no
        // longer drift.
        scene->step = 1.0f;
        scene->frame();
    }

    // The scene is kept by the base class, whose members are destroyed after this one; TearDown
    // therefore resets the scene explicitly.
    ProfileManager shipped;
    bool measured = false;
};

// Coordinates are cut to whole pixels for the message only, so two rectangles that overlap by a
// fraction of a pixel may print as touching.
std::string describe(const tesk::Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.left)) + ", " + std::to_string(static_cast<int>(r.top)) + ", " +
           std::to_string(static_cast<int>(r.right)) + ", " + std::to_string(static_cast<int>(r.bottom)) + ")";
}

TEST_P(SceneMapWindowTest, LevelFramesFitTheirButtonsStayOnScreenAndApart) {
    const MapWindow& window = GetParam();
    openShippedMap();
    ASSERT_FALSE(HasFatalFailure());
    // What is drawn, each with the giver it belongs to (-1: the map's own controls).
    struct Drawn {
        int giver;
        std::string name;
        tesk::Rect rect;
    };
    std::vector<Drawn> drawn;
    for (const char* name : {"help-info", "farm", "exit"}) {
        tesk::GUI::Control* control = scene->menu().findControl(name);
        ASSERT_NE(control, nullptr) << name;
        ASSERT_TRUE(control->isVisible()) << name << " shows (the first-time help with hints on)";
        drawn.push_back({-1, name, control->GetAbsoluteRect()});
    }
    for (int giver = 0; giver < MapMenu::kGivers; ++giver) {
        const std::vector<LevelInfo*> given = shipped.getLevelsByGiver(giver);
        tesk::GUI::Control* panel = container().findControl(("panel_" + std::to_string(giver)).c_str());
        tesk::GUI::Control* grid = container().findControl(("list-" + std::to_string(giver)).c_str());
        // A giver without levels must have no panel, and its portrait is not measured either.
        if (given.empty()) {
            EXPECT_EQ(panel, nullptr) << giver;
            continue;
        }
        ASSERT_NE(panel, nullptr) << giver;
        ASSERT_NE(grid, nullptr) << giver;
        const int32_t columns = MapMenu::giverColumns(giver);
        // With 2 levels and 5 columns, a narrow window shows 2 cells and a wide one keeps 5. With
        // 7 levels both show 5.
        const size_t shown = window.narrow ? std::min(given.size(), static_cast<size_t>(columns)) : columns;
        // The frame is as wide as its cells plus 10 pixels in total.
        EXPECT_FLOAT_EQ(panel->get_width(), MapMenu::kCellPixels * static_cast<float>(shown) + 10.0f) << giver;
        const tesk::Rect frame = panel->GetAbsoluteRect();
        for (tesk::GUI::Control* button : grid->GetContainer()->children()) {
            const tesk::Rect r = button->GetAbsoluteRect();
            // Shared edges count as inside, so a button may touch its frame.
            EXPECT_TRUE(r.left >= frame.left && r.right <= frame.right && r.top >= frame.top && r.bottom <= frame.bottom)
                << "giver " << giver << " " << button->get_name();
        }
        const std::string portrait = std::string("button-") + MapMenu::giverName(giver);
        tesk::GUI::Control* face = container().findControl(portrait.c_str());
        ASSERT_NE(face, nullptr) << portrait;
        drawn.push_back({giver, portrait, face->GetAbsoluteRect()});
        drawn.push_back({giver, panel->get_name(), frame});
    }
    for (size_t i = 0; i < drawn.size(); ++i) {
        const tesk::Rect& r = drawn[i].rect;
        EXPECT_TRUE(r.left >= 0.0f && r.right <= window.width && r.top >= 0.0f && r.bottom <= window.height)
            << drawn[i].name << " " << describe(r) << " leaves the screen";
        // Starts at i + 1, so each pair is compared once and nothing is compared with itself.
        for (size_t j = i + 1; j < drawn.size(); ++j) {
            if (drawn[i].giver < 0 && drawn[j].giver < 0) {
                continue;  // the layout's own controls are laid out together
            }
            const tesk::Rect& o = drawn[j].rect;
            // A gap along one axis is enough, and touching counts as apart: a right edge at 200
            // beside a left edge at 200 passes.
            const bool apart = r.right <= o.left || o.right <= r.left || r.bottom <= o.top || o.bottom <= r.top;
            EXPECT_TRUE(apart) << drawn[i].name << " " << describe(r) << " and " << drawn[j].name << " " << describe(o);
        }
    }
}

// Whoever stands at a spot, the face stays inside its ring: the child of a new player (the boy,
// the girl), the grown-up player in each look, the helper, grandpa at the trader's spot, and
// every spot's own giver once every level is finished.
TEST_P(SceneMapWindowTest, EveryGiversFaceStaysInsideItsRing) {
    const OfferedSize size{GetParam().width, GetParam().height};
    // Has to come before the map opens, because pictures that are already loaded don't keep their
    // pixels.
    measurePictures();
    openShippedMap();
    ASSERT_FALSE(HasFatalFailure());
    const auto expectFacesInRings = [&](const std::string& who) {
        // The profile changes between calls, so the map is laid out again to pick up the new
        // faces, and a frame places them before they are measured.
        scene->layoutMap();
        scene->frame();
        const std::string where = "the level map of " + who + " at " + sizeText(size);
        for (int giver = 0; giver < MapMenu::kGivers; ++giver) {
            const std::string name = std::string("button-") + MapMenu::giverName(giver);
            // The cast gives null both for a missing control and for one that is not a button, so
            // the assertion below covers the two cases.
            auto* portrait = dynamic_cast<tesk::GUI::Button*>(container().findControl(name.c_str()));
            ASSERT_NE(portrait, nullptr) << where << ": " << name;
            // The checks read the face's pixels and the ring's.
            ASSERT_NE(dynamic_cast<const SizedTexture*>(portrait->get_glyph()), nullptr) << where << ": " << name;
            ASSERT_TRUE(portrait->get_current() != nullptr &&
                        dynamic_cast<const SizedTexture*>(portrait->get_current()->texture) != nullptr)
                << where << ": " << name;
        }
        expectSeenWhole(*scene->menu().findControl("container"), skin, size, where);
    };
    shipped.setCharacter(0);
    expectFacesInRings("a new player, the boy");
    shipped.setCharacter(3);
    expectFacesInRings("a new player, the girl");
    // The grown-up looks need a stage that finishing lid 7 brings, so that level is made current
    // and completed.
    shipped.setCurrentLevel(shipped.getLevelByLid(7)->name);
    shipped.levelCompleted(60000, 0);
    // Without the stage the loop below would only repeat the child's faces and still pass.
    ASSERT_TRUE(shipped.hasStage(ProfileManager::kStageLid7));
    for (int look = 0; look <= 5; ++look) {
        shipped.setCharacter(look);
        expectFacesInRings("a grown-up player in look " + std::to_string(look));
    }
    for (LevelInfo* level : shipped.getAllLevels()) {
        // Replaces the flags outright; the next layout reads them.
        level->flags = LevelInfo::kUnlocked | LevelInfo::kCompleted;
    }
    expectFacesInRings("a player who has finished every level");
}

// At 16:9 every grid keeps the giver table's columns, a short row or not.
INSTANTIATE_TEST_SUITE_P(Windows, SceneMapWindowTest,
                         ::testing::Values(MapWindow{1024, 768, true}, MapWindow{1280, 1024, true},
                                           MapWindow{1280, 720, false}, MapWindow{1366, 768, false},
                                           MapWindow{1920, 1080, false}),
                         [](const ::testing::TestParamInfo<MapWindow>& info) {
                             // Gives readable test names such as "1280x720". Test names allow
                             // letters, digits and underscores, so the letter x joins the numbers.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// Each case lists the expected shift from one common starting point. The same giver moves
// differently by size: giver 0 goes 28 to the right at 1024 x 768, 30 to the left at 1920 x 1080
// and stays put at 1280 x 1024.
TEST_F(SceneMapTest, SpotsMoveByWindowSize) {
    struct Case {
        int32_t width;
        int32_t height;
        int giver;
        float dx;
        float dy;
    };
    const Case cases[] = {
        {1024, 768, 0, 28, 0},     {1024, 768, 1, -28, 0},   {1024, 768, 2, 0, 0},    {1024, 768, 3, 20, -10},
        {1024, 768, 4, 0, 0},      {1024, 768, 5, -50, -10}, {1024, 768, 6, 50, 0},   {1024, 768, 8, 0, -10},
        {1280, 1024, 4, -50, -10}, {1280, 1024, 0, 0, 0},    {1920, 1080, 0, -30, 0}, {1920, 1080, 1, 30, 0},
        {1920, 1080, 6, 50, 0},    {1280, 720, 6, 50, 0},    {1280, 720, 5, 0, 0},
    };
    for (const Case& c : cases) {
        // From (100, 200, 8), giver 3 at 1024 x 768 has to arrive at (120, 190, 8); the height
        // never changes.
        const tesk::Vector3f moved = SceneMap::adjustSpot(c.giver, {100, 200, 8}, c.width, c.height);
        EXPECT_FLOAT_EQ(moved.x, 100 + c.dx) << c.width << "x" << c.height << " giver " << c.giver;
        EXPECT_FLOAT_EQ(moved.y, 200 + c.dy) << c.width << "x" << c.height << " giver " << c.giver;
        EXPECT_FLOAT_EQ(moved.z, 8);
    }
}

TEST_F(SceneMapTest, AResizeRebuildsEveryGrid) {
    make();
    scene->load();
    tesk::GUI::Control* before = container().findControl("list-3");
    ASSERT_NE(before, nullptr);
    // Locked after the grid was built, so only a rebuilt grid can show the button as disabled.
    level(3).flags = 0;
    // The size is the one the map already has: the rebuild must happen even when nothing about the
    // window differs.
    scene->onResize(1280, 720);
    // Looked up again because the resize replaces the grids; the earlier pointer must not be used
    // from here on.
    tesk::GUI::Control* after = container().findControl("list-3");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(lists(), MapMenu::kGivers);
    const std::string first = "button-level-" + std::to_string(level(3).index);
    EXPECT_FALSE(after->GetContainer()->findControl(first.c_str())->isEnabled());
}

TEST_F(SceneMapTest, AGiverWithoutLevelsOrSpotIsLeftOut) {
    // Only one warning a giver, however often the map is laid out.
    tesk::test::CapturedLog log;
    // This ground has no giver spots, so no grid can be placed.
    make(".", SceneMap::kSea);
    scene->load();
    scene->onResize(1280, 720);
    EXPECT_EQ(lists(), 0);
    // Load and resize both lay out the map, yet the count stays at one for each of the nine
    // givers, where a warning on every layout would give 18.
    EXPECT_EQ(log.count("has no tag"), 9u) << log.entries();
}

TEST_F(SceneMapTest, FirstTimeHelpShowsOnlyWithHintsOnUntilALevelIsPicked) {
    struct Case {
        bool hintsOff;
        bool picked;
        bool visible;
    };
    // The picked case has to stay last: the profile is shared by all three rounds, and its hint
    // mark is not cleared again.
    for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        profile.setHintsOff(c.hintsOff ? 1 : 0);
        if (c.picked) {
            profile.setHintShown(MapMenu::kMapHint);
        }
        make();
        scene->load();
        EXPECT_EQ(scene->menu().findControl("help-info")->isVisible(), c.visible);
        EXPECT_EQ(scene->menu().findControl("help-text")->isVisible(), c.visible);
        scene.reset();
    }
    EXPECT_TRUE(profile.isHintShown(0));
}

TEST_F(SceneMapTest, KeysAndStatuses) {
    // A fresh folder holds no marker file, so the first key press has to leave the cheat button
    // hidden.
    tesk::test::TempDir folder("mapscreens");
    make(folder.path());
    scene->load();
    // The key code sits in the upper 16 bits of the first argument: 112 << 16 is 7340032.
    scene->onKeyUp(112u << 16, 0, 0);
    EXPECT_FALSE(scene->menu().findControl("button-cheat-cutscene-1")->isVisible());
    // An empty file is enough, since its presence is what counts. It is looked for at the key
    // press and not just at load, as the same scene reacts once the file exists.
    std::ofstream(folder / SceneMap::kCheatMarker) << "";
    scene->onKeyUp(112u << 16, 0, 0);
    EXPECT_TRUE(scene->menu().findControl("button-cheat-cutscene-1")->isVisible());
    // The cheat key changes only the menu; the owner hears nothing until the next key asks to go
    // back to the hub.
    EXPECT_TRUE(owner.commands.empty());
    scene->onKeyUp(27u << 16, 0, 0);
    EXPECT_EQ(owner.commands, std::vector<int32_t>{kCommandCloudsToHub});

    // The two passing statuses each last until the next update: to-open becomes play, and to-exit
    // becomes exit.
    scene->setStatus(GAME_STATUS_TO_OPEN);
    scene->update();
    EXPECT_EQ(scene->getStatus(), GAME_STATUS_PLAY);
    scene->setStatus(GAME_STATUS_TO_EXIT);
    scene->update();
    EXPECT_EQ(scene->getStatus(), GAME_STATUS_EXIT);
}

TEST_F(SceneMapTest, TheGameFactoryMakesTheMapForTheScreenManager) {
    GameSceneFactory factory(&profile);
    // The map is used through the screen manager's interface here, so this covers the forwarding
    // of load, status, frame and keys to the scene behind it.
    std::unique_ptr<IScreenScene> map = factory.createMap(owner);
    ASSERT_NE(map, nullptr);
    map->load();
    EXPECT_EQ(map->getKind(), SceneMap::kSceneKind);
    map->setStatus(GAME_STATUS_PLAY);
    EXPECT_EQ(map->getTopStatus(), GAME_STATUS_PLAY);
    map->frame();
    map->onKeyUp(27 << 16, 0, 0);
    // The command arrives at the owner that was handed to createMap, just as with a scene built
    // directly.
    EXPECT_EQ(owner.commands, std::vector<int32_t>{kCommandCloudsToHub});
}

}  // namespace
}  // namespace vek::test
