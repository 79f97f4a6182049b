// The third level's fruit and bear lessons on the player's road, at the game's HUD: the fruit's
// arrow and its spotlight stay on the fruit while it flies in and where it rests, at window
// sizes from 16:9 to 5:4; a bear the player caged before its lesson came is not spoken of as still
// free, and the lessons go on at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Matrix4f.h"
#include "hud/Hint.h"
#include "model/Creature.h"
#include "model/Shooting.h"
#include "resource/LocaleManager.h"
#include "resource/MOModel.h"
#include "tutorial/TutorialRun.h"

namespace vek::test {
namespace {

constexpr TutorialLevel kThirdLevel{"3_milk_for_the_village", 2, 34};
// The fruit's lesson stands at this step while it waits for the click.
constexpr int32_t kFruitStep = 25;
// How far the arrow bobs back from its tip's place, in pixels.
constexpr float kBob = 50.0f;
// The drawn ashberry's reach round its middle, in world units (its berries at 2.5 times).
constexpr float kFruitReach = 20.0f;

struct LessonWindow {
    int width;
    int height;
};

class ThirdLevelLessonsTest : public TutorialRunTest {
protected:
    void SetUp() override {
        TutorialRunTest::SetUp();
        ASSERT_TRUE(tesk::LocaleManager::getInstance()->loadTable());
    }
    // Where a point of the farm shows now, through the camera the farm is drawn with.
    tesk::Vector3f onScreen(const tesk::Vector3f& point) {
        tesk::Renderer& renderer = *PlayEnvironment::get().renderer;
        renderer.applyCamera();
        const tesk::Matrix4f world;
        tesk::Vector3f screen;
        renderer.project(point, screen, &world, nullptr, nullptr);
        return screen;
    }
    const Shooting* fruit() {
        for (const auto& entity : scene->getMolesAndTargets()) {
            const auto* target = dynamic_cast<const Shooting*>(entity.get());
            if (target != nullptr && !target->isDead() && target->getSubKind() == Shooting::kAshberry) {
                return target;
            }
        }
        return nullptr;
    }
    const Creature* bear() {
        for (const Creature* creature : scene->getCreatures()) {
            if (creature->getType() == Creature::kBear && !creature->isDead()) {
                return creature;
            }
        }
        return nullptr;
    }
    // The lesson's words on the screen now, if its box shows any.
    std::string lessonShown() {
        GameMenu& menu = *scene->getMenu();
        return menu.isTutorialDialogShown() && menu.isDialogShown() ? menu.getLessonKey() : "";
    }
};

class FruitLessonTest : public ThirdLevelLessonsTest, public ::testing::WithParamInterface<LessonWindow> {
protected:
    void SetUp() override {
        ThirdLevelLessonsTest::SetUp();
        resize(GetParam().width, GetParam().height);
    }
    void TearDown() override {
        ThirdLevelLessonsTest::TearDown();
        resize(1280, 800);
    }
};

std::string at(float x, float y) { return "(" + std::to_string(int(x)) + ", " + std::to_string(int(y)) + ")"; }

// From the frame the fruit comes until the player clicks it, as long as a slow player looks:
// the fruit and its arrow inside the window, the arrow's tip at the fruit's side and its middle
// at the fruit's height, the settled spotlight's centre on the fruit, and the arrow's words
// leave the fruit in sight. The narrowest view the options offer too.
TEST_P(FruitLessonTest, TheFruitsArrowAndSpotlightStayOnTheFruit) {
    open(kThirdLevel, true);
    LessonFollower player(*scene, *PlayEnvironment::get().renderer, [this] { frame(); });
    followTo(player, kQuickFrames, kFruitStep);
    GameTutorial& tutorial = *scene->getTutorial();
    ASSERT_EQ(tutorial.getStep(), kFruitStep);
    std::string arrowMiss;
    std::string spotMiss;
    std::string hidden;
    std::string outside;
    bool settled = false;
    for (int i = 0; i < 160 && tutorial.getStep() == kFruitStep; ++i) {
        frame();
        const Shooting* ashberry = fruit();
        ASSERT_NE(ashberry, nullptr) << "frame " << i;
        const tesk::Vector3f middle = ashberry->getModel()->transform.getTranslation();
        const tesk::Vector3f seen = onScreen(middle);
        const float reach = std::max(8.0f, std::fabs(onScreen(middle + tesk::Vector3f(0, 0, kFruitReach)).y - seen.y));
        const std::string where = "frame " + std::to_string(i) + ": the fruit at " + at(seen.x, seen.y) + " reach " +
                                  std::to_string(int(reach));
        const float width = static_cast<float>(GetParam().width);
        const float height = static_cast<float>(GetParam().height);
        if ((seen.x - reach < 0.0f || seen.x + reach > width || seen.y - reach < 0.0f || seen.y + reach > height) &&
            outside.empty()) {
            outside = where;
        }
        const NotifyControl* note = scene->getMenu()->findNotification("tut3_arrow24_x");
        ASSERT_NE(note, nullptr) << where;
        ASSERT_NE(note->getArrow(), nullptr);
        if (note->getArrow()->isVisible()) {
            // The arrow stands left of the fruit and points right; it bobs back from its tip.
            const tesk::Rect arrow = note->getArrow()->GetAbsoluteRect();
            if ((arrow.left < 0.0f || arrow.right > width || arrow.top < 0.0f || arrow.bottom > height) &&
                outside.empty()) {
                outside = where + ", the arrow at " + at(arrow.left, arrow.top) + " to " + at(arrow.right, arrow.bottom);
            }
            const float tipY = (arrow.top + arrow.bottom) / 2.0f;
            const bool onIt = std::fabs(tipY - seen.y) <= reach && arrow.right <= seen.x + reach &&
                              arrow.right >= seen.x - reach - kBob - 2.0f;
            if (!onIt && arrowMiss.empty()) {
                arrowMiss = where + ", the arrow's tip at " + at(arrow.right, tipY);
            }
            Hint* words = note->getHint();
            if (words != nullptr && words->isVisible() && hidden.empty()) {
                const tesk::Rect bubble = words->getContentRect();
                if (seen.x + reach > bubble.left && seen.x - reach < bubble.right && seen.y + reach > bubble.top &&
                    seen.y - reach < bubble.bottom) {
                    hidden = where + ", the words over it at " + at(bubble.left, bubble.top) + " to " +
                             at(bubble.right, bubble.bottom);
                }
            }
        }
        if (scene->getScreenEffectState() == 5) {
            settled = true;
            const tesk::Vector3f spot = scene->getScreenEffectCurrent();
            if (std::hypot(spot.x - seen.x, spot.y - seen.y) > reach && spotMiss.empty()) {
                spotMiss = where + ", the spotlight's centre at " + at(spot.x, spot.y);
            }
        }
    }
    EXPECT_EQ(tutorial.getStep(), kFruitStep) << "the step waits for the player's click";
    EXPECT_TRUE(settled) << "the spotlight never settled round the fruit";
    EXPECT_EQ(arrowMiss, "");
    EXPECT_EQ(spotMiss, "");
    EXPECT_EQ(hidden, "");
    EXPECT_EQ(outside, "") << "outside the window";
    // And the player's click where the arrow points takes the fruit.
    player.setRestFrames(0);
    followTo(player, kQuickFrames, kFruitStep + 1);
    EXPECT_GT(tutorial.getStep(), kFruitStep) << "after " << player.lastAction();
}

// A player who cages the bear in the two seconds before its lesson speaks: the lesson never
// says to cage it nor points at the carried bear, and "Caught!" comes at once
// instead of once the bear is in the storage.
TEST_F(ThirdLevelLessonsTest, ABearCagedBeforeItsLessonIsNotSpokenOfAsFree) {
    open(kThirdLevel, true);
    LessonFollower player(*scene, *PlayEnvironment::get().renderer, [this] { frame(); });
    followTo(player, kQuickFrames, 19);
    GameTutorial& tutorial = *scene->getTutorial();
    ASSERT_EQ(tutorial.getStep(), 19) << "the bear's two seconds before its lesson";
    ASSERT_NE(bear(), nullptr);
    for (int click = 0; click < 20 && bear() != nullptr && bear()->getAction() != Creature::kCarry; ++click) {
        player.clickThing(static_cast<int32_t>(bear()->getPickId()));
    }
    ASSERT_NE(bear(), nullptr);
    ASSERT_EQ(bear()->getAction(), Creature::kCarry) << "caged and on its way to the storage";
    ASSERT_LE(tutorial.getStep(), 19) << "the player was quicker than the lesson";
    std::string spoken;
    int framesToCaught = -1;
    for (int i = 0; i < 100 && framesToCaught < 0; ++i) {
        frame();
        if (lessonShown() == "$tutorial_3_9") {
            spoken = "the caging words at frame " + std::to_string(i);
        }
        if (scene->isArrowShown("tut3_arrow23")) {
            spoken = "the arrow on the caged bear at frame " + std::to_string(i);
        }
        if (lessonShown() == "$tutorial_3_10") {
            framesToCaught = i;
        }
    }
    EXPECT_EQ(spoken, "");
    ASSERT_GE(framesToCaught, 0) << "no \"Caught!\" at step " << tutorial.getStep();
    EXPECT_LE(framesToCaught, 2000 / static_cast<int>(kFrameMs) + 4) << "\"Caught!\" waited for the carried bear";
}

// The lesson speaks while the bear is free; caging it then ends the step at once.
TEST_F(ThirdLevelLessonsTest, ABearCagedDuringItsLessonEndsItAtOnce) {
    open(kThirdLevel, true);
    LessonFollower player(*scene, *PlayEnvironment::get().renderer, [this] { frame(); });
    followTo(player, kQuickFrames, 21);
    GameTutorial& tutorial = *scene->getTutorial();
    ASSERT_EQ(tutorial.getStep(), 21);
    EXPECT_EQ(lessonShown(), "$tutorial_3_9");
    for (int click = 0; click < 20 && bear() != nullptr && bear()->getAction() != Creature::kCarry; ++click) {
        player.clickThing(static_cast<int32_t>(bear()->getPickId()));
    }
    ASSERT_NE(bear(), nullptr);
    ASSERT_EQ(bear()->getAction(), Creature::kCarry);
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    EXPECT_GT(tutorial.getStep(), 21) << "the lesson waits for the carried bear";
    EXPECT_NE(lessonShown(), "$tutorial_3_9");
}

INSTANTIATE_TEST_SUITE_P(Sizes, FruitLessonTest,
                         ::testing::Values(LessonWindow{1280, 720}, LessonWindow{1920, 1080}, LessonWindow{1024, 768},
                                           LessonWindow{1280, 1024}),
                         [](const ::testing::TestParamInfo<LessonWindow>& info) {
                             return "At" + std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace vek::test
