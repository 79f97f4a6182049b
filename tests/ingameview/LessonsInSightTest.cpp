// The first two levels' lessons at the window's size (QUORLUND_VIEW_SIZE; the test command runs
// this program at every size the options offer), followed as a new player follows them: at every
// frame a lesson waits for the player, what its arrow points at and the arrow itself lie inside
// the window and clear of the lesson's box and portrait. The frames are saved for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "FarmGlEnvironment.h"
#include "core/Timer.h"
#include "gui/Image.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "hud/GameMenu.h"
#include "hud/NotifyControl.h"
#include "level/GameTutorial.h"
#include "model/Entity.h"
#include "model/ProfileManager.h"
#include "support/CapturedLog.h"
#include "support/LessonFollower.h"

namespace vek::test {
namespace {

constexpr uint32_t kFrameMs = 50;
// The dim layer's state once it stands around its control.
constexpr int32_t kEffectSettled = 5;

class LessonScene : public FarmScene {
public:
    using FarmScene::FarmScene;
    void showArrow(const std::string& name, const std::string& text, int32_t target, int32_t amplitude,
                   int32_t period) override {
        FarmScene::showArrow(name, text, target, amplitude, period);
        if (follower != nullptr) {
            follower->onArrow(name, target);
        }
    }
    LessonFollower* follower = nullptr;
};

bool overlaps(const tesk::Rect& a, const tesk::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
bool inside(const tesk::Rect& r) {
    return r.left >= 0.0f && r.top >= 0.0f && r.right <= float(kWidth) && r.bottom <= float(kHeight);
}
bool covers(const tesk::Rect& r, float x, float y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }
std::string text(const tesk::Rect& r) {
    return "(" + std::to_string(int(r.left)) + ", " + std::to_string(int(r.top)) + ", " + std::to_string(int(r.right)) +
           ", " + std::to_string(int(r.bottom)) + ")";
}

class LessonsInSightTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlEnvironment& env = GlEnvironment::get();
        ASSERT_NE(env.window->getNativeWindow(), nullptr) << env.window->error();
        profile = ProfileManager::getInstance();
        profile->resetProgress();
        profile->setTutorialOff(0);
        tesk::Timer* timer = tesk::Timer::getInstance();
        timer->setTickSource([this] { return now_; });
        timer->start(tesk::Timer::kRealClock);
    }
    void TearDown() override {
        GlEnvironment::get().host->onDraw = nullptr;
        scene.reset();
        tesk::Timer::getInstance()->reset();
    }
    void open(const char* level, int32_t location) {
        profile->setCurrentLevel(level);
        scene = std::make_unique<LessonScene>(location);
        scene->load();
        GlEnvironment::get().host->onDraw = [this] { scene->frame(); };
    }
    void frame() {
        now_ += kFrameMs;
        tesk::Timer::getInstance()->update();
        ASSERT_EQ(GlEnvironment::get().renderer->renderFrame(), 0);
    }
    tesk::GUI::Control* dialog(const char* name) {
        return findBelow(scene->getMenu()->menus().getWindow("cutscene"), name);
    }
    // What covers the farm and the HUD while a lesson talks: its box and its speaker.
    std::vector<tesk::Rect> lessonBoxes() {
        std::vector<tesk::Rect> boxes;
        if (!scene->getMenu()->isTutorialDialogShown()) {
            return boxes;
        }
        for (const char* name : {"cutscene-windows", "cutscene-icon"}) {
            if (tesk::GUI::Control* control = dialog(name); control != nullptr && control->isVisible()) {
                boxes.push_back(control->GetAbsoluteRect());
            }
        }
        return boxes;
    }
    // Every tutorial arrow on screen now: the arrow inside the window and clear of the lesson's
    // box, and what it points at (an entity's middle) inside and clear too.
    void checkArrows(const char* level) {
        const std::vector<tesk::Rect> boxes = lessonBoxes();
        const int32_t step = scene->getTutorial()->getStep();
        for (const NotifyControl* note : scene->getMenu()->notifications()) {
            if (note->getName().rfind("tut", 0) != 0 || note->getArrow() == nullptr || !note->getArrow()->isVisible()) {
                continue;
            }
            const std::string where = std::string(level) + " step " + std::to_string(step) + " " + note->getName();
            if (!seen.insert(where).second) {
                continue;
            }
            const tesk::Rect arrow = note->getArrow()->GetAbsoluteRect();
            EXPECT_TRUE(inside(arrow)) << where << ": arrow at " << text(arrow);
            // An arrow that comes with no lesson text on screen carries the words of what to do,
            // in its own bubble or in its companion "_text" note.
            if (introduced.insert(note->getName()).second) {
                const NotifyControl* words = scene->getMenu()->findNotification(note->getName() + "_text");
                EXPECT_TRUE(!boxes.empty() || note->getHint() != nullptr || (words != nullptr && words->getHint() != nullptr))
                    << where << ": an arrow without words";
            }
            for (const tesk::Rect& box : boxes) {
                EXPECT_FALSE(overlaps(arrow, box)) << where << ": arrow " << text(arrow) << " under " << text(box);
            }
            // The farm's things are looked for while the farm is in front (no shop window over it).
            const int32_t status = scene->getStatus();
            const bool farmInFront = status == GAME_STATUS_PLAY || status == GAME_STATUS_TUTORIAL_DIALOG ||
                                     status == GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ;
            if (const Entity* entity = farmInFront ? note->getEntity() : nullptr) {
                tesk::Vector3f at;
                GlEnvironment::get().renderer->project(entity->getPosition(), at, nullptr, nullptr, nullptr);
                EXPECT_TRUE(at.x >= 0 && at.y >= 0 && at.x <= kWidth && at.y <= kHeight)
                    << where << ": target at " << at.x << ", " << at.y;
                for (const tesk::Rect& box : boxes) {
                    EXPECT_FALSE(covers(box, at.x, at.y)) << where << ": target " << at.x << ", " << at.y << " under "
                                                          << text(box);
                }
            }
            savePicture(std::string("lesson_") + level + "_" + std::to_string(step) + ".ppm");
        }
    }
    // While the dim layer darkens the farm and the HUD around a control, the lesson's panel keeps
    // its colours: a spot of its parchment right of the speaker's name stays light.
    void checkPanelUndimmed(const char* level) {
        tesk::GUI::Control* panel = dialog("cutscene-windows");
        if (scene->getScreenEffectState() != kEffectSettled || panel == nullptr || !panel->isVisible() ||
            scene->getMenu()->isAnimating()) {
            return;
        }
        const tesk::Rect r = panel->GetAbsoluteRect();
        const Rgb spot = pixel(static_cast<int>(r.left + 0.8f * (r.right - r.left)),
                               static_cast<int>(r.top + 0.3f * (r.bottom - r.top)));
        const std::string where = std::string(level) + " step " + std::to_string(scene->getTutorial()->getStep());
        if (dimChecked.insert(where).second) {
            savePicture(std::string("lesson_dim_") + level + ".ppm");
            EXPECT_GT(std::min({spot[0], spot[1], spot[2]}), 200) << where << ": the lesson's panel is dimmed";
        }
    }
    // The level's lessons, followed at the pace of a player who acts every `pace` frames.
    void follow(const char* level, int pace) {
        LessonFollower player(*scene, *GlEnvironment::get().renderer, [this] { frame(); });
        scene->follower = &player;
        GameTutorial& tutorial = *scene->getTutorial();
        int idle = 0;
        for (int i = 0; i < 6000 && tutorial.isActive(); ++i) {
            frame();
            checkArrows(level);
            checkPanelUndimmed(level);
            // The player waits while the dim layer closes in on what it shows.
            const int32_t effect = scene->getScreenEffectState();
            if (++idle >= pace && (effect == 0 || effect >= kEffectSettled) && player.act()) {
                idle = 0;
            }
        }
        scene->follower = nullptr;
        EXPECT_FALSE(tutorial.isActive()) << level << " stopped at step " << tutorial.getStep() << " after "
                                          << player.lastAction();
    }

    ProfileManager* profile = nullptr;
    std::unique_ptr<LessonScene> scene;
    std::set<std::string> seen;
    std::set<std::string> introduced;
    std::set<std::string> dimChecked;
    uint32_t now_ = 1000;
};

TEST_F(LessonsInSightTest, TheFirstLevelsLessonsLeaveTheirTargetsInSight) {
    tesk::test::CapturedLog log;
    open("1_warm_welcome", kLocationGrandFarm);
    follow("1", 6);
    EXPECT_FALSE(seen.empty());
    EXPECT_FALSE(dimChecked.empty()) << "the chicken's lesson dims the farm around its button";
}

TEST_F(LessonsInSightTest, TheSecondLevelsLessonsLeaveTheirTargetsInSight) {
    tesk::test::CapturedLog log;
    open("2_fresh_eggs", kLocationPlayerFarm);
    follow("2", 6);
    EXPECT_FALSE(seen.empty());
}

// The corner hint of a refusal (the dry well's) slides in from the top and rests inside the
// window, clear of the pause button beside it, which still takes the player's click.
TEST_F(LessonsInSightTest, ACornerHintRestsInsideTheWindowAndLeavesThePauseButtonItsClicks) {
    profile->setTutorialOff(1);
    open("1_warm_welcome", kLocationGrandFarm);
    GameMenu& menu = *scene->getMenu();
    menu.showHud(true);
    scene->setStatus(GAME_STATUS_PLAY);
    frame();
    menu.addItemHint("notify_well_empty", u"$empty_well_popup", 101, nullptr);
    for (int i = 0; i < 100; ++i) {
        frame();
    }
    savePicture("lesson_corner_hint.ppm");
    const NotifyControl* note = menu.findHint("notify_well_empty");
    ASSERT_NE(note, nullptr);
    ASSERT_NE(note->getWindow(), nullptr);
    EXPECT_EQ(note->getSlideState(), NotifyControl::kResting);
    const tesk::Rect hint = note->getWindow()->GetAbsoluteRect();
    EXPECT_TRUE(inside(hint)) << "the hint at " << text(hint);
    tesk::GUI::Control* pause = menu.hud("button-pause");
    ASSERT_NE(pause, nullptr);
    const tesk::Rect button = pause->GetAbsoluteRect();
    EXPECT_FALSE(overlaps(hint, button)) << "the hint at " << text(hint) << " over the pause button " << text(button);
    const int x = static_cast<int>((button.left + button.right) / 2.0f);
    const int y = static_cast<int>((button.top + button.bottom) / 2.0f);
    scene->onPointerMove(x, y);
    scene->onPointerDown(x, y, 1);
    scene->onPointerUp(x, y, 1);
    frame();
    EXPECT_TRUE(scene->getStatus() == GAME_STATUS_TO_PAUSE || scene->getStatus() == GAME_STATUS_PAUSE)
        << "status " << scene->getStatus() << " after a click on the pause button";
}

// The lessons' arrows at the hen's and the pig's buttons stand right of them and point left: the
// first button their tips meet on the way is the one they name, and no other button lies under
// them (an arrow over the next column's button points at that one).
TEST_F(LessonsInSightTest, TheArrowsAtTheAnimalButtonsPointAtTheButtonTheyName) {
    open("1_warm_welcome", kLocationGrandFarm);
    scene->getMenu()->showHud(true);
    scene->setStatus(GAME_STATUS_PLAY);
    scene->showArrow("hen_arrow", "", 1010, 330, 150);
    scene->showArrow("pig_arrow", "", 1011, 330, 150);
    frame();
    savePicture("lesson_animal_arrows.ppm");
    const char* kButtons[] = {"buy-chicken", "buy-cow", "buy-pig", "buy-sheep", "buy-dog", "buy-cat"};
    for (const auto& [arrowName, named] : {std::pair{"hen_arrow", "buy-chicken"}, std::pair{"pig_arrow", "buy-pig"}}) {
        const NotifyControl* note = scene->getMenu()->findNotification(arrowName);
        ASSERT_NE(note, nullptr) << arrowName;
        ASSERT_NE(note->getArrow(), nullptr) << arrowName;
        const tesk::Rect arrow = note->getArrow()->GetAbsoluteRect();
        EXPECT_TRUE(inside(arrow)) << arrowName << " at " << text(arrow);
        const float middle = (arrow.top + arrow.bottom) / 2.0f;
        std::string met;
        float nearest = -1.0f;
        for (const char* button : kButtons) {
            tesk::GUI::Control* control = scene->getMenu()->hud(button);
            ASSERT_NE(control, nullptr) << button;
            const tesk::Rect r = control->GetAbsoluteRect();
            if (button != std::string(named)) {
                EXPECT_FALSE(overlaps(arrow, r)) << arrowName << " at " << text(arrow) << " lies on " << button;
            }
            if (control->isVisible() && r.top <= middle && middle <= r.bottom && r.left < arrow.left &&
                r.right > nearest) {
                nearest = r.right;
                met = button;
            }
        }
        EXPECT_EQ(met, named) << arrowName << " at " << text(arrow);
    }
}

}  // namespace
}  // namespace vek::test
