// The outfit pop-up over the shipped layout: the outfits of the profile's gender with the worn
// one checked; OK stores the choice, close keeps the old look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "MapFixture.h"
#include "graphics/Texture.h"
#include "gui/CheckButton.h"
#include "gui/Container.h"
#include "resource/ImageData.h"
#include "screens/Customization.h"
#include "story/CutsceneMenu.h"

namespace vek::test {
namespace {

// Runs the pop-ups on the fixture's profile, so a test can compare the look chosen on the screen
// with the one stored.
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
        // Gives null both for a missing control and for one that is no check button. Outfits are
        // numbered 1 to 3.
        return dynamic_cast<tesk::GUI::CheckButton*>(
            screen->find(("button-custom-" + std::to_string(n)).c_str()));
    }
    // Gives the number of the checked outfit, or 0 if none is. A second checked one fails the
    // test, since the three exclude each other.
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
    // Kept to compare by address: the same button must carry another picture once the profile is
    // female.
    tesk::Texture* maleFarmer = outfit(1)->get_glyph();
    EXPECT_NE(maleFarmer, nullptr);
    EXPECT_EQ(checked(), 1);

    // Characters run 0 to 2 for male and 3 to 5 for female. 4 is thus gender 1 and, by 4 % 3 + 1,
    // outfit 2.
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
    // The first female outfit is 3 * 1 + 0 = 3.
    EXPECT_EQ(profile.getCharacter(), 3);
    EXPECT_FALSE(screen->isPopupOpen());
    EXPECT_FALSE(screen->find("popup-player-customization")->isVisible());
}

TEST_F(CustomizationTest, ClosingKeepsTheLookAndReopeningShowsItChecked) {
    profile.setCharacter(2);
    screen->showOutfitPopup(true);
    EXPECT_EQ(checked(), 3);
    click("button-custom-2");
    // The click changes the screen's own choice to 1, while the profile keeps 2 until OK.
    EXPECT_EQ(screen->getCharacter(), 1);
    click("popup-player-customization-close");
    EXPECT_EQ(profile.getCharacter(), 2);
    // Opening reads the profile anew, so the choice given up before leaves no trace.
    screen->showOutfitPopup(true);
    EXPECT_EQ(checked(), 3);
    EXPECT_EQ(screen->getCharacter(), 2);
}

TEST_F(CustomizationTest, TheGenderPopupOpensClearedOnMale) {
    screen->showGenderPopup(true);
    EXPECT_TRUE(screen->find("popup-player-gender")->isVisible());
    EXPECT_EQ(screen->getGender(), 0);
    // Male is the gender at opening, but its button is not checked until the player picks it.
    EXPECT_FALSE(dynamic_cast<tesk::GUI::CheckButton*>(screen->find("button-player-male"))->is_checked());
    screen->showGenderPopup(false);
    EXPECT_FALSE(screen->find("popup-player-gender")->isVisible());
}

// A shipped picture as opaque RGB over white, scaled down to size x size by averaging.
std::vector<float> pictureOverWhite(const std::string& name, uint32_t size) {
    std::unique_ptr<tesk::ResourceData> record = tesk::ContentManager::getInstance()->FindResource(name);
    std::unique_ptr<tesk::ImageData> image = record ? tesk::loadImage(*record) : nullptr;
    std::vector<float> rgb(static_cast<size_t>(size) * size * 3, 0.0f);
    if (image == nullptr || !image->loaded || image->pixelFormat != tesk::PixelFormat::RGBA ||
        image->width % size != 0) {
        // A function that returns a value cannot use the fatal assertions, so the failure is noted
        // and a buffer of full size, all zeros, is returned; the caller's loop stays within
        // bounds.
        ADD_FAILURE() << name << " is no RGBA picture a multiple of " << size << " wide";
        return rgb;
    }
    // The side of the square averaged into one cell: a picture 256 wide brought to 64 gives 4, so
    // 16 pixels to a cell.
    const uint32_t step = image->width / size;
    for (uint32_t y = 0; y < image->height; ++y) {
        for (uint32_t x = 0; x < image->width; ++x) {
            const uint8_t* p = &image->pixels[(static_cast<size_t>(y) * image->width + x) * 4];
            const float a = p[3] / 255.0f;
            for (int c = 0; c < 3; ++c) {
                // Blends with white by alpha: a channel of 100 at alpha 51 gives 100 * 0.2 + 255 *
                // 0.8 = 224, and a clear pixel gives 255. Each pixel adds its share of the cell,
                // so the sum is already the average.
                rgb[((y / step) * size + x / step) * 3 + c] += (p[c] * a + 255.0f * (1.0f - a)) / (step * step);
            }
        }
    }
    return rgb;
}

// The face the dialogues give the player is the look chosen here: each outfit's picture and the
// portrait that speaks for the player are one drawing, hair, hat and shirt alike.
TEST_F(CustomizationTest, TheDialoguesShowTheLookChosenHere) {
    // The grown-up player: the outfits are chosen for the grown-up look.
    profile.setCurrentLevel("level_10");
    profile.levelCompleted(60000, 0);
    // The rest relies on the completed level having brought the grown-up stage, so that is checked
    // first.
    ASSERT_TRUE(profile.hasStage(ProfileManager::kStageLid7));
    CutsceneMenu dialogue(nullptr, tesk::DeviceManager::getInstance(), &profile);
    for (int character = 0; character < 6; ++character) {
        // The dialogue was given the profile's address, so one dialogue serves all six looks as
        // the character changes.
        profile.setCharacter(character);
        screen->showOutfitPopup(true);
        // Looks 0 to 5 map to buttons 1, 2, 3, 1, 2, 3, with the gender choosing the pictures.
        tesk::Texture* offered = outfit(character % 3 + 1)->get_glyph();
        ASSERT_NE(offered, nullptr) << character;
        const std::vector<float> chosen = pictureOverWhite(offered->getName(), 64);
        const std::vector<float> spoken = pictureOverWhite(dialogue.portraitOf(CutsceneMenu::kPlayer), 64);
        float difference = 0.0f;
        for (size_t i = 0; i < chosen.size(); ++i) {
            difference += std::abs(chosen[i] - spoken[i]);
        }
        // The mean difference over 64 * 64 * 3 = 12288 channel values, on a scale of 0 to 255.
        // Bringing both pictures to 64 x 64 lets them differ in size, and the limit leaves room
        // for small differences from scaling.
        EXPECT_LT(difference / static_cast<float>(chosen.size()), 8.0f)
            << "look " << character << ": " << offered->getName() << " against " << dialogue.portraitOf(CutsceneMenu::kPlayer);
    }
}

}  // namespace
}  // namespace vek::test
