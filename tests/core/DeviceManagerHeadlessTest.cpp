/*
 * These tests run the whole start-up and main loop of a device manager and check what comes out of
 * it. Init does not return until the quit flag is set or start-up fails, so each test registers
 * its callbacks first, and those callbacks feed in input, post messages and finally ask for the
 * quit. Whatever they see is kept in counters and vectors, which the test compares after Init has
 * returned. The fixture's factories hand the device a fake renderer and a fake sound manager,
 * whose counters show how often a frame was drawn or sound was stepped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeDisplay.h"
#include "core/DeviceManager.h"
#include "core/DeviceMessage.h"
#include "core/DeviceMessageListener.h"
#include "platform/Cursor.h"
#include "platform/Machine.h"
#include "platform/ScanCodes.h"
#include "platform/SyntheticInput.h"
#include "sound/SoundManager.h"
#include "support/CapturedLog.h"
#include "support/FakeRenderer.h"

namespace tesk {
namespace {

using platform::ScanCodes;

// Stands in for the sound manager: it reports the start-up result it was given and counts frames
// instead of playing anything.
class FakeSound : public SoundManager {
public:
    FakeSound(bool initialized, int& frames) : initialized_(initialized), frames_(frames) {}
    bool isInitialized() const override { return initialized_; }
    void onFrame() override { ++frames_; }

private:
    bool initialized_;
    // Refers to a counter outside the object, because the device owns the sound manager while the
    // test needs the count after Init.
    int& frames_;
};

// The whole device manager on the headless video driver: a real window, the real message pump,
// input fed through the window system, a renderer that only raises the draw event.
class DeviceManagerHeadlessTest : public testing::Test {
protected:
    void SetUp() override {
        device.setWindowSize(640, 480);
        // The factory runs during Init and reads rendererStarts only then, so a test may still
        // change the flag after SetUp. The raw pointer is taken before ownership passes to the
        // device.
        device.setRendererFactory([this](IRenderHost& host) {
            auto renderer = std::make_unique<test::FakeRenderer>(&host, rendererStarts);
            renderer_ = renderer.get();
            return renderer;
        });
        // soundWorks is copied when the factory runs, so it must be set before Init, while
        // soundFrames is passed by reference and goes on counting.
        device.setSoundFactory([this] { return std::make_unique<FakeSound>(soundWorks, soundFrames); });
        // Returns the key itself in brackets, so a test can tell which text was asked for: the key
        // no_sound_note becomes [no_sound_note].
        device.setTextSource(
            [](const std::string& key) { return WString(u"[") + WString(key.begin(), key.end()) + u"]"; });
    }
    // Stores a copy of the arguments of each event of this kind, in order of arrival, so that they
    // can be compared once the loop has ended.
    void record(int32_t event) {
        device.registerCallback([this](const DeviceEventArgs& args) { events.push_back(args); }, event,
                                false);
    }

    // Declared before the device so that it is built first and destroyed last, and log lines
    // written while the device is constructed or destroyed still have a live capture.
    test::CapturedLog log;
    DeviceManager device;
    // Null until the factory has run inside Init. The device owns the object, so this pointer may
    // be used only while the device keeps its renderer.
    test::FakeRenderer* renderer_ = nullptr;
    bool rendererStarts = true;
    bool soundWorks = true;
    int soundFrames = 0;
    std::vector<DeviceEventArgs> events;
};

TEST_F(DeviceManagerHeadlessTest, InputPushedThroughTheWindowSystemReachesTheCallbacks) {
    // Draw events are left out on purpose: they come with every frame and would break the exact
    // list compared below.
    for (int32_t event : {kDeviceEventKey, kDeviceEventPointerMove, kDeviceEventPointerUp,
                          kDeviceEventPointerDown, kDeviceEventApplicationInit, kDeviceEventResize}) {
        record(event);
    }
    int draws = 0;
    // The input is sent from the init event because SyntheticInput needs the device's window,
    // which exists by then.
    device.registerCallback(
        [&](const DeviceEventArgs&) {
            platform::SyntheticInput input(device.getWindow());
            input.pointerMove(10, 20);
            input.pointerButton(11, 21, 1, true);
            input.pointerButton(12, 22, 1, false);
            input.pointerButton(13, 23, 3, true);
            input.pointerButton(13, 23, 3, false);
            input.wheel(30, 40, 1);
            input.wheel(31, 41, -1);
            input.key(ScanCodes::A, true, "a");
            input.key(ScanCodes::A, false);
            input.pointerLeave();
        },
        kDeviceEventApplicationInit, false);
    device.registerCallback(
        [&](const DeviceEventArgs&) {
            // Quitting in the fifth draw means no sixth frame begins, so the renderer and sound
            // counters must both stop at five.
            if (++draws == 5) {
                device.setQuit(true);
            }
        },
        kDeviceEventApplicationDraw, false);

    ASSERT_TRUE(device.Init());
    EXPECT_TRUE(device.isRendererReady());
    EXPECT_TRUE(renderer_->loaded);
    EXPECT_EQ(5, renderer_->frames);
    EXPECT_EQ(5, soundFrames);
    EXPECT_TRUE(device.isForegroundFlag());
    EXPECT_EQ(0u, device.getIdleFrames());

    struct Expected {
        DeviceEvent event;
        int32_t x;
        int32_t y;
        int32_t button;
    };
    // The whole sequence in order. A wheel step has no press: it shows up as a single PointerUp
    // with button 4 for +1 and button 5 for -1. Leaving the window is reported as a move to -1,
    // -1. That makes eleven entries, with the two key events at indexes 8 and 9.
    const Expected expected[] = {
        {kDeviceEventApplicationInit, 0, 0, 0},
        {kDeviceEventPointerMove, 10, 20, 0},
        {kDeviceEventPointerDown, 11, 21, 1},
        {kDeviceEventPointerUp, 12, 22, 1},
        {kDeviceEventPointerDown, 13, 23, 3},
        {kDeviceEventPointerUp, 13, 23, 3},
        {kDeviceEventPointerUp, 30, 40, 4},
        {kDeviceEventPointerUp, 31, 41, 5},
        {kDeviceEventKey, 0, 0, 0},
        {kDeviceEventKey, 0, 0, 0},
        {kDeviceEventPointerMove, -1, -1, 0},
    };
    // This must be an assertion that stops the test, since the loop indexes expected by the size
    // of events and the checks after it read entries 8 and 9 directly.
    ASSERT_EQ(std::size(expected), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(expected[i].event, events[i].event) << i;
        EXPECT_EQ(expected[i].x, events[i].x) << i;
        EXPECT_EQ(expected[i].y, events[i].y) << i;
        EXPECT_EQ(expected[i].button, events[i].button) << i;
    }
    EXPECT_EQ(0, events[8].key.isUp);
    EXPECT_EQ('A', events[8].key.keyCode);
    EXPECT_EQ(u'a', events[8].key.character);
    EXPECT_EQ(1, events[9].key.isUp);
    // The release was sent without any text, yet its record carries the character of the press
    // before it.
    EXPECT_EQ(u'a', events[9].key.character);
    // The stored pointer position follows the leave event too, so it ends at -1 and not at the
    // last wheel position.
    EXPECT_EQ(-1.0f, device.getPointerPosition().x);
    EXPECT_EQ(1, device.getLeftButtonState());
    EXPECT_EQ(640, device.getWindowWidth());
    EXPECT_NE(std::string::npos, log.entries().find("DeviceManager window: 640x480 and native: "));
}

TEST_F(DeviceManagerHeadlessTest, FocusEventsOfTheWindowSystemDeactivateAndActivateTheGame) {
    // Passing the device to the base constructor is enough to be registered; no further call is
    // made before codes arrive. The recorder is a local, so it is gone before the fixture's device
    // is destroyed.
    struct Recorder : DeviceMessageListener {
        explicit Recorder(DeviceManager* device) : DeviceMessageListener(device) {}
        void onDeviceMessage(int32_t code) override { codes.push_back(code); }
        std::vector<int32_t> codes;
    } recorder(&device);
    int draws = 0;
    uint32_t idleWhileAway = 0;
    device.registerCallback(
        [&](const DeviceEventArgs&) {
            platform::SyntheticInput input(device.getWindow());
            // The draw count serves as the clock of a small script. Draw 1 repeats a focus the
            // game already has, draws 2 and 3 take the foreground away, draw 6 gives it back and
            // draw 8 quits.
            switch (++draws) {
                case 1:
                    input.focus(true);
                    break;
                case 2:
                    device.getWindow().setHeadlessForeground(false);
                    break;
                case 3:
                    input.focus(false);
                    break;
                case 6:
                    // Read before the focus is returned, because the counter is back at zero by
                    // the end of the test.
                    idleWhileAway = device.getIdleFrames();
                    input.focus(true);
                    break;
                case 8:
                    device.setQuit(true);
                    break;
                default:
                    break;
            }
        },
        kDeviceEventApplicationDraw, false);
    ASSERT_TRUE(device.Init());
    // Exactly two codes: the repeated focus in the first draw must not produce an activation of
    // its own.
    EXPECT_EQ((std::vector<int32_t>{kDeviceMessageDeactivated, kDeviceMessageActivated}), recorder.codes);
    EXPECT_EQ(3u, idleWhileAway);
    EXPECT_TRUE(device.isForegroundFlag());
    EXPECT_EQ(0u, device.getIdleFrames());
}

TEST_F(DeviceManagerHeadlessTest, FunctionKeysActOnTheRendererBeforeDispatch) {
    record(kDeviceEventKey);
    // Alt+Enter looks for a full-screen mode, so the display is replaced before Init to make the
    // result independent of the machine's own screen.
    device.setDisplay(std::make_unique<test::FakeDisplay>(1920, 1080, test::modesUpTo(1920, 1080)));
    device.registerCallback(
        [&](const DeviceEventArgs&) {
            platform::SyntheticInput input(device.getWindow());
            input.key(ScanCodes::F12, true);
            input.key(ScanCodes::F12, false);
            // Alt has to go down before Return, or the Return press would be an ordinary key and
            // leave the window mode alone.
            input.key(ScanCodes::LeftAlt, true);
            input.key(ScanCodes::Return, true);
        },
        kDeviceEventApplicationInit, false);
    int draws = 0;
    // Passes false in the first two draws and true in the third, which ends the loop.
    device.registerCallback([&](const DeviceEventArgs&) { device.setQuit(++draws == 3); },
                            kDeviceEventApplicationDraw, false);
    ASSERT_TRUE(device.Init());
    ASSERT_EQ(1u, renderer_->screenshots.size());
    // With a start position of 0, rfind can match only at the very beginning, so this checks the
    // prefix of the file name.
    EXPECT_EQ(0u, renderer_->screenshots[0].rfind("screenshot_", 0));
    EXPECT_NE(std::string::npos, renderer_->screenshots[0].find(".jpg"));
    EXPECT_TRUE(device.isFullScreen());
    EXPECT_EQ(1, renderer_->resets);
    // F12 and Alt+Enter are acted on and still dispatched: F12 down, F12 up, Alt down, Return
    // down. Index 3 is therefore the Return press, and it carries the Alt flag.
    ASSERT_EQ(4u, events.size());
    EXPECT_EQ(KeyRecord::kLeftAlt, events[3].key.alt);
}

TEST_F(DeviceManagerHeadlessTest, ASuspendedMachineNeitherDrawsNorStepsSoundAndResumeSkipsOneFrame) {
    int frames = 0;
    device.registerCallback(
        [&](const DeviceEventArgs&) {
            platform::Message suspend;
            suspend.code = platform::MessageCode::PowerBroadcast;
            suspend.param1 = 4;
            device.getMessageQueue().post(suspend);
        },
        kDeviceEventApplicationInit, false);
    device.registerCallback([&](const DeviceEventArgs&) { ++frames; }, kDeviceEventApplicationDraw, false);
    // Suspended frames, then a resume; quit a few frames later.
    int loops = 0;
    // The foreground test doubles as the clock, since it is still called while suspended frames
    // raise no draw event. It returns true throughout so that the game stays active, posts the
    // resume on call 8 and quits on call 14.
    device.setForegroundTest([&] {
        ++loops;
        if (loops == 8) {
            platform::Message resume;
            resume.code = platform::MessageCode::PowerBroadcast;
            resume.param1 = 18;
            device.getMessageQueue().post(resume);
        }
        if (loops == 14) {
            device.setQuit(true);
        }
        return true;
    });
    ASSERT_TRUE(device.Init());
    // The resume holds back one frame from drawing, and the renderer counts it separately from the
    // drawn ones.
    EXPECT_EQ(1, renderer_->skipped);
    // The skipped frame still steps the sound; suspended frames do neither.
    EXPECT_EQ(frames + 1, soundFrames);
    EXPECT_EQ(renderer_->frames, frames);
    // A range and not an exact number, because the clock counts foreground queries and not draws.
    // Fewer than five shows that the suspended stretch drew nothing, and more than zero that
    // drawing came back after the resume.
    EXPECT_LT(frames, 5);
    EXPECT_GT(frames, 0);
}

TEST_F(DeviceManagerHeadlessTest, WithoutSoundTheGameGoesOnSilentAfterANote) {
    // Must be set before Init, which is when the sound factory reads it.
    soundWorks = false;
    int draws = 0;
    device.registerCallback([&](const DeviceEventArgs&) { device.setQuit(++draws == 2); },
                            kDeviceEventApplicationDraw, false);
    // The note to the player goes to standard error here, so the capture has to surround the whole
    // of Init.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(device.Init());
    const std::string note = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, note.find("[no_sound_note]"));
    // A sound manager that failed to start is not stepped, although both frames are drawn.
    EXPECT_EQ(0, soundFrames);
    EXPECT_EQ(2, renderer_->frames);
    EXPECT_NE(std::string::npos,
              log.entries().find("DeviceManager::Init() Sound manager initialization failed."));
}

TEST_F(DeviceManagerHeadlessTest, StartUpFailuresStopBeforeTheLoop) {
    int inits = 0;
    device.registerCallback([&](const DeviceEventArgs&) { ++inits; }, kDeviceEventApplicationInit, false);
    // Makes the fake renderer report a failed start. Init then returns false before the init event
    // is raised, which the zero count below proves.
    rendererStarts = false;
    EXPECT_FALSE(device.Init());
    EXPECT_NE(std::string::npos, log.entries().find("DeviceManager::Init() Renderer initialization failed."));
    EXPECT_EQ(0, inits);

    // Each further failure gets a new device, so nothing left by an earlier Init can affect it.
    // They all write to the fixture's captured log.
    DeviceManager untyped;
    untyped.setRendererType(DeviceManager::kRendererUndefined);
    EXPECT_FALSE(untyped.Init());
    EXPECT_NE(std::string::npos, log.entries().find("DeviceManager::Init() Renderer type not defined."));

    DeviceManager silent;
    silent.setWindowSize(320, 200);
    // A working renderer is needed here, otherwise Init would fail before it reached the sound
    // manager type.
    silent.setRendererFactory([](IRenderHost& host) { return std::make_unique<test::FakeRenderer>(&host); });
    silent.setSoundManagerType(DeviceManager::kSoundUndefined);
    EXPECT_FALSE(silent.Init());
    EXPECT_NE(std::string::npos, log.entries().find("DeviceManager::Init() Sound manager type not defined."));
}

TEST_F(DeviceManagerHeadlessTest, AltF4EndsTheLoop) {
    record(kDeviceEventKey);
    device.registerCallback(
        [&](const DeviceEventArgs&) {
            platform::SyntheticInput input(device.getWindow());
            // No draw callback asks for a quit in this test, so the loop depends on these two
            // presses, with Alt held first.
            input.key(ScanCodes::LeftAlt, true);
            input.key(ScanCodes::F4, true);
        },
        kDeviceEventApplicationInit, false);
    // The loop runs until the quit flag: Init returns only because Alt+F4 set it.
    EXPECT_TRUE(device.Init());
    EXPECT_TRUE(device.isQuit());
    // Alt+F4 is dispatched to the callbacks as well as ending the loop, so both presses are
    // recorded.
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(115, events[1].key.keyCode);
    EXPECT_EQ(KeyRecord::kLeftAlt, events[1].key.alt);
}

TEST(DeviceManagerHeadlessDeathTest, ClosingTheWindowEndsTheGameWithCodeZero) {
    // The statement runs in a child process, which must end with code 0 from within Init. If Init
    // returned instead, the exit with code 3 would make the test fail.
    EXPECT_EXIT(
        {
            DeviceManager device;
            device.setWindowSize(320, 200);
            device.setRendererFactory(
                [](IRenderHost& host) { return std::make_unique<test::FakeRenderer>(&host); });
            device.setSoundFactory([] { return std::unique_ptr<SoundManager>(); });
            device.registerCallback(
                [&](const DeviceEventArgs&) { platform::SyntheticInput(device.getWindow()).close(); },
                kDeviceEventApplicationInit, false);
            device.Init();
            std::exit(3);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tesk

namespace tesk {
namespace {

TEST_F(DeviceManagerHeadlessTest, CursorsFollowTheSystemCursorMode) {
    // The test owns the loaded cursor and the device is given only a raw pointer, so this must
    // outlive the run of Init.
    std::unique_ptr<platform::Cursor> other;
    platform::Cursor* custom = nullptr;
    std::vector<platform::Cursor*> shown;
    device.registerCallback(
        [&](const DeviceEventArgs&) {
            // Before anything is changed, the current cursor is the game's default one; it is kept
            // for comparison.
            custom = platform::Cursor::current();
            other = device.loadCursor("store/cursor.cur");
            device.setCursor(other.get());
            shown.push_back(platform::Cursor::current());
            // Switching the mode goes back to the default cursor and does not keep the one set
            // last. The loaded cursor was showing, yet the arrow appears here and not the hand.
            device.setSystemCursor(true);
            shown.push_back(platform::Cursor::current());
            // In system mode the game's own default cursor shows as the arrow, any other as the hand.
            device.setCursor(custom);
            shown.push_back(platform::Cursor::current());
            device.setCursor(other.get());
            shown.push_back(platform::Cursor::current());
            // For the same reason the default cursor returns here, although the loaded one was set
            // just before.
            device.setSystemCursor(false);
            shown.push_back(platform::Cursor::current());
            device.setQuit(true);
        },
        kDeviceEventApplicationInit, false);
    ASSERT_TRUE(device.Init());
    ASSERT_NE(nullptr, custom);
    ASSERT_NE(nullptr, other);
    // Cursors are compared by address, which relies on Cursor::system giving the same pointer for
    // the same kind each time.
    const std::vector<platform::Cursor*> expected = {
        other.get(), platform::Cursor::system(platform::Cursor::System::Arrow),
        platform::Cursor::system(platform::Cursor::System::Arrow),
        platform::Cursor::system(platform::Cursor::System::Hand), custom};
    EXPECT_EQ(expected, shown);
    EXPECT_FALSE(device.isSystemCursor());
    EXPECT_EQ(48, custom->width());
    // A file that can't be loaded gives a null pointer, so callers of loadCursor have to check the
    // result.
    EXPECT_EQ(nullptr, device.loadCursor("store/missing.cur"));
}

TEST(DeviceManagerMachineTest, MemoryIsRoundedUpToSixteenMegabytesAndTheUserIsNamed) {
    DeviceManager device;
    const uint32_t megabytes = device.getTotalMemory();
    // Together these three checks pin the smallest multiple of 16 that is not below the physical
    // memory. With 8100 MB the answer is 8112: it divides by 16, it is at least 8100, and 8096
    // would be too small. The cast comes before the multiplication because the byte count would
    // overflow 32 bits.
    EXPECT_EQ(0u, megabytes % 16);
    EXPECT_GE(static_cast<uint64_t>(megabytes) * 1024 * 1024, platform::Machine::totalPhysicalMemory());
    EXPECT_LT(static_cast<uint64_t>(megabytes - 16) * 1024 * 1024, platform::Machine::totalPhysicalMemory());
    EXPECT_FALSE(device.getUserName().empty());
    EXPECT_LE(device.getUserName().size(), 128u);
}

}  // namespace
}  // namespace tesk
