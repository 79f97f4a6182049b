// A town level opened for the first time, on the real scene, HUD, content and level script: its
// first-time notes come up over the farm as soon as the goals are read, and hold the world still.
#include <gtest/gtest.h>

#include "core/Rect.h"
#include "model/Creature.h"
#include "tutorial/TutorialRun.h"

namespace vek::test {
namespace {

class OpeningNotesTest : public TutorialRunTest {};

// The level's own animals stand on the ground inside the field from the first frame; none hangs
// in the air over the houses while the notes are up.
TEST_F(OpeningNotesTest, TheLevelsAnimalsStandInTheirPenWhileTheNotesAreUp) {
    profile->resetProgress();
    profile->setTutorialOff(1);
    profile->setHintsOff(0);
    // Town, three cows, and a separator and a butter churn whose notes the player has not read.
    open(TutorialLevel{"23_butter_and_cream", 22, 0}, true);
    ASSERT_NE(scene, nullptr);
    const auto expectOnTheGround = [this](const char* when) {
        ASSERT_FALSE(scene->getCreatures().empty()) << when;
        const tesk::Rect field = scene->getFieldRect();
        for (const Creature* animal : scene->getCreatures()) {
            const tesk::Vector3f at = animal->getPosition();
            EXPECT_FLOAT_EQ(at.z, 0.0f) << when << ": animal " << animal->getId();
            EXPECT_NE(animal->getAction(), Creature::kFall) << when << ": animal " << animal->getId();
            EXPECT_TRUE(at.x >= field.left && at.x <= field.right && at.y >= field.top && at.y <= field.bottom)
                << when << ": animal " << animal->getId() << " at (" << at.x << ", " << at.y << ")";
        }
    };
    expectOnTheGround("loaded");
    frame();
    expectOnTheGround("the first frame");
    for (int i = 0; i < 400 && scene->getStatus() != GAME_STATUS_TUTORIAL_DIALOG; ++i) {
        if (scene->getStatus() == GAME_STATUS_GOALS_SCREEN) {
            continuePastGoals();
        }
        frame();
    }
    ASSERT_EQ(scene->getStatus(), GAME_STATUS_TUTORIAL_DIALOG) << "the level's first-time notes come up";
    expectOnTheGround("the notes up");
}

}  // namespace
}  // namespace vek::test
