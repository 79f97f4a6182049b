/*
 * Checks how device events travel through DeviceCallbacks to the screen manager and what device
 * init sets up. The tests drive a device without a renderer through its dispatch functions, and
 * two fakes, one for the screen manager and one for the GUI root, write to one shared journal, so
 * a single comparison covers both the order and the arguments. The screen manager comes from a
 * factory that runs on init, so registerWith() and dispatchInit() have to come first before a
 * screen entry can appear. The last test swaps the journal for a fake sound service and follows
 * saved volumes into it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DeviceManager.h"
#include "core/IListener.h"
#include "core/Timer.h"
#include "model/IProfileServices.h"
#include "resource/ContentManager.h"
#include "screens/UserMenuManager.h"
#include "startup/DeviceCallbacks.h"
#include "support/CapturedLog.h"

namespace vek {
namespace {

using Journal = std::vector<std::string>;

// The screen manager as far as the callbacks reach it.
class JournalScreens : public UserMenuManager {
public:
    JournalScreens(tesk::DeviceManager* device, Journal& journal) : UserMenuManager(device), journal_(journal) {}
    void updateFades() override { journal_.push_back("screens fades"); }
    void update() override { journal_.push_back("screens update"); }
    void onResize(int32_t w, int32_t h) override { note("resize", w, h, 0); }
    // The entry reads isUp, keyCode, alt: releasing key 65 with left Alt held gives "screens key
    // 1,65,256".
    void onKey(const tesk::KeyRecord& key) override { note("key", key.isUp, key.keyCode, key.alt); }
    void onPointerMove(int32_t x, int32_t y) override { note("move", x, y, 0); }
    void onPointerUp(int32_t x, int32_t y, int32_t b) override { note("up", x, y, b); }
    void onPointerDown(int32_t x, int32_t y, int32_t b) override { note("down", x, y, b); }

private:
    // Takes three numbers for each event; those with only two pad with 0, so a move to 10,20
    // becomes "screens move 10,20,0".
    void note(const char* what, int a, int b, int c) {
        journal_.push_back(std::string("screens ") + what + " " + std::to_string(a) + "," + std::to_string(b) + "," +
                           std::to_string(c));
    }
    Journal& journal_;
};

// Registers like the GUI root does: pointer and application events at the back.
class JournalGuiRoot : public tesk::IListener {
public:
    JournalGuiRoot(tesk::DeviceManager* device, Journal& journal) : journal_(journal) {
        // The register calls take no device, so the owner has to be set before them.
        owner_ = device;
        registerPointerEvents();
        registerApplicationEvents();
    }
    void onPointerMove(int32_t, int32_t) override { journal_.push_back("gui move"); }
    void onPointerUp(int32_t, int32_t, int32_t) override { journal_.push_back("gui up"); }
    void onPointerDown(int32_t, int32_t, int32_t) override { journal_.push_back("gui down"); }
    void onApplicationInit() override { journal_.push_back("gui init"); }
    void onApplicationClose() override {}

private:
    Journal& journal_;
};

class DeviceCallbacksTest : public testing::Test {
protected:
    DeviceCallbacksTest() {
        // The timer is a singleton: a world clock started by an earlier test's init would
        // otherwise still run here.
        tesk::Timer::getInstance()->reset();
        device.setRendererType(tesk::DeviceManager::kRendererNone);
    }

    // The "screens made" entry marks the moment the factory is called, not the moment it is handed
    // over. The lambda keeps this, so the callbacks holding it must not outlive the fixture; as
    // locals of the test bodies they don't.
    DeviceCallbacks::ScreenFactory journalScreens() {
        return [this] {
            journal.push_back("screens made");
            return std::make_unique<JournalScreens>(&device, journal);
        };
    }

    // Declared first, so it exists before the device and the content manager are built and
    // outlives both.
    tesk::test::CapturedLog log;
    tesk::DeviceManager device;
    tesk::ContentManager content{tesk::ContentManager::Settings{.root = "", .startLoader = false}};
    Journal journal;
};

TEST_F(DeviceCallbacksTest, TheGameSeesEveryEventBeforeTheGuiRootAndKeysAndResizesOnlyReachTheGame) {
    DeviceCallbacks callbacks(device, content, journalScreens());
    callbacks.registerWith();
    // Registered after the callbacks and at the back, so for each shared event the game's entry
    // must come first.
    JournalGuiRoot gui(&device, journal);

    device.dispatchInit();
    EXPECT_EQ((Journal{"screens made", "gui init"}), journal);

    journal.clear();
    device.dispatchPointerMove(10, 20);
    device.dispatchPointerButton(11, 21, 1, 0);
    // The last argument tells release from press: 0 arrives as onPointerDown, 1 as onPointerUp.
    // The button number passes through unchanged.
    device.dispatchPointerButton(12, 22, 3, 1);
    device.dispatchPointerButton(13, 23, 4, 1);
    tesk::KeyRecord key;
    key.isUp = 1;
    key.keyCode = 65;
    key.alt = tesk::KeyRecord::kLeftAlt;
    device.dispatchKey(key);
    device.dispatchResize(640, 480);
    device.dispatchDraw();
    // Key, resize and draw leave no gui entry, since the GUI fake registers for pointer and
    // application events alone. One draw makes two calls, fades before update.
    EXPECT_EQ((Journal{"screens move 10,20,0", "gui move", "screens down 11,21,1", "gui down",
                       "screens up 12,22,3", "gui up", "screens up 13,23,4", "gui up", "screens key 1,65,256",
                       "screens resize 640,480,0", "screens fades", "screens update"}),
              journal);
}

TEST_F(DeviceCallbacksTest, EventsBeforeInitReachNoScreenManager) {
    DeviceCallbacks callbacks(device, content, journalScreens());
    callbacks.registerWith();
    // The callbacks are registered but the factory has not run, so each of these events finds no
    // screen manager and has to be dropped without a crash.
    device.dispatchPointerMove(1, 2);
    device.dispatchPointerButton(1, 2, 1, 0);
    device.dispatchPointerButton(1, 2, 1, 1);
    device.dispatchKey(tesk::KeyRecord{});
    device.dispatchResize(800, 600);
    device.dispatchDraw();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(nullptr, callbacks.getScreenManager());
}

TEST_F(DeviceCallbacksTest, InitStartsTheWorldClockAndMakesTheScreenManagerEvenWithoutRenderer) {
    // No factory is passed, so init makes the game's own screen manager instead of the fake.
    DeviceCallbacks callbacks(device, content);
    callbacks.registerWith();
    // Checked up front, so that the running clock after init can only come from the init.
    ASSERT_FALSE(tesk::Timer::getInstance()->clock(tesk::Timer::kWorldClock).running);
    device.dispatchInit();
    EXPECT_TRUE(tesk::Timer::getInstance()->clock(tesk::Timer::kWorldClock).running);
    EXPECT_FALSE(tesk::Timer::getInstance()->clock(tesk::Timer::kLevelClock).running);
    ASSERT_NE(nullptr, callbacks.getScreenManager());
    EXPECT_EQ(nullptr, callbacks.getParticleDevice());
    EXPECT_NE(std::string::npos, log.entries().find("No renderer: particles are off"));
    // The game's own screen manager draws the GUI root, which this device has none of.
    device.dispatchDraw();
    // Nothing is expected after these two calls; the test passes if they return.
    device.dispatchKey(tesk::KeyRecord{});
}

// The sound manager as the profile sees it, coming up with the device.
class SoundServices : public IProfileServices {
public:
    bool hasSound() const override { return up; }
    float getMusicVolume() const override { return music; }
    float getSoundVolume() const override { return effects; }
    void setVolumes(float m, float s) override {
        music = m;
        effects = s;
    }
    void playSound(const std::string&) override {}
    uint8_t getSystemCursor() const override { return 0; }
    void setSystemCursor(uint8_t) override {}
    bool isFullScreen() const override { return false; }
    void setFullScreen(bool) override {}

    // Starts without sound. The default volumes differ from the 0.25 and 0.5 used below, so a
    // handover shows in the values.
    bool up = false;
    float music = 0.7f;
    float effects = 1.0f;
};

TEST_F(DeviceCallbacksTest, TheSavedVolumesReachTheSoundManagerOnceItIsUp) {
    SoundServices services;
    DeviceCallbacks callbacks(device, content, journalScreens());
    callbacks.registerWith();
    // Called while the service still reports no sound, so the volumes have to be held until init.
    callbacks.keepVolumes(&services, 0.25f, 0.5f);
    services.up = true;
    device.dispatchInit();
    // Both values are exact in binary, so an exact comparison is fine.
    EXPECT_EQ(0.25f, services.music);
    EXPECT_EQ(0.5f, services.effects);

    // Without sound nothing is handed over.
    SoundServices silent;
    DeviceCallbacks quiet(device, content, journalScreens());
    quiet.keepVolumes(&silent, 0.25f, 0.5f);
    // Called directly because quiet was never registered; another dispatchInit() would go to the
    // first callbacks instead.
    quiet.onDeviceInit(tesk::DeviceEventArgs{});
    EXPECT_EQ(0.7f, silent.music);
}

}  // namespace
}  // namespace vek
