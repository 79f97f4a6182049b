// Session lock, unlock, sleep and wake as the session source reports them, through the frame
// loop into the device messages and the power-suspend state.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "core/DeviceManager.h"
#include "core/DeviceMessage.h"
#include "core/DeviceMessageListener.h"
#include "core/Timer.h"
#include "platform/SessionSource.h"
#include "support/CapturedLog.h"

namespace tesk {
namespace {

using platform::SessionSignal;

// Signals queued by the test, as the login manager would send them.
class FakeSessionSource : public platform::SessionSource {
public:
    // Hands out one signal for each call and returns false once the queue is empty. The lock state
    // changes when a signal is taken, not when the test queues it, and Sleep and Wake leave it
    // alone.
    bool poll(SessionSignal& out) override {
        if (signals.empty()) {
            return false;
        }
        out = signals.front();
        signals.pop_front();
        if (out == SessionSignal::Lock || out == SessionSignal::Unlock) {
            locked = out == SessionSignal::Lock;
        }
        return true;
    }
    bool isLocked() const override { return locked; }

    std::deque<SessionSignal> signals;
    bool locked = false;
};

// Keeps the message codes in the order they arrive. Passing the device to the base class is all
// the test does to connect it.
class Recorder : public DeviceMessageListener {
public:
    explicit Recorder(DeviceManager* device) : DeviceMessageListener(device) {}
    void onDeviceMessage(int32_t code) override { codes.push_back(code); }
    std::vector<int32_t> codes;
};

// Runs a device on a counted clock. Both frame() and the device's own sleep advance ticks, so no
// test waits for real time, and the foreground test always answers yes.
class SessionSignalsTest : public testing::Test {
protected:
    void SetUp() override {
        timer->setTickSource([this] { return ticks; });
        device.setForegroundTest([] { return true; });
        device.setSleep([this](uint32_t ms) { ticks += ms; });
        auto owned = std::make_unique<FakeSessionSource>();
        // The device takes ownership of the source, so the plain pointer is kept before the move.
        // It is good only as long as the device holds that source.
        source = owned.get();
        device.setSessionSource(std::move(owned));
    }
    // The timer is shared by the whole program and was given a function that uses this fixture, so
    // it is reset before the fixture is destroyed.
    void TearDown() override { timer->reset(); }
    void frame() {
        ticks += 16;
        device.frame();
    }

    test::CapturedLog log;
    Timer* timer = Timer::getInstance();
    uint32_t ticks = 1000;
    DeviceManager device;
    // Declared after device, so it is built later and destroyed earlier than the device it listens
    // to.
    Recorder recorder{&device};
    FakeSessionSource* source = nullptr;
};

TEST_F(SessionSignalsTest, LockAndUnlockAreToldOnceEach) {
    source->signals = {SessionSignal::Lock};
    frame();
    // The second frame finds no signal and must not send the Locked message again.
    frame();
    EXPECT_TRUE(device.isSessionLockedFlag());
    EXPECT_EQ((std::vector<int32_t>{kDeviceMessageLocked}), recorder.codes);
    // A second Lock while locked changes nothing.
    source->signals = {SessionSignal::Lock};
    frame();
    EXPECT_EQ((std::vector<int32_t>{kDeviceMessageLocked}), recorder.codes);
    source->signals = {SessionSignal::Unlock};
    frame();
    EXPECT_FALSE(device.isSessionLockedFlag());
    EXPECT_EQ((std::vector<int32_t>{kDeviceMessageLocked, kDeviceMessageUnlocked}), recorder.codes);
    // Lock and unlock within one frame: the game ends up unlocked and was told so last.
    source->signals = {SessionSignal::Lock, SessionSignal::Unlock};
    frame();
    EXPECT_FALSE(device.isSessionLockedFlag());
    // Looks only at the last code, which leaves open whether a Locked message came before it.
    EXPECT_EQ(kDeviceMessageUnlocked, recorder.codes.back());
}

TEST_F(SessionSignalsTest, SleepSuspendsTheGameUntilItWakes) {
    source->signals = {SessionSignal::Sleep};
    frame();
    EXPECT_TRUE(device.isPowerSuspended());
    // No signal arrives in this frame. The suspended state has to last by itself until Wake comes.
    frame();
    EXPECT_TRUE(device.isPowerSuspended()) << "nothing is drawn while the machine sleeps";
    source->signals = {SessionSignal::Wake};
    frame();
    EXPECT_FALSE(device.isPowerSuspended());
    // The log keeps the Windows message name for power changes, so these texts are what to search
    // a log for.
    EXPECT_NE(log.entries().find("WM_POWERBROADCAST 0x4"), std::string::npos) << log.entries();
    EXPECT_NE(log.entries().find("WM_POWERBROADCAST 0x7"), std::string::npos) << log.entries();
}

TEST(SessionSignalsWithoutSourceTest, WithoutASourceTheSessionIsNeverLocked) {
    DeviceManager device;
    device.setForegroundTest([] { return true; });
    device.setSessionSource(nullptr);
    Recorder recorder(&device);
    // Processing the messages is enough here, and it must cope with having no source to poll.
    device.processMessages();
    EXPECT_FALSE(device.isSessionLocked());
    EXPECT_TRUE(recorder.codes.empty());
}

}  // namespace
}  // namespace tesk
