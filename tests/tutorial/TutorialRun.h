#pragma once
// The shipped tutorial levels on the real play scene, content and level script, one 50 ms frame
// at a time on the test's clock, with the game's HUD or the drawn recording HUD, and the
// clicks a player makes at them.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/DeviceManager.h"
#include "core/Timer.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "gui/Image.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "hud/NotifyControl.h"
#include "level/GameTutorial.h"
#include "level/PlaySceneFixture.h"
#include "model/LevelInfo.h"
#include "platform/gfx/RecordingDevice.h"
#include "support/LessonFollower.h"

namespace vek::test {

constexpr uint32_t kFrameMs = 50;
// The player acts again after this many frames: a quick player, and a slow one who takes twenty
// seconds over every text and every thing to do, as a new player reading each lesson does.
constexpr int kQuickFrames = 4;
constexpr int kSlowFrames = 400;
constexpr int kFrameLimit = 20000;

struct TutorialLevel {
    const char* name;
    int32_t index;
    int32_t lastStep;
};
inline void PrintTo(const TutorialLevel& level, std::ostream* out) { *out << level.name; }

// The recording HUD with the real HUD's drawing and dialogue, so that its windows switch and
// take clicks as on screen and closing the dialogue gives the level its status back; the
// dialogue's next button is the test's click count unless the test clicks the real one.
class DrawnHud : public RecordingGameMenu {
public:
    using RecordingGameMenu::RecordingGameMenu;
    void draw() override { GameMenu::draw(); }
    void showTutorialDialog(const std::string& key, bool freeze) override {
        RecordingGameMenu::showTutorialDialog(key, freeze);
        GameMenu::showTutorialDialog(key, freeze);
    }
    void openTutorialDialog(bool open) override {
        RecordingGameMenu::openTutorialDialog(open);
        GameMenu::openTutorialDialog(open);
    }
    bool consumeDialogNext() override {
        return realNextButton ? GameMenu::consumeDialogNext() : RecordingGameMenu::consumeDialogNext();
    }
    // The dialogue's own button instead of the test's click count.
    bool realNextButton = false;
};

class TutorialScene : public SceneGamePlay {
public:
    // gameHud: the game's own HUD, else the drawn recording one (menu()).
    TutorialScene(int32_t location, bool gameHud)
        : SceneGamePlay(nullptr, location,
                        gameHud ? MenuFactory()
                                : [](IGameUICallback* callback, GameController* scene) -> std::unique_ptr<GameMenu> {
                                      return std::make_unique<DrawnHud>(callback, scene);
                                  }) {}
    // Only with the drawn recording HUD (a bad cast with the game's).
    DrawnHud& menu() { return dynamic_cast<DrawnHud&>(*getMenu()); }

    // Every arrow a step asked for, by name with its target, and those that then stood on the
    // screen: the arrow image of a control arrow visible, the others at least listed.
    void showArrow(const std::string& name, const std::string& text, int32_t target, int32_t amplitude,
                   int32_t period) override {
        SceneGamePlay::showArrow(name, text, target, amplitude, period);
        const std::string asked = name + " at " + std::to_string(target);
        arrowsAsked.insert(asked);
        const NotifyControl* shown = getMenu()->findNotification(name);
        if (shown != nullptr && (shown->getArrow() == nullptr || shown->getArrow()->isVisible())) {
            arrowsShown.insert(asked);
        }
        if (follower != nullptr) {
            follower->onArrow(name, target);
        }
    }
    std::set<std::string> arrowsAsked;
    std::set<std::string> arrowsShown;
    LessonFollower* follower = nullptr;

protected:
    tesk::Renderer* renderer() const override { return PlayEnvironment::get().renderer.get(); }
    int32_t windowWidth() const override { return PlayEnvironment::get().host.getWindowWidth(); }
    int32_t windowHeight() const override { return PlayEnvironment::get().host.getWindowHeight(); }
    float frameTime() const override { return kFrameMs / 1000.0f; }
    tesk::SoundManager* soundManager() const override { return PlayEnvironment::get().sound.get(); }
    std::unique_ptr<platform::Cursor> loadCursor(const std::string&) override { return nullptr; }
    int musicRoll() override { return 80; }
};

class TutorialRunTest : public PlaySceneFixture {
protected:
    void SetUp() override {
        PlaySceneFixture::SetUp();
        profile->setTutorialOff(0);
        tesk::Timer* timer = tesk::Timer::getInstance();
        timer->setTickSource([this] { return now_; });
        timer->start(tesk::Timer::kRealClock);
        device()->setKeepRecords(false);
        // Moles draw, and so animate and take their spot, through the device manager's renderer.
        ASSERT_TRUE(PlayEnvironment::get().shareRendererWithDeviceManager());
    }
    void TearDown() override {
        scene.reset();
        device()->setKeepRecords(true);
        tesk::Timer::getInstance()->reset();
    }
    // The window at another size, as a player's resize leaves it; 1280 x 800 is the programs'.
    static void resize(int width, int height) {
        PlayEnvironment& environment = PlayEnvironment::get();
        environment.host.setSize(width, height);
        tesk::DeviceManager::getInstance()->setWindowSize(width, height);
        environment.renderer->resetDevice();
    }
    static tesk::gfx::RecordingDevice* device() {
        return static_cast<tesk::gfx::RecordingDevice*>(PlayEnvironment::get().renderer->getDevice());
    }
    void open(const TutorialLevel& level, bool gameHud = false) {
        profile->setCurrentLevel(level.name);
        const LevelInfo* record = profile->getLevelByName(level.name);
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(record->index, level.index);
        // One scene at a time: a level's content group goes with its scene.
        scene.reset();
        scene = std::make_unique<TutorialScene>(locationOfScene(record->scene), gameHud);
        scene->load();
    }
    // One frame as the game runs it, the clock 50 ms on.
    void frame() {
        now_ += kFrameMs;
        tesk::Timer::getInstance()->update();
        scene->frame();
        const int32_t step = scene->getTutorial()->getStep();
        if (reached.empty() ? step != 0 : step != reached.back()) {
            reached.push_back(step);
        }
    }
    // The opening goals screen's button, clicked where it stands.
    void continuePastGoals() { clickControl(scene->getMenu()->hud("goals-button-ok")); }
    // Plays past the goals until the tutorial reaches the step; at the steps answers says yes
    // to, the player clicks a text's next.
    void reachStep(int32_t target, const std::function<bool(int32_t)>& answers = nullptr) {
        GameTutorial& tutorial = *scene->getTutorial();
        for (int i = 0; i < kFrameLimit && tutorial.getStep() < target; ++i) {
            if (scene->getStatus() == GAME_STATUS_GOALS_SCREEN) {
                continuePastGoals();
            } else if (answers) {
                scene->menu().nextClicks = answers(tutorial.getStep()) ? 1 : 0;
            }
            frame();
        }
        if (answers) {
            scene->menu().nextClicks = 0;
        }
        ASSERT_EQ(tutorial.getStep(), target);
    }
    void clickControl(tesk::GUI::Control* control) {
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->isVisible());
        const tesk::Rect at = control->GetAbsoluteRect();
        click(static_cast<int32_t>((at.left + at.right) / 2.0f),
              static_cast<int32_t>((at.top + at.bottom) / 2.0f));
    }
    void click(int32_t x, int32_t y) {
        scene->onPointerMove(x, y);
        scene->onPointerDown(x, y, 1);
        scene->onPointerUp(x, y, 1);
    }
    // A point of the farm clicked where the last frame showed it: the pointer rests there for a
    // frame, which picks what lies under it, then presses and lets go.
    void clickWorld(const tesk::Vector3f& point) {
        // A frame that ended with a dialogue leaves the 2-D projection in place: the camera's first.
        PlayEnvironment::get().renderer->applyCamera();
        tesk::Vector3f screen;
        PlayEnvironment::get().renderer->project(point, screen, nullptr, nullptr, nullptr);
        const auto x = static_cast<int32_t>(screen.x);
        const auto y = static_cast<int32_t>(screen.y);
        scene->onPointerMove(x, y);
        frame();
        scene->onPointerDown(x, y, 1);
        scene->onPointerUp(x, y, 1);
    }
    // An entity clicked on a part of it that the dialogue's panel leaves in sight, as a player
    // would: its middle, or a spot further left.
    void clickVisiblePart(const Entity& entity) {
        tesk::GUI::Control* panel = findBelow(scene->menu().menus().getWindow("cutscene"), "cutscene-windows");
        ASSERT_NE(panel, nullptr);
        for (float dx = 0.0f; dx > -80.0f; dx -= 5.0f) {
            tesk::Vector3f screen;
            PlayEnvironment::get().renderer->project(entity.getPosition() + tesk::Vector3f(dx, 0.0f, 0.0f),
                                                     screen, nullptr, nullptr, nullptr);
            const tesk::Rect box = panel->GetAbsoluteRect();
            if (panel->isVisible() && screen.x >= box.left - 2.0f && screen.x <= box.right + 2.0f &&
                screen.y >= box.top - 2.0f && screen.y <= box.bottom + 2.0f) {
                continue;
            }
            const auto x = static_cast<int32_t>(screen.x);
            const auto y = static_cast<int32_t>(screen.y);
            scene->onPointerMove(x, y);
            frame();
            if (scene->getHoveredId() == static_cast<int32_t>(entity.getPickId())) {
                scene->onPointerDown(x, y, 1);
                scene->onPointerUp(x, y, 1);
                return;
            }
        }
    }
    // The level from its goals screen until the tutorial ends: the player answers each step
    // with the dialogue's next button after looking at it for the given number of frames.
    void playThrough(int patience) {
        GameTutorial& tutorial = *scene->getTutorial();
        int32_t step = tutorial.getStep();
        int idle = 0;
        for (int i = 0; i < kFrameLimit && tutorial.isActive(); ++i) {
            if (scene->getStatus() == GAME_STATUS_GOALS_SCREEN) {
                continuePastGoals();
            } else if (++idle % patience == 0) {
                scene->menu().nextClicks = 1;
            }
            frame();
            if (tutorial.getStep() != step) {
                step = tutorial.getStep();
                idle = 0;
                scene->menu().nextClicks = 0;
            }
        }
    }
    // The player follows the lessons at the game's HUD, acting at most once per patience
    // frames, until the tutorial stands at the step (or ends).
    void followTo(LessonFollower& player, int patience, int32_t step) {
        GameTutorial& tutorial = *scene->getTutorial();
        scene->follower = &player;
        int idle = patience;
        for (int i = 0; i < kFrameLimit && tutorial.isActive() && tutorial.getStep() < step; ++i) {
            if (++idle >= patience && player.act()) {
                idle = 0;
            }
            frame();
        }
        scene->follower = nullptr;
    }
    // What the end of a tutorial leaves: nothing locked and the whole field open.
    void expectEnded(float bandedTop) {
        EXPECT_FALSE(scene->getTutorial()->isActive());
        EXPECT_FALSE(profile->isTutorialOff()) << "it ended by its own last step";
        EXPECT_FALSE(profile->isTutorialActive());
        for (int32_t lock = 0; lock < GameLock::kLockCount; ++lock) {
            EXPECT_TRUE(scene->isLockClear(lock)) << "lock " << lock;
        }
        EXPECT_EQ(scene->getFieldRect().top, bandedTop - 350.0f) << "the field opens after the tutorial";
    }

    // Every step the machine stood at after a frame, in order, each once.
    std::vector<int32_t> reached;
    std::unique_ptr<TutorialScene> scene;
    uint32_t now_ = 1000;
};

// The five teaching levels as the game ships them, with their last steps.
inline const std::vector<TutorialLevel>& shippedTutorials() {
    static const std::vector<TutorialLevel> kLevels = {
        {"1_warm_welcome", 0, 17}, {"2_fresh_eggs", 1, 41}, {"3_milk_for_the_village", 2, 34},
        {"4_market_day", 3, 15},   {"7_sugar_by_air", 6, 19},
    };
    return kLevels;
}

// A level and a player's pace in frames between actions, named "Level2Slow".
using PacedLevel = std::tuple<TutorialLevel, int>;
inline auto pacedLevels() {
    return ::testing::Combine(::testing::ValuesIn(shippedTutorials()), ::testing::Values(kQuickFrames, kSlowFrames));
}
inline std::string pacedLevelName(const ::testing::TestParamInfo<PacedLevel>& info) {
    return "Level" + std::to_string(std::get<0>(info.param).index + 1) +
           (std::get<1>(info.param) == kQuickFrames ? "Quick" : "Slow");
}

}  // namespace vek::test
