/*
 * Checks how the device manager hands events to plain callbacks and to listener objects, and how
 * registrations begin and end. Most tests register recorders, dispatch an event by hand and
 * compare a shared journal of strings, so the order of calls is checked along with their content.
 * The later tests change the registrations from inside a running dispatch, where removed entries
 * must be skipped and new ones must wait for the next event. The last test uses the process-wide
 * device manager instead of the fixture's own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DeviceManager.h"
#include "core/DeviceMessageListener.h"
#include "core/IListener.h"
#include "support/CapturedLog.h"

namespace tesk {
namespace {

// Records what reaches it, in one shared journal.
class JournalListener : public IListener {
public:
    // The journal is held by reference, so it must outlive the listener; several listeners and
    // callbacks can write to one journal and show their relative order.
    JournalListener(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    void onPointerMove(int32_t x, int32_t y) override { note("move", x, y, 0); }
    void onPointerUp(int32_t x, int32_t y, int32_t button) override { note("up", x, y, button); }
    void onPointerDown(int32_t x, int32_t y, int32_t button) override { note("down", x, y, button); }
    void onApplicationInit() override { journal_.push_back(name_ + " init"); }
    void onApplicationDraw() override { journal_.push_back(name_ + " draw"); }
    void onApplicationClose() override { journal_.push_back(name_ + " close"); }

    // Gives the tests the id of the move registration, which is 0 while there is none.
    int32_t moveId() const { return pointerMoveId_; }

private:
    void note(const char* what, int32_t x, int32_t y, int32_t button) {
        journal_.push_back(name_ + " " + what + " " + std::to_string(x) + "," + std::to_string(y) + " " +
                           std::to_string(button));
    }
    std::vector<std::string>& journal_;
    std::string name_;
};

class DeviceCallbacksTest : public testing::Test {
protected:
    DeviceManager::DeviceCallback recorder(const std::string& name) {
        // The name is captured by copy because the callback is kept long after the argument is
        // gone. The entry ends with the event number, so a resize recorded by "A" reads "A 7".
        return [this, name](const DeviceEventArgs& args) {
            journal.push_back(name + " " + std::to_string(args.event));
        };
    }

    test::CapturedLog log;
    DeviceManager device;
    std::vector<std::string> journal;
};

TEST_F(DeviceCallbacksTest, FrontAndBackPlacementAndRunningIds) {
    // Ids start at 1 and run on across all events: the key callback below takes 4 although it is
    // the first for its event. The last argument puts a callback in front when true, so B comes
    // before A while C goes to the end.
    EXPECT_EQ(1, device.registerCallback(recorder("A"), kDeviceEventResize, false));
    EXPECT_EQ(2, device.registerCallback(recorder("B"), kDeviceEventResize, true));
    EXPECT_EQ(3, device.registerCallback(recorder("C"), kDeviceEventResize, false));
    EXPECT_EQ(4, device.registerCallback(recorder("other"), kDeviceEventKey, true));
    device.dispatchResize(640, 480);
    EXPECT_EQ((std::vector<std::string>{"B 7", "A 7", "C 7"}), journal);

    EXPECT_TRUE(device.unregisterCallback(3));
    // Removing an id twice, or one that was never given out, is reported as false and changes
    // nothing.
    EXPECT_FALSE(device.unregisterCallback(3));
    EXPECT_FALSE(device.unregisterCallback(99));
    // Ids are never reused.
    EXPECT_EQ(5, device.registerCallback(recorder("D"), kDeviceEventResize, false));
    journal.clear();
    device.dispatchResize(1, 1);
    EXPECT_EQ((std::vector<std::string>{"B 7", "A 7", "D 7"}), journal);
    // An event number that is never raised still takes an id and can be removed.
    EXPECT_EQ(6, device.registerCallback(recorder("odd"), 42, true));
    EXPECT_TRUE(device.unregisterCallback(6));
    EXPECT_EQ(7, device.registerCallback(recorder("odd"), -1, false));

    device.clearCallbacks();
    journal.clear();
    device.dispatchResize(1, 1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(DeviceCallbacksTest, PayloadsOfEveryEvent) {
    std::vector<DeviceEventArgs> seen;
    // One callback for each event number, so each dispatch below adds exactly one record and the
    // index in seen is the order of dispatch. The arguments are copied out, as the reference is
    // only good during the call.
    for (int32_t event = kDeviceEventKey; event <= kDeviceEventResize; ++event) {
        device.registerCallback([&seen](const DeviceEventArgs& args) { seen.push_back(args); }, event, false);
    }
    KeyRecord key;
    key.keyCode = 65;
    key.alt = KeyRecord::kLeftAlt;
    key.character = u'a';
    device.dispatchKey(key);
    device.dispatchPointerMove(10, 20);
    // The last argument picks the event: 1 arrives as pointer up and 0 as pointer down.
    device.dispatchPointerButton(30, 40, DeviceEventArgs::kButtonLeft, 1);
    device.dispatchPointerButton(50, 60, DeviceEventArgs::kButtonRight, 0);
    device.dispatchInit();
    device.dispatchDraw();
    device.dispatchResize(1024, 768);

    ASSERT_EQ(7u, seen.size());
    EXPECT_EQ(kDeviceEventKey, seen[0].event);
    EXPECT_EQ(65, seen[0].key.keyCode);
    EXPECT_EQ(256, seen[0].key.alt);
    EXPECT_EQ(u'a', seen[0].key.character);
    EXPECT_EQ(kDeviceEventPointerMove, seen[1].event);
    EXPECT_EQ(10, seen[1].x);
    EXPECT_EQ(20, seen[1].y);
    EXPECT_EQ(kDeviceEventPointerUp, seen[2].event);
    EXPECT_EQ(1, seen[2].button);
    EXPECT_EQ(kDeviceEventPointerDown, seen[3].event);
    EXPECT_EQ(3, seen[3].button);
    EXPECT_EQ(50, seen[3].x);
    EXPECT_EQ(kDeviceEventApplicationInit, seen[4].event);
    EXPECT_EQ(kDeviceEventApplicationDraw, seen[5].event);
    EXPECT_EQ(kDeviceEventResize, seen[6].event);
    EXPECT_EQ(1024, seen[6].width);
    EXPECT_EQ(768, seen[6].height);

    // The device manager remembers the last pointer position and the left button's state.
    EXPECT_EQ(10.0f, device.getPointerPosition().x);
    // Still 10, 20 from the move: the button events at 30, 40 and 50, 60 carry their own position
    // and do not change the remembered one.
    EXPECT_EQ(20.0f, device.getPointerPosition().y);
    // The 1 comes from the left button's event; the right button's 0 after it must not overwrite
    // it.
    EXPECT_EQ(1, device.getLeftButtonState());
}

TEST_F(DeviceCallbacksTest, ListenersGetTheirOperationsButNeverKeysOrResizes) {
    JournalListener listener(journal, "L");
    listener.attach(&device);
    // The listener is registered for key and resize too, so their absence from the journal is not
    // for want of a registration.
    for (int32_t event = kDeviceEventKey; event <= kDeviceEventResize; ++event) {
        device.registerListener(&listener, event, false);
    }
    device.dispatchKey(KeyRecord());
    device.dispatchResize(5, 5);
    device.dispatchPointerMove(1, 2);
    device.dispatchPointerButton(3, 4, 2, 0);
    device.dispatchPointerButton(3, 4, 4, 1);
    device.dispatchInit();
    device.dispatchDraw();
    EXPECT_EQ((std::vector<std::string>{"L move 1,2 0", "L down 3,4 2", "L up 3,4 4", "L init", "L draw"}),
              journal);
}

TEST_F(DeviceCallbacksTest, ListenerRegistrationsFollowTheirOwner) {
    // Without an owner there is nowhere to register, so each of these calls must do nothing, the
    // removal included.
    JournalListener unattached(journal, "U");
    unattached.registerPointerEvents();
    unattached.registerApplicationEvents();
    unattached.registerDraw(true);
    unattached.unregisterAll();
    // Nothing was registered: the next id is still the first.
    EXPECT_EQ(1, device.registerCallback(recorder("first"), kDeviceEventResize, false));

    {
        JournalListener listener(journal, "L");
        listener.attach(&device);
        // Id 1 is held by "first" above, so the three pointer registrations take 2, 3 and 4.
        listener.registerPointerEvents();
        listener.registerApplicationEvents();
        listener.registerDraw(true);
        // Up, down, move in this order, then init and close, then draw.
        EXPECT_EQ(4, listener.moveId());
        device.dispatchPointerMove(7, 8);
        device.dispatchDraw();
        EXPECT_EQ((std::vector<std::string>{"L move 7,8 0", "L draw"}), journal);

        // Attaching to another owner removes every registration with the first.
        DeviceManager other;
        listener.attach(&other);
        EXPECT_EQ(0, listener.moveId());
        journal.clear();
        device.dispatchPointerMove(7, 8);
        EXPECT_TRUE(journal.empty());
        // The registrations are not carried over by attaching; they have to be made again with the
        // new owner.
        listener.registerPointerEvents();
        other.dispatchPointerMove(9, 9);
        EXPECT_EQ((std::vector<std::string>{"L move 9,9 0"}), journal);
        // The second manager was declared after the listener and is destroyed before it, so the
        // listener goes back to the longer-lived one first.
        listener.attach(&device);
    }
    // The destroyed listener left nothing behind.
    journal.clear();
    device.dispatchPointerMove(1, 1);
    device.dispatchDraw();
    EXPECT_TRUE(journal.empty());
}

TEST_F(DeviceCallbacksTest, DefaultListenerOperationsOnlyLog) {
    // The base class can be created as it is: an operation that is not overridden writes a line to
    // the log, which the fixture captures.
    IListener listener;
    listener.onPointerMove(1, 2);
    listener.onKeyUp(13);
    listener.onApplicationClose();
    const std::string text = log.entries();
    EXPECT_NE(std::string::npos,
              text.find("IListener::onPointerMove() Virtual method reached. Missing definition"));
    EXPECT_NE(std::string::npos,
              text.find("IListener::onKeyUp() Virtual method reached. Missing definition"));
    EXPECT_NE(std::string::npos,
              text.find("IListener::onApplicationClose() Virtual method reached. Missing definition"));
}

TEST_F(DeviceCallbacksTest, RemovingRegistrationsDuringDispatchKeepsTheWalk) {
    // Both ids are captured by reference and read only during the dispatch, when the registrations
    // below have filled them in.
    int32_t secondId = 0;
    int32_t selfId = 0;
    auto listener = std::make_unique<JournalListener>(journal, "L");
    listener->attach(&device);
    // The first callback removes itself, the second one and destroys the listener behind them,
    // and adds a new one (which this walk does not reach).
    selfId = device.registerCallback(
        [&](const DeviceEventArgs&) {
            journal.push_back("first");
            device.unregisterCallback(selfId);
            device.unregisterCallback(secondId);
            // Destroying the listener removes its move registration while the walk is still on its
            // way to it; calling it afterwards would use a dead object.
            listener.reset();
            device.registerCallback(recorder("late"), kDeviceEventPointerMove, false);
        },
        kDeviceEventPointerMove, false);
    secondId = device.registerCallback(recorder("second"), kDeviceEventPointerMove, false);
    listener->registerPointerEvents();
    device.registerCallback(recorder("third"), kDeviceEventPointerMove, false);

    device.dispatchPointerMove(1, 1);
    // "third" sits behind three removed entries and must still be reached. "first" has no number
    // because its callback writes the bare word.
    EXPECT_EQ((std::vector<std::string>{"first", "third 1"}), journal);
    journal.clear();
    device.dispatchPointerMove(1, 1);
    // "late" was added at the back during the first walk, so it now comes after "third".
    EXPECT_EQ((std::vector<std::string>{"third 1", "late 1"}), journal);
}

TEST_F(DeviceCallbacksTest, ACallbackRemovingItselfStaysWholeUntilItsCallEnds) {
    // One entry, a few, and more than fit the walk's inline snapshot.
    for (const int count : {1, 2, 17}) {
        SCOPED_TRACE(count);
        // Each round leaves its "late" callback and the "n" recorders registered, so they are
        // cleared before the next count.
        device.clearCallbacks();
        journal.clear();
        std::vector<std::string> expected;
        int32_t firstId = 0;
        const std::string firstName = "first of " + std::to_string(count);
        // The name is captured by copy so that it lives inside the closure: reading it after the
        // removal touches the very record that was removed.
        firstId = device.registerCallback(
            [&, firstName](const DeviceEventArgs&) {
                device.unregisterCallback(firstId);
                device.registerCallback(recorder("late"), kDeviceEventApplicationDraw, false);
                // Its own record (this closure) must still be alive here.
                journal.push_back(firstName);
            },
            kDeviceEventApplicationDraw, false);
        expected.push_back(firstName);
        // With a count of 1 this adds nothing, and the callback that removes itself is the only
        // entry.
        for (int i = 1; i < count; ++i) {
            const std::string name = "n" + std::to_string(i);
            device.registerCallback(recorder(name), kDeviceEventApplicationDraw, false);
            expected.push_back(name + " 5");
        }

        device.dispatchDraw();
        EXPECT_EQ(expected, journal);
        journal.clear();
        device.dispatchDraw();
        // The first entry is gone and the late one stands last. For a count of 2 the first walk
        // gives "first of 2", "n1 5" and the second gives "n1 5", "late 5".
        expected.erase(expected.begin());
        expected.push_back("late 5");
        EXPECT_EQ(expected, journal);
    }
}

class CodeListener : public DeviceMessageListener {
public:
    // No manager is passed to the base class, so the listener joins the process-wide one.
    explicit CodeListener(std::vector<int32_t>& codes) : codes_(codes) {}
    void onDeviceMessage(int32_t code) override { codes_.push_back(code); }

private:
    std::vector<int32_t>& codes_;
};

TEST(DeviceMessageListenerTest, JoinsTheDeviceManagerForItsLifetime) {
    DeviceManager* device = DeviceManager::getInstance();
    // Other listeners may already be on the shared manager, so the counts are compared with this
    // starting value and not with zero.
    const size_t before = device->getDeviceMessageListenerCount();
    std::vector<int32_t> codes;
    auto first = std::make_unique<CodeListener>(codes);
    {
        CodeListener second(codes);
        EXPECT_EQ(before + 2, device->getDeviceMessageListenerCount());
    }
    // The second listener left at the end of its block, while the first is still held by its
    // pointer.
    EXPECT_EQ(before + 1, device->getDeviceMessageListenerCount());
    first.reset();
    EXPECT_EQ(before, device->getDeviceMessageListenerCount());
}

}  // namespace
}  // namespace tesk
