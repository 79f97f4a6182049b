// The outfit pop-up over the shipped layout: the outfits of the profile's gender with the worn
// one checked; OK stores the choice, close keeps the old look.
#include <gtest/gtest.h>

#include "MapFixture.h"
#include "gui/CheckButton.h"
#include "gui/Container.h"
#include "screens/Customization.h"

namespace vek::test {
namespace {

class CustomizationTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        screen = std::make_unique<Customization>(profile);
        screen->load();
        screen->draw();
    }
    void TearDown() override {
        screen.reset();
        MapFixture::TearDown();
    }
    tesk::GUI::CheckButton* outfit(int n) {
        return dynamic_cast<tesk::GUI::CheckButton*>(
            screen->find(("button-custom-" + std::to_string(n)).c_str()));
    }
    int checked() {
        int found = 0;
        for (int n = 1; n <= 3; ++n) {
            if (outfit(n)->is_checked()) {
                EXPECT_EQ(found, 0) << "two outfits checked";
                found = n;
            }
        }
        return found;
    }
    void click(const char* name) {
        tesk::GUI::Control* control = screen->find(name);
        ASSERT_NE(control, nullptr) << name;
        screen->onControlEvent(control, tesk::GUI::kEventClick, 0, 0, 0);
    }

    std::unique_ptr<Customization> screen;
};

TEST_F(CustomizationTest, AFemaleProfileChoosesAmongTheFemaleOutfits) {
    for (int n = 1; n <= 3; ++n) {
        ASSERT_NE(outfit(n), nullptr) << n;
    }
    profile.setCharacter(0);
    screen->showOutfitPopup(true);
    tesk::Texture* maleFarmer = outfit(1)->get_glyph();
    EXPECT_NE(maleFarmer, nullptr);
    EXPECT_EQ(checked(), 1);

    profile.setCharacter(4);
    screen->showOutfitPopup(true);
    EXPECT_TRUE(screen->isPopupOpen());
    EXPECT_TRUE(screen->find("popup-player-customization")->isVisible());
    EXPECT_EQ(screen->getGender(), 1);
    EXPECT_NE(outfit(1)->get_glyph(), nullptr);
    EXPECT_NE(outfit(1)->get_glyph(), maleFarmer);
    EXPECT_EQ(checked(), 2);
    click("button-custom-1");
    EXPECT_EQ(checked(), 1);
    click("button-player-custom-ok");
    EXPECT_EQ(profile.getCharacter(), 3);
    EXPECT_FALSE(screen->isPopupOpen());
    EXPECT_FALSE(screen->find("popup-player-customization")->isVisible());
}

TEST_F(CustomizationTest, ClosingKeepsTheLookAndReopeningShowsItChecked) {
    profile.setCharacter(2);
    screen->showOutfitPopup(true);
    EXPECT_EQ(checked(), 3);
    click("button-custom-2");
    EXPECT_EQ(screen->getCharacter(), 1);
    click("popup-player-customization-close");
    EXPECT_EQ(profile.getCharacter(), 2);
    screen->showOutfitPopup(true);
    EXPECT_EQ(checked(), 3);
    EXPECT_EQ(screen->getCharacter(), 2);
}

TEST_F(CustomizationTest, TheGenderPopupOpensClearedOnMale) {
    screen->showGenderPopup(true);
    EXPECT_TRUE(screen->find("popup-player-gender")->isVisible());
    EXPECT_EQ(screen->getGender(), 0);
    EXPECT_FALSE(dynamic_cast<tesk::GUI::CheckButton*>(screen->find("button-player-male"))->is_checked());
    screen->showGenderPopup(false);
    EXPECT_FALSE(screen->find("popup-player-gender")->isVisible());
}

}  // namespace
}  // namespace vek::test
