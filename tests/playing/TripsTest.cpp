// The truck's trip on the loaded first level: departure, the panel along the profile's trip
// clock, frozen statuses, the level-4 truck's size, the HUD's money panel and the return.
#include <gtest/gtest.h>

#include <cmath>

#include "PlayingScene.h"
#include "platform/gfx/RecordingDevice.h"
#include "resource/MOPervertexAnimation.h"
#include "resource/MOAnimation.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"

namespace vek::test {
namespace {

class TripsTest : public PlayingFixture {
protected:
    void SetUp() override {
        PlayingFixture::SetUp();
        tesk::Timer::getInstance()->start(tesk::Timer::kWorldClock);
        tick(100);  // a trip's start time is never 0
        scene->load();
        profile->setTransportLevel(1, 4);
        scene->loadTransportModels();
        scene->resetStatus();
        scene->setStatus(GAME_STATUS_PLAY);
        profile->setItemCount(301, 5);
        profile->addTransportLoad(1, 301);
        ASSERT_NE(scene->getCar(), nullptr);
        ASSERT_NE(scene->getTripPanel(1), nullptr);
    }
    // Ticks the world clock to the fraction of the trip and runs the late update.
    void at(float fraction) {
        const uint32_t target = start + static_cast<uint32_t>(fraction * profile->getTransportTripTime(1));
        tick(target - worldClock());
        scene->lateUpdate();
    }
    uint32_t worldClock() const { return tesk::Timer::getInstance()->clock(tesk::Timer::kWorldClock).total; }
    const tesk::MOAnimation* panelAnimation() const { return scene->getTripPanel(1)->getCurrentAnimation(); }
    // The truck's draw in the panel at that fraction: the last indexed draw of the late update.
    const tesk::gfx::RecordingDevice::DrawRecord* panelVehicleDraw(float fraction) {
        auto* device = static_cast<tesk::gfx::RecordingDevice*>(PlayEnvironment::get().renderer->getDevice());
        device->clearRecords();
        at(fraction);
        const tesk::gfx::RecordingDevice::DrawRecord* last = nullptr;
        for (const auto& draw : device->getDraws()) {
            if (draw.indexed) {
                last = &draw;
            }
        }
        return last;
    }
    static float rowLength(const float* m) { return std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]); }
    // The farm's truck after a frame drawn as the game draws it.
    tesk::Vector3f farmTruck() {
        tick(50);
        scene->lateUpdate();
        scene->render(true, true);
        return scene->getCar()->transform.getTranslation();
    }

    uint32_t start = 0;
};

TEST_F(TripsTest, PanelTimeCoversEachWayInHalfTheTrip) {
    const tesk::MOAnimation* forward = scene->getTripPanel(1)->getAnimation("transport");
    ASSERT_NE(forward, nullptr);
    const float whole = static_cast<float>(forward->getFrameCount() - 1) * forward->getFrameTime();
    EXPECT_FLOAT_EQ(SceneGamePlay::panelTime(forward, 0.5f), whole);
    EXPECT_FLOAT_EQ(SceneGamePlay::panelTime(forward, 0.25f), whole / 2.0f);
    EXPECT_FLOAT_EQ(SceneGamePlay::panelTime(nullptr, 0.5f), 0.0f);
}

TEST_F(TripsTest, TheTruckGoesOutAndComesBackOnThePanel) {
    start = worldClock();
    profile->sendTransport(1);
    ASSERT_TRUE(scene->isTripRunning());
    EXPECT_EQ(scene->getTripState(1), 0);
    EXPECT_TRUE(scene->isMoving(1));
    tesk::MOModel* panel = scene->getTripPanel(1);

    at(0.25f);
    EXPECT_EQ(panelAnimation(), panel->getAnimation("transport"));
    at(0.5f);  // the end of the way out
    at(0.75f);
    EXPECT_EQ(panelAnimation(), panel->getAnimation("transport_reverse"));

    // A level-4 truck is drawn at 0.6 of the panel tag's scale there, and keeps its own size on
    // the farm.
    const tesk::MOTag* tag = panel->getTag("tag_car");
    ASSERT_NE(tag, nullptr);
    const tesk::gfx::RecordingDevice::DrawRecord* draw = panelVehicleDraw(0.8f);
    ASSERT_NE(draw, nullptr);
    EXPECT_NEAR(rowLength(draw->world), tag->scale.x * 0.6f, 1e-3f);
    EXPECT_FLOAT_EQ(scene->getCar()->scale.x, 1.0f);

    // Paused, the panel stands still.
    const float time = panel->getTime();
    scene->setStatus(GAME_STATUS_TO_PAUSE);
    scene->setStatus(GAME_STATUS_PAUSE);
    tick(1000);
    scene->lateUpdate();
    EXPECT_EQ(panel->getTime(), time);
    scene->popStatus();

    at(1.0f);
    EXPECT_FALSE(scene->isTripRunning());
    EXPECT_EQ(scene->getTripState(1), 2);
    for (int frame = 0; frame < 600 && scene->isMoving(1); ++frame) {
        tick(50);
        scene->lateUpdate();
    }
    EXPECT_EQ(scene->getTripState(1), 3);
    EXPECT_FALSE(scene->isMoving(1));
}

// The panel's money tag moves the HUD's coin and money: they keep their place in the money
// panel all the way out and back, clear of the stopwatch beside them.
TEST_F(TripsTest, TheCoinAndTheMoneyKeepTheirPlaceThroughATrip) {
    tesk::GUI::Control* coin = scene->menu().hud("coin");
    tesk::GUI::Control* money = scene->menu().hud("money");
    tesk::GUI::Control* stopwatch = scene->menu().hud("timer");
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(money, nullptr);
    ASSERT_NE(stopwatch, nullptr);
    const float coinX = coin->get_x();
    const float moneyX = money->get_x();
    start = worldClock();
    profile->sendTransport(1);
    for (const float fraction : {0.1f, 0.25f, 0.5f, 0.75f, 0.95f, 1.0f}) {
        SCOPED_TRACE(fraction);
        at(fraction);
        EXPECT_NEAR(coin->get_x(), coinX, 1e-4f);
        EXPECT_NEAR(money->get_x(), moneyX, 1e-4f) << "the label stays beside the coin";
        EXPECT_LT(coin->GetAbsoluteRect().right, stopwatch->GetAbsoluteRect().left);
    }
}

// On the farm the truck leaves by its start effect's tag, is away for the trip and comes back by
// the finish effect's tag to its place.
TEST_F(TripsTest, TheFarmSeesTheTruckDriveOffAndComeBack) {
    const tesk::Vector3f home = farmTruck();
    start = worldClock();
    profile->sendTransport(1);
    float farthest = 0.0f;
    for (int frame = 0; frame < 600 && scene->getTripState(1) == 0; ++frame) {
        const float distance = (farmTruck() - home).length();
        EXPECT_GT(distance + 1.0f, farthest) << "on its way off, never back";
        farthest = std::max(farthest, distance);
    }
    EXPECT_EQ(scene->getTripState(1), 1);
    EXPECT_GT((farmTruck() - home).length(), 1000.0f) << "away for the trip";
    at(1.0f);
    EXPECT_GT((farmTruck() - home).length(), 1000.0f) << "it comes back from afar";
    for (int frame = 0; frame < 600 && scene->isMoving(1); ++frame) {
        farmTruck();
    }
    EXPECT_EQ(scene->getTripState(1), 3);
    EXPECT_LT((farmTruck() - home).length(), 1.0f) << "back home";
}

// The panel's vehicle takes its tag's alpha; the late update leaves culling off behind it.
TEST_F(TripsTest, ThePanelVehicleTakesItsTagsAlpha) {
    auto* forward = dynamic_cast<tesk::MOPervertexAnimation*>(scene->getTripPanel(1)->getAnimation("transport"));
    ASSERT_NE(forward, nullptr);
    const std::vector<tesk::MOPervertexFrame> shipped = forward->frames;
    for (tesk::MOPervertexFrame& frame : forward->frames) {
        for (tesk::MOTag& tag : frame.tags) {
            tag.visibility = 0.5f;
        }
    }
    start = worldClock();
    profile->sendTransport(1);
    PlayEnvironment::get().renderer->setRenderState(SceneGame::kStateCullClockwise, 1);
    const tesk::gfx::RecordingDevice::DrawRecord* draw = panelVehicleDraw(0.25f);
    forward->frames = shipped;
    ASSERT_NE(draw, nullptr);
    EXPECT_NEAR(draw->material.diffuse.a, 0.5f, 0.01f);
    EXPECT_EQ(PlayEnvironment::get().renderer->getRenderState(SceneGame::kStateCullClockwise), 0u);
}

TEST_F(TripsTest, ThePanelVehicleRunsOnTheTripStopwatchNotTheFrameTime) {
    profile->sendTransport(1);
    tick(10);
    scene->lateUpdate();
    tesk::MOModel* car = scene->getCar();
    const float before = car->getTime();
    tick(200);  // one long frame: the fixed frame time is 1/60 s
    scene->lateUpdate();
    EXPECT_NEAR(car->getTime() - before, 0.2f, 1e-3f);
}

}  // namespace
}  // namespace vek::test
