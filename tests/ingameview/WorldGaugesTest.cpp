// The farm's standing gauges (the well's water, a workshop's progress) drawn by the real renderer
// with the game's skin over the first level: each fills from its bottom up to its value, inside
// its frame, and shows no fill when empty. The frames are saved for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FarmGlEnvironment.h"
#include "gui/ProgressBar.h"
#include "hud/GameMenu.h"
#include "model/ProfileManager.h"

namespace vek::test {
namespace {

struct Gauge {
    int32_t type;
    Rgb fill;
    const char* picture;
};

bool near(const Rgb& a, const Rgb& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 60;
}

class WorldGaugesTest : public ::testing::TestWithParam<Gauge> {};

TEST_P(WorldGaugesTest, AStandingGaugeFillsFromItsBottomToItsValue) {
    GlEnvironment& env = GlEnvironment::get();
    ASSERT_NE(env.window->getNativeWindow(), nullptr) << env.window->error();
    ProfileManager* profile = ProfileManager::getInstance();
    profile->resetProgress();
    profile->setTutorialOff(1);
    profile->setCurrentLevel("1_warm_welcome");
    FarmScene scene(kLocationGrandFarm);
    scene.load();
    GameMenu& menu = *scene.getMenu();
    scene.setStatus(GAME_STATUS_PLAY);
    menu.showHud(true);
    // Over the middle of the bare field, where nothing else has the fill's colour.
    tesk::GUI::ProgressBar* bar = menu.addProgressBar("gauge_under_test", 0.0f, 0.0f, 0.0f, GetParam().type);
    ASSERT_NE(bar, nullptr);
    env.host->onDraw = [&] { scene.frame(); };
    for (const int percent : {0, 25, 50, 100}) {
        bar->set_percent(percent);
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(env.renderer->renderFrame(), 0);
        }
        savePicture(std::string(GetParam().picture) + "_" + std::to_string(percent) + ".ppm");
        const tesk::Rect r = bar->GetAbsoluteRect();
        const int x = static_cast<int>((r.left + r.right) / 2.0f);
        const int top = static_cast<int>(r.top);
        const int bottom = static_cast<int>(r.bottom);
        ASSERT_GT(bottom - top, 40) << "the gauge stands on screen";
        // The filled rows: one run that ends at the frame's bottom (less its rim) and reaches up
        // as far as the value; none above the frame.
        int highest = -1;
        int lowest = -1;
        int runs = 0;
        bool inFill = false;
        for (int y = top - 20; y < bottom + 4; ++y) {
            const bool filled = near(pixel(x, y), GetParam().fill);
            if (filled && !inFill) {
                ++runs;
            }
            inFill = filled;
            if (filled) {
                highest = highest < 0 ? y : highest;
                lowest = y;
            }
        }
        const std::string at = std::to_string(percent) + "% at " + std::to_string(top) + ".." + std::to_string(bottom);
        if (percent == 0) {
            EXPECT_EQ(runs, 0) << at << ": an empty gauge shows fill from " << highest << " to " << lowest;
            continue;
        }
        ASSERT_EQ(runs, 1) << at;
        EXPECT_GE(highest, top) << at << ": fill above the frame";
        EXPECT_GE(lowest, bottom - 12) << at << ": the fill stands on the frame's bottom";
        const float height = static_cast<float>(bottom - top);
        const float expected = height * static_cast<float>(percent) / 100.0f;
        EXPECT_NEAR(static_cast<float>(lowest - highest + 1), expected, 12.0f) << at;
        if (percent == 100) {
            // Full, it looks like the frame filled: the frame's rim shows all round the fill and
            // its rounded corners stay clear of it.
            const int left = static_cast<int>(r.left), right = static_cast<int>(r.right) - 1;
            const int middle = (top + bottom) / 2;
            const struct {
                const char* where;
                int x, y;
            } rim[] = {{"top-left corner", left, top}, {"top-right corner", right, top},
                       {"bottom-left corner", left, bottom - 1}, {"left side", left, middle},
                       {"right side", right, middle}, {"top edge", x, top}};
            for (const auto& spot : rim) {
                EXPECT_FALSE(near(pixel(spot.x, spot.y), GetParam().fill))
                    << at << ": the fill covers the frame's " << spot.where;
            }
        }
    }
    env.host->onDraw = nullptr;
    profile->setTutorialOff(0);
}

INSTANTIATE_TEST_SUITE_P(Gauges, WorldGaugesTest,
                         ::testing::Values(Gauge{GameMenu::kBarWell, Rgb{0x4F, 0xA3, 0xD9}, "gauge_well"},
                                           Gauge{GameMenu::kBarProduction, Rgb{0xF5, 0xA6, 0x23}, "gauge_workshop"}),
                         [](const ::testing::TestParamInfo<Gauge>& info) {
                             return info.param.type == GameMenu::kBarWell ? std::string("Well") : std::string("Workshop");
                         });

}  // namespace
}  // namespace vek::test
