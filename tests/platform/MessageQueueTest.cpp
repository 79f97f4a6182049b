/*
 * Drives a real window on the headless video driver and checks which messages the queue makes of
 * its input. Events go in through SyntheticInput, wait in the window system and come out as
 * messages, or as changed focus and keyboard state, when the queue is peeked. State that depends
 * on an event is therefore only up to date after the queue has been pumped with drain() or take().
 * The last test uses no queue and checks the display devices and modes instead.
 */
#include "platform/MessageQueue.h"

#include <gtest/gtest.h>

#include "platform/ScanCodes.h"

#include <vector>

#include "platform/SdlDisplay.h"
#include "platform/SyntheticInput.h"
#include "platform/Video.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"
#include "support/CapturedLog.h"

namespace platform {
namespace {

// A real window on the headless driver, its queue and input pushed through the window system.
class MessageQueueTest : public testing::Test {
protected:
    // The window procedure notes the code of each message it gets before handing it to the default
    // one. Draining at the end removes whatever creation left waiting, so each test starts with an
    // empty queue, while the recorded Create stays in the list.
    void SetUp() override {
        ASSERT_TRUE(window.create("test", 0, 0, 320, 240, false, false, [this](const Message& m) {
            received.push_back(m.code);
            return window.defaultProcedure(m);
        }));
        queue.attach(&window);
        drain();
    }
    // Throws the messages away, but the peeking still has an effect: it is what lets pending focus
    // events reach the window.
    void drain() {
        Message message;
        while (queue.peek(message)) {
        }
    }
    // Empties the queue and keeps the messages in order of arrival, so a test can check their
    // number as well as their content.
    std::vector<Message> take() {
        std::vector<Message> messages;
        Message message;
        while (queue.peek(message)) {
            messages.push_back(message);
        }
        return messages;
    }

    tesk::test::CapturedLog log;
    // Declared before the window: its destruction still reports to it.
    std::vector<MessageCode> received;
    Window window;
    MessageQueue queue;
    // Members are built in the order of declaration, so the window has to stand above the input
    // that is constructed from it.
    SyntheticInput input{window};
};

TEST_F(MessageQueueTest, TheWindowIsCreatedWithItsClassAndCountsAsForegroundHeadless) {
    EXPECT_EQ(std::vector<MessageCode>{MessageCode::Create}, received);
    EXPECT_TRUE(Video::isHeadless());
    EXPECT_TRUE(window.isForeground());
    EXPECT_NE(nullptr, window.nativeWindow());
    const Window::Rect client = window.clientRect();
    // Right and bottom equal the width and height asked for in SetUp.
    EXPECT_EQ(320, client.right);
    EXPECT_EQ(240, client.bottom);
    // A hand-resized window would send clicks to the wrong place: the size is the game's.
    EXPECT_FALSE(window.isUserResizable());
    window.destroy();
    // Destroy reaches the procedure from within destroy() itself; the queue is not peeked in
    // between.
    EXPECT_EQ(MessageCode::Destroy, received.back());
    EXPECT_FALSE(window.isForeground());
}

TEST_F(MessageQueueTest, TheForegroundFollowsTheFocusEventsOfThisWindowOnly) {
    // Takes away the headless default of counting as foreground, so that from here on the focus
    // events decide.
    window.setHeadlessForeground(false);
    input.focus(true);
    drain();
    EXPECT_TRUE(window.isForeground());

    // Another window coming to the front tells this one through its own focus event.
    Window other;
    ASSERT_TRUE(other.create("other", 0, 0, 64, 64, false, false, nullptr));
    // The focus event belongs to the other window, so this one has to stay in the foreground until
    // it gets its own loss of focus.
    SyntheticInput(other).focus(true);
    drain();
    EXPECT_TRUE(window.isForeground());
    input.focus(false);
    drain();
    EXPECT_FALSE(window.isForeground());
    // Focus events raise no message of their own.
    input.focus(true);
    // take() also pumps the event just pushed, which is why the foreground check comes after it.
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(window.isForeground());

    // Headless windows count as foreground whatever their focus unless a test says otherwise.
    input.focus(false);
    drain();
    window.setHeadlessForeground(true);
    EXPECT_TRUE(window.isForeground());
}

// Covers where the character of a key message comes from: the typed text if there is one,
// otherwise the key itself, or zero for a key that types nothing.
TEST_F(MessageQueueTest, KeyDownsCarryTheTypedCharacterAndKeyUpsRepeatIt) {
    input.key(ScanCodes::A, true, "a");
    input.key(ScanCodes::A, false);
    input.key(ScanCodes::Return, true);
    // The two UTF-8 bytes C3 A9 are one character, U+00E9, and must arrive as a single UTF-16 unit
    // although the key pressed is the digit 2.
    input.key(ScanCodes::Digit2, true, "\xC3\xA9");  // é from a dead-key layout
    input.key(ScanCodes::F12, true);
    const std::vector<Message> messages = take();
    ASSERT_EQ(5u, messages.size());
    EXPECT_EQ(MessageCode::KeyDown, messages[0].code);
    EXPECT_EQ('A', messages[0].param1);
    EXPECT_EQ(u'a', messages[0].character);
    // The scan code lies in bits 16 to 24 of param2, hence the shift and the nine-bit mask.
    EXPECT_EQ(ScanCodes::A, (messages[0].param2 >> 16) & 0x1FF);
    EXPECT_EQ(MessageCode::KeyUp, messages[1].code);
    // The release was pushed without any text, so the character has to be remembered from the
    // press.
    EXPECT_EQ(u'a', messages[1].character);
    EXPECT_EQ(VirtualKeys::Return, messages[2].param1);
    // Return was pushed without text too, yet it carries a carriage return, 13, while F12 below
    // carries 0.
    EXPECT_EQ(13, messages[2].character);
    EXPECT_EQ(u'\u00E9', messages[3].character);
    EXPECT_EQ(VirtualKeys::F12, messages[4].param1);
    EXPECT_EQ(0, messages[4].character);
}

TEST_F(MessageQueueTest, AltMakesSystemKeysAndTheKeyboardLatchesPresses) {
    input.key(ScanCodes::LeftAlt, true);
    input.key(ScanCodes::F4, true);
    input.key(ScanCodes::F4, false);
    input.key(ScanCodes::LeftAlt, false);
    input.key(ScanCodes::F10, true);
    const std::vector<Message> messages = take();
    ASSERT_EQ(5u, messages.size());
    EXPECT_EQ(MessageCode::SystemKeyDown, messages[0].code);
    EXPECT_EQ(VirtualKeys::Menu, messages[0].param1);
    EXPECT_EQ(MessageCode::SystemKeyDown, messages[1].code);
    EXPECT_EQ(MessageCode::SystemKeyUp, messages[2].code);
    // Letting go of Alt is itself still a system key message, although no other key is held by
    // then.
    EXPECT_EQ(MessageCode::SystemKeyUp, messages[3].code);
    // F10 counts as a system key even without Alt, which was released before it.
    EXPECT_EQ(MessageCode::SystemKeyDown, messages[4].code);

    Keyboard& keyboard = queue.keyboard();
    // The messages name the general Menu key, while the keyboard state tells left from right. The
    // first read reports that the key was pressed since the last read and clears that mark, so the
    // second read gives 0 for a key already released.
    EXPECT_EQ(Keyboard::kPressedBit, keyboard.asyncKeyState(VirtualKeys::LeftMenu));
    EXPECT_EQ(0, keyboard.asyncKeyState(VirtualKeys::LeftMenu));
    EXPECT_EQ(Keyboard::kPressedBit, keyboard.asyncKeyState(VirtualKeys::F4));
    // F10 was never released, so it is both down and newly pressed; the next read loses the
    // pressed bit and keeps the down bit.
    EXPECT_EQ(Keyboard::kDownBit | Keyboard::kPressedBit, keyboard.asyncKeyState(VirtualKeys::F10));
    EXPECT_EQ(Keyboard::kDownBit, keyboard.asyncKeyState(VirtualKeys::F10));
    EXPECT_EQ(0, keyboard.asyncKeyState(VirtualKeys::RightMenu));
}

TEST_F(MessageQueueTest, PointerAndWindowEventsBecomeMessages) {
    input.pointerMove(10, 20);
    // Button 1 is the left one and button 3 the right one, as the expected codes below show.
    input.pointerButton(11, 21, 1, true);
    input.pointerButton(11, 21, 3, false);
    input.wheel(12, 22, 1);
    input.wheel(12, 22, -1);
    input.pointerLeave();
    input.close();
    const std::vector<Message> messages = take();
    const std::vector<MessageCode> codes = {MessageCode::MouseMove,     MessageCode::LeftButtonDown,
                                            MessageCode::RightButtonUp, MessageCode::MouseWheel,
                                            MessageCode::MouseWheel,    MessageCode::MouseLeave,
                                            MessageCode::Close};
    ASSERT_EQ(codes.size(), messages.size());
    for (size_t i = 0; i < codes.size(); ++i) {
        EXPECT_EQ(codes[i], messages[i].code) << i;
    }
    EXPECT_EQ(10, messages[0].x);
    EXPECT_EQ(20, messages[0].y);
    EXPECT_EQ(11, messages[1].x);
    // The direction of the wheel is in the sign of param1: positive for the step of 1, negative
    // for the step of -1.
    EXPECT_GT(messages[3].param1, 0);
    EXPECT_LT(messages[4].param1, 0);
    EXPECT_EQ(12, messages[4].x);
    EXPECT_EQ(22, messages[4].y);
}

// The pointer move is pushed first but comes out third, because both posted messages overtake
// window system input. Quit keeps its place behind the message posted before it, and the paint
// request waits until the rest is gone.
TEST_F(MessageQueueTest, PostedMessagesComeFirstAndPaintComesWhenNothingElseWaits) {
    input.pointerMove(1, 1);
    Message posted;
    posted.code = MessageCode::SetCursor;
    queue.post(posted);
    queue.postQuit();
    window.invalidate();
    Message message;
    ASSERT_TRUE(queue.peek(message));
    EXPECT_EQ(MessageCode::SetCursor, message.code);
    ASSERT_TRUE(queue.peek(message));
    EXPECT_EQ(MessageCode::Quit, message.code);
    ASSERT_TRUE(queue.peek(message));
    EXPECT_EQ(MessageCode::MouseMove, message.code);
    ASSERT_TRUE(queue.peek(message));
    EXPECT_EQ(MessageCode::Paint, message.code);
    // Paint stands for the invalid state of the window, so the queue is only expected to be empty
    // once the window is validated.
    window.validate();
    EXPECT_FALSE(queue.peek(message));
}

TEST(SdlDisplayTest, AVirtualScreenOffersTheStandardModesThatFitSmallestFirst) {
    SdlDisplay display;
    DisplayDevice device;
    ASSERT_TRUE(display.device(0, device));
    EXPECT_EQ("\\\\.\\DISPLAY1", device.name);
    EXPECT_NE(0u, device.flags & DisplayDevice::kPrimaryDevice);
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(0u, device.id.rfind("PCI\\VEN_", 0));
    EXPECT_FALSE(display.device(99, device));

    std::vector<DisplayMode> modes;
    DisplayMode mode;
    // Modes are numbered from 0 without gaps, and the first index past the end returns false and
    // stops the loop.
    for (int i = 0; display.mode(device.name, i, mode); ++i) {
        modes.push_back(mode);
    }
    ASSERT_FALSE(modes.empty());
    for (size_t i = 0; i < modes.size(); ++i) {
        EXPECT_LE(modes[i].width, display.screenWidth());
        EXPECT_LE(modes[i].height, display.screenHeight());
        if (i > 0) {
            // Sorted by width and then by height. Equal neighbours are allowed, so a size may
            // appear more than once.
            EXPECT_TRUE(modes[i - 1].width < modes[i].width ||
                        (modes[i - 1].width == modes[i].width && modes[i - 1].height <= modes[i].height));
        }
    }
    // The screen's own size is always among them.
    EXPECT_EQ(display.screenWidth(), modes.back().width);
    EXPECT_FALSE(display.mode("\\\\.\\DISPLAY9", 0, mode));

    MonitorInfo monitor;
    // The point lies far to the left of the screen and still gets a monitor, the primary one.
    ASSERT_TRUE(display.monitorInfo(display.monitorFromPoint(-5000, 10), monitor));
    EXPECT_TRUE(monitor.primary);
    EXPECT_EQ(device.name, monitor.deviceName);
}

}  // namespace
}  // namespace platform
