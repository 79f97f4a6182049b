/*
 * These tests hand single window messages to a device manager that has not been started and check
 * the events, flags and log lines that follow. Most call windowProc directly; a few post to the
 * message queue and let processMessages deliver, which also runs the pump's own checks. The Alt
 * state comes from the queue's keyboard and not from the message, so a test must change the
 * keyboard before it sends the key.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FakeDisplay.h"
#include "core/DeviceManager.h"
#include "core/DeviceMessageListener.h"
#include "platform/VirtualKeys.h"
#include "support/CapturedLog.h"

namespace tesk {
namespace {

using platform::Message;
using platform::MessageCode;
using platform::VirtualKeys;

// Everything but the code defaults to zero, so a case spells out only what matters to it. The use
// of param1 depends on the code: the key for key messages, the signed step count for the wheel,
// the kind for a resize and the power event for a power broadcast.
Message make(MessageCode code, int64_t param1 = 0, int64_t param2 = 0, int x = 0, int y = 0, char16_t character = 0) {
    Message message;
    message.code = code;
    message.param1 = param1;
    message.param2 = param2;
    message.x = x;
    message.y = y;
    message.character = character;
    return message;
}

// A device manager without a window, fed window messages directly.
class DeviceWindowProcTest : public testing::Test {
protected:
    // The fake landscape screen lets full-screen switching work the same on any machine. The loop
    // relies on the event numbers from Key to Resize being consecutive, and records every event in
    // that range, so a test that expects one entry also proves that no other of them was raised.
    void SetUp() override {
        device.setDisplay(std::make_unique<test::FakeDisplay>(1920, 1080, test::modesUpTo(1920, 1080)));
        for (int32_t event = kDeviceEventKey; event <= kDeviceEventResize; ++event) {
            device.registerCallback([this](const DeviceEventArgs& args) { events.push_back(args); }, event, false);
        }
    }
    // The keyboard the device itself consults. Changing a key here alters its state without
    // posting a message, so no key event is recorded for it.
    platform::Keyboard& keyboard() { return device.getMessageQueue().keyboard(); }

    test::CapturedLog log;
    DeviceManager device;
    std::vector<DeviceEventArgs> events;
};

TEST_F(DeviceWindowProcTest, ResizeReportsTheStoredSizeNotTheNewClientSize) {
    device.setWindowSize(1366, 768);
    // The new client size is packed into param2, with the width in the low 16 bits and the height
    // above: 1920 + 1080 * 65536 = 70780800. The event must still report the stored 1366x768.
    device.windowProc(make(MessageCode::Size, static_cast<int64_t>(platform::SizeKind::Maximized), 1920 | (1080 << 16)));
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(kDeviceEventResize, events[0].event);
    EXPECT_EQ(1366, events[0].width);
    EXPECT_EQ(768, events[0].height);
    EXPECT_NE(std::string::npos, log.entries().find("Maximize"));
}

TEST_F(DeviceWindowProcTest, PointerMessagesBecomeNumberedEvents) {
    struct Case {
        Message message;
        DeviceEvent event;
        int32_t x;
        int32_t y;
        int32_t button;
    };
    // Buttons are numbered 1 for left, 2 for middle and 3 for right, and moves carry 0. Only the
    // sign of a wheel step counts: -3 gives one event with button 5, not three.
    const Case cases[] = {
        {make(MessageCode::MouseMove, 0, 0, 12, 34), kDeviceEventPointerMove, 12, 34, 0},
        {make(MessageCode::MouseLeave), kDeviceEventPointerMove, -1, -1, 0},
        {make(MessageCode::LeftButtonDown, 0, 0, 5, 6), kDeviceEventPointerDown, 5, 6, 1},
        {make(MessageCode::LeftButtonUp, 0, 0, 5, 6), kDeviceEventPointerUp, 5, 6, 1},
        {make(MessageCode::MiddleButtonDown, 0, 0, 7, 8), kDeviceEventPointerDown, 7, 8, 2},
        {make(MessageCode::MiddleButtonUp, 0, 0, 7, 8), kDeviceEventPointerUp, 7, 8, 2},
        {make(MessageCode::RightButtonDown, 0, 0, 9, 10), kDeviceEventPointerDown, 9, 10, 3},
        {make(MessageCode::RightButtonUp, 0, 0, 9, 10), kDeviceEventPointerUp, 9, 10, 3},
        // Wheel steps come as PointerUp only, at the pointer's client position.
        {make(MessageCode::MouseWheel, 1, 0, 40, 50), kDeviceEventPointerUp, 40, 50, 4},
        {make(MessageCode::MouseWheel, -3, 0, 41, 51), kDeviceEventPointerUp, 41, 51, 5},
        // A captured pointer left of the window keeps its sign.
        {make(MessageCode::MouseMove, 0, 0, -20, 15), kDeviceEventPointerMove, -20, 15, 0},
    };
    for (const Case& c : cases) {
        // One device serves all the cases, so the list is emptied each time to make entry 0 belong
        // to the current message.
        events.clear();
        device.windowProc(c.message);
        ASSERT_EQ(1u, events.size()) << static_cast<int>(c.message.code);
        EXPECT_EQ(c.event, events[0].event) << static_cast<int>(c.message.code);
        EXPECT_EQ(c.x, events[0].x) << static_cast<int>(c.message.code);
        EXPECT_EQ(c.y, events[0].y) << static_cast<int>(c.message.code);
        EXPECT_EQ(c.button, events[0].button) << static_cast<int>(c.message.code);
    }
}

TEST_F(DeviceWindowProcTest, KeyRecordsCarryCodeAltAndCharacter) {
    device.windowProc(make(MessageCode::KeyDown, 'A', 0, 0, 0, u'a'));
    device.windowProc(make(MessageCode::KeyUp, 'A', 0, 0, 0, u'a'));
    // From here on Alt is held, and the message itself says nothing about which Alt key it is.
    keyboard().keyChanged(VirtualKeys::LeftMenu, true);
    device.windowProc(make(MessageCode::SystemKeyDown, 'X'));
    // Both Alt keys are now down. The right one wins, so the record carries 512 and neither 256
    // nor the sum of the two.
    keyboard().keyChanged(VirtualKeys::RightMenu, true);
    device.windowProc(make(MessageCode::SystemKeyDown, 'Y'));
    keyboard().keyChanged(VirtualKeys::LeftMenu, false);
    device.windowProc(make(MessageCode::SystemKeyUp, 'Y'));

    ASSERT_EQ(5u, events.size());
    // The fields are the release flag, key code, Alt flag and character. The last record keeps 512
    // because only the left Alt was released before it.
    const KeyRecord expected[] = {{0, 'A', 0, u'a'}, {1, 'A', 0, u'a'}, {0, 'X', 256, 0}, {0, 'Y', 512, 0}, {1, 'Y', 512, 0}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(kDeviceEventKey, events[i].event);
        EXPECT_EQ(expected[i].isUp, events[i].key.isUp) << i;
        EXPECT_EQ(expected[i].keyCode, events[i].key.keyCode) << i;
        EXPECT_EQ(expected[i].alt, events[i].key.alt) << i;
        EXPECT_EQ(expected[i].character, events[i].key.character) << i;
    }
    // Alt together with a letter must not be taken for a request to quit.
    EXPECT_FALSE(device.isQuit());
}

TEST_F(DeviceWindowProcTest, AltEnterTogglesFullScreenAndAltF4Quits) {
    keyboard().keyChanged(VirtualKeys::LeftMenu, true);
    device.windowProc(make(MessageCode::SystemKeyDown, VirtualKeys::Return));
    EXPECT_TRUE(device.isFullScreen());
    // Only the press toggles. If the release did so too, one stroke of Alt+Enter would switch the
    // mode and switch it straight back.
    device.windowProc(make(MessageCode::SystemKeyUp, VirtualKeys::Return));
    EXPECT_TRUE(device.isFullScreen());
    device.windowProc(make(MessageCode::SystemKeyDown, VirtualKeys::Return));
    EXPECT_FALSE(device.isFullScreen());
    // Enter alone does nothing to the mode.
    keyboard().keyChanged(VirtualKeys::LeftMenu, false);
    device.windowProc(make(MessageCode::KeyDown, VirtualKeys::Return));
    EXPECT_FALSE(device.isFullScreen());

    // F4 alone is a key like any other; with Alt it asks the loop to end, and is still dispatched.
    device.windowProc(make(MessageCode::KeyDown, VirtualKeys::F4));
    EXPECT_FALSE(device.isQuit());
    // The right Alt is used here, while the toggle above used the left one: either key counts as
    // Alt.
    keyboard().keyChanged(VirtualKeys::RightMenu, true);
    // Drops the earlier Return and F4 records so that the size check below covers this single
    // press.
    events.clear();
    device.windowProc(make(MessageCode::SystemKeyDown, VirtualKeys::F4));
    EXPECT_TRUE(device.isQuit());
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(VirtualKeys::F4, events[0].key.keyCode);
}

TEST_F(DeviceWindowProcTest, AltEnterLeavesAPortraitScreenWindowed) {
    // Replaces the landscape screen from SetUp with one that is taller than it is wide. On such a
    // screen the request for full screen is turned down and the flag stays false.
    device.setDisplay(std::make_unique<test::FakeDisplay>(1080, 1920, test::modesUpTo(1080, 1920)));
    keyboard().keyChanged(VirtualKeys::LeftMenu, true);
    device.windowProc(make(MessageCode::SystemKeyDown, VirtualKeys::Return));
    EXPECT_FALSE(device.isFullScreen());
}

TEST_F(DeviceWindowProcTest, OnlyASuspendStopsDrawingAndAResumeSkipsOneFrame) {
    // This power event is neither a suspend nor a resume, so the state has to stay as it was.
    device.windowProc(make(MessageCode::PowerBroadcast, 10));
    EXPECT_FALSE(device.isPowerSuspended());
    device.windowProc(make(MessageCode::PowerBroadcast, 0));
    EXPECT_TRUE(device.isPowerSuspended());
    // The suspend was refused by another program: drawing goes on.
    device.windowProc(make(MessageCode::PowerBroadcast, 2));
    EXPECT_FALSE(device.isPowerSuspended());
    // A refused suspend clears the suspended state but asks for no skipped frame, unlike the real
    // resume below.
    EXPECT_FALSE(device.takeSkipDraw());
    device.windowProc(make(MessageCode::PowerBroadcast, 4));
    EXPECT_TRUE(device.isPowerSuspended());
    device.windowProc(make(MessageCode::PowerBroadcast, 7));
    EXPECT_FALSE(device.isPowerSuspended());
    // Reading the request also clears it, so the first call gives true and the second false. That
    // is how exactly one frame is skipped.
    EXPECT_TRUE(device.takeSkipDraw());
    EXPECT_FALSE(device.takeSkipDraw());
    EXPECT_NE(std::string::npos, log.entries().find("WM_POWERBROADCAST 0x4"));
}

TEST_F(DeviceWindowProcTest, ForeignKeyboardLayoutsAreReported) {
    // The primary language is the low part of the identifier: 0x0407 gives 7 and 0x0411 gives
    // 0x11, which is 17. Both are tried so that the log can be checked for an accepted and a
    // rejected layout.
    device.windowProc(make(MessageCode::InputLanguageChanged, 0, 0x0407));
    device.windowProc(make(MessageCode::InputLanguageChanged, 0, 0x0411));
    const std::string text = log.entries();
    EXPECT_NE(std::string::npos, text.find("Keyboard layout primary (7)"));
    // The layout is reported but must not be called unavailable, so this text has to be absent.
    EXPECT_EQ(std::string::npos, text.find("Keyboard layout 7 not available"));
    EXPECT_NE(std::string::npos, text.find("Keyboard layout 17 not available"));
}

TEST(DeviceWindowProcDeathTest, CloseEndsTheProcessWithCodeZero) {
    // The exit has to happen inside windowProc. If the call returned, the child process would not
    // end with code 0 and the test would fail.
    EXPECT_EXIT(
        {
            DeviceManager device;
            device.windowProc(make(MessageCode::Close));
        },
        testing::ExitedWithCode(0), "");
}

// The posted message is for the Alt key and not for F4, so the end can't come from the handling of
// an F4 message. The pump asks the keyboard whether both keys were pressed and ends the process at
// once, whereas an Alt+F4 message given to windowProc only sets the quit flag.
TEST(DeviceWindowProcDeathTest, AltAndF4PressedSinceTheLastPumpEndTheProcess) {
    EXPECT_EXIT(
        {
            DeviceManager device;
            device.setForegroundTest([] { return true; });
            device.getMessageQueue().keyboard().keyChanged(VirtualKeys::LeftMenu, true);
            device.getMessageQueue().keyboard().keyChanged(VirtualKeys::F4, true);
            device.getMessageQueue().post(make(MessageCode::SystemKeyDown, VirtualKeys::Menu));
            device.processMessages();
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(DeviceWindowProcTest, PumpedMessagesReachTheProcedureInOrder) {
    // The device has no window here, so the question whether the game is in front is answered by
    // the test.
    device.setForegroundTest([] { return true; });
    device.getMessageQueue().post(make(MessageCode::MouseMove, 0, 0, 1, 2));
    device.getMessageQueue().post(make(MessageCode::KeyDown, VirtualKeys::Escape, 0, 0, 0, 27));
    // Only Alt was pressed since the last query: no end.
    keyboard().keyChanged(VirtualKeys::LeftMenu, true);
    device.processMessages();
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(kDeviceEventPointerMove, events[0].event);
    EXPECT_EQ(kDeviceEventKey, events[1].event);
    // Escape is passed on like other keys, with the character 27 that was posted.
    EXPECT_EQ(27, events[1].key.character);
}

// Destroys another listener, not itself, from within its own notification, which changes the
// device's list while the device is going through it.
class SelfRemovingListener : public DeviceMessageListener {
public:
    SelfRemovingListener(DeviceManager* device, std::unique_ptr<DeviceMessageListener>& victim, int& calls)
        : DeviceMessageListener(device), victim_(victim), calls_(calls) {}
    void onDeviceMessage(int32_t code) override {
        ++calls_;
        victim_.reset();
    }

private:
    // Refers to the test's own pointer, which is still null when this listener is built. The
    // victim is put there later, and a second reset on the emptied pointer would do nothing.
    std::unique_ptr<DeviceMessageListener>& victim_;
    int& calls_;
};

class CountingListener : public DeviceMessageListener {
public:
    CountingListener(DeviceManager* device, int& calls) : DeviceMessageListener(device), calls_(calls) {}
    void onDeviceMessage(int32_t code) override { ++calls_; }

private:
    int& calls_;
};

TEST_F(DeviceWindowProcTest, AListenerDestroyedWhileTheActivityIsToldIsSkipped) {
    int first = 0;
    int second = 0;
    std::unique_ptr<DeviceMessageListener> victim;
    // The remover has to be registered before the victim so that it is told first; in the other
    // order the victim would already have been called.
    SelfRemovingListener remover(&device, victim, first);
    victim = std::make_unique<CountingListener>(&device, second);
    bool foreground = false;
    device.setForegroundTest([&foreground] { return foreground; });
    // The device starts out as active, so a foreground test that says false is a change, and the
    // listeners are told about it.
    device.checkActivity(0);
    EXPECT_EQ(1, first);
    EXPECT_EQ(0, second);
    // The destroyed victim has also left the device's list, which now holds just the remover.
    EXPECT_EQ(1u, device.getDeviceMessageListenerCount());
}

}  // namespace
}  // namespace tesk
