// The truck's trip in the HUD's top strip at the window's size (QUORLUND_VIEW_SIZE; the test
// command runs this program at every size the options offer): the small truck the trip panel
// draws rides on the track picture between the two houses, out and back. The panel has a
// projection of its own, squeezed into a band of the taller windows, while the track is the HUD
// layout's: the two meet only where the layout puts the track. The strip is saved for review at
// each moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FarmGlEnvironment.h"
#include "core/Timer.h"
#include "hud/GameMenu.h"
#include "model/ProfileManager.h"

namespace vek::test {
namespace {

// The play scene with its world held still on demand, and the trips' panels drawn or left out:
// two frames of one moment then differ only by what the panel draws.
class StripScene : public FarmScene {
public:
    using FarmScene::FarmScene;
    void lateUpdate() override {
        if (drawTrips) {
            FarmScene::lateUpdate();
        }
    }
    bool drawTrips = true;
    bool still = false;

protected:
    float frameTime() const override { return still ? 0.0f : FarmScene::frameTime(); }
};

// What the panel drew in the strip: the box of the pixels it changed and their mean height.
struct PanelPixels {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int count = 0;
    double rows = 0.0;
    void add(int x, int y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        rows += y;
        ++count;
    }
    float middleY() const { return count > 0 ? static_cast<float>(rows / count) : -1.0f; }
    std::string text() const {
        return "(" + std::to_string(left) + ", " + std::to_string(top) + ", " + std::to_string(right) + ", " +
               std::to_string(bottom) + "), " + std::to_string(count) + " px, middle at " +
               std::to_string(middleY());
    }
};

std::string stripRectText(const tesk::Rect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

class TripStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlEnvironment& env = GlEnvironment::get();
        ASSERT_NE(env.window->getNativeWindow(), nullptr) << env.window->error();
        profile = ProfileManager::getInstance();
        profile->resetProgress();
        profile->setCurrentLevel("43_the_big_truck");
        // No lesson or hint stops the world over the strip.
        profile->setTutorialOff(1);
        profile->setHintsOff(1);
        tesk::Timer* timer = tesk::Timer::getInstance();
        timer->setTickSource([this] { return now_; });
        for (int clock : {tesk::Timer::kWorldClock, tesk::Timer::kRealClock, tesk::Timer::kLevelClock}) {
            timer->start(clock);
        }
        scene = std::make_unique<StripScene>(kLocationTown);
        scene->load();
        env.host->onDraw = [this] { scene->frame(); };
        ASSERT_NO_FATAL_FAILURE(passGoalsScreen(*scene, [this] { frames(1); }));
        profile->setTransportLevel(ProfileManager::kTruck, 1);
        scene->loadTransportModels();
        profile->setExtraStorageCapacity(100);
        profile->setItemCount(301, 10);
        profile->loadTransportMax(ProfileManager::kTruck, 301);
        frames(3);
    }
    void TearDown() override {
        GlEnvironment::get().host->onDraw = nullptr;
        scene.reset();
        profile->setTutorialOff(0);
        profile->setHintsOff(0);
        tesk::Timer::getInstance()->reset();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            now_ += 33;
            tesk::Timer::getInstance()->update();
            ASSERT_EQ(GlEnvironment::get().renderer->renderFrame(), 0);
        }
    }
    // The clock moved on at once to a fraction of the truck's trip, a few frames drawn there.
    void tripAt(float fraction) {
        const uint32_t start = profile->getTransportStartTime(ProfileManager::kTruck);
        const auto target =
            start + static_cast<uint32_t>(fraction * profile->getTransportTripTime(ProfileManager::kTruck));
        const uint32_t world = tesk::Timer::getInstance()->clock(tesk::Timer::kWorldClock).total;
        ASSERT_LT(world + 33u * 3u, target) << "the trip is already past " << fraction;
        now_ += target - world - 33u * 3u;
        frames(3);
    }
    // This moment drawn without the panel, then with it: what changed in the strip from the
    // left house to the right one, down to a quarter of the window.
    PanelPixels panelDrawn() {
        GlEnvironment& env = GlEnvironment::get();
        scene->still = true;
        scene->drawTrips = false;
        EXPECT_EQ(env.renderer->renderFrame(), 0);
        const std::vector<Rgb> without = tesk::test::backBufferPixels(*env.renderer, kWidth, kHeight);
        scene->drawTrips = true;
        EXPECT_EQ(env.renderer->renderFrame(), 0);
        scene->still = false;
        const std::vector<Rgb> with = tesk::test::backBufferPixels(*env.renderer, kWidth, kHeight);
        PanelPixels drawn;
        const tesk::Rect from = scene->getMenu()->hud("transport_icon_left")->GetAbsoluteRect();
        const tesk::Rect to = scene->getMenu()->hud("transport_icon_right")->GetAbsoluteRect();
        for (int y = 0; y < kHeight / 4 && with.size() == without.size() && !with.empty(); ++y) {
            for (int x = std::max(0, int(from.left)); x < std::min(kWidth, int(to.right)); ++x) {
                const Rgb& a = without[static_cast<size_t>(y) * kWidth + x];
                const Rgb& b = with[static_cast<size_t>(y) * kWidth + x];
                if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 48) {
                    drawn.add(x, y);
                }
            }
        }
        return drawn;
    }

    ProfileManager* profile = nullptr;
    std::unique_ptr<StripScene> scene;
    uint32_t now_ = 1000;
};

// Out and back, the truck and its trail are drawn with their middle on the track, at any size.
TEST_F(TripStripTest, TheTruckRidesOnTheTrackOutAndBack) {
    GameMenu& menu = *scene->getMenu();
    ASSERT_NE(menu.hud("transport_icon_left"), nullptr);
    ASSERT_NE(menu.hud("transport_icon_right"), nullptr);
    tesk::GUI::Control* track = menu.hud("transport-path");
    ASSERT_NE(track, nullptr);
    scene->sendTransport(ProfileManager::kTruck);
    ASSERT_TRUE(scene->isMoving(ProfileManager::kTruck));
    // The track fades in over its first second, in steps as short as play's: one longer step
    // leaves it unseen.
    frames(40);
    for (const float fraction : {0.1f, 0.25f, 0.4f, 0.6f, 0.75f, 0.9f}) {
        SCOPED_TRACE(fraction);
        ASSERT_NO_FATAL_FAILURE(tripAt(fraction));
        const PanelPixels truck = panelDrawn();
        savePicture("trip_strip_" + std::to_string(static_cast<int>(fraction * 100 + 0.5f)) + ".ppm");
        ASSERT_TRUE(track->isVisible());
        const tesk::Rect r = track->GetAbsoluteRect();
        ASSERT_GT(truck.count, 50) << "no truck drawn in the strip; the track at " << stripRectText(r);
        EXPECT_TRUE(truck.middleY() >= r.top && truck.middleY() <= r.bottom)
            << "the truck drawn at " << truck.text() << ", the track at " << stripRectText(r);
    }
}

}  // namespace
}  // namespace vek::test
