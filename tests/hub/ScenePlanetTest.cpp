// The planet hub on a fake clock and a recording renderer: icons, the walker's tag, the pop-up,
// the wheel, drags and flings, the flight and the order of a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/DeviceManager.h"
#include "core/Timer.h"
#include "graphics/Camera.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "hub/RecordingRenderer.h"
#include "model/ProfileManager.h"
#include "resource/ContentManager.h"
#include "resource/MOMaterial.h"
#include "resource/MOModel.h"
#include "resource/ModelLoader.h"
#include "resource/ModelWriter.h"
#include "resource/ResourceData.h"
#include "resource/WrappedMesh.h"
#include "screens/ScenePlanet.h"
#include "screens/ScreenCodes.h"
#include "support/HubMainMenu.h"

namespace vek {
namespace {

// Drives ScenePlanet with a tick counter in place of the clock and a RecordingRenderer in place of
// a device. A test feeds pointer, wheel, key or command calls to the hub, moves the ticks on, runs
// a frame or a single flight step, and then reads the hub's state, the owner's actions or the
// renderer's recorded calls. The fixture installs the renderer and the tick source before it
// builds the hub and takes the hub down first. Two tests register the model loaders and build a
// second planet over the shipped model named here.
const char* const kPlanet = "store/models/planet.mob";

// The hub's owner, keeping what the hub asks of it.
struct HubOwner : test::HubMainMenu {
    void menuAction(int32_t action, int32_t) override { actions.push_back(action); }
    int32_t getScreenState() const override { return state; }
    std::vector<int32_t> actions;
    // Read by the hub through getScreenState. Tests set it to kStateMainMenu to see that picks and
    // finished flights then do nothing.
    int32_t state = kStateHub;
};

std::string planetLevelFile(const std::vector<int>& lids) {
    // Lid 20 becomes level_20, the name by which the tests below pick the level they complete.
    std::string xml = "<levels>";
    for (int lid : lids) {
        xml += "<level lid='" + std::to_string(lid) + "' name='level_" + std::to_string(lid) +
               "' localizedName='L' script='s' giver='granddad' scene='scene_town' time='3.00'/>";
    }
    return xml + "</levels>";
}

class ScenePlanetTest : public ::testing::Test {
protected:
    void SetUp() override {
        tesk::DeviceManager* device = tesk::DeviceManager::getInstance();
        device->setWindowSize(1280, 720);
        auto owned = std::make_unique<test::RecordingRenderer>();
        // Ownership moves to the device on the next line, so this pointer is good until TearDown
        // replaces the renderer.
        renderer = owned.get();
        device->setRenderer(std::move(owned));
        tesk::Timer* timer = tesk::Timer::getInstance();
        // The source reads this fixture's counter, so the timer must not use it after the test;
        // TearDown resets the timer for that reason.
        timer->setTickSource([this] { return ticks; });
        timer->start(tesk::Timer::kWorldClock);
        // Brings the timer to the starting tick before the hub is built, so the first frame(16) is
        // a step from 1000 to 1016.
        timer->update();
        // Most of the lids are neighbours on either side of a change of the walker's tag: 15 and
        // 16, 20 and 21, 50 and 51, 80 and 81.
        tesk::ResourceData levels("levels.xml", planetLevelFile({1, 2, 15, 16, 20, 21, 50, 51, 80, 81, 90, 95}));
        ASSERT_TRUE(profile.updateData(levels));
        hub = std::make_unique<ScenePlanet>(owner, profile, device);
        // Replaces the question to the real cursor with a flag, so a test decides when the pointer
        // has left the window.
        hub->setCursorInWindow([this] { return cursorInside; });
        hub->load();
    }
    void TearDown() override {
        // The hub is destroyed while its renderer still exists. After the next line the renderer
        // pointer must not be used.
        hub.reset();
        tesk::DeviceManager::getInstance()->setRenderer(nullptr);
        tesk::Timer::getInstance()->reset();
    }
    // One frame after ms of clock time.
    void frame(uint32_t ms) {
        // The timer is updated before the frame, so the hub sees the new time in that same frame.
        ticks += ms;
        tesk::Timer::getInstance()->update();
        hub->frame();
    }
    void tick(uint32_t ms) {
        // Moves the clock without a frame, for tests that call the wheel handler or flightStep
        // themselves and want nothing else to move in between.
        ticks += ms;
        tesk::Timer::getInstance()->update();
    }
    void unlockUpTo(int lid) {
        for (int l : {1, 2, 15, 16, 20, 21, 50, 51, 80, 81, 90, 95}) {
            // Assigns the flags, so completed bits are dropped as well. unlockUpTo(16) opens 1, 2,
            // 15 and 16 and locks the rest; unlockUpTo(0) locks all.
            profile.getLevelByLid(l)->flags = l <= lid ? LevelInfo::kUnlocked : 0;
        }
    }

    uint32_t ticks = 1000;
    bool cursorInside = true;
    test::RecordingRenderer* renderer = nullptr;
    ProfileManager profile;
    HubOwner owner;
    // Declared after the profile and the owner it is built over, so it would be destroyed before
    // them even without the reset in TearDown.
    std::unique_ptr<ScenePlanet> hub;
};

TEST(ScenePlanetIcons, AMissingIconTagGivesNoCircle) {
    tesk::ModelWriter writer;
    // Number 3 is left out on purpose, and each x equals its number so a circle can be traced back
    // to its tag.
    for (int n : {1, 2, 4}) {
        tesk::MOTag tag;
        tag.name = "tag_icon_" + std::to_string(n);
        tag.position = {float(n), 0.0f, 300.0f};
        tag.scale = {1, 1, 1};
        writer.tags.push_back(tag);
    }
    // The tags are written out and read back through the model's own loading, so this needs no
    // shipped file.
    tesk::ResourceData record("planet.mob", writer.toBinary());
    tesk::MOModel planet;
    ASSERT_TRUE(planet.loadFromResource(record));
    const std::vector<PickCircle> circles = ScenePlanet::iconCirclesOf(planet);
    ASSERT_EQ(circles.size(), 3u);
    EXPECT_EQ(circles[0].pickId, 1u);
    EXPECT_EQ(circles[1].pickId, 2u);
    // The pick id follows the number in the tag's name and not the place in the list: the third
    // circle is icon 4.
    EXPECT_EQ(circles[2].pickId, 4u);
    EXPECT_FLOAT_EQ(circles[2].x, 4.0f);
    EXPECT_FLOAT_EQ(circles[2].radius, 100.0f);
}

// The shipped planet under an orthographic view: an icon is picked where it is, only when its
// location is open and only on the near side.
TEST_F(ScenePlanetTest, OnlyOpenIconsOnTheNearSideArePicked) {
    tesk::ModelLoader::registerAll(*tesk::ContentManager::getInstance(), nullptr);
    // The fixture's hub was loaded before the loaders were registered, so a second planet is built
    // to get the shipped model.
    ScenePlanet planet(owner, profile, tesk::DeviceManager::getInstance());
    planet.setCursorInWindow([] { return true; });
    planet.load();
    for (tesk::ContentType type : {tesk::ContentType::Model, tesk::ContentType::Animation, tesk::ContentType::Material}) {
        // The content manager is shared by all tests, so the loaders are taken out again as soon
        // as the planet has loaded.
        tesk::ContentManager::getInstance()->registerLoader(type, nullptr);
    }
    ASSERT_EQ(planet.getIconCircles().size(), 4u);
    const PickCircle* near = nullptr;
    const PickCircle* far = nullptr;
    for (const PickCircle& circle : planet.getIconCircles()) {
        // The view looks down from positive z, so a large z is the near side. Icons between -150
        // and 150 sit close to the rim and are left aside.
        if (circle.z > 150.0f && near == nullptr) {
            near = &circle;
        } else if (circle.z < -150.0f && far == nullptr) {
            far = &circle;
        }
    }
    ASSERT_NE(near, nullptr);
    auto pickAt = [&](const PickCircle& circle) {
        // Turns the recording renderer's unproject around: an icon at x 100, y 50 is under the
        // pointer at 740, 310.
        planet.onPointerMove(static_cast<int32_t>(circle.x + 640.0f), static_cast<int32_t>(360.0f - circle.y));
        return planet.pickIcon();
    };
    // No level is completed yet, so the icon's location is closed, and 0 stands for no icon.
    EXPECT_EQ(pickAt(*near), 0) << "closed";
    // Every location opens with the levels past lids 6, 11, 20 and 50.
    for (const char* level : {"level_20", "level_51"}) {
        profile.setCurrentLevel(level);
        profile.levelCompleted(60000, 0);
    }
    EXPECT_EQ(pickAt(*near), static_cast<int>(near->pickId));
    // The shipped planet may have no icon far enough back, and then this check is left out.
    if (far != nullptr) {
        EXPECT_EQ(pickAt(*far), 0) << "faces away";
    }
    // The location stays open and the pointer is over the same icon, so the screen state is the
    // one thing that changed.
    owner.state = kStateMainMenu;
    EXPECT_EQ(pickAt(*near), 0) << "nothing is picked over the main menu";
}

// The shipped planet: the icon under the pointer glows, and only it; the planet, the other icons
// and every model painted from the same palette stay as they are.
TEST_F(ScenePlanetTest, TheIconUnderThePointerGlowsAlone) {
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    // Loaded with the materials this time, which need a renderer: a planet an earlier test left in
    // the cache has none, and this one must not outlive this test's renderer.
    if (tesk::IContent* cached = content->getObject(tesk::ContentType::Model, tesk::ContentManager::keyOf(kPlanet))) {
        content->UnloadModel(cached);
    }
    // This group is closed at the end of the test, before TearDown drops the renderer the
    // materials were made with.
    content->PushGroup("glowing icons");
    tesk::ModelLoader::registerAll(*content, renderer);
    {
        // The inner block destroys the planet before the loaders are removed and the group is
        // closed.
        ScenePlanet planet(owner, profile, tesk::DeviceManager::getInstance());
        planet.setCursorInWindow([] { return true; });
        planet.load();
        // The same path has to give the very model the planet draws, or the highlights set by its
        // frames would not show up here.
        tesk::MOModel* model = content->LoadModel<tesk::MOModel>(kPlanet);
        ASSERT_NE(model, nullptr);
        for (const char* level : {"level_20", "level_51"}) {
            profile.setCurrentLevel(level);
            profile.levelCompleted(60000, 0);
        }
        const auto near = std::find_if(planet.getIconCircles().begin(), planet.getIconCircles().end(),
                                       [](const PickCircle& circle) { return circle.z > 150.0f; });
        ASSERT_NE(near, planet.getIconCircles().end());
        planet.onPointerMove(static_cast<int32_t>(near->x + 640.0f), static_cast<int32_t>(360.0f - near->y));
        // This moves the clock and runs the fixture's own hub. The planet under test then gets two
        // frames of its own at the same tick.
        frame(16);
        planet.frame();
        planet.frame();
        ASSERT_EQ(planet.getHoveredIcon(), static_cast<int>(near->pickId));
        for (int n = 1; n <= 4; ++n) {
            tesk::WrappedMesh* icon = model->getWrappedMesh("planet_icon_" + std::to_string(n));
            ASSERT_NE(icon, nullptr);
            ASSERT_NE(icon->getMaterial(), nullptr);
            // Each icon's material is read by itself, so a highlight that spilled into a shared
            // material would show as 1.5 on a second icon.
            EXPECT_EQ(icon->getMaterial()->highlight, n == planet.getHoveredIcon() ? 1.5f : 0.0f) << "icon " << n;
        }
        EXPECT_EQ(model->getWrappedMeshAt(0)->getMaterial()->highlight, 0.0f) << "the planet itself";
    }
    for (tesk::ContentType type : {tesk::ContentType::Model, tesk::ContentType::Animation, tesk::ContentType::Material}) {
        content->registerLoader(type, nullptr);
    }
    content->PopGroup();
}

TEST_F(ScenePlanetTest, TheWalkerTagFollowsTheHighestUnlockedLid) {
    const struct {
        int lid;
        // The rows take both ends of each range: 1 to 15, 16 to 20, 21 to 50, 51 to 80 and 81 to
        // 90. The first and the last range share tag_npc_2.
        const char* tag;
    } cases[] = {{1, "tag_npc_2"},  {15, "tag_npc_2"}, {16, "tag_npc_4"}, {20, "tag_npc_4"}, {21, "tag_npc_1"},
                 {50, "tag_npc_1"}, {51, "tag_npc_3"}, {80, "tag_npc_3"}, {81, "tag_npc_2"}, {90, "tag_npc_2"}};
    for (const auto& c : cases) {
        unlockUpTo(c.lid);
        hub->onShow();
        EXPECT_EQ(hub->getWalkerTag(), c.tag) << c.lid;
    }
    // Lid 95 and no unlocked level at all keep the tag it had.
    unlockUpTo(95);
    hub->onShow();
    // The tag in force is the one set by the last row, for lid 90, so these two checks depend on
    // the order of the table.
    EXPECT_EQ(hub->getWalkerTag(), "tag_npc_2");
    unlockUpTo(0);
    hub->onShow();
    EXPECT_EQ(hub->getWalkerTag(), "tag_npc_2");
}

TEST_F(ScenePlanetTest, TheLidNinetyPopUpOpensOncePerProfileAndNeverWithHintsOff) {
    EXPECT_EQ(hub->getPopupMode(), 0);
    profile.getLevelByLid(90)->flags = LevelInfo::kUnlocked | LevelInfo::kCompleted;
    profile.setHintsOff(1);
    // The conditions are looked at in reset(). A reset with hints off must not use up the pop-up,
    // which is why the next one, with hints on, still opens it.
    hub->reset();
    EXPECT_EQ(hub->getPopupMode(), 0);
    profile.setHintsOff(0);
    hub->reset();
    EXPECT_EQ(hub->getPopupMode(), 1);
    EXPECT_TRUE(hub->isPopupActive());
    // Once closed, hint 41 is recorded and the pop-up stays shut.
    profile.setHintShown(ScenePlanet::kPopupHint);
    // A new hub over the same profile stays shut, because the record is kept in the profile and
    // not in the hub.
    ScenePlanet again(owner, profile, tesk::DeviceManager::getInstance());
    again.load();
    EXPECT_EQ(again.getPopupMode(), 0);
}

TEST_F(ScenePlanetTest, WheelStepsNeedTwoHundredMillisecondsOfQuiet) {
    EXPECT_EQ(hub->getZoomLevel(), 3);
    tick(300);
    hub->onPointerUp(10, 10, ScenePlanet::kWheelDown);
    EXPECT_EQ(hub->getZoomLevel(), 2);
    // The distance runs from 600 at level 0 to 1900 at level 3, in thirds of 1300, so level 2 lies
    // at about 1466.7.
    EXPECT_FLOAT_EQ(hub->getTargetDistance(), 600.0f + 1300.0f * 2.0f / 3.0f);
    // Steps 150 ms apart never pass: each refused one restarts the wait.
    for (int i = 0; i < 4; ++i) {
        // The refused steps come 150, 300, 450 and 600 ms after the accepted one. Measured from
        // that one, the second would pass; measured from the step just before, none does.
        tick(150);
        hub->onPointerUp(10, 10, ScenePlanet::kWheelDown);
        EXPECT_EQ(hub->getZoomLevel(), 2) << i;
    }
    tick(250);
    hub->onPointerUp(10, 10, ScenePlanet::kWheelDown);
    EXPECT_EQ(hub->getZoomLevel(), 1);
    tick(250);
    hub->onPointerUp(10, 10, ScenePlanet::kWheelDown);
    tick(250);
    hub->onPointerUp(10, 10, ScenePlanet::kWheelDown);
    // Two more steps were made from level 1. The first reaches 0 and the second leaves it there.
    EXPECT_EQ(hub->getZoomLevel(), 0);
    EXPECT_FLOAT_EQ(hub->getTargetDistance(), 600.0f);
}

TEST_F(ScenePlanetTest, AStoppedDragLeavesThePlanetStillAndAFlingKeepsTurning) {
    // A flick: press, move, a frame while moving, release at once.
    hub->onPointerDown(600, 300, 1);
    hub->onPointerMove(700, 330);
    frame(16);
    // Released at the same tick as the last frame, so the drag had no time to rest and its motion
    // carries on.
    hub->onPointerUp(700, 330, 1);
    const tesk::Matrix4f released = hub->getOrientation();
    frame(16);
    EXPECT_NE(hub->getOrientation(), released) << "keeps turning";

    // A drag that rests for more than 10 ms before the release.
    hub->reset();
    hub->onPointerDown(600, 300, 1);
    hub->onPointerMove(700, 330);
    frame(16);
    // The pointer does not move during these 30 ms, which is longer than the 10 ms a drag may rest
    // and still become a fling.
    frame(30);
    hub->onPointerUp(700, 330, 1);
    const tesk::Matrix4f still = hub->getOrientation();
    frame(16);
    frame(16);
    // Compared exactly after 32 ms, too short a time for the slow spin of an idle hub to begin.
    EXPECT_EQ(hub->getOrientation(), still);
}

TEST_F(ScenePlanetTest, LeavingTheWindowDuringADragReleasesItAtThePressPoint) {
    hub->onPointerDown(600, 300, 1);
    hub->onPointerMove(650, 320);
    frame(16);
    EXPECT_TRUE(hub->isDragging());
    // No pointer-up is sent. The hub asks the function given in SetUp during its frame and ends
    // the drag by itself.
    cursorInside = false;
    frame(16);
    EXPECT_FALSE(hub->isDragging());
}

TEST_F(ScenePlanetTest, AFlightEndsOnlyAtSixHundredOnThePresetAndActsOnlyInTheHub) {
    hub->startFlight(2);
    EXPECT_TRUE(hub->isFlying());
    // The target distance is set as soon as the flight starts, before any step is made.
    EXPECT_FLOAT_EQ(hub->getTargetDistance(), 600.0f);
    // The orientation reaches the preset after the flight's ten seconds, the camera on its way.
    hub->getCamera()->setPosition({0.0f, 0.0f, 900.0f});
    tick(10000);
    // Steps the flight directly, without a frame, so the camera stays where the test has put it.
    hub->flightStep();
    EXPECT_TRUE(hub->isFlying()) << "the camera is not at 600 yet";
    EXPECT_TRUE(owner.actions.empty());
    // A thousandth off still counts as on the way, so the end condition is an exact comparison
    // with 600.
    hub->getCamera()->setPosition({0.0f, 0.0f, 600.001f});
    tick(16);
    hub->flightStep();
    EXPECT_TRUE(hub->isFlying());
    hub->getCamera()->setPosition({0.0f, 0.0f, 600.0f});
    tick(16);
    hub->flightStep();
    EXPECT_FALSE(hub->isFlying());
    // Flight 2 ends in action 11, sent once, at the step that ends the flight.
    EXPECT_EQ(owner.actions, std::vector<int32_t>{11});

    // Over the main menu the flight just ends.
    owner.state = kStateMainMenu;
    hub->startFlight(0);
    // The camera is still at 600 from above, so the ten seconds alone are enough to finish this
    // flight.
    tick(10000);
    hub->flightStep();
    EXPECT_FALSE(hub->isFlying());
    // Still the one action from the first flight.
    EXPECT_EQ(owner.actions.size(), 1u);

    // A press or a wheel step cancels a flight.
    owner.state = kStateHub;
    hub->startFlight(1);
    hub->onPointerDown(5, 5, 1);
    EXPECT_FALSE(hub->isFlying());
    hub->startFlight(1);
    hub->onPointerUp(5, 5, ScenePlanet::kWheelUp);
    EXPECT_FALSE(hub->isFlying());
}

TEST_F(ScenePlanetTest, AFrameDrawsTheSkyFirstAndTheCloudsLastAndRestoresTheUpVector) {
    // Drops what loading has recorded, so the first entry below is the first call of the frame.
    renderer->calls.clear();
    frame(16);
    float x = 0, y = 0, z = 0;
    renderer->getUpDirection(x, y, z);
    EXPECT_EQ(tesk::Vector3f(x, y, z), tesk::Vector3f(0, 0, 1));
    ASSERT_FALSE(renderer->calls.empty());
    using State = tesk::DirectX9SceneManager::State;
    // The sky goes first: fog off, then its culling switched off.
    EXPECT_EQ(renderer->calls[0], "state " + std::to_string(State::kFog) + "=0");
    // The clouds last: 32 batches, then their closing states.
    const auto lastBatch = std::find_if(renderer->calls.rbegin(), renderer->calls.rend(),
                                        [](const std::string& call) { return call.rfind("batch", 0) == 0; });
    ASSERT_NE(lastBatch, renderer->calls.rend());
    // Counts the batches of the whole frame, so nothing but the clouds may draw through a vertex
    // batch here.
    EXPECT_EQ(renderer->batchVertices.size(), 32u);
    EXPECT_EQ(renderer->calls.back(), "state " + std::to_string(State::kFog) + "=0");
    // An empty stack at the end means that no world matrix pushed during the frame was left
    // behind.
    EXPECT_EQ(renderer->stackDepth(), 0u);
    EXPECT_EQ(renderer->endFrames, 1);
}

TEST_F(ScenePlanetTest, TheGlowShowsOnlyAboveTwentyFramesASecond) {
    const struct {
        float fps;
        // The limit itself does not count: 20.0 shows no glow and 20.5 does.
        bool glow;
    } cases[] = {{0.0f, false}, {20.0f, false}, {20.5f, true}, {21.0f, true}, {60.0f, true}};
    for (const auto& c : cases) {
        // The rate comes from this function and not from the fake clock, so each case can use the
        // same 16 ms frame.
        hub->setFrameRate([&c] { return c.fps; });
        renderer->calls.clear();
        frame(16);
        const bool drawn = std::any_of(renderer->calls.begin(), renderer->calls.end(),
                                       [](const std::string& call) { return call.rfind("quad 5", 0) == 0; });
        EXPECT_EQ(drawn, c.glow) << c.fps;
    }
}

TEST_F(ScenePlanetTest, WithTheThreeDSwitchOffNothingIsDrawnButTheFrameStillEnds) {
    // The key code sits in the upper half of the first argument, and this key turns the 3D switch
    // off.
    hub->onKeyUp(112 << 16, 0, 0);
    EXPECT_FALSE(hub->getSwitch(ScenePlanet::kSwitch3D));
    renderer->calls.clear();
    frame(16);
    // State changes are recorded in calls as well, so not even those may be sent. endFrame has a
    // counter of its own.
    EXPECT_TRUE(renderer->calls.empty());
    EXPECT_EQ(renderer->endFrames, 1);
    // Rotation still runs: an idle hub starts its own slow spin.
    const tesk::Matrix4f before = hub->getOrientation();
    // A hundred frames of 16 ms make 1.6 seconds without input, long enough for the idle spin to
    // show.
    for (int i = 0; i < 100; ++i) {
        frame(16);
    }
    EXPECT_NE(hub->getOrientation(), before);
}

TEST_F(ScenePlanetTest, FoldingTheMapTwicePlaysOnceThenHides) {
    hub->onCommand(1, 0);
    EXPECT_TRUE(hub->isMapUnfolded());
    // The same command turns the map over each time: the first one unfolded it, this one folds it.
    hub->onCommand(1, 0);
    EXPECT_FALSE(hub->isMapUnfolded());
    // Command 2 on a map that is already folded leaves it folded.
    hub->onCommand(2, 0);
    EXPECT_FALSE(hub->isMapUnfolded());
}

}  // namespace
}  // namespace vek
