// The hint window: placement near the screen edges, the appear delay on the real-time clock,
// the production hint's two heights, the storage chart and the content rectangle.
#include <gtest/gtest.h>

#include <string>

#include "HudFixture.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/skin/SkinState.h"
#include "hud/Hint.h"
#include "model/ProfileManager.h"
#include "resource/LocaleManager.h"

namespace vek::test {
namespace {

const char* kHintLayout = R"(<ui version="0.1"><widget class="TESKWindow" name="gameplay"><property>
    <rect><x>0</x><y>0</y><width>1</width><height>1</height></rect></property></widget></ui>)";

class HintTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        manager = loadMenu(kHintLayout);
        screen = manager->getWindow("gameplay");
        ASSERT_NE(screen, nullptr);
        hint = new Hint(screen);
        hint->Hide();
        screen->addChild(hint);
        hint->setProfile(&profile);
    }
    // The draws one frame of the hint sends.
    size_t drawnNow() {
        // Clearing first and flushing last makes the number cover this one frame. It counts
        // batches sent to the device, so tests compare it with zero or with another frame and not
        // with a number of pictures.
        device->clearRecords();
        hint->Draw();
        renderer()->flush();
        return device->getDraws().size();
    }

    // Declared before the manager, so the profile the hint points to outlives the window tree that
    // holds the hint.
    ProfileManager profile;
    std::unique_ptr<tesk::GUI::MenuManager> manager;
    tesk::GUI::Window* screen = nullptr;
    Hint* hint = nullptr;
};

TEST_F(HintTest, NearTheRightEdgeTheContentEndsTwentyPixelsInside) {
    // Starting 40 pixels right of the point, the content would begin at 1290, past the 1280 wide
    // screen. It is pushed back until its right side is at 1280 - 20 = 1260.
    hint->showAt(1250, 300, u"A fairly long text bubble");
    const tesk::Rect content = hint->getContentRect();
    EXPECT_NEAR(content.right, 1260.0f, 0.5f);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->isPending());

    hint->showAt(200, 300, u"Short");
    EXPECT_NEAR(hint->getContentRect().left, 240.0f, 0.5f) << "the content starts 40 pixels right of the point";
}

TEST_F(HintTest, NearTheBottomTheHintIsNotMoved) {
    // Shown high up first, so that the hint has its text and final size before the two heights are
    // measured; placeAt then only moves it.
    hint->showAt(400, 100, u"Low");
    const tesk::Rect content = hint->getContentRect();
    const tesk::Rect own = hint->GetAbsoluteRect();
    const float h = own.bottom - own.top;
    const float ch = content.bottom - content.top;
    hint->placeAt(400, 700);
    // The window is taller than its content, and half the difference lies above it. Taking that
    // half off puts the content's top, not the window's, 40 pixels below the point. With heights
    // of 100 and 60 the window would start at 740 - 20 = 720.
    EXPECT_NEAR(hint->get_y(), 700.0f + 40.0f - (h - ch) * 0.5f, 0.01f);
    EXPECT_GT(hint->GetAbsoluteRect().bottom, 720.0f) << "no vertical clamp";
}

// Arrow bubbles and tutorial notes hand their texts over as keys.
TEST_F(HintTest, TextKeysAreLocalisedAndNothingElseIsRead) {
    ASSERT_TRUE(tesk::LocaleManager::getInstance()->loadTable());
    const tesk::WString mapNote = tesk::LocaleManager::getInstance()->getText("description_31");
    // Without this check a missing key would give the same placeholder on both sides of the
    // comparison below, and the test would pass on it.
    ASSERT_EQ(std::u16string::npos, std::u16string(mapNote.c_str()).find(u"Not_Found")) << "a shipped key";
    hint->setTitle(u"$description_31");
    // A leading $ marks a key. This text has none, so it must come through unchanged, its percent
    // sign included.
    hint->setText1(u"100% full");
    EXPECT_EQ(std::u16string(mapNote.c_str()), hint->getTitle()->get_text());
    EXPECT_EQ(std::u16string(u"100% full"), hint->getText1()->get_text());
}

TEST_F(HintTest, AppearsAfterASecondOfRealTime) {
    hint->setKind(kHintCaptionText);
    hint->setTitle(u"Truck");
    hint->setText1(u"Takes goods to town");
    hint->placeAt(300, 300);
    // Placing the hint leaves it pending: Draw can be called and sends nothing until the time has
    // passed.
    EXPECT_EQ(drawnNow(), 0u);
    tick(600);
    EXPECT_EQ(drawnNow(), 0u);
    EXPECT_TRUE(hint->isPending());
    // 600 + 400 makes 1000 ms on the clock with just three frames drawn, so the delay is measured
    // in time and not in frames. The frame that first draws the hint also ends the pending state.
    tick(400);
    EXPECT_GT(drawnNow(), 0u);
    EXPECT_FALSE(hint->isPending());

    hint->show(false);
    hint->showDelayed();
    EXPECT_TRUE(hint->isPending());
    // The hint must be hidden again here, since the case under test is a hidden hint with a delay
    // that has been asked for.
    hint->show(false);
    hint->show(true);
    EXPECT_FALSE(hint->isPending()) << "showing a hidden hint cancels the delay";
    // No tick has passed since show(true), so the hint draws at once and does not wait out a
    // second.
    EXPECT_GT(drawnNow(), 0u);
}

TEST_F(HintTest, ProductionHintIsShortWithoutASecondInputAndTallWithIt) {
    hint->setKind(kHintProduction);
    hint->setIcon1(302);
    hint->setIcon3(307);
    // Measured with a first ingredient and a product but no second ingredient; the later heights
    // are compared with this value, so the skin can change without breaking the test.
    const float shortHeight = hint->get_height();
    EXPECT_GT(shortHeight, 0.0f);
    EXPECT_FALSE(hint->getIcon(2)->isVisible());
    EXPECT_FALSE(hint->getBack(2)->isVisible());
    EXPECT_TRUE(hint->getIcon(1)->has_texture());
    hint->setIcon2(308);
    EXPECT_GT(hint->get_height(), shortHeight);
    EXPECT_TRUE(hint->getIcon(2)->isVisible());
    EXPECT_TRUE(hint->getBack(2)->isVisible());
    // The second ingredient stands under the first, the product between them.
    const tesk::Rect first = hint->getIcon(1)->get_drawRect();
    const tesk::Rect second = hint->getIcon(2)->get_drawRect();
    const tesk::Rect product = hint->getIcon(3)->get_drawRect();
    EXPECT_GT(second.top, first.bottom);
    // The product is centred on the whole column: with the first picture's top at 100 and the
    // second's bottom at 200, its middle must be at 150.
    EXPECT_NEAR((product.top + product.bottom) / 2.0f, (first.top + second.bottom) / 2.0f, 0.5f);
    hint->setIcon2(0);
    EXPECT_FLOAT_EQ(hint->get_height(), shortHeight) << "id 0 clears the picture";
}

class StorageChartTest : public HintTest {
protected:
    void SetUp() override {
        HintTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The chart has 50 cells for the full capacity, so at 100 units a cell stands for 2 units.
        // The tests below build on this.
        profile.setStorageLevel(1);  // 100 units
        hint->setKind(kHintStorage);
        hint->show(true);
    }
};

TEST_F(StorageChartTest, AnEmptyStorageShowsTheGridOnly) {
    // The empty chart's own draws serve as the baseline, because the grid is drawn whatever is
    // stored.
    const size_t gridOnly = drawnNow();
    EXPECT_TRUE(hint->getLastStorageCells().empty());
    ASSERT_TRUE(profile.setItemCount(301, 10));
    EXPECT_GT(drawnNow(), gridOnly);
}

TEST_F(StorageChartTest, CellsFollowTheShareOfEachItem) {
    // The sizes are read from the profile, and the counts below are derived from them, so that the
    // units stored come out as intended.
    const int egg = profile.getStorageSize(301);
    const int milk = profile.getStorageSize(303);
    ASSERT_GT(egg, 0);
    ASSERT_GT(milk, 0);
    // Eggs take 6 of 50 cells (12 % of 100 units), milk the next ones.
    ASSERT_TRUE(profile.setItemCount(301, 12 / egg));
    ASSERT_TRUE(profile.setItemCount(303, 4 / milk));
    drawnNow();
    const auto& cells = hint->getLastStorageCells();
    // With an egg of 1 unit and milk of 4, 12 eggs take 12 units, or 6 cells, and one milk takes 4
    // units, or 2 cells, which makes 8 in all.
    ASSERT_EQ(cells.size(), size_t(6 + (4 / milk) * milk / 2));
    EXPECT_EQ(cells[0].column, 0);
    EXPECT_EQ(cells[0].row, 0);
    EXPECT_FLOAT_EQ(cells[0].x, 0.0289855f);
    // A column holds five cells, so the sixth, at index 5, moves right by one column width and
    // starts again at the y of the first.
    EXPECT_FLOAT_EQ(cells[5].x, 0.0956522f + 0.0289855f) << "the sixth cell opens the second column";
    EXPECT_FLOAT_EQ(cells[5].y, 0.054054f);
    // The column and row name the item's picture in the atlas, while x and y are the cell's place
    // in the chart.
    EXPECT_EQ(cells[6].column, 2) << "milk's atlas cell";
    EXPECT_EQ(cells[6].row, 0);
}

TEST_F(StorageChartTest, ATinyShareStillGetsOneCell) {
    // The capacity becomes 100 + 1900 = 2000, so one egg of 1 unit comes to 1 / 2000 * 50 = 0.025
    // cells. Cut to a whole number that is none, yet a stored item must stay visible.
    profile.setExtraStorageCapacity(1900);  // 2000 units: one egg is far below a fiftieth
    ASSERT_TRUE(profile.setItemCount(301, 1));
    drawnNow();
    ASSERT_EQ(hint->getLastStorageCells().size(), 1u);
}

TEST_F(StorageChartTest, TheItemThatCrossesFiftyIsDrawnWhole) {
    ASSERT_TRUE(profile.setItemCount(301, 48));
    ASSERT_TRUE(profile.setItemCount(303, 1));
    ASSERT_TRUE(profile.setItemCount(305, 1));
    // Half the room is taken away: the eggs fill 48 cells, the milk's 4 cells run past 50 and
    // the wool is not reached.
    ASSERT_EQ(profile.getStorageSize(301), 1);
    ASSERT_EQ(profile.getStorageSize(303), 4);
    // The goods are put in while the capacity is still 100, since 48 + 4 units and the wool exceed
    // the 50 left afterwards. At 50 units each cell stands for one unit.
    profile.setExtraStorageCapacity(-50);
    drawnNow();
    const auto& cells = hint->getLastStorageCells();
    ASSERT_EQ(cells.size(), 52u);
    EXPECT_EQ(cells.back().column, 2) << "milk";
    // The last cell has index 51 and so lies in the eleventh column, at 0.0290 + 10 * 0.0957 =
    // 0.986. The tenth column, the last of the fifty cells, stands at 0.890, below the limit
    // tested here.
    EXPECT_GT(cells.back().x, 0.9f) << "cells past the fiftieth run beyond the frame";
}

TEST_F(StorageChartTest, NoCapacityDrawsTheGridAndEnds) {
    ASSERT_TRUE(profile.setItemCount(301, 10));
    // Taking away exactly the current capacity leaves 0, for which no share of the room can be
    // worked out, so the chart must stop after the grid even though eggs are stored.
    profile.setExtraStorageCapacity(-profile.getStorageCapacity());
    const size_t draws = drawnNow();
    EXPECT_GT(draws, 0u) << "the grid";
    EXPECT_TRUE(hint->getLastStorageCells().empty());
}

TEST_F(HintTest, ContentRectangleByMedalStyle) {
    hint->setKind(kHintLevel);
    hint->setTitle(u"Level 3");
    EXPECT_EQ(hint->getMedalStyle(), 0) << "style 0 before any is set";
    // Styles 0 and 1 measure the title with a margin of 15 pixels at the sides and 10 above and
    // below, styles 2 and 3 the whole window. Style 4 belongs to neither group and gives a
    // rectangle without width.
    for (int style : {0, 1, 2, 3, 4}) {
        hint->setMedalStyle(style);
        const tesk::Rect content = hint->getContentRect();
        if (style >= 2 && style <= 3) {
            const tesk::Rect own = hint->GetAbsoluteRect();
            EXPECT_FLOAT_EQ(content.left, own.left) << style;
            EXPECT_FLOAT_EQ(content.bottom, own.bottom) << style;
        } else if (style <= 1) {
            const tesk::Rect title = hint->getTitle()->GetAbsoluteRect();
            EXPECT_FLOAT_EQ(content.left, title.left - 15) << style;
            EXPECT_FLOAT_EQ(content.top, title.top - 10) << style;
            EXPECT_FLOAT_EQ(content.right, title.right + 15) << style;
            EXPECT_FLOAT_EQ(content.bottom, title.bottom + 10) << style;
        } else {
            EXPECT_FLOAT_EQ(content.right - content.left, 0.0f) << style;
        }
    }
    // The cup is shown and then hidden on the same hint, so a style must also undo what the one
    // before it switched on.
    hint->setMedalStyle(2);
    EXPECT_TRUE(hint->getCup()->isVisible());
    hint->setMedalStyle(0);
    EXPECT_FALSE(hint->getCup()->isVisible());
    // The caption-only card names its level in the large letters, the others in the ordinary ones.
    const auto titleFont = [&](const char* skinName) {
        // A label with no parent, given the named skin, tells which font that skin uses. Comparing
        // font pointers avoids writing sizes or font names into the test.
        tesk::GUI::Label probe(nullptr, nullptr);
        probe.SetSkin(skin, skinName);
        return probe.get_current() != nullptr ? probe.get_current()->font : nullptr;
    };
    for (int style : {0, 1, 2, 3}) {
        hint->setMedalStyle(style);
        ASSERT_NE(hint->getTitle()->get_current(), nullptr) << style;
        // Style 1 comes between others on purpose: the title has to change to the large skin and
        // then back again for style 2.
        EXPECT_EQ(hint->getTitle()->get_current()->font, titleFont(style == 1 ? "label-large" : "label-default"))
            << style;
    }
}

TEST_F(HintTest, AMissingSkinNameIsLogged) {
    // An unknown name must leave a message that gives both the class and the name asked for, so
    // that a layout mistake can be found from the log.
    hint->SetSkin(skin, "no-such-hint");
    EXPECT_NE(log.entries().find("vek::Hint::SetSkin() Skin 'no-such-hint' not found in container"), std::string::npos);
}

}  // namespace
}  // namespace vek::test

namespace vek::test {
namespace {

// One hint window serves many kinds in turn (the hover hint: buildings, the storage, the well;
// the board hint: the short production hint it starts as, then the cards): a kind shows the
// icons it draws, whatever the kind before it hid.
TEST_F(HintTest, EachKindShowsTheIconsItDrawsAfterAnyOther) {
    // Each row sets two kinds in turn and lists whether icons 1, 2 and 3 must then be visible. In
    // the third row the production hint has no second ingredient and hides icon 2, so the shop
    // kind with two inputs has to show it again.
    const struct {
        int32_t before;
        int32_t kind;
        bool icons[3];
    } cases[] = {
        {kHintStorage, kHintWell, {true, false, false}},
        {kHintStorage, kHintWellTop, {true, false, false}},
        {kHintProduction, kHintShopTwoInputs, {true, true, true}},
        {kHintTwoColumns, kHintShopTwoInputs, {true, true, true}},
        {kHintStorage, kHintShopOneInput, {true, false, true}},
        {kHintShopTwoInputs, kHintShopOneInput, {true, false, true}},
    };
    for (const auto& c : cases) {
        // The rows share one hint, so the pictures are cleared first and the result depends on
        // this row's two kinds alone.
        hint->clearIcons();
        hint->setKind(c.before);
        hint->setKind(c.kind);
        for (int i = 0; i < 3; ++i) {
            // Icons are numbered from 1 in the hint and from 0 in the table, hence the i + 1.
            EXPECT_EQ(hint->getIcon(i + 1)->isVisible(), c.icons[i])
                << "icon " << i + 1 << " of kind " << c.kind << " after kind " << c.before;
        }
    }
}

}  // namespace
}  // namespace vek::test
