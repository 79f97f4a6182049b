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
#include "hud/IconTables.h"
#include "screens/Customization.h"
#include "screens/MapMenu.h"
#include "story/CutsceneMenu.h"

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

// A square of a shipped picture (the whole picture for a width of 0) as opaque RGB over white,
// scaled down to size x size by averaging.
std::vector<float> pictureOverWhite(const std::string& name, uint32_t size, uint32_t left = 0, uint32_t top = 0,
                                    uint32_t width = 0) {
    std::unique_ptr<tesk::ResourceData> record = tesk::ContentManager::getInstance()->FindResource(name);
    std::unique_ptr<tesk::ImageData> image = record ? tesk::loadImage(*record) : nullptr;
    std::vector<float> rgb(static_cast<size_t>(size) * size * 3, 0.0f);
    if (image == nullptr || !image->loaded || image->pixelFormat != tesk::PixelFormat::RGBA) {
        ADD_FAILURE() << name << " is no RGBA picture";
        return rgb;
    }
    if (width == 0) {
        width = image->width;
    }
    if (width % size != 0 || left + width > image->width || top + width > image->height) {
        ADD_FAILURE() << name << ": no square of " << width << " at " << left << ", " << top << " in steps of " << size;
        return rgb;
    }
    const uint32_t step = width / size;
    for (uint32_t y = 0; y < width; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = &image->pixels[(static_cast<size_t>(top + y) * image->width + left + x) * 4];
            const float a = p[3] / 255.0f;
            for (int c = 0; c < 3; ++c) {
                rgb[((y / step) * size + x / step) * 3 + c] += (p[c] * a + 255.0f * (1.0f - a)) / (step * step);
            }
        }
    }
    return rgb;
}

float meanDifference(const std::vector<float>& a, const std::vector<float>& b) {
    float difference = 0.0f;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        difference += std::abs(a[i] - b[i]);
    }
    return difference / static_cast<float>(a.size());
}

// The atlas cell of a character code, as pictureOverWhite gives it.
std::vector<float> atlasCell(int code, uint32_t size) {
    int column = 0;
    int row = 0;
    EXPECT_TRUE(npcAtlasCell(code, column, row)) << code;
    tesk::Texture* atlas = tesk::ContentManager::getInstance()->LoadTexture2D(kNpcAtlas, true);
    EXPECT_NE(atlas, nullptr);
    const uint32_t cell = atlas != nullptr ? uint32_t(atlas->getWidth()) / 4 : 128;
    return pictureOverWhite(std::string(kNpcAtlas), size, cell * uint32_t(column - 1), cell * uint32_t(row - 1),
                            cell);
}

// The face the dialogues give the player is the look chosen here: each outfit's picture and the
// portrait that speaks for the player are one drawing, hair, hat and shirt alike.
TEST_F(CustomizationTest, TheDialoguesShowTheLookChosenHere) {
    // The grown-up player: the outfits are chosen for the grown-up look.
    profile.setCurrentLevel("level_10");
    profile.levelCompleted(60000, 0);
    ASSERT_TRUE(profile.hasStage(ProfileManager::kStageLid7));
    CutsceneMenu dialogue(nullptr, tesk::DeviceManager::getInstance(), &profile);
    for (int character = 0; character < 6; ++character) {
        profile.setCharacter(character);
        screen->showOutfitPopup(true);
        tesk::Texture* offered = outfit(character % 3 + 1)->get_glyph();
        ASSERT_NE(offered, nullptr) << character;
        const std::vector<float> chosen = pictureOverWhite(offered->getName(), 64);
        const std::vector<float> spoken = pictureOverWhite(dialogue.portraitOf(CutsceneMenu::kPlayer), 64);
        float difference = 0.0f;
        for (size_t i = 0; i < chosen.size(); ++i) {
            difference += std::abs(chosen[i] - spoken[i]);
        }
        EXPECT_LT(difference / static_cast<float>(chosen.size()), 8.0f)
            << "look " << character << ": " << offered->getName() << " against " << dialogue.portraitOf(CutsceneMenu::kPlayer);
    }
}

// The goals and results boards and the level map show the player from the atlas; its cell for
// each look is the face the dialogues give the grown-up player in that look, and no other look's.
TEST_F(CustomizationTest, TheBoardsAndTheMapShowTheFaceTheDialoguesShow) {
    std::vector<std::vector<float>> portraits;
    for (int look = 0; look < 6; ++look) {
        portraits.push_back(pictureOverWhite(npcPortraitPath(playerSpeaker(look, true)), 32));
    }
    for (int look = 0; look < 6; ++look) {
        const std::vector<float> cell = atlasCell(playerAtlasCode(look), 32);
        int closest = -1;
        float best = 0.0f;
        for (int other = 0; other < 6; ++other) {
            const float difference = meanDifference(cell, portraits[size_t(other)]);
            if (closest < 0 || difference < best) {
                closest = other;
                best = difference;
            }
        }
        EXPECT_EQ(closest, look) << "the atlas shows look " << look << " as " << npcPortraitPath(playerSpeaker(closest, true));
        EXPECT_LT(best, 12.0f) << look;
    }
    EXPECT_EQ(playerAtlasCode(6), -1);
    EXPECT_EQ(playerAtlasCode(-1), -1);
}

// Every giver on the level map has a face no other giver has: no two spots share a picture.
TEST_F(CustomizationTest, EveryGiverOnTheMapHasAFaceOfItsOwn) {
    MapMenu map(&owner, profile);
    profile.setCharacter(4);
    for (const bool playerGives : {true, false}) {
        // Until lid 13 opens the player gives granddad's levels; the trader comes with lid 20.
        level(13).flags = playerGives ? 0 : LevelInfo::kUnlocked;
        level(20).flags = LevelInfo::kUnlocked;
        std::vector<std::vector<float>> faces;
        for (int giver = 0; giver < MapMenu::kGivers; ++giver) {
            ASSERT_GE(map.portraitCode(giver), 501) << giver;
            faces.push_back(atlasCell(map.portraitCode(giver), 32));
        }
        for (int a = 0; a < MapMenu::kGivers; ++a) {
            for (int b = a + 1; b < MapMenu::kGivers; ++b) {
                EXPECT_GT(meanDifference(faces[size_t(a)], faces[size_t(b)]), 4.0f)
                    << MapMenu::giverName(a) << " and " << MapMenu::giverName(b) << " share a face";
            }
        }
    }
}

}  // namespace
}  // namespace vek::test
