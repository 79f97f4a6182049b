// The text bubble of a world arrow on windows of two sizes, with identity matrices (a world
// point's x and y are its place in the screen's -1..1 range): beside the arrow where there is
// room, above or below it near a screen edge, and always inside the screen.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "HudFixture.h"
#include "gui/Image.h"
#include "hud/Hint.h"
#include "hud/NotifyControl.h"
#include "hud/UINotifications.h"

namespace vek::test {
namespace {

const char* kLayout = R"(<ui version="0.1"><widget class="TESKWindow" name="gameplay"><property>
    <rect><x>0</x><y>0</y><width>1</width><height>1</height></rect></property><item>
    <widget class="TESKWindow" name="hud"><property>
      <rect><x>0</x><y>0</y><width>1</width><height>1</height></rect><visible>true</visible></property>
    </widget></item></widget></ui>)";

// Each parameter is a window width and height in pixels. GoogleTest constructs the fixture before
// it calls SetUp, so the size is already in place when the base SetUp runs.
class ArrowBubbleTest : public HudTest, public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
    ArrowBubbleTest() {
        windowWidth = std::get<0>(GetParam());
        windowHeight = std::get<1>(GetParam());
    }
    void SetUp() override {
        HudTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the layout would be loaded on a half-built fixture.
        if (HasFatalFailure()) {
            return;
        }
        manager = loadMenu(kLayout, nullptr, windowWidth, windowHeight);
        notes.setMenuManager(manager.get());
    }
    // The arrow shown and bobbing for a while, as on screen.
    NotifyControl* show(float x, float y, int side) {
        NotifyControl* arrow = notes.addWorldArrow("tut", u"Click the storage to see your goods.", x, y, 0, side);
        // 40 frames of 16 ms make 640 ms. The clock moves before each update, so the rectangles
        // are measured on a moving arrow and not on its first frame.
        for (int f = 0; f < 40; ++f) {
            tick(16);
            notes.update(true);
        }
        return arrow;
    }

    // Declared before notes, which holds a plain pointer to it: members are destroyed in reverse
    // order, so the manager outlives notes.
    std::unique_ptr<tesk::GUI::MenuManager> manager;
    UINotifications notes;
};

// The comparisons are strict, so rectangles that merely touch do not overlap: one ending at x 100
// and one starting at 100 give false.
bool overlaps(const tesk::Rect& a, const tesk::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST_P(ArrowBubbleTest, TheBubbleStaysOnScreenAndOffItsArrow) {
    // kAny asks only that the bubble stays on the screen; it may then cover its arrow.
    enum Where { kBeside, kAbove, kBelow, kAny };
    // A place p from -1 to 1 falls at (p + 1) / 2 of the width: x 0.56 gives 0.78, about 799
    // pixels of 1024 or 1248 of 1600. A larger y is higher on the screen.
    struct Case {
        const char* what;
        float x, y;
        int side;
        Where where;
    };
    // The storage of the second level stands at 0.78 of the screen's width.
    const Case cases[] = {
        {"pointing left near the right edge", 0.56f, -0.4f, 3, kAbove},
        {"pointing right near the left edge", -0.56f, -0.4f, 2, kAbove},
        {"pointing left with room", -0.5f, 0.0f, 3, kBeside},
        {"pointing right with room", 0.5f, 0.0f, 2, kBeside},
        {"pointing left in the top right corner", 0.7f, 0.95f, 3, kBelow},
        {"pointing down at the right edge", 0.97f, 0.0f, 0, kAny},
        {"pointing up at the left edge", -0.97f, 0.0f, 1, kAny},
    };
    const float width = static_cast<float>(windowWidth);
    const float height = static_cast<float>(windowHeight);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NotifyControl* arrow = show(c.x, c.y, c.side);
        ASSERT_NE(arrow, nullptr);
        ASSERT_TRUE(arrow->getHint()->isVisible());
        const tesk::Rect text = arrow->getHint()->getContentRect();
        const tesk::Rect pointer = arrow->getArrow()->GetAbsoluteRect();
        // An empty rectangle at the origin would pass the four edge checks below, so the bubble
        // must first prove to have a real width.
        ASSERT_GT(text.right - text.left, 100.0f) << "a bubble with its text";
        EXPECT_GE(text.left, 0.0f);
        EXPECT_LE(text.right, width);
        EXPECT_GE(text.top, 0.0f);
        EXPECT_LE(text.bottom, height);
        if (c.where != kAny) {
            EXPECT_FALSE(overlaps(text, pointer));
        }
        switch (c.where) {
            case kBeside:
                // An arrow pointing left (side 3) has its bubble on the right, behind its tail;
                // one pointing right has it on the left.
                EXPECT_TRUE(c.side == 3 ? text.left >= pointer.right : text.right <= pointer.left);
                // Together these two lines require a shared stretch of height, so a bubble placed
                // diagonally from the arrow fails.
                EXPECT_LT(text.top, pointer.bottom);
                EXPECT_GT(text.bottom, pointer.top);
                break;
            case kAbove:
                // Pixel y grows downwards, so above means that the bubble's bottom is at or before
                // the arrow's top.
                EXPECT_LE(text.bottom, pointer.top);
                EXPECT_LT(text.left, pointer.right);
                EXPECT_GT(text.right, pointer.left);
                break;
            case kBelow:
                EXPECT_GE(text.top, pointer.bottom);
                break;
            case kAny:
                break;
        }
        // The cases share one notes object and the name "tut", so the old arrow is cleared and one
        // update run before the next is added.
        notes.clearNotifications();
        notes.update(true);
    }
}

// The two sizes differ in shape as well, 4:3 and 16:9, and each runs the whole table as a test of
// its own.
INSTANTIATE_TEST_SUITE_P(WindowSizes, ArrowBubbleTest,
                         ::testing::Values(std::make_tuple(1024, 768), std::make_tuple(1600, 900)));

}  // namespace
}  // namespace vek::test
