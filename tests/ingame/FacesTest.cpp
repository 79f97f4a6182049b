// One face for each person wherever the game shows one: the dialogue's portrait, the goals and
// results boards, the level map's spot of the level and the hub's quest button, on the shipped
// layouts, pictures and level list. What a place shows is read back from the picture file it
// draws (the region it cuts out of it) and must be, of all the dialogue portraits, closest to the
// portrait of the person who gives that level, the player as the child until the grown-up stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "InGameFixture.h"
#include "graphics/Texture.h"
#include "gui/Button.h"
#include "gui/Container.h"
#include "gui/Image.h"
#include "model/LevelInfo.h"
#include "resource/ContentManager.h"
#include "resource/ImageData.h"
#include "screens/MapMenu.h"
#include "screens/PlanetMenuScreen.h"
#include "story/CutsceneMenu.h"
#include "support/HubMainMenu.h"

namespace vek::test {
namespace {

constexpr uint32_t kSample = 24;
const std::string kPortraits = "store/textures/ui/icons/cutscene/npc_";

// The dialogue portraits every face is measured against, by file stem.
const std::vector<std::string>& portraitStems() {
    static const std::vector<std::string> stems = {
        "helper_2",   "grandpa",     "grandma",       "elder",        "confect",      "major",
        "cook",       "trader",      "alien",         "boy",          "girl",         "male_farmer",
        "male_hawai", "male_cowboy", "female_farmer", "female_hawai", "female_cowboy"};
    return stems;
}

// Who gives a level of the shipped campaign, as the player meets them.
std::string giverStem(int lid, int look, bool grownUp) {
    static const char* const kGrownUp[6] = {"male_farmer",   "male_hawai",   "male_cowboy",
                                            "female_farmer", "female_hawai", "female_cowboy"};
    if (lid <= 7) {
        return "helper_2";
    }
    if (lid <= 12) {
        return grownUp ? kGrownUp[look] : look <= 2 ? "boy" : "girl";
    }
    if (lid <= 19) {
        return "grandpa";
    }
    if (lid == 20 || lid == 91 || lid == 92) {
        return "trader";
    }
    if (lid <= 35) {
        return "cook";
    }
    if (lid <= 50) {
        return "major";
    }
    if (lid <= 65) {
        return "confect";
    }
    if (lid <= 80) {
        return "elder";
    }
    return lid <= 90 ? "alien" : "grandma";
}

// The speaker id whose dialogue portrait a giver's stem is.
int32_t speakerOf(const std::string& stem) {
    static const std::map<std::string, int32_t> kSpeakers = {
        {"grandpa", 1}, {"grandma", 2}, {"elder", 4}, {"confect", 5},  {"major", 6},
        {"cook", 7},    {"trader", 8},  {"alien", 9}, {"helper_2", 10}};
    const auto found = kSpeakers.find(stem);
    return found != kSpeakers.end() ? found->second : CutsceneMenu::kPlayer;
}

class FacesTest : public InGameTest {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        std::unique_ptr<tesk::ResourceData> shipped =
            tesk::ContentManager::getInstance()->FindResource("store/levels.xml");
        ASSERT_TRUE(shipped != nullptr && shipped->isOpen());
        // The fixture's ladder of levels gives way to the shipped list.
        profile.replaceLevels({}, 0);
        ASSERT_TRUE(profile.updateData(*shipped));
        ASSERT_EQ(profile.getAllLevels().size(), 93u);
        profile.setHintsOff(1);
        dialogue = std::make_unique<CutsceneMenu>(nullptr, tesk::DeviceManager::getInstance(), &profile);
        dialogue->load();
        map = std::make_unique<MapMenu>(&owner, profile);
        map->load();
        map->draw();
        hubMenus = std::make_unique<tesk::GUI::MenuManager>(tesk::DeviceManager::getInstance(), 1280, 720);
        hubMenus->setSkin(skin);
        ASSERT_TRUE(
            hubMenus->loadMenu(PlanetMenuScreen::kLayout, new PlanetMenuScreen(owner, profile, *hubMenus)));
        ASSERT_TRUE(hubMenus->loadMenu("store/gui/confirmation.ui", nullptr));
        for (const std::string& stem : portraitStems()) {
            portraits[stem] = sampled(kPortraits + stem, tesk::Rect());
        }
    }
    void TearDown() override {
        map.reset();
        dialogue.reset();
        hubMenus.reset();
        InGameTest::TearDown();
    }

    // The player has finished the levels below `lid` (and with the seventh the grown-up stage
    // when `lid` is past it) and stands at `lid`, open.
    void progressTo(int lid) {
        profile.resetProgress();
        if (lid > 7) {
            profile.setCurrentLevel(profile.getLevelByLid(7)->name);
            profile.levelCompleted(60000, 0);
        }
        for (LevelInfo* level : profile.getAllLevels()) {
            level->flags = level->lid < lid    ? LevelInfo::kUnlocked | LevelInfo::kCompleted
                           : level->lid == lid ? LevelInfo::kUnlocked
                                               : 0u;
        }
        profile.setCurrentLevel(profile.getLevelByLid(lid)->name);
    }

    // The picture file's pixels in the region (all of it for an empty region) as opaque RGB over
    // white, averaged down to kSample x kSample.
    std::vector<float> sampled(const std::string& file, tesk::Rect region) {
        std::vector<float> rgb(size_t(kSample) * kSample * 3, 0.0f);
        const tesk::ImageData* image = decoded(file);
        if (image == nullptr) {
            ADD_FAILURE() << file << " is no RGBA picture";
            return rgb;
        }
        if (region.right <= region.left) {
            region = tesk::Rect(0.0f, 0.0f, float(image->width), float(image->height));
        }
        const uint32_t left = uint32_t(region.left);
        const uint32_t top = uint32_t(region.top);
        const uint32_t width = uint32_t(region.right - region.left);
        const uint32_t height = uint32_t(region.bottom - region.top);
        if (width < kSample || height < kSample || left + width > image->width ||
            top + height > image->height) {
            ADD_FAILURE() << file << ": region " << left << ", " << top << ", " << width << " x " << height;
            return rgb;
        }
        std::vector<float> counts(size_t(kSample) * kSample, 0.0f);
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                const uint8_t* p = &image->pixels[(size_t(top + y) * image->width + left + x) * 4];
                const size_t cell = size_t(y * kSample / height) * kSample + x * kSample / width;
                const float a = p[3] / 255.0f;
                for (size_t c = 0; c < 3; ++c) {
                    rgb[cell * 3 + c] += p[c] * a + 255.0f * (1.0f - a);
                }
                counts[cell] += 1.0f;
            }
        }
        for (size_t i = 0; i < rgb.size(); ++i) {
            rgb[i] /= counts[i / 3];
        }
        return rgb;
    }
    const tesk::ImageData* decoded(const std::string& file) {
        auto found = images.find(file);
        if (found == images.end()) {
            std::unique_ptr<tesk::ResourceData> record =
                tesk::ContentManager::getInstance()->FindResource(file);
            std::unique_ptr<tesk::ImageData> image = record != nullptr ? tesk::loadImage(*record) : nullptr;
            if (image != nullptr && (!image->loaded || image->pixelFormat != tesk::PixelFormat::RGBA)) {
                image.reset();
            }
            found = images.emplace(file, std::move(image)).first;
        }
        return found->second.get();
    }

    // The portrait a shown picture is closest to, "" when the place shows none.
    std::string whoIs(tesk::Texture* texture, tesk::Rect region, std::string& detail) {
        if (texture == nullptr) {
            detail = "no picture";
            return "";
        }
        const std::vector<float> shown = sampled(texture->getName(), region);
        std::string closest;
        float best = 0.0f;
        for (const auto& [stem, portrait] : portraits) {
            float difference = 0.0f;
            for (size_t i = 0; i < shown.size(); ++i) {
                difference += std::abs(shown[i] - portrait[i]);
            }
            difference /= float(shown.size());
            if (closest.empty() || difference < best) {
                closest = stem;
                best = difference;
            }
        }
        detail = texture->getName() + " (" + std::to_string(best) + " from " + closest + ")";
        return best < 12.0f ? closest : "";
    }
    std::string imageShows(tesk::GUI::Control* control, std::string& detail) {
        auto* image = dynamic_cast<tesk::GUI::Image*>(control);
        if (image == nullptr || image->get_texture() == nullptr) {
            detail = "no picture";
            return "";
        }
        tesk::Texture* texture = image->get_texture();
        const std::array<tesk::Vector2f, 4> uv = image->get_textureCoords();
        const float w = float(texture->getWidth());
        const float h = float(texture->getHeight());
        return whoIs(texture, tesk::Rect(uv[1].x * w, uv[1].y * h, uv[3].x * w, uv[3].y * h), detail);
    }
    std::string glyphShows(tesk::GUI::Control* control, std::string& detail) {
        auto* button = dynamic_cast<tesk::GUI::Button*>(control);
        if (button == nullptr) {
            detail = "no button";
            return "";
        }
        return whoIs(button->get_glyph(), button->get_glyphRegion(), detail);
    }

    // Each place that shows the giver of the current level, with the portrait it shows.
    struct Shown {
        const char* place;
        std::string stem;
        std::string detail;
    };
    std::vector<Shown> placesOf(int lid, int32_t speaker) {
        std::vector<Shown> shown;
        std::string detail;
        dialogue->setSpeaker(speaker);
        tesk::GUI::Window* cutscene = dialogue->menus().findMenu("cutscene");
        std::string stem =
            imageShows(cutscene != nullptr ? cutscene->findControl("cutscene-icon") : nullptr, detail);
        shown.push_back({"the dialogue", stem, detail});

        menu->showGoals(0);
        menu->showGoals(1);
        stem = imageShows(hud("goals-giver-icon"), detail);
        shown.push_back({"the goals board", stem, detail});
        menu->showResults(false);
        menu->showResults(true);
        stem = imageShows(hud("results-giver-icon"), detail);
        shown.push_back({"the results board", stem, detail});

        const int32_t spot = profile.getLevelByLid(lid)->giver;
        map->clearMap();
        map->buildMap(spot, tesk::Vector3f(), profile.getLevelsByGiver(spot));
        stem = glyphShows(
            map->mapContainer()->findControl((std::string("button-") + MapMenu::giverName(spot)).c_str()),
            detail);
        shown.push_back({"the map", stem, detail});

        hubMenus->switchMenu("confirmation");
        hubMenus->draw();
        hubMenus->switchMenu(PlanetMenuScreen::kMenu);
        hubMenus->draw();
        stem = glyphShows(hubMenus->findMenu(PlanetMenuScreen::kMenu)->findControl("quest_1"), detail);
        shown.push_back({"the hub's quest button", stem, detail});
        return shown;
    }

    void expectFace(int lid, int look) {
        profile.setCharacter(look);
        const bool grownUp = lid > 7;
        const std::string expected = giverStem(lid, look, grownUp);
        for (const Shown& place : placesOf(lid, speakerOf(expected))) {
            EXPECT_EQ(place.stem, expected)
                << "level " << lid << ", look " << look << ": " << place.place << " shows " << place.detail;
        }
    }

    HubMainMenu owner;
    std::unique_ptr<CutsceneMenu> dialogue;
    std::unique_ptr<MapMenu> map;
    std::unique_ptr<tesk::GUI::MenuManager> hubMenus;
    std::map<std::string, std::vector<float>> portraits;
    std::map<std::string, std::unique_ptr<tesk::ImageData>> images;
};

// The player in each look: the child in the levels the map opens before the grown-up stage
// (granddad's spot shows the player then), the grown-up look in the player's own levels.
TEST_F(FacesTest, ThePlayerHasOneFaceEverywhereBeforeAndAfterGrowingUp) {
    for (int look = 0; look < 6; ++look) {
        progressTo(4);
        profile.setCharacter(look);
        const std::string child = look <= 2 ? "boy" : "girl";
        std::string detail;
        dialogue->setSpeaker(CutsceneMenu::kPlayer);
        tesk::GUI::Window* cutscene = dialogue->menus().findMenu("cutscene");
        ASSERT_NE(cutscene, nullptr);
        EXPECT_EQ(imageShows(cutscene->findControl("cutscene-icon"), detail), child)
            << "look " << look << ": " << detail;
        map->clearMap();
        map->buildMap(0, tesk::Vector3f(), profile.getLevelsByGiver(0));
        EXPECT_EQ(glyphShows(map->mapContainer()->findControl("button-granddad"), detail), child)
            << "look " << look << ": the map shows " << detail;
        for (int lid : {8, 12}) {
            progressTo(lid);
            expectFace(lid, look);
        }
    }
}

// Every level of the campaign: its giver's one face on the boards, at its spot on the map, on
// the hub's quest button and in the dialogue.
TEST_F(FacesTest, EveryGiverHasOneFaceEverywhere) {
    for (const LevelInfo* level : profile.getAllLevels()) {
        progressTo(level->lid);
        expectFace(level->lid, 1);
    }
}

// Every level's boards carry its giver's words: the goals' request, and at the end the thanks
// for the medal won, never a key without its text or the last level's words left standing.
TEST_F(FacesTest, EveryLevelsBoardsCarryItsGiversWords) {
    const auto words = [](int lid) -> std::string {
        const std::string stem = giverStem(lid, 0, true);
        static const std::map<std::string, std::string> kWords = {
            {"helper_2", "kolesik"}, {"grandpa", "gma_gpa"}, {"grandma", "gma_gpa"},
            {"trader", "trader"},    {"cook", "chef"},       {"major", "mayor"},
            {"confect", "conditer"}, {"elder", "wiseman"},   {"alien", "alien"}};
        const auto found = kWords.find(stem);
        return found != kWords.end() ? found->second : "player";
    };
    for (const LevelInfo* level : profile.getAllLevels()) {
        progressTo(level->lid);
        for (const char* name : {"goals-giver-text", "results-giver-text"}) {
            label(name)->set_text(u"");
        }
        menu->showGoals(0);
        menu->showGoals(1);
        menu->showResults(false);
        menu->showResults(true);
        const std::string word = words(level->lid);
        tesk::LocaleManager* locale = tesk::LocaleManager::getInstance();
        const std::u16string goals = locale->getText(("goals_text_" + word).c_str());
        const std::u16string thanks = locale->getText(("results_text_" + word + "_nomedal").c_str());
        EXPECT_EQ(text("goals-giver-text"), goals) << "level " << level->lid;
        EXPECT_EQ(text("results-giver-text"), thanks) << "level " << level->lid;
        EXPECT_EQ(goals.find(u"Not_Found"), std::u16string::npos) << word;
        EXPECT_EQ(thanks.find(u"Not_Found"), std::u16string::npos) << word;
    }
}

}  // namespace
}  // namespace vek::test
