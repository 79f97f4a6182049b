/*
 * Checks that a ProfileManager takes volumes, cursor and window mode from its services when it
 * saves, and hands them back when another manager loads the same folder. A fake keeps these
 * settings in plain fields that the tests set and read directly. The second test uses the fake's
 * list of played sounds to follow two transports through a trip on a fake clock.
 */
#include <gtest/gtest.h>

#include "model/IProfileServices.h"
#include "model/ProfileManager.h"
#include "support/TempDir.h"
#include "tests/model/FakeClock.h"

namespace vek {
namespace {

// The sound and device managers as far as the profile sees them.
class FakeServices : public IProfileServices {
public:
    bool hasSound() const override { return sound; }
    float getMusicVolume() const override { return music; }
    float getSoundVolume() const override { return effects; }
    void setVolumes(float m, float s) override {
        music = m;
        effects = s;
    }
    void playSound(const std::string& name) override { played.push_back(name); }
    uint8_t getSystemCursor() const override { return cursor; }
    void setSystemCursor(uint8_t choice) override { cursor = choice; }
    bool isFullScreen() const override { return fullScreen; }
    void setFullScreen(bool on) override {
        fullScreen = on;
        ++switches;
    }

    bool sound = true;
    float music = 0.0f;
    float effects = 0.0f;
    uint8_t cursor = 0;
    bool fullScreen = true;
    // Counts each call, even one that sets the value already held, so a repeated switch shows.
    int switches = 0;
    std::vector<std::string> played;
};

TEST(ProfileServicesTest, SettingsOfTheEngineTravelWithTheProfile) {
    tesk::test::TempDir dir;
    FakeServices services;
    {
        ProfileManager profile;
        profile.setServices(&services);
        profile.initialize(dir.path());
        EXPECT_EQ(services.music, 0.7f) << "start-up volumes";
        EXPECT_EQ(services.effects, 1.0f);
        ASSERT_TRUE(profile.createProfile(u"Ann"));
        // Changed on the services without telling the profile, so save() has to ask them for the
        // current values.
        services.setVolumes(0.25f, 0.5f);
        services.cursor = 1;
        services.fullScreen = false;
        ASSERT_TRUE(profile.save());
    }
    // Back to full screen, zero volumes and no switches: the values checked below can only come
    // from the saved profile.
    services = FakeServices();
    ProfileManager profile;
    profile.setServices(&services);
    profile.initialize(dir.path());
    EXPECT_EQ(services.music, 0.25f);
    EXPECT_EQ(services.effects, 0.5f);
    EXPECT_EQ(services.cursor, 1);
    EXPECT_FALSE(services.fullScreen) << "the window follows the profile";
    EXPECT_EQ(services.switches, 1);
    EXPECT_FALSE(profile.isFullScreen());
}

TEST(ProfileServicesTest, TransportsPlayTheirSounds) {
    test::FakeClock clock;
    clock.advance(10);
    FakeServices services;
    ProfileManager profile;
    profile.setServices(&services);
    profile.setTransportLevel(ProfileManager::kTruck, 1);
    profile.setTransportLevel(ProfileManager::kPlane, 1);
    profile.setStorageLevel(1);
    profile.setItemCount(301, 1);
    profile.addTransportLoad(ProfileManager::kTruck, 301);
    profile.sendTransport(ProfileManager::kTruck);
    profile.sendTransport(ProfileManager::kPlane);
    clock.advance(30000);
    profile.update();
    // Order and number count too: one sound more from either transport fails the test.
    EXPECT_EQ(services.played, (std::vector<std::string>{"store/sounds/sfx_buy", "store/sounds/sfx_cash"}));
}

}  // namespace
}  // namespace vek
