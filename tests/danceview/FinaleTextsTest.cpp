// Cut scene 15's nine lines as the dialogue window shows them from the shipped string table:
// each exists in English (with its variant for a girl where the line calls the player a boy) and
// fits one page of the window, so every line takes exactly one click.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Timer.h"
#include "gui/LayoutFixture.h"
#include "gui/layout/ControlFactory.h"
#include "hud/Popup.h"
#include "model/ProfileManager.h"
#include "resource/LocaleManager.h"
#include "level/GameController.h"
#include "story/BriefMenu.h"
#include "support/TempDir.h"

namespace vek {
namespace {

class FinaleTextsTest : public tesk::test::LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        tesk::GUI::ControlFactory::destroyInstance();
        tesk::GUI::ControlFactory::getInstance()->registerClass(Popup::kClassName, createPopup);
        tesk::Timer::getInstance()->setTickSource([this] { return ticks; });
        tesk::Timer::getInstance()->start(tesk::Timer::kRealClock);
        ASSERT_TRUE(tesk::LocaleManager::getInstance()->loadTable(*tesk::ContentManager::getInstance()));
        ASSERT_TRUE(tesk::LocaleManager::getInstance()->setLanguage("English"));
        profile.initialize(folder.path());
        menu = std::make_unique<BriefMenu>(&scene, tesk::DeviceManager::getInstance(), &profile);
        menu->load();
    }
    void TearDown() override {
        menu.reset();
        tesk::Timer::getInstance()->reset();
        LayoutTest::TearDown();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            ticks += 33;
            tesk::Timer::getInstance()->update();
            menu->draw();
        }
    }

    tesk::test::TempDir folder{"finale-texts"};
    ProfileManager profile;
    GameController scene;
    std::unique_ptr<BriefMenu> menu;
    uint32_t ticks = 1000;
};

TEST_F(FinaleTextsTest, Scene15LinesExistAndEachFitsOnePage) {
    // The speakers of the nine lines: the mayor, the alien, grandpa and the trader.
    const int speakers[] = {6, 9, 6, 1, 8, 6, 8, 6, 6};
    std::vector<std::string> keys;
    for (int k = 1; k <= 9; ++k) {
        keys.push_back("cut_scene_15_text_" + std::to_string(k));
    }
    keys.push_back("cut_scene_15_text_9_female");
    menu->beginDialog();
    menu->showCutsceneDialog(true);
    frames(100);
    for (size_t k = 0; k < keys.size(); ++k) {
        SCOPED_TRACE(keys[k]);
        const tesk::WString text = tesk::LocaleManager::getInstance()->getText(keys[k]);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find(u"Not_Found"), tesk::WString::npos);
        menu->typeText(speakers[std::min<size_t>(k, 8)], u"$" + tesk::WString(keys[k].begin(), keys[k].end()));
        frames(60);
        EXPECT_EQ(0, menu->getTotalLength()) << "paged: longer than one page";
    }
}

}  // namespace
}  // namespace vek
