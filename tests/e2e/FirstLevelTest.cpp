// The first level as a new player meets it: the goals pop-up, then the tutorial on, every step
// followed the way its text and arrow ask (the next button, the field, the dry well, the egg,
// the HUD's chicken button), then play on to a gold medal, the fireworks and the results. The
// player sees only the screen: what to click comes from the arrow shown and from where the
// thing it points at stands, never from the tutorial's step number.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "LevelPlayFixture.h"
#include "graphics/Texture.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "level/GameTutorial.h"
#include "model/Creature.h"
#include "model/LevelInfo.h"
#include "support/CapturedLog.h"

namespace vek::test {
namespace {

using quorlund::test::logEntries;

constexpr int kHen = 1;
constexpr int kEgg = 301;
constexpr int32_t kWellSlot = 11;
constexpr uint32_t kGoldMs = 4 * 60 * 1000;

// The arrows of the first level, in the order its lessons show them.
const std::vector<std::string> kArrows = {"tut1_2", "tut1_6", "tut1_12", "tut1_17", "tut1_24"};

std::string faults(const std::string& log) {
    return logEntries(log, "error") + logEntries(log, "warning");
}

std::u16string localised(const char* key) {
    return tesk::LocaleManager::getInstance()->getText(key);
}

class FirstLevelTest : public LevelPlayFixture {
protected:
    void SetUp() override {
        LevelPlayFixture::SetUp();
        profile->setTutorialOff(0);
    }
    // Every frame, what a player sees come and go: each arrow the first time it shows, each
    // dialogue text when it changes.
    void frame() override {
        LevelPlayFixture::frame();
        for (const std::string& arrow : kArrows) {
            if (menu().hasNotification(arrow) && std::find(arrows.begin(), arrows.end(), arrow) == arrows.end()) {
                arrows.push_back(arrow);
            }
        }
        if (menu().isTutorialDialogShown()) {
            const std::u16string text = menu().shownText();
            if (!text.empty() && (texts.empty() || texts.back() != text)) {
                texts.push_back(text);
            }
        }
    }
    // The dialogue's next button, offered under a text the player can read.
    bool nextShown() {
        tesk::GUI::Control* next = dialogControl("cutscene-next");
        return menu().isTutorialDialogShown() && !menu().shownText().empty() && next != nullptr && next->isVisible();
    }
    // A control of the dialogue's own window.
    tesk::GUI::Control* dialogControl(const char* name) {
        return findIn(menu().menus().getWindow("cutscene"), name);
    }
    static tesk::GUI::Control* findIn(tesk::GUI::Container* container, const char* name) {
        if (container == nullptr) {
            return nullptr;
        }
        if (tesk::GUI::Control* found = container->findControl(name)) {
            return found;
        }
        for (tesk::GUI::Control* child : container->children()) {
            if (tesk::GUI::Control* found = child->IsContainer() ? findIn(child->GetContainer(), name) : nullptr) {
                return found;
            }
        }
        return nullptr;
    }
    // One thing a player does on what the screen shows: the dialogue's next button when it
    // offers one under a text, else what the arrow points at.
    void followTheTutorial() {
        if (nextShown()) {
            clickRect(dialogControl("cutscene-next")->GetAbsoluteRect());
        } else if (menu().hasNotification("tut1_24")) {
            clickControl("gameplay", "buy-chicken");
        } else if (menu().hasNotification("tut1_17")) {
            if (Item* egg = lyingProduct(kEgg); egg != nullptr) {
                clickEntity(*egg);
            }
        } else if (menu().hasNotification("tut1_12")) {
            if (Building* well = building(kWellSlot); well != nullptr && !well->isWorking()) {
                clickEntity(*well);
            }
        } else if (menu().hasNotification("tut1_6")) {
            // Grass where the arrow points, the field's middle, a tuft beside the last.
            clickWorld(tesk::Vector3f(-120.0f + 60.0f * static_cast<float>(plantings++ % 5), 0.0f, 0.0f));
        }
    }

    std::vector<std::string> arrows;
    std::vector<std::u16string> texts;
    int plantings = 0;
};

TEST_F(FirstLevelTest, AWarmWelcomeWithTheTutorialFromItsGoalsToAGoldMedal) {
    tesk::test::CapturedLog log;
    const LevelInfo* record = profile->getLevelByName("1_warm_welcome");
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->index, 0);
    open("1_warm_welcome", kLocationGrandFarm);
    GameTutorial& tutorial = *scene->getTutorial();
    ASSERT_TRUE(tutorial.isActive()) << "a new player's first level teaches";

    // The goals pop-up: five eggs and 150 coins in three minutes; OK, and play begins under the
    // tutorial.
    ASSERT_TRUE(menu().hud("popup-goals")->isVisible());
    const auto& goals = profile->getGoals();
    ASSERT_EQ(goals.size(), 2u);
    EXPECT_EQ(goals[0].uid, kEgg);
    EXPECT_EQ(goals[0].target, 5);
    EXPECT_EQ(goals[1].uid, 400);
    EXPECT_EQ(goals[1].target, 150);
    auto* goldTime = dynamic_cast<tesk::GUI::Label*>(menu().hud("goals-time"));
    ASSERT_NE(goldTime, nullptr);
    ASSERT_NE(goldTime->get_text(), nullptr);
    EXPECT_EQ(std::u16string(goldTime->get_text()), u"04:00");
    ASSERT_TRUE(clickControl("gameplay", "goals-button-ok"));

    // The lessons, followed as they come. The player waits a little over each before acting.
    const size_t hensBefore = scene->getCreatures().size();
    int idle = 0;
    for (int i = 0; i < 3000 && tutorial.isActive(); ++i) {
        if (++idle % 10 == 0) {
            followTheTutorial();
        }
        frame();
    }
    ASSERT_FALSE(tutorial.isActive()) << "stuck at step " << tutorial.getStep() << " in status "
                                      << scene->getStatus() << "\n"
                                      << faults(log.entries());
    EXPECT_EQ(arrows, kArrows) << "each lesson's arrow, in the lessons' order";
    const std::vector<std::u16string> expectedTexts = {
        localised("tutorial_1_1"), localised("tutorial_1_2"), localised("tutorial_1_3"), localised("tutorial_1_4"),
        localised("tutorial_1_5"), localised("tutorial_1_6"), localised("tutorial_1_9")};
    EXPECT_EQ(texts, expectedTexts) << "each lesson's text, in the lessons' order";
    EXPECT_GE(plantings, 1) << "the player planted grass";
    EXPECT_EQ(scene->getCreatures().size(), hensBefore + 1) << "the second hen bought from the HUD";
    EXPECT_EQ(profile->getItemCount(kHen), 2);
    EXPECT_GE(profile->getItemTotal(kEgg), 1) << "the first egg collected";
    for (int32_t lock = 0; lock < GameLock::kLockCount; ++lock) {
        EXPECT_TRUE(scene->isLockClear(lock)) << "lock " << lock;
    }
    for (const std::string& arrow : kArrows) {
        EXPECT_FALSE(menu().hasNotification(arrow)) << arrow << " stays after the tutorial";
    }

    // Play on: more hens while the coins last beside a well's fee, then grass, eggs, and the
    // eggs to town by truck once their sale reaches the coins.
    ASSERT_TRUE(frameUntil([&] { return scene->getStatus() == GAME_STATUS_PLAY; }, 60));
    while (profile->getMoney() >= 2 * profile->getPrice(kHen)) {
        const int money = profile->getMoney();
        ASSERT_TRUE(clickControl("gameplay", "buy-chicken"));
        ASSERT_EQ(profile->getMoney(), money - profile->getPrice(kHen));
    }
    for (int i = 0; i < 20000 && scene->getStatus() == GAME_STATUS_PLAY; ++i) {
        keepGrass(kWellSlot);
        if (Item* egg = lyingProduct(kEgg); egg != nullptr) {
            clickWorld(egg->getPosition());
        }
        const int eggs = profile->getItemCount(kEgg);
        if (scene->getStatus() == GAME_STATUS_PLAY && !profile->areAllGoalsReached() && !scene->isTripRunning() && eggs > 0 &&
            profile->getMoney() + eggs * profile->getPrice(kEgg) >= 150 && profile->getItemTotal(kEgg) >= 5) {
            ASSERT_NO_FATAL_FAILURE(sellByTruck(kEgg));
        }
        frame();
    }
    ASSERT_TRUE(frameUntil([&] { return scene->getStatus() == GAME_STATUS_RESULTS_SCREEN; }, 30))
        << "status " << scene->getStatus() << "\n"
        << faults(log.entries());

    // Gold inside four minutes, recorded in the profile.
    EXPECT_TRUE(scene->isLevelFinished());
    EXPECT_EQ(profile->getLastMedal(), 2);
    const LevelInfo* level = profile->getCurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_GT(level->bestTime, 0u);
    EXPECT_LT(level->bestTime, kGoldMs);
    EXPECT_TRUE(level->isCompleted());
    EXPECT_TRUE(level->hasGold());

    // The results pop-up over the fireworks: the time, the gold medal's timer, the giver's word
    // and, this early in the game, no collection piece.
    frameUntil([&] { return scene->fireworks().getLaunches() >= 3; }, 200);
    EXPECT_GE(scene->fireworks().getLaunches(), 3) << "fireworks over the results";
    tesk::GUI::Control* popup = menu().hud("popup-results");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    auto* time = dynamic_cast<tesk::GUI::Label*>(menu().hud("results-time"));
    ASSERT_NE(time, nullptr);
    ASSERT_NE(time->get_text(), nullptr);
    const std::u16string shownTime(time->get_text());
    // A gold time, minutes and seconds.
    EXPECT_TRUE(shownTime.size() == 5 && shownTime[2] == u':' && shownTime.substr(0, 2) < u"04")
        << std::string(shownTime.begin(), shownTime.end());
    auto* medal = dynamic_cast<tesk::GUI::Image*>(menu().hud("timeback"));
    ASSERT_NE(medal, nullptr);
    ASSERT_NE(medal->get_texture(), nullptr);
    EXPECT_NE(medal->get_texture()->getName().find("timer_gold"), std::string::npos) << medal->get_texture()->getName();
    auto* giver = dynamic_cast<tesk::GUI::Label*>(menu().hud("results-giver-text"));
    ASSERT_NE(giver, nullptr);
    ASSERT_NE(giver->get_text(), nullptr);
    EXPECT_NE(std::u16string(giver->get_text()), u"");
    EXPECT_TRUE(menu().hud("label-nocollections")->isVisible());

    ASSERT_TRUE(leaveThroughResults());
    EXPECT_EQ(faults(log.entries()), "");
}

}  // namespace
}  // namespace vek::test
