// The play scene's notices against the HUD's real notification lists: refusals never stack
// hint windows, the well notice waits 10 s of level time, and a farm without a storage gets no
// storage notice. The HUD's test world (recording device, game skin, hand-driven clocks).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hud/GameMenu.h"
#include "hud/HudFixture.h"
#include "hud/UINotifications.h"
#include "level/SceneGamePlay.h"
#include "model/Building.h"
#include "model/ProfileManager.h"
#include "platform/Cursor.h"

namespace vek::test {
namespace {

const char* kLayout = R"(<ui version="0.1"><widget class="TESKWindow" name="gameplay"><property>
    <rect><x>0</x><y>0</y><width>1</width><height>1</height></rect></property><item>
    <widget class="TESKWindow" name="hud"><property>
      <rect><x>0</x><y>0</y><width>1</width><height>1</height></rect><visible>true</visible></property><item>
      <widget class="TESKButton" name="coin"><property>
        <rect><x>0.1</x><y>0.05</y><width>0.1</width><height>0.05</height></rect></property></widget>
    </item></widget>
    </item></widget></ui>)";

class NoticeMenu : public GameMenu {
public:
    using GameMenu::GameMenu;
    UINotifications* getNotifications() override { return &notes; }
    UINotifications notes;
};

class NoticeScene : public SceneGamePlay {
public:
    NoticeScene()
        : SceneGamePlay(nullptr, kLocationGrandFarm, [](IGameUICallback* callback, GameController* scene) {
              return std::make_unique<NoticeMenu>(callback, scene);
          }) {}
    UINotifications& notes() { return static_cast<NoticeMenu*>(getMenu())->notes; }

protected:
    int32_t windowWidth() const override { return 1280; }
    int32_t windowHeight() const override { return 720; }
    tesk::SoundManager* soundManager() const override { return nullptr; }
    std::unique_ptr<platform::Cursor> loadCursor(const std::string&) override { return nullptr; }
};

class SceneNoticesTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        manager = loadMenu(kLayout);
        profile = ProfileManager::getInstance();
        profile->resetProgress();
        profile->setCurrentLevel("1_warm_welcome");
        scene = std::make_unique<NoticeScene>();
        scene->notes().setMenuManager(manager.get());
        tesk::Timer::getInstance()->start(tesk::Timer::kLevelClock);
        tick(10);
    }
    void TearDown() override {
        scene.reset();
        manager.reset();
        HudTest::TearDown();
    }
    // The well's stock is 0; the HUD still shows the level given.
    void emptyWell(float shown) {
        profile->setItemCount(402, 0);
        profile->accounts().setShownWellSupply(shown);
    }
    size_t named(const std::string& prefix) const {
        size_t count = 0;
        for (const NotifyControl* n : scene->notes().notifications()) {
            count += n->getName().rfind(prefix, 0) == 0 ? 1 : 0;
        }
        for (const NotifyControl* n : scene->notes().hints()) {
            count += n->getName().rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return count;
    }

    std::unique_ptr<tesk::GUI::MenuManager> manager;
    std::unique_ptr<NoticeScene> scene;
    ProfileManager* profile = nullptr;
};

TEST_F(SceneNoticesTest, TwoMoneyRefusalsGiveOneWindowAndOneArrow) {
    scene->notifyRefusal(SceneGamePlay::kRefusalMoney);
    tick(500);
    scene->notifyRefusal(SceneGamePlay::kRefusalMoney);
    EXPECT_EQ(named("notify_no_money_arrow"), 1u);
    ASSERT_NE(scene->notes().findHint("notify_no_money"), nullptr);
    size_t windows = 0;
    for (const NotifyControl* n : scene->notes().hints()) {
        windows += n->getName() == "notify_no_money" ? 1 : 0;
    }
    EXPECT_EQ(windows, 1u);
}

TEST_F(SceneNoticesTest, TheWellNoticeWaitsTenSecondsOfLevelTime) {
    scene->registerBuilding(std::make_unique<Building>(101, 1, 11, profile));
    emptyWell(0.0f);
    scene->notifyRefusal(SceneGamePlay::kRefusalWell);
    ASSERT_NE(scene->notes().findHint("notify_well_empty"), nullptr);
    scene->notes().clearHints();
    scene->notes().clearNotifications();
    tick(10000);
    scene->notifyRefusal(SceneGamePlay::kRefusalWell);
    EXPECT_EQ(scene->notes().findHint("notify_well_empty"), nullptr) << "exactly 10000 ms later: still quiet";
    tick(1);
    scene->notifyRefusal(SceneGamePlay::kRefusalWell);
    EXPECT_NE(scene->notes().findHint("notify_well_empty"), nullptr);
}

// The HUD's water level runs down to the stock step by step: until it has come within 0.05 of
// it, the well only looks empty and is not yet named.
TEST_F(SceneNoticesTest, TheWellNoticeWaitsForTheShownLevelToSettle) {
    scene->registerBuilding(std::make_unique<Building>(101, 1, 11, profile));
    emptyWell(0.3f);
    scene->notifyRefusal(SceneGamePlay::kRefusalWell);
    EXPECT_EQ(scene->notes().findHint("notify_well_empty"), nullptr);
    emptyWell(0.05f);
    scene->notifyRefusal(SceneGamePlay::kRefusalWell);
    EXPECT_NE(scene->notes().findHint("notify_well_empty"), nullptr);
}

// Water in the well makes the well's notice stale: it leaves with its arrow, at once when it
// still waits its turn behind another notice, by its slide when it shows.
TEST_F(SceneNoticesTest, TheWellNoticeLeavesWithItsArrowOnceTheWellHasWater) {
    for (const bool queuedBehind : {false, true}) {
        SCOPED_TRACE(queuedBehind ? "waiting its turn" : "shown");
        scene->notes().clearHints();
        scene->notes().clearNotifications();
        scene->clearEntities();
        scene->registerBuilding(std::make_unique<Building>(101, 1, 11, profile));
        tick(20000);
        if (queuedBehind) {
            scene->notifyRefusal(SceneGamePlay::kRefusalMoney);
        }
        emptyWell(0.0f);
        scene->notifyRefusal(SceneGamePlay::kRefusalWell);
        ASSERT_NE(scene->notes().findHint("notify_well_empty"), nullptr);
        scene->notes().update(true);
        profile->setItemCount(402, 10);
        for (int frame = 0; frame < 100; ++frame) {
            tick(10);
            scene->notes().update(true);
        }
        EXPECT_EQ(scene->notes().findHint("notify_well_empty"), nullptr);
        EXPECT_EQ(named("notify_well_empty_arrow"), 0u);
        if (queuedBehind) {
            EXPECT_NE(scene->notes().findHint("notify_no_money"), nullptr) << "the other notice stays";
        }
    }
}

// A click on the dry well without the fee is answered at once: the well's notice, whose advice
// the player just followed, makes way for the money's instead of holding it back for its life.
TEST_F(SceneNoticesTest, TheDryWellsFeeRefusedShowsTheMoneyNoticeAtOnce) {
    scene->registerBuilding(std::make_unique<Building>(101, 1, 11, profile));
    tick(20000);
    emptyWell(0.0f);
    profile->setItemCount(400, 0);
    scene->notifyRefusal(SceneGamePlay::kRefusalWell);
    scene->notes().update(true);
    scene->clickBuilding(101);
    scene->notes().update(true);
    const NotifyControl* money = scene->notes().findHint("notify_no_money");
    ASSERT_NE(money, nullptr);
    EXPECT_TRUE(money->isVisible()) << "the money's notice shows now";
    EXPECT_EQ(scene->notes().findHint("notify_well_empty"), nullptr);
    EXPECT_EQ(named("notify_well_empty_arrow"), 0u);
}

TEST_F(SceneNoticesTest, NoStorageNoStorageNotice) {
    scene->notifyRefusal(SceneGamePlay::kRefusalStorage);
    EXPECT_TRUE(scene->notes().hints().empty());
    scene->registerBuilding(std::make_unique<Building>(106, 1, 10, profile));
    scene->notifyRefusal(SceneGamePlay::kRefusalStorage);
    EXPECT_NE(scene->notes().findHint("notify_storage_full"), nullptr);
    EXPECT_EQ(named("notify_storage_full_arrow"), 1u);
}

TEST_F(SceneNoticesTest, MissingIngredientsAndTrophies) {
    Building* mixer = scene->registerBuilding(std::make_unique<Building>(111, 2, 3, profile));
    scene->notifyMissingIngredient(*mixer, 301, 0);
    scene->notifyMissingIngredient(*mixer, 301, 0);
    EXPECT_EQ(named("notify_no_ingradient_112_arrow"), 1u);
    ASSERT_NE(scene->notes().findHint("notify_no_ingradient_112"), nullptr);
    EXPECT_EQ(scene->notes().findHint("notify_no_ingradient_112")->getLife(), 3000u);
    scene->onAchievement(4);
    EXPECT_NE(scene->notes().findHint("notify_achieve_4"), nullptr);
}

}  // namespace
}  // namespace vek::test
