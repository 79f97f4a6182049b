/*
 * These tests fix how a window or full-screen size is picked from the modes a screen offers. Some
 * drive DisplayModes directly, through rebuild, sort and choose, and the others go through
 * DeviceManager with a fake display in place of the real screen. There, updateWindowSize takes the
 * wanted size in its two arguments and writes the chosen one back to them and into the device.
 * Whether it looks for a window or a full-screen size depends on the flag, so setFullScreen has to
 * come first.
 */
#include "core/DisplayModes.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "FakeDisplay.h"
#include "core/DeviceManager.h"
#include "support/CapturedLog.h"

namespace tesk {
namespace {

using Mode = DisplayModes::Mode;
using test::FakeDisplay;

// One screen and what it should lead to. The window size is read only if windowFits is set, and
// the full-screen size only if fullScreenAllowed is set, so the unused one is left empty in the
// table.
struct ScreenCase {
    const char* name;
    int width;
    int height;
    std::vector<platform::DisplayMode> modes;
    bool windowFits;
    Mode window;
    bool fullScreenAllowed;
    Mode fullScreen;
};

// Failure messages name the screen rather than dumping the case's bytes.
void PrintTo(const ScreenCase& screen, std::ostream* out) {
    *out << screen.name;
}

class DisplayModesTest : public testing::TestWithParam<ScreenCase> {};

// The window or full-screen size each screen gets, starting from the default request.
TEST_P(DisplayModesTest, ChoosesTheSizeTheRulesGive) {
    const ScreenCase& screen = GetParam();
    test::CapturedLog log;
    DeviceManager device;
    device.setDisplay(std::make_unique<FakeDisplay>(screen.width, screen.height, screen.modes));

    int width = 1280;
    int height = 720;
    // The arguments are both request and result. When no mode fits, the call returns false and
    // they must still hold 1280x720.
    EXPECT_EQ(screen.windowFits, device.updateWindowSize(width, height)) << screen.name;
    if (screen.windowFits) {
        EXPECT_EQ(screen.window.width, width) << screen.name;
        EXPECT_EQ(screen.window.height, height) << screen.name;
        EXPECT_EQ(screen.window.width, device.getWindowWidth()) << screen.name;
        EXPECT_EQ(screen.window.height, device.getWindowHeight()) << screen.name;
    } else {
        EXPECT_EQ(1280, width);
        EXPECT_EQ(720, height);
    }

    // The second half uses the same device and passes on the size found for the window. On a
    // 1920x1080 screen 1366x768 goes in and 1920x1080 comes out.
    device.setFullScreen(true);
    // A refused request is silent: the call returns normally and only the flag shows that the mode
    // did not change.
    EXPECT_EQ(screen.fullScreenAllowed, device.isFullScreen()) << screen.name;
    if (screen.fullScreenAllowed) {
        ASSERT_TRUE(device.updateWindowSize(width, height)) << screen.name;
        EXPECT_EQ(screen.fullScreen.width, width) << screen.name;
        EXPECT_EQ(screen.fullScreen.height, height) << screen.name;
    }
}

const std::vector<platform::DisplayMode> kPortraitModes = {
    {600, 800}, {800, 600}, {768, 1024}, {1024, 768}, {1080, 1920}};

// A window must be smaller than the screen in both dimensions, and an equal side does not count.
// On 1280x1024 the mode 1280x720 is as wide as the screen, so 1024x768 is taken. Full screen may
// use the screen's exact size.
INSTANTIATE_TEST_SUITE_P(
    Screens, DisplayModesTest,
    testing::Values(
        ScreenCase{
            "1920x1080", 1920, 1080, test::modesUpTo(1920, 1080), true, {1366, 768}, true, {1920, 1080}},
        // 1280x720 leaves only 48 pixels of height but nothing smaller counts: it is taken.
        ScreenCase{"1366x768", 1366, 768, test::modesUpTo(1366, 768), true, {1280, 720}, true, {1366, 768}},
        ScreenCase{
            "1280x1024", 1280, 1024, test::modesUpTo(1280, 1024), true, {1024, 768}, true, {1280, 1024}},
        // No preferred mode is smaller than the screen in both dimensions.
        ScreenCase{"1024x768", 1024, 768, test::modesUpTo(1024, 768), false, {}, true, {1024, 768}},
        ScreenCase{"portrait 1080x1920", 1080, 1920, kPortraitModes, true, {1024, 768}, false, {}}),
    [](const testing::TestParamInfo<ScreenCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so the
        // space in "portrait 1080x1920" becomes an underscore. The cast is needed because isalnum
        // is undefined for negative character values.
        std::string name = info.param.name;
        for (char& c : name) {
            if (!isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

// One mode sorts before another only if both its sides are smaller. Neither of 1366x768 and
// 1280x1024 comes first by that rule, so their final order depends on the order in which they were
// listed.
TEST(DisplayModesSortTest, SortsBySmallerInBothAndDependsOnTheListedOrder) {
    std::vector<Mode> ascending = {{1024, 768}, {1280, 720}, {1280, 1024}, {1366, 768}, {1920, 1080}};
    DisplayModes::sort(ascending);
    EXPECT_EQ((std::vector<Mode>{{1024, 768}, {1280, 720}, {1280, 1024}, {1366, 768}, {1920, 1080}}),
              ascending);

    std::vector<Mode> descending = {{1920, 1080}, {1366, 768}, {1280, 1024}, {1280, 720}, {1024, 768}};
    DisplayModes::sort(descending);
    EXPECT_EQ((std::vector<Mode>{{1280, 720}, {1366, 768}, {1024, 768}, {1280, 1024}, {1920, 1080}}),
              descending);

    // That is why screens list their modes smallest first: the other order picks another window.
    test::CapturedLog log;
    DisplayModes modes;
    Mode chosen;
    modes.setUsable(descending);
    // The choice is the last entry in the list that is smaller than the screen in both dimensions.
    // The list that began in descending order has 1280x1024 just before 1920x1080, while the
    // ascending one has 1366x768 there.
    ASSERT_TRUE(modes.choose(false, 1920, 1080, chosen));
    EXPECT_EQ((Mode{1280, 1024}), chosen);
    modes.setUsable(ascending);
    ASSERT_TRUE(modes.choose(false, 1920, 1080, chosen));
    EXPECT_EQ((Mode{1366, 768}), chosen);
}

TEST(DisplayModesRebuildTest, TakesPreferredModesOnceFromThePrimaryDeviceAndLogsThem) {
    test::CapturedLog log;
    FakeDisplay display(1920, 1080,
                        {{640, 480}, {1024, 768}, {1024, 768}, {1280, 720}, {1600, 900}, {1920, 1080}});
    // Puts a device without any flags in front of the real one, so that simply taking the first
    // device would pick the wrong screen.
    display.devices_.insert(display.devices_.begin(), {"\\\\.\\DISPLAY9", "Mirror", "", 0});
    DisplayModes modes;
    modes.rebuild(display);
    // Of the six listed modes three remain: 640x480 and 1600x900 are not preferred, and the
    // repeated 1024x768 is taken once.
    EXPECT_EQ((std::vector<Mode>{{1024, 768}, {1280, 720}, {1920, 1080}}), modes.usable());
    EXPECT_EQ(5u, modes.preferred().size());
    const std::string text = log.entries();
    EXPECT_NE(std::string::npos, text.find("EnumDisplayDevices select: \\\\.\\DISPLAY1:Test adapter"));
    EXPECT_NE(std::string::npos, text.find("EnumDisplaySettings resolution: 1280x720"));
    // Rebuilding starts from scratch.
    modes.rebuild(display);
    EXPECT_EQ(3u, modes.usable().size());
}

TEST(DisplayModesDeviceTest, ExactlyEightHundredBySixHundredIsKeptAsRequested) {
    test::CapturedLog log;
    DeviceManager device;
    device.setDisplay(std::make_unique<FakeDisplay>(1920, 1080, test::modesUpTo(1920, 1080)));
    int width = 800;
    int height = 600;
    EXPECT_TRUE(device.updateWindowSize(width, height));
    EXPECT_EQ(800, device.getWindowWidth());
    EXPECT_EQ(600, device.getWindowHeight());
    // The empty list shows that this size skips the choice altogether: the screen's modes were not
    // even collected.
    EXPECT_TRUE(device.getDisplayModes().usable().empty());
}

TEST(DisplayModesDeviceTest, LeavingFullScreenRestoresTheDesktopSizeOnce) {
    test::CapturedLog log;
    DeviceManager device;
    auto display = std::make_unique<FakeDisplay>(1920, 1080, test::modesUpTo(1920, 1080));
    // Kept because ownership moves to the device on the next line, while the test still has to
    // read the recorded changes.
    FakeDisplay* screen = display.get();
    device.setDisplay(std::move(display));
    // Leaving full screen without having entered it must not touch the screen.
    device.setFullScreen(false);
    EXPECT_TRUE(screen->changes.empty());
    device.setFullScreen(true);
    device.setFullScreen(false);
    // Entering and leaving together record a single change.
    EXPECT_EQ(1u, screen->changes.size());
    EXPECT_NE(std::string::npos, log.entries().find("Restore original screen width and height"));
}

TEST(DisplayModesDeviceTest, WidthAndHeightCanNotChangeAfterStart) {
    test::CapturedLog log;
    DeviceManager device;
    device.setWindowSize(1024, 768);
    // Both setters only write a log line and keep the old value. This holds even though Init was
    // never called, so the size has to be given through setWindowSize.
    device.setWidth(640);
    device.setHeight(480);
    EXPECT_EQ(1024, device.getWindowWidth());
    EXPECT_EQ(768, device.getWindowHeight());
    EXPECT_NE(std::string::npos,
              log.entries().find(
                  "DeviceManager::setWidth() Width can not be switched after application initialization"));
    EXPECT_NE(std::string::npos,
              log.entries().find(
                  "DeviceManager::setHeight() Height can not be switched after application initialization"));
    EXPECT_NEAR(1.3333f, device.getAspectRatio(), 1e-3f);
}

// The screen offers only 800x600, which gives no usable full-screen mode. The process then ends
// with code 0 after writing the text for the key screen_resolution to standard error, which is
// where the death test looks for it.
TEST(DisplayModesDeathTest, FullScreenWithoutAFittingModeEndsTheGame) {
    EXPECT_EXIT(
        {
            DeviceManager device;
            device.setDisplay(
                std::make_unique<FakeDisplay>(1920, 1080, std::vector<platform::DisplayMode>{{800, 600}}));
            device.setTextSource([](const std::string& key) {
                return WString(u"text of ") + WString(key.begin(), key.end());
            });
            device.setFullScreen(true);
            int width = 1280;
            int height = 720;
            device.updateWindowSize(width, height);
        },
        testing::ExitedWithCode(0), "text of screen_resolution");
}

TEST(DisplayModesDeviceTest, GpuRecordComesFromThePciIdOfTheMonitorsDevice) {
    test::CapturedLog log;
    DeviceManager device;
    auto display = std::make_unique<FakeDisplay>(1920, 1080, test::modesUpTo(1920, 1080));
    // Adds a second attached device whose identifier can't be parsed. That failure is logged, but
    // the call still succeeds and the record of the first device stays the primary one.
    display->devices_.push_back(
        {"\\\\.\\DISPLAY2", "Other", "garbage", platform::DisplayDevice::kAttachedToDesktop});
    device.setDisplay(std::move(display));
    EXPECT_TRUE(device.getGpuInfo());
    EXPECT_EQ("\\\\.\\DISPLAY1", device.getPrimaryGpu().name);
    EXPECT_EQ(0x10DEu, device.getPrimaryGpu().vendorId);
    EXPECT_EQ(0x1C82u, device.getPrimaryGpu().deviceId);
    EXPECT_NE(std::string::npos,
              log.entries().find("DeviceManager::getGpuInfo() Can't determine GPU vendor ID"));
}

}  // namespace
}  // namespace tesk
