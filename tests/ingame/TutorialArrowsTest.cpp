// The tutorial's arrows and notes on the loaded in-level menu: control targets found by id,
// names kept once, notes without an arrow, and nothing for a target that has no control.
#include <gtest/gtest.h>

#include "hud/NotifyControl.h"
#include "ingame/InGameFixture.h"

namespace vek::test {
namespace {

TEST_F(InGameTest, TutorialControlArrowsPointAtTheirHudControlOnce) {
    tesk::Rect rect;
    ASSERT_TRUE(menu->findControlRect(1010, rect));
    const tesk::Rect button = hud("buy-chicken")->GetAbsoluteRect();
    EXPECT_EQ(rect.left, button.left);
    EXPECT_EQ(rect.bottom, button.bottom);

    menu->addControlArrow("tut1_5", "$tutorial_1_5", 1010, 330, 150);
    ASSERT_TRUE(menu->hasNotification("tut1_5"));
    const size_t count = menu->notifications().size();
    NotifyControl* arrow = menu->findNotification("tut1_5");
    EXPECT_NE(arrow->getArrow(), nullptr);
    menu->addControlArrow("tut1_5", "", 1020, 330, 150);
    EXPECT_EQ(menu->notifications().size(), count) << "a name already shown keeps its arrow";
    EXPECT_EQ(menu->findNotification("tut1_5"), arrow);

    menu->remove("tut1_5");
    frame(16);
    EXPECT_FALSE(menu->hasNotification("tut1_5"));
}

TEST_F(InGameTest, TutorialNotesAndMissingTargets) {
    // A text hint without an arrow.
    menu->addControlArrow("tut_note", "$tutorial_1_9", 1001, 330, 150);
    ASSERT_TRUE(menu->hasNotification("tut_note"));
    EXPECT_EQ(menu->findNotification("tut_note")->getArrow(), nullptr);
    ASSERT_NE(menu->findNotification("tut_note")->getHint(), nullptr);

    // No such target, and a board that is not built: nothing is shown.
    tesk::Rect rect;
    EXPECT_FALSE(menu->findControlRect(999, rect));
    menu->addControlArrow("none", "", 999, 330, 150);
    menu->addControlArrow("board", "", 1300, 330, 150);
    EXPECT_FALSE(menu->hasNotification("none"));
    EXPECT_FALSE(menu->hasNotification("board"));

    menu->clearNotifications();
    EXPECT_FALSE(menu->hasNotification("tut_note"));
}

}  // namespace
}  // namespace vek::test
