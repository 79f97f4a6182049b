#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Timer.h"
#include "gui/Label.h"
#include "resource/LocaleManager.h"
#include "hud/Hint.h"
#include "level/PlaySceneFixture.h"
#include "model/Building.h"
#include "model/Item.h"

namespace vek::test {
namespace {

// A play scene (not loaded) with the recording HUD, driven frame by frame on a fake clock.
class HoverHintTest : public PlaySceneFixture {
protected:
    void SetUp() override {
        PlaySceneFixture::SetUp();
        // The hint's window shows the English texts of its keys.
        ASSERT_TRUE(tesk::LocaleManager::getInstance()->loadTable());
        tesk::Timer* timer = tesk::Timer::getInstance();
        timer->setTickSource([this] { return now; });
        timer->start(tesk::Timer::kRealClock);
        timer->update();
        scene = std::make_unique<TestPlayScene>(nullptr, kLocationGrandFarm);
        scene->setHoverPointer(100, 100);
    }
    void TearDown() override {
        scene.reset();
        tesk::Timer::getInstance()->reset();
    }

    // One frame: the real clock advances by ms and the HUD's frame step runs, then the scene's
    // hover step (which hands the HUD the pointer for its next frame).
    void frame(uint32_t ms) {
        now += ms;
        tesk::Timer::getInstance()->update();
        menu().update(nullptr);
        scene->updateHoverHint();
    }
    bool shown() { return menu().getHoverHint() != nullptr && menu().getHoverHint()->isVisible(); }
    // Rests on id long enough for the hint.
    void restOn(int32_t id) {
        scene->setHoveredId(id);
        frame(0);
        frame(0);
        frame(GameMenu::kHoverRestMs);
    }
    RecordingGameMenu& menu() { return scene->menu(); }
    Building* build(int uid, int level) {
        return scene->registerBuilding(std::make_unique<Building>(uid, level, 11, profile));
    }
    Item* product(int type) { return scene->registerItem(std::make_unique<Item>(type, profile)); }

    std::unique_ptr<TestPlayScene> scene;
    uint32_t now = 50000;
};

TEST_F(HoverHintTest, ShownAfterOneSecondAndRestartedOnAnotherObject) {
    Building* well = build(101, 1);
    Building* bakery = build(121, 1);
    scene->setHoveredId(static_cast<int32_t>(well->getPickId()));
    frame(0);
    frame(0);
    frame(999);
    EXPECT_FALSE(shown());
    frame(1);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(menu().called("beginHoverHint 100 100"));

    scene->setHoveredId(static_cast<int32_t>(bakery->getPickId()));
    frame(0);
    EXPECT_FALSE(shown());
    frame(0);
    frame(999);
    EXPECT_FALSE(shown());
    frame(1);
    EXPECT_TRUE(shown());
    EXPECT_EQ(menu().getHoverHintContent().kind, 0);
}

TEST_F(HoverHintTest, AClickClosesTheHintForThreeSeconds) {
    Building* bakery = build(121, 1);
    restOn(static_cast<int32_t>(bakery->getPickId()));
    ASSERT_TRUE(shown());
    menu().hideHoverHintOnClick();
    EXPECT_FALSE(shown());
    frame(3000);
    EXPECT_FALSE(shown());
    frame(1);
    EXPECT_TRUE(shown());
    // Shown for 5 s it goes away until the pointer moves.
    frame(5001);
    EXPECT_FALSE(shown());
    frame(2000);
    EXPECT_FALSE(shown());
    // The HUD sees the move in the frame after the scene hands it over.
    scene->setHoverPointer(101, 100);
    frame(0);
    frame(0);
    frame(1000);
    EXPECT_TRUE(shown());
}

TEST_F(HoverHintTest, PlacementOpensLeftAndUpNearTheEdgesAndBoardsSitCloser) {
    Building* bakery = build(121, 1);
    const int32_t id = static_cast<int32_t>(bakery->getPickId());
    // The hint's own size once it has shown a building.
    restOn(id);
    ASSERT_TRUE(shown());
    const float width = menu().getHoverHintWidth();
    const float height = menu().getHoverHintHeight();
    ASSERT_GT(width, 0.0f);
    ASSERT_LT(width, 0.5f);
    ASSERT_GT(height, 0.0f);
    ASSERT_LT(height, 0.5f);
    const struct {
        int32_t hovered;
        int32_t x, y;
        float expectX, expectY;
    } cases[] = {
        {id, 100, 100, 130.0f / 1280.0f, 130.0f / 800.0f},
        {id, 1250, 100, 1280.0f / 1280.0f - width, 130.0f / 800.0f},
        {id, 100, 700, 130.0f / 1280.0f, 730.0f / 800.0f - height},
        {id + 2, 100, 100, 120.0f / 1280.0f, 120.0f / 800.0f},
    };
    for (const auto& c : cases) {
        scene->setHoveredId(-1);
        frame(0);
        scene->setHoverPointer(c.x, c.y);
        restOn(c.hovered);
        ASSERT_TRUE(shown()) << c.hovered;
        EXPECT_FLOAT_EQ(menu().getHoverHintContent().x, c.expectX) << c.x;
        EXPECT_FLOAT_EQ(menu().getHoverHintContent().y, c.expectY) << c.y;
    }
    EXPECT_EQ(menu().getHoverHintContent().kind, 1);
    EXPECT_EQ(menu().getHoverHintContent().entry, 2);
}

TEST_F(HoverHintTest, KindAndKeysPerTarget) {
    const struct {
        int type;   // product type, or a building uid
        int level;  // 0 for a product
        bool shown;
        int kind;
        std::string title;
        std::string text;
    } cases[] = {
        {326, 0, true, 4, "$brown_egg_hint_caption", "$brown_egg_hint"},
        {327, 0, true, 4, "$sweter_hint_caption", "$sweter_hint"},
        {328, 0, true, 4, "$nut_paste_hint_caption", "$nut_paste_hint"},
        {301, 0, false, 0, "", ""},
        {106, 1, true, 2, "", ""},
        {101, 2, true, 5, "", ""},
        {101, 4, true, 6, "", "$well_4_description"},
        {121, 1, true, 0, "", ""},
    };
    for (const auto& c : cases) {
        scene->setHoveredId(-1);
        frame(0);
        int32_t id = 0;
        if (c.level == 0) {
            id = static_cast<int32_t>(product(c.type)->getPickId());
        } else {
            id = static_cast<int32_t>(build(c.type, c.level)->getPickId());
        }
        menu().calls.clear();
        restOn(id);
        EXPECT_EQ(shown(), c.shown) << c.type;
        if (!c.shown) {
            continue;
        }
        const HoverHintContent& hint = menu().getHoverHintContent();
        EXPECT_EQ(hint.kind, c.kind) << c.type;
        if (!c.title.empty()) {
            EXPECT_EQ(hint.title, c.title);
        }
        if (c.level > 0) {
            EXPECT_EQ(hint.level, c.level);
            EXPECT_EQ(hint.title.rfind("$build_", 0), 0u) << c.type;
        }
        // The window shows the texts of the keys, a building's header with its level.
        const std::u16string title(menu().getHoverHint()->getTitle()->get_text());
        EXPECT_EQ(title.find(u"Not_Found"), std::u16string::npos) << c.type;
        EXPECT_EQ(title.find(u'$'), std::u16string::npos) << c.type;
        if (c.level > 0) {
            EXPECT_EQ(title.substr(title.size() - 2), u" " + std::u16string(1, char16_t(u'0' + c.level))) << c.type;
        }
        EXPECT_EQ(hint.text, c.text) << c.type;
    }
}

TEST_F(HoverHintTest, HighlightsFollowThePointerUnderOpenLocks) {
    Building* well = build(101, 2);
    Item* egg = product(301);
    scene->setLock(16, true);
    scene->setHoveredId(static_cast<int32_t>(well->getPickId()));
    frame(0);
    EXPECT_FALSE(well->isHighlighted());
    // A closed well lock also keeps its hint away.
    frame(0);
    frame(2000);
    EXPECT_FALSE(shown());
    scene->setLock(16, false);
    frame(0);
    EXPECT_TRUE(well->isHighlighted());
    EXPECT_FALSE(egg->isHighlighted());
    scene->setHoveredId(static_cast<int32_t>(egg->getPickId()));
    frame(0);
    EXPECT_FALSE(well->isHighlighted());
    EXPECT_TRUE(egg->isHighlighted());
    EXPECT_FALSE(scene->isCarHovered());
    scene->setHoveredId(1);
    frame(0);
    EXPECT_TRUE(scene->isCarHovered());
    // No car on this farm: nothing to say about it.
    frame(0);
    frame(2000);
    EXPECT_FALSE(shown());
}

TEST_F(HoverHintTest, NothingOutsideTheInputStatuses) {
    Building* bakery = build(121, 1);
    scene->statusStack().back() = GAME_STATUS_PAUSE;
    restOn(static_cast<int32_t>(bakery->getPickId()));
    EXPECT_FALSE(shown());
    EXPECT_FALSE(bakery->isHighlighted());
}

}  // namespace
}  // namespace vek::test
