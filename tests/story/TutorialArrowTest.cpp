// The in-level menu's tutorial texts in the dialogue window it inherits, on the shipped layouts.
#include <gtest/gtest.h>

#include "gui/Window.h"
#include "ingame/InGameFixture.h"
#include "level/GameStatus.h"

namespace vek::test {
namespace {

// A lesson that waits for "next" points at it; one that waits for the player does not.
TEST_F(InGameTest, ALessonWaitingForNextPointsAtIt) {
    scene.statusStack().back() = GAME_STATUS_PLAY;
    menu->openTutorialDialog(true);
    menu->showTutorialDialog(u"Welcome to the farm.", true);
    for (int i = 0; i < 200 && (!menu->isDialogShown() || menu->isAnimating()); ++i) {
        frame(33);
    }
    ASSERT_TRUE(menu->isDialogShown());
    tesk::GUI::Window* dialogue = menu->menus().findMenu("cutscene");
    ASSERT_NE(dialogue, nullptr);
    tesk::GUI::Control* arrow = dialogue->findControl("help_next_arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->isVisible());
    menu->showTutorialDialog(u"Click the well.", false);
    EXPECT_FALSE(arrow->isVisible());
}

}  // namespace
}  // namespace vek::test
