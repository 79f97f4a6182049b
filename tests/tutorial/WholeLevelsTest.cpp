// Each shipped tutorial level from its load to the tutorial's end on the real scene, content
// and level script, with the recording HUD: the player continues past the goals screen with
// its button and answers each waiting step with the dialogue's next button, quickly or
// unhurried; the game's own events do the rest. The engine clock is in the test's hand and
// every frame is 50 ms.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/DeviceManager.h"
#include "core/Timer.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "level/GameTutorial.h"
#include "level/PlaySceneFixture.h"
#include "model/LevelInfo.h"
#include "platform/gfx/RecordingDevice.h"

namespace vek::test {
namespace {

constexpr uint32_t kFrameMs = 50;
// A step the player has looked at this long gets a click on next: a quick player and one who
// takes 5 s over every text and every thing to do.
constexpr int kQuickFrames = 4;
constexpr int kUnhurriedFrames = 100;
constexpr int kFrameLimit = 4000;

struct TutorialLevel {
    const char* name;
    int32_t index;
    int32_t lastStep;
};

// The recording HUD with the real HUD's drawing and dialogue, so that its windows switch and
// take clicks as on screen and closing the dialogue gives the level its status back; the
// dialogue's next button is the test's click count.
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
};

class TutorialScene : public SceneGamePlay {
public:
    explicit TutorialScene(int32_t location)
        : SceneGamePlay(nullptr, location, [](IGameUICallback* callback, GameController* scene) {
              return std::make_unique<DrawnHud>(callback, scene);
          }) {}
    DrawnHud& menu() { return *static_cast<DrawnHud*>(getMenu()); }

protected:
    tesk::Renderer* renderer() const override { return PlayEnvironment::get().renderer.get(); }
    int32_t windowWidth() const override { return 1280; }
    int32_t windowHeight() const override { return 800; }
    float frameTime() const override { return kFrameMs / 1000.0f; }
    tesk::SoundManager* soundManager() const override { return PlayEnvironment::get().sound.get(); }
    std::unique_ptr<platform::Cursor> loadCursor(const std::string&) override { return nullptr; }
    int musicRoll() override { return 80; }
};

class WholeLevelsTest : public PlaySceneFixture,
                        public ::testing::WithParamInterface<std::tuple<TutorialLevel, int>> {
protected:
    void SetUp() override {
        PlaySceneFixture::SetUp();
        profile->setTutorialOff(0);
        tesk::Timer* timer = tesk::Timer::getInstance();
        timer->setTickSource([this] { return now_; });
        timer->start(tesk::Timer::kRealClock);
        device()->setKeepRecords(false);
        // The entities draw their bursts and moles through the device manager's renderer, as in
        // the game: it is the environment's one renderer. Neither the device manager nor the
        // environment is ever destroyed, so the renderer they share is never deleted.
        tesk::DeviceManager* manager = tesk::DeviceManager::getInstance();
        tesk::DirectX9SceneManager* shared = PlayEnvironment::get().renderer.get();
        if (manager->getRenderer() == nullptr) {
            manager->setRenderer(std::unique_ptr<tesk::Renderer>(shared));
            manager->setRendererType(tesk::DeviceManager::kRendererDirect3D9);
        }
        ASSERT_EQ(manager->getRenderer(), shared);
    }
    void TearDown() override {
        scene.reset();
        device()->setKeepRecords(true);
        tesk::Timer::getInstance()->reset();
    }
    static tesk::gfx::RecordingDevice* device() {
        return static_cast<tesk::gfx::RecordingDevice*>(PlayEnvironment::get().renderer->getDevice());
    }
    void open(const TutorialLevel& level) {
        profile->setCurrentLevel(level.name);
        const LevelInfo* record = profile->getLevelByName(level.name);
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(record->index, level.index);
        scene = std::make_unique<TutorialScene>(locationOfScene(record->scene));
        scene->load();
    }
    // One frame as the game runs it, the clock 50 ms on.
    void frame() {
        now_ += kFrameMs;
        tesk::Timer::getInstance()->update();
        scene->frame();
    }
    // The opening goals screen's button, clicked where it stands.
    void continuePastGoals() {
        tesk::GUI::Control* button = scene->menu().hud("goals-button-ok");
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        const tesk::Rect at = button->GetAbsoluteRect();
        const auto x = static_cast<int32_t>((at.left + at.right) / 2.0f);
        const auto y = static_cast<int32_t>((at.top + at.bottom) / 2.0f);
        scene->onPointerMove(x, y);
        scene->onPointerDown(x, y, 1);
        scene->onPointerUp(x, y, 1);
    }

    std::unique_ptr<TutorialScene> scene;
    uint32_t now_ = 1000;
};

TEST_P(WholeLevelsTest, RunsFromLoadThroughEveryStepToItsEnd) {
    const auto& [level, patience] = GetParam();
    open(level);
    GameTutorial& tutorial = *scene->getTutorial();
    ASSERT_TRUE(tutorial.isActive());
    const float bandedTop = scene->getFieldRect().top;

    std::vector<int32_t> reached;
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
            reached.push_back(step);
            idle = 0;
            scene->menu().nextClicks = 0;
        }
    }
    std::vector<int32_t> expected;
    for (int32_t s = 1; s <= level.lastStep + 1; ++s) {
        expected.push_back(s);
    }
    EXPECT_EQ(reached, expected) << "stuck at step " << tutorial.getStep() << " in status "
                                 << scene->getStatus();
    EXPECT_FALSE(tutorial.isActive());
    EXPECT_FALSE(profile->isTutorialOff()) << "it ended by its own last step";
    EXPECT_FALSE(profile->isTutorialActive());
    for (int32_t lock = 0; lock < GameLock::kLockCount; ++lock) {
        EXPECT_TRUE(scene->isLockClear(lock)) << "lock " << lock;
    }
    EXPECT_EQ(scene->getFieldRect().top, bandedTop - 350.0f) << "the field opens after the tutorial";
}

INSTANTIATE_TEST_SUITE_P(ShippedTutorials, WholeLevelsTest,
                         ::testing::Combine(::testing::Values(TutorialLevel{"1_warm_welcome", 0, 17},
                                                              TutorialLevel{"2_fresh_eggs", 1, 41},
                                                              TutorialLevel{"3_milk_for_the_village", 2, 34},
                                                              TutorialLevel{"4_market_day", 3, 15},
                                                              TutorialLevel{"7_sugar_by_air", 6, 17}),
                                            ::testing::Values(kQuickFrames, kUnhurriedFrames)),
                         [](const ::testing::TestParamInfo<std::tuple<TutorialLevel, int>>& info) {
                             return "Level" + std::to_string(std::get<0>(info.param).index + 1) +
                                    (std::get<1>(info.param) == kQuickFrames ? "Quick" : "Unhurried");
                         });

}  // namespace
}  // namespace vek::test
