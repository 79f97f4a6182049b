// The loading scene over the shipped loading window: the bar clamps and every step presents one
// frame; before load (or without a bar) the bar operations do nothing and say so once.
#include <gtest/gtest.h>

#include <string>

#include "core/DeviceManager.h"
#include "gui/LayoutFixture.h"
#include "gui/MenuManager.h"
#include "gui/ProgressBar.h"
#include "screens/SceneLoading.h"
#include "support/CapturedLog.h"

namespace vek::test {
namespace {

// Runs the loading scene against a real menu manager and the shipped skin, with a counter in place
// of the code that presents a frame. The fixture publishes its menu manager as the global GUI root
// before a scene loads, and withdraws it before destroying it. The tests then compare the counter,
// the bar and the log.
class SceneLoadingTest : public tesk::test::LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it is checked here
        // before the skin is used.
        if (HasFatalFailure()) {
            return;
        }
        gui = std::make_unique<tesk::GUI::MenuManager>(tesk::DeviceManager::getInstance(), 1280, 720);
        gui->setSkin(skin);
        tesk::DeviceManager::getInstance()->setGuiRoot(gui.get());
    }
    void TearDown() override {
        tesk::DeviceManager::getInstance()->setGuiRoot(nullptr);
        gui.reset();
        LayoutTest::TearDown();
    }

    std::unique_ptr<tesk::GUI::MenuManager> gui;
    int frames = 0;
};

TEST_F(SceneLoadingTest, TheBarClampsAndEachStepPresentsOneFrame) {
    SceneLoading scene(nullptr, [this] { ++frames; });
    scene.load();
    ASSERT_NE(scene.getProgressBar(), nullptr);
    scene.onShow();
    EXPECT_TRUE(scene.getProgressBar()->isVisible());
    scene.setProgress(100);
    EXPECT_EQ(frames, 1);
    // A value beyond the range still presents its frame, although the bar stays at 100.
    scene.setProgress(150);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(scene.getProgressBar()->get_percent(), 100);
    scene.frame();
    EXPECT_EQ(gui->getActive(), gui->getWindow("loading_window"));
    scene.hideProgress();
    EXPECT_FALSE(scene.getProgressBar()->isVisible());
}

TEST_F(SceneLoadingTest, BarOperationsBeforeLoadDoNothingAndAreLoggedOnce) {
    tesk::test::CapturedLog log;
    SceneLoading scene(nullptr, [this] { ++frames; });
    scene.onShow();
    scene.setProgress(40);
    scene.hideProgress();
    EXPECT_EQ(frames, 0);
    const std::string entries = log.entries();
    const size_t first = entries.find("No progress bar");
    ASSERT_NE(first, std::string::npos) << entries;
    // The search resumes just past the first match, so a second message from any of the three
    // calls would be found.
    EXPECT_EQ(entries.find("No progress bar", first + 1), std::string::npos) << entries;
}

}  // namespace
}  // namespace vek::test
