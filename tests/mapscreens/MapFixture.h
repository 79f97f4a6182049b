#pragma once
// The level map's test world: the GUI fixture's recording renderer (at a window size of the
// test's choice) with the game's skin, the model, texture and sound loaders on it, a real-time
// clock driven by hand, a profile with a level file of our own and a screen manager that
// records what it is told. Content loaded by a test is released at its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "core/DeviceManager.h"
#include "core/Timer.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "gui/LayoutFixture.h"
#include "gui/layout/ControlFactory.h"
#include "hud/Popup.h"
#include "model/LevelInfo.h"
#include "model/ProfileManager.h"
#include "resource/ContentManager.h"
#include "resource/LocaleManager.h"
#include "resource/ModelLoader.h"
#include "screens/IMainMenu.h"
#include "screens/ScreenCodes.h"
#include "sound/SoundLoader.h"
#include "sound/al/OpenALSoundManager.h"

namespace vek::test {

struct RecordingOwner : IMainMenu {
    void setLoadingProgress(int32_t) override {}
    void menuAction(int32_t action, int32_t) override { actions.push_back(action); }
    void startBrief(int32_t) override {}
    int32_t getScreenState() const override { return kStateGameScene; }
    void postCommand(int32_t command) override { commands.push_back(command); }
    void closeOptions() override {}
    void acceptOptions() override {}
    tesk::GUI::Control* getOptionsControl(const std::string&) override { return nullptr; }
    std::vector<int32_t> actions;
    std::vector<int32_t> commands;
};

// Levels by giver: (lid, giver, scene).
struct FixtureLevel {
    int lid;
    const char* giver;
    const char* scene;
};

// Nine givers, every one with levels; giver 3 ("head") has seven (two rows of five).
inline const std::vector<FixtureLevel>& fixtureLevels() {
    static const std::vector<FixtureLevel> levels = {
        {1, "granddad", "scene_grand_farm"},  {2, "grandma", "scene_player_farm"},
        {3, "head", "scene_village"},         {4, "mayor", "scene_town"},
        {5, "trader", "scene_grand_farm"},    {6, "pet", "scene_player_farm"},
        {7, "confect", "scene_town"},         {8, "chef", "scene_village"},
        {9, "alien", "scene_town"},           {10, "head", "scene_village"},
        {11, "head", "scene_town"},           {12, "head", "scene_village"},
        {13, "granddad", "scene_grand_farm"}, {14, "head", "scene_village"},
        {15, "head", "scene_village"},        {16, "grandma", "scene_player_farm"},
        {20, "trader", "scene_town"},         {21, "head", "scene_village"},
        {22, "confect", "scene_town"},        {23, "confect", "scene_town"},
        {24, "chef", "scene_village"},
    };
    return levels;
}

class MapFixture : public tesk::test::LayoutTest {
protected:
    void SetUp() override { setUpAt(1280, 720); }

    void setUpAt(int32_t width, int32_t height) {
        windowWidth = width;
        windowHeight = height;
        tesk::test::LayoutTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The game's pop-up class, as start-up registers it: the shared question is one.
        tesk::GUI::ControlFactory::getInstance()->registerClass(Popup::kClassName, createPopup);
        tesk::DeviceManager* dm = tesk::DeviceManager::getInstance();
        dm->setWindowSize(width, height);
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        tesk::TextureLoader::registerWith(*content, dm->getRenderer(), [] { return -1; });
        tesk::ModelLoader::registerAll(*content, dm->getRenderer());
        // The sounds loaded by the test go with its content group, before their manager closes.
        sound = std::make_unique<tesk::OpenALSoundManager>();
        tesk::SoundLoader::registerWith(*content, *sound);
        content->PushGroup("mapscreens-test");
        ASSERT_TRUE(tesk::LocaleManager::getInstance()->loadTable(*content));
        ASSERT_TRUE(tesk::LocaleManager::getInstance()->setLanguage("English"));
        tesk::Timer* timer = tesk::Timer::getInstance();
        timer->setTickSource([this] { return now; });
        timer->start(tesk::Timer::kRealClock);
        timer->start(tesk::Timer::kWorldClock);
        timer->update();
        profile.resetProgress();
        loadLevels();
    }
    void TearDown() override {
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        content->PopGroup();
        sound.reset();
        tesk::TextureLoader::registerWith(*content, nullptr, [] { return -1; });
        tesk::Timer::getInstance()->reset();
        tesk::test::LayoutTest::TearDown();
    }

    void loadLevels() {
        std::string xml = "<levels>";
        for (const FixtureLevel& level : fixtureLevels()) {
            const std::string lid = std::to_string(level.lid);
            xml += "<level lid=\"" + lid + "\" name=\"level_" + lid + "\" localizedName=\"Level " + lid +
                   "\" script=\"s\" giver=\"" + level.giver + "\" scene=\"" + level.scene +
                   "\" time=\"3.00\"/>";
        }
        xml += "</levels>";
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
        ASSERT_TRUE(profile.updateFromElement(document.RootElement(), "fixture"));
        for (const FixtureLevel& level : fixtureLevels()) {
            profile.getLevelByLid(level.lid)->flags = LevelInfo::kUnlocked;
        }
    }
    LevelInfo& level(int lid) { return *profile.getLevelByLid(lid); }

    void tick(uint32_t ms) {
        now += ms;
        tesk::Timer::getInstance()->update();
    }

    uint32_t now = 1000;
    std::unique_ptr<tesk::OpenALSoundManager> sound;
    ProfileManager profile;
    RecordingOwner owner;
};

}  // namespace vek::test
