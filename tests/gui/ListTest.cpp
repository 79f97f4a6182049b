/*
 * Checks where a List puts its items, how far it scrolls, what it clips and where it sends the
 * pointer. Item positions and sizes are fractions of the list, so 0.25 is 100 pixels here, while
 * the scroll bar counts in pixels. Draw() does the layout: it places the items and gives the bar
 * its content size, so the tests set a layout or scroll, draw, and only then read positions back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LayoutFixture.h"
#include "gui/List.h"
#include "gui/Panel.h"
#include "gui/Window.h"

namespace tesk::test {
namespace {

using namespace tesk::GUI;

// An item that counts its draws and keeps the size the menus give it.
class Item : public Control {
public:
    Item(float width, float height) : Control(kKindButton, "item", nullptr) {
        set_width(width);
        set_height(height);
    }
    // Sends nothing to the renderer, so in a test that counts the device's draws the items add
    // none.
    void Draw() override { ++draws; }
    int draws = 0;
};

// A 400 x 400 list at (100, 100) in a full-screen window.
class ListTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        window.set_positioning(kAbsolute);
        window.set_rect(0, 0, 1280, 720);
        window.set_limited(true);
        list = new List("list", &window);
        list->set_positioning(kAbsolute);
        list->set_rect(100, 100, 500, 500);
        list->SetSkin(skin, "whatever");
        window.addChild(list);
    }
    // The pointers come back in the order of adding, so items[i] is the i-th item of the list.
    std::vector<Item*> fill(int count, float width = 0.25f, float height = 0.25f) {
        std::vector<Item*> items;
        for (int i = 0; i < count; ++i) {
            items.push_back(new Item(width, height));
            list->AddItem(items.back());
        }
        return items;
    }
    // Built with the fixture object, before SetUp() sets the window size and renderer, and
    // destroyed after TearDown() has removed the renderer.
    Window window{"w", nullptr};
    List* list = nullptr;
};

TEST_F(ListTest, GridRowsAndScrollExtent) {
    struct Case {
        int items;
        float cellWidth;
        int columns;
        float content;  // in list heights
        bool sliderDrawn;
    };
    // Rows are the item count over the columns, rounded up: 10 items in 4 columns make 3 rows, 3 x
    // 0.25 = 0.75 of the list. Twenty make 5 rows, 1.25, which overflows and brings out the
    // slider. A cell of zero width falls back to one column.
    const Case cases[] = {
        {10, 0.25f, 4, 0.75f, false}, {20, 0.25f, 4, 1.25f, true},
        {3, 1.5f, 1, 0.75f, false},  // a cell wider than the list still makes one column
        {5, 0.0f, 1, 1.25f, true},    {0, 0.25f, 4, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items << " items, cell " << c.cellWidth);
        list->DeleteAll();
        fill(c.items);
        list->set_layout(List::kGrid);
        list->set_cellSize(c.cellWidth, 0.25f);
        EXPECT_EQ(list->columns(), c.columns);
        device->clearRecords();
        list->Draw();
        // Quads the renderer still holds must reach the device before its draws are counted.
        DeviceManager::getInstance()->getRenderer()->flush();
        EXPECT_FLOAT_EQ(list->scrollBar().get_contentSize(), c.content * 400.0f);
        EXPECT_FLOAT_EQ(list->scrollBar().get_viewSize(), 400.0f);
        EXPECT_EQ(device->getDraws().size(), c.sliderDrawn ? 1u : 0u);
        for (int i = 0; i < 20; ++i) {
            list->scrollBar().ScrollDown();
        }
        // Only content taller than the list can scroll: 1.25 x 400 is 500 pixels, less the 400 in
        // view leaves an offset of 100.
        if (c.content > 1.0f) {
            EXPECT_FLOAT_EQ(list->scrollBar().getOffset(), (c.content - 1.0f) * 400.0f);
        }
    }
}

TEST_F(ListTest, ScrollingMovesTheGridAndHidesRowsOutOfView) {
    auto items = fill(24);  // six rows of a quarter of the list
    list->set_layout(List::kGrid);
    list->Draw();
    EXPECT_FLOAT_EQ(items[0]->get_x(), 0.0f);
    EXPECT_FLOAT_EQ(items[3]->get_x(), 0.75f) << "four cells fit one row";
    EXPECT_FLOAT_EQ(items[4]->get_y(), 0.25f);
    // Rows start at 0, 0.25 and so on: items 16 to 19 at exactly 1.0, the bottom edge, and items
    // 20 to 23 at 1.25.
    EXPECT_EQ(items[16]->draws, 1) << "a row starting on the bottom edge is still laid out";
    EXPECT_FALSE(items[20]->isVisible()) << "the sixth row starts below the list";
    EXPECT_EQ(items[20]->draws, 0);

    // A notch is 0.05, as the step up to 0.95 below shows, so twenty reach the end and the other
    // ten check that the position stops at 1.
    for (int i = 0; i < 30; ++i) {
        list->OnWheelDown(0, 0);
    }
    EXPECT_FLOAT_EQ(list->scrollBar().get_position(), 1.0f);
    EXPECT_FLOAT_EQ(list->scrollBar().getOffset(), 200.0f) << "content 1.5 x 400 less the view";
    // The wheel moves only the bar; the items follow at this draw. The offset of 200 pixels is 0.5
    // of the list, so item 4 goes from 0.25 to -0.25 and item 20 from 1.25 to 0.75.
    list->Draw();
    EXPECT_FALSE(items[0]->isVisible()) << "scrolled out above";
    EXPECT_TRUE(items[4]->isVisible()) << "its bottom touches the top edge";
    EXPECT_FLOAT_EQ(items[4]->get_y(), -0.25f);
    EXPECT_FLOAT_EQ(items[8]->get_y(), 0.0f);
    EXPECT_TRUE(items[20]->isVisible());
    EXPECT_FLOAT_EQ(items[20]->get_y(), 0.75f);

    list->OnWheelUp(0, 0);
    EXPECT_FLOAT_EQ(list->scrollBar().get_position(), 0.95f);
    list->set_scrollBarShown(false);
    list->OnWheelUp(0, 0);
    EXPECT_FLOAT_EQ(list->scrollBar().get_position(), 0.95f) << "the wheel needs a shown bar";
    list->Draw();
    EXPECT_FLOAT_EQ(items[0]->get_y(), 0.0f) << "without the bar the offset does not apply";
}

TEST_F(ListTest, TableAlignmentPlacesRows) {
    struct Case {
        const char* align;
        float lastRowFirstX;  // fraction of the list width
    };
    // Six items leave two for the last row. They take 0.5 of the width, and centring halves the
    // free 0.5, hence 0.25. Left comes last because the check after the loop relies on it.
    for (const Case& c : {Case{"center", 0.25f}, Case{"right", 0.0f}, Case{"left", 0.0f}}) {
        SCOPED_TRACE(c.align);
        list->DeleteAll();
        auto items = fill(6);
        list->SetProperty("tablealign", c.align);
        list->set_layout(List::kGrid);
        list->Draw();
        EXPECT_FLOAT_EQ(items[0]->get_x(), 0.0f) << "a full row starts at the left edge";
        EXPECT_FLOAT_EQ(items[4]->get_x(), c.lastRowFirstX) << "two items left in a four-cell row";
        EXPECT_FLOAT_EQ(items[5]->get_x(), c.lastRowFirstX + 0.25f);
    }
    list->SetProperty("tablealign", "middle");
    EXPECT_EQ(list->get_tableAlign(), List::kAlignLeft) << "an unknown value changes nothing";
}

TEST_F(ListTest, ColumnAndRowLayouts) {
    auto items = fill(6, 0.2f, 0.3f);
    items[1]->set_visible(false);
    list->set_layout(List::kColumn);
    list->Draw();
    EXPECT_FLOAT_EQ(items[0]->get_y(), 0.0f);
    EXPECT_FLOAT_EQ(items[2]->get_y(), 0.3f) << "hidden items take no room";
    // Items 0, 2 and 3 stand above it, 3 x 0.3 = 0.9. Item 5 would start at 1.2, past the bottom.
    EXPECT_FLOAT_EQ(items[4]->get_y(), 0.9f);
    EXPECT_EQ(items[4]->draws, 1);
    EXPECT_EQ(items[5]->draws, 0) << "the column stops below the list";

    list->set_layout(List::kRow);
    list->Draw();
    // Six items 0.2 wide centred: the row starts at 0.5 - 0.6.
    EXPECT_NEAR(items[0]->get_x(), -0.1f, 1e-5f);
    // Hidden item 1 counts in the width that centres the row but takes no place in it, so item 2
    // stands one step of 0.2 after item 0.
    EXPECT_NEAR(items[2]->get_x(), 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(items[2]->get_y(), 0.0f);
}

TEST_F(ListTest, ItemsDrawClippedToTheList) {
    auto* panel = new Panel("panel", nullptr);
    panel->set_rect(0.0f, 0.0f, 1.0f, 2.0f);  // taller than the list
    panel->SetSkin(skin, "default");
    list->AddItem(panel);
    list->set_scrollBarShown(false);
    device->clearRecords();
    // There is no flush here: the panel's draw must have reached the device by the time the list
    // returns, while the scissor was still on.
    list->Draw();
    ASSERT_EQ(device->getDraws().size(), 1u);
    const auto& draw = device->getDraws()[0];
    EXPECT_EQ(draw.renderStates[gfx::RS::ScissorTestEnable], 1u);
    EXPECT_EQ(draw.scissor.left, 100);
    EXPECT_EQ(draw.scissor.top, 100);
    EXPECT_EQ(draw.scissor.right, 500);
    EXPECT_EQ(draw.scissor.bottom, 500);
    EXPECT_EQ(DeviceManager::getInstance()->getRenderer()->getRenderState(gfx::RS::ScissorTestEnable), 0u)
        << "clipping ends with the list";
    const Rect r = panel->GetAbsoluteRect();
    EXPECT_FLOAT_EQ(r.left, 100.0f) << "items are placed in the list's rectangle";
    EXPECT_FLOAT_EQ(r.bottom, 900.0f);
}

TEST_F(ListTest, DraggingTheSliderFollowsThePointerNearTheBar) {
    fill(20);
    list->set_layout(List::kGrid);
    list->Draw();
    ScrollBar& bar = list->scrollBar();
    const Rect r = bar.GetAbsoluteRect();
    EXPECT_FLOAT_EQ(r.left, 470.0f);
    EXPECT_FLOAT_EQ(r.top, 110.0f);
    EXPECT_FLOAT_EQ(r.bottom, 490.0f);
    // Hides the fixture's recording device of the same name for the rest of this test.
    DeviceManager* device = DeviceManager::getInstance();
    device->dispatchPointerButton(480, 300, 1, 0);
    // The window routes the press to the bar. The later moves and the release go to the device
    // manager alone, and the bar picks them up when the list draws.
    window.dispatchPointer(2, 480, 300, 0);
    window.dispatchPointer(0, 480, 300, 1);
    ASSERT_TRUE(bar.isDragging()) << "a press on the bar inside the list starts a drag";
    struct Case {
        int32_t pointerY;
        float position;
    };
    // Half way; 60 pixels above (too far: no change); 40 above (top); 40 below (bottom); 110 below.
    for (const Case& c :
         {Case{300, 0.5f}, Case{50, 0.5f}, Case{70, 0.0f}, Case{530, 1.0f}, Case{600, 1.0f}}) {
        // The bar spans 110 to 490, so 300 is its middle, 0.5. A pointer too far away keeps the
        // previous position, so the order of the cases matters.
        device->dispatchPointerMove(480, c.pointerY);
        list->Draw();
        EXPECT_FLOAT_EQ(bar.get_position(), c.position) << c.pointerY;
    }
    device->dispatchPointerButton(480, 300, 1, 1);
    list->Draw();
    EXPECT_FALSE(bar.isDragging());
}

TEST_F(ListTest, PointerReachesTheItemsAndClearKeepsThemUntilPurged) {
    auto items = fill(2, 1.0f, 0.5f);
    list->set_layout(List::kColumn);
    list->Draw();
    // The first argument is the action: 2 moves, 0 presses, 1 releases. Item 0 fills the upper
    // half of the list, 100 to 300, so y 150 hits it.
    window.dispatchPointer(2, 200, 150, 0);
    window.dispatchPointer(0, 200, 150, 1);
    EXPECT_TRUE(items[0]->isPressed());
    EXPECT_FALSE(items[1]->isPressed());
    window.dispatchPointer(1, 200, 150, 1);
    EXPECT_FALSE(items[0]->isPressed());
    window.dispatchPointer(2, 900, 600, 0);
    EXPECT_FALSE(items[0]->isHovered()) << "leaving the list leaves its items";
    // Clearing empties the children at once but leaves both items counted as removed, and it
    // resets the bar's content size without a draw.
    list->Clear();
    EXPECT_TRUE(list->GetContainer()->children().empty());
    EXPECT_EQ(list->GetContainer()->getRemovedCount(), 2u);
    EXPECT_FLOAT_EQ(list->scrollBar().get_contentSize(), 0.0f);
}

}  // namespace
}  // namespace tesk::test
