// The hub drawn for real (llvmpipe) with its clouds out, then drawn again after what a player
// does between two visits: the window's size changed and changed back (the device reset the
// options take), and a village level played and left. The hub's clouds are kept still in
// between (they move only in the hub's frames), so the second picture must match the first: a
// state, texture or material that the reset or the level leaves behind shows as clouds or
// shadows drawn in other colours. The pictures are saved in the build folder for review.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FarmGlEnvironment.h"
#include "core/Random.h"
#include "core/Timer.h"
#include "hud/GameMenu.h"
#include "model/ProfileManager.h"
#include "screens/CloudShapeFile.h"
#include "screens/ScenePlanet.h"
#include "screens/ScreenCodes.h"
#include "support/CapturedLog.h"
#include "support/HubMainMenu.h"

namespace vek::test {
namespace {

// Pale or in the fog's blue: the clouds' sprites (over the meadow, over the sky, tinted by the
// hub's fog) and the glow behind them.
bool isCloud(const Rgb& p) {
    const bool pale = p[0] > 200 && p[1] > 200 && p[2] > 200;
    const bool fogged = p[0] < 60 && p[1] > 150 && p[2] > 210;
    return pale || fogged;
}

int distance(const Rgb& a, const Rgb& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

class HubRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(env.window->getNativeWindow(), nullptr) << env.window->error();
        profile->resetProgress();
        timer->setTickSource([this] { return ticks; });
        timer->start(tesk::Timer::kWorldClock);
        timer->start(tesk::Timer::kRealClock);
        timer->update();
        hub = std::make_unique<ScenePlanet>(owner, *profile);
        hub->setCursorInWindow([] { return true; });
        hub->setFrameRate([] { return 60.0f; });
        hub->load();
        hub->onShow();
        // Every cloud out at once, as after the first minutes in the hub.
        const CloudShape shape = CloudShapeFile::load("store/models/clouds/cloud_1.cloud", 12.0f, 30.0f);
        ASSERT_FALSE(shape.empty());
        for (const std::unique_ptr<Cloud>& cloud : hub->getClouds().getClouds()) {
            cloud->setShape(shape);
        }
    }
    void TearDown() override {
        env.host->onDraw = nullptr;
        hub.reset();
        timer->reset();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            ticks += 33;
            timer->update();
            ASSERT_EQ(env.renderer->renderFrame(), 0);
        }
    }
    std::vector<Rgb> hubFrames(int count) {
        env.host->onDraw = [this] { hub->frame(); };
        frames(count);
        env.host->onDraw = nullptr;
        return tesk::test::backBufferPixels(*env.renderer, kWidth, kHeight);
    }
    static void save(const std::vector<Rgb>& pixels, const std::string& path) {
        std::vector<uint8_t> bytes;
        for (const Rgb& p : pixels) {
            bytes.insert(bytes.end(), {uint8_t(p[0]), uint8_t(p[1]), uint8_t(p[2])});
        }
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(kWidth);
        image.height = static_cast<png_uint_32>(kHeight);
        image.format = PNG_FORMAT_RGB;
        EXPECT_NE(png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr), 0) << path;
    }
    // The hub before and after: the clouds' pixels keep their colours, and the picture as a
    // whole changes only where the hub's animals and walkers took their step.
    void expectSameHub(const std::vector<Rgb>& before, const std::vector<Rgb>& after) {
        ASSERT_EQ(before.size(), after.size());
        ASSERT_EQ(before.size(), static_cast<size_t>(kWidth) * static_cast<size_t>(kHeight));
        int clouds = 0;
        int changedClouds = 0;
        int changed = 0;
        for (size_t i = 0; i < before.size(); ++i) {
            const bool moved = distance(before[i], after[i]) > 60;
            changed += moved;
            if (isCloud(before[i])) {
                ++clouds;
                changedClouds += moved;
            }
        }
        ASSERT_GT(clouds, kWidth * kHeight / 20) << "the clouds and the glow are out in the first picture";
        EXPECT_LT(changedClouds, clouds / 50) << "of " << clouds << " cloud pixels";
        EXPECT_LT(changed, kWidth * kHeight / 100) << "pixels changed";
    }

    GlEnvironment& env = GlEnvironment::get();
    ProfileManager* profile = ProfileManager::getInstance();
    tesk::Timer* timer = tesk::Timer::getInstance();
    uint32_t ticks = 1000;
    HubMainMenu owner;
    std::unique_ptr<ScenePlanet> hub;
};

TEST_F(HubRoundTripTest, TheHubDrawsAsBeforeAfterTheWindowSizeChangesAndBack) {
    tesk::test::CapturedLog log;
    const std::vector<Rgb> before = hubFrames(3);
    save(before, "hub_round_trip_before.png");
    // As the options' full-screen switch does it: the window takes another size and the device
    // is reset, then back.
    for (const auto& [width, height] : {std::pair{kWidth * 3 / 4, kHeight * 3 / 4}, std::pair{kWidth, kHeight}}) {
        env.host->setSize(width, height);
        env.window->resize(width, height);
        env.renderer->resetDevice();
        frames(1);
    }
    const std::vector<Rgb> after = hubFrames(1);
    save(after, "hub_round_trip_reset.png");
    expectSameHub(before, after);
    EXPECT_EQ(log.entries().find("class=\"error\""), std::string::npos) << faults(log.entries());
}

TEST_F(HubRoundTripTest, TheHubDrawsAsBeforeAfterAVillageLevel) {
    tesk::test::CapturedLog log;
    const std::vector<Rgb> before = hubFrames(3);
    save(before, "hub_round_trip_before.png");
    {
        profile->setCurrentLevel("78_the_village_stores");
        FarmScene village(kLocationVillage);
        village.load();
        env.host->onDraw = [&] { village.frame(); };
        frames(5);  // under the goals
        GameMenu& menu = *village.getMenu();
        menu.showGoals(0);
        menu.showHud(true);
        village.setStatus(GAME_STATUS_PLAY);
        frames(20);
        savePicture("hub_round_trip_village.ppm");
        env.host->onDraw = nullptr;
        // As the screen manager leaves a level: the hub is set back while the clouds turn over
        // the level, and shown once the level has gone.
        hub->reset();
    }
    hub->onShow();
    const std::vector<Rgb> after = hubFrames(1);
    save(after, "hub_round_trip_village.png");
    expectSameHub(before, after);
    EXPECT_EQ(log.entries().find("class=\"error\""), std::string::npos) << faults(log.entries());
}

}  // namespace
}  // namespace vek::test
