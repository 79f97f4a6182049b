// Each shipped tutorial level from its load to the tutorial's end on the real scene, content
// and level script, with the recording HUD: the player continues past the goals screen with
// its button and answers each waiting step with the dialogue's next button, quickly or
// unhurried; the game's own events do the rest. The first level is also played by the
// player's own clicks on the screen. The engine clock is in the test's hand and every frame is
// 50 ms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/DeviceManager.h"
#include "core/Timer.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "hud/Hint.h"
#include "hud/NotifyControl.h"
#include "level/GameTutorial.h"
#include "level/PlaySceneFixture.h"
#include "model/Building.h"
#include "model/Item.h"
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

// A control anywhere below the container, or null.
tesk::GUI::Control* findIn(tesk::GUI::Container* container, const char* name) {
    if (container == nullptr) {
        return nullptr;
    }
    if (tesk::GUI::Control* found = container->findControl(name)) {
        return found;
    }
    for (tesk::GUI::Control* child : container->children()) {
        if (tesk::GUI::Control* found =
                child->IsContainer() ? findIn(child->GetContainer(), name) : nullptr) {
            return found;
        }
    }
    return nullptr;
}

struct TutorialLevel {
    const char* name;
    int32_t index;
    int32_t lastStep;
};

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
    explicit TutorialScene(int32_t location)
        : SceneGamePlay(nullptr, location, [](IGameUICallback* callback, GameController* scene) {
              return std::make_unique<DrawnHud>(callback, scene);
          }) {}
    DrawnHud& menu() { return *static_cast<DrawnHud*>(getMenu()); }

    // Every arrow a step asked for, by name with its target, and those that then stood on the
    // screen: the arrow image of a control arrow visible, the others at least listed.
    void showArrow(const std::string& name, const std::string& text, int32_t target, int32_t amplitude,
                   int32_t period) override {
        SceneGamePlay::showArrow(name, text, target, amplitude, period);
        const std::string asked = name + " at " + std::to_string(target);
        arrowsAsked.insert(asked);
        const NotifyControl* shown = menu().findNotification(name);
        if (shown != nullptr && (shown->getArrow() == nullptr || shown->getArrow()->isVisible())) {
            arrowsShown.insert(asked);
        }
    }
    std::set<std::string> arrowsAsked;
    std::set<std::string> arrowsShown;

protected:
    tesk::Renderer* renderer() const override { return PlayEnvironment::get().renderer.get(); }
    int32_t windowWidth() const override { return 1280; }
    int32_t windowHeight() const override { return 800; }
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
        const int32_t step = scene->getTutorial()->getStep();
        if (reached.empty() ? step != 0 : step != reached.back()) {
            reached.push_back(step);
        }
    }
    // The opening goals screen's button, clicked where it stands.
    void continuePastGoals() { clickControl(scene->menu().hud("goals-button-ok")); }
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
        scene->menu().nextClicks = 0;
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
        tesk::Vector3f screen;
        PlayEnvironment::get().renderer->project(point, screen, nullptr, nullptr, nullptr);
        const auto x = static_cast<int32_t>(screen.x);
        const auto y = static_cast<int32_t>(screen.y);
        scene->onPointerMove(x, y);
        frame();
        scene->onPointerDown(x, y, 1);
        scene->onPointerUp(x, y, 1);
    }
    // An entity whose middle the dialogue's panel covers, clicked on the part of it that shows
    // left of the panel, as a player would.
    void clickVisiblePart(const Entity& entity) {
        tesk::GUI::Control* panel = findIn(scene->menu().menus().getWindow("cutscene"), "cutscene-windows");
        ASSERT_NE(panel, nullptr);
        for (float dx = 0.0f; dx > -80.0f; dx -= 5.0f) {
            tesk::Vector3f screen;
            PlayEnvironment::get().renderer->project(entity.getPosition() + tesk::Vector3f(dx, 0.0f, 0.0f),
                                                     screen, nullptr, nullptr, nullptr);
            if (panel->isVisible() && screen.x >= panel->GetAbsoluteRect().left - 2.0f) {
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

class WholeLevelsTest : public TutorialRunTest,
                        public ::testing::WithParamInterface<std::tuple<TutorialLevel, int>> {};

TEST_P(WholeLevelsTest, RunsFromLoadThroughEveryStepToItsEnd) {
    const auto& [level, patience] = GetParam();
    open(level);
    GameTutorial& tutorial = *scene->getTutorial();
    ASSERT_TRUE(tutorial.isActive());
    const float bandedTop = scene->getFieldRect().top;

    playThrough(patience);
    std::vector<int32_t> expected;
    for (int32_t s = 1; s <= level.lastStep + 1; ++s) {
        expected.push_back(s);
    }
    EXPECT_EQ(reached, expected) << "stuck at step " << tutorial.getStep() << " in status "
                                 << scene->getStatus();
    expectEnded(bandedTop);
}

// Every arrow the level's lessons ask for points at something the scene or the HUD really
// built for that level: a control of the HUD or the shop by its name, an entity, a world point.
// An arrow whose target is missing shows nothing, and the lesson has nothing to point the
// player at.
TEST_P(WholeLevelsTest, EveryArrowOfTheLessonsFindsItsTarget) {
    const auto& [level, patience] = GetParam();
    open(level);
    GameTutorial& tutorial = *scene->getTutorial();
    playThrough(patience);
    EXPECT_FALSE(tutorial.isActive());
    EXPECT_FALSE(scene->arrowsAsked.empty());
    std::vector<std::string> missing;
    for (const std::string& asked : scene->arrowsAsked) {
        if (scene->arrowsShown.count(asked) == 0) {
            missing.push_back(asked);
        }
    }
    EXPECT_TRUE(missing.empty()) << "never shown: " << ::testing::PrintToString(missing);
}

// The first level as the player plays it, every thing by a click where it stands on the
// screen: the dialogue's own next button after each text, the field, the dry well, the egg and
// the HUD's chicken button.
TEST_F(TutorialRunTest, TheFirstLevelByThePlayersOwnClicks) {
    open(TutorialLevel{"1_warm_welcome", 0, 17});
    scene->menu().realNextButton = true;
    GameTutorial& tutorial = *scene->getTutorial();
    const float bandedTop = scene->getFieldRect().top;
    int32_t step = tutorial.getStep();
    int idle = 0;
    int plantings = 0;
    for (int i = 0; i < kFrameLimit && tutorial.isActive(); ++i) {
        if (scene->getStatus() == GAME_STATUS_GOALS_SCREEN) {
            continuePastGoals();
        } else if (++idle % kQuickFrames == 0) {
            switch (step) {
                case 3:
                case 13:
                case 15:
                    clickControl(findIn(scene->menu().menus().getWindow("cutscene"), "cutscene-next"));
                    break;
                case 5:
                    // Grass around the field's middle, where the marker shows, until the well is dry.
                    clickWorld({-120.0f + 60.0f * static_cast<float>(plantings++ % 5), 0.0f, 0.0f});
                    break;
                case 7:
                    // The dry well, where it shows beside the dialogue.
                    for (const auto& building : scene->getBuildings()) {
                        if (building->getType() == 101) {
                            clickVisiblePart(*building);
                        }
                    }
                    break;
                case 9:
                    if (!scene->getItems().empty()) {
                        clickWorld(scene->getItems().back()->getPosition());
                    }
                    break;
                case 11:
                    clickControl(scene->menu().hud("buy-chicken"));
                    break;
                default:
                    break;
            }
        }
        frame();
        if (tutorial.getStep() != step) {
            step = tutorial.getStep();
            idle = 0;
        }
    }
    std::vector<int32_t> expected;
    for (int32_t s = 1; s <= 18; ++s) {
        expected.push_back(s);
    }
    EXPECT_EQ(reached, expected) << "stuck at step " << tutorial.getStep() << " in status "
                                 << scene->getStatus();
    EXPECT_GE(plantings, 1);
    expectEnded(bandedTop);
}

// The second level's first lesson points at the board of the mixer's site, from its left.
TEST_F(TutorialRunTest, TheSecondLevelPointsAtTheMixersSiteBoard) {
    open(TutorialLevel{"2_fresh_eggs", 1, 41});
    ASSERT_NO_FATAL_FAILURE(reachStep(3));
    frame();
    ASSERT_TRUE(scene->isArrowShown("tut2_arrow5"));
    const NotifyControl* arrow = scene->menu().findNotification("tut2_arrow5");
    ASSERT_NE(arrow->getArrow(), nullptr);
    EXPECT_TRUE(arrow->getArrow()->isVisible());
    tesk::GUI::Control* board = scene->menu().hud("board_replace_4_111");
    ASSERT_NE(board, nullptr);
    const tesk::Rect site = board->GetAbsoluteRect();
    const tesk::Rect pointer = arrow->getArrow()->GetAbsoluteRect();
    EXPECT_LE(pointer.right, site.left);
    EXPECT_GE(pointer.right, site.left - 51.0f) << "no farther than its bob";
    const float middle = (pointer.top + pointer.bottom) / 2.0f;
    EXPECT_GT(middle, site.top);
    EXPECT_LT(middle, site.bottom);
}

// The second level's two lessons on the mole thief wait for hits however long the player
// takes: the thief stays for them, where any other mole leaves with its product after five
// seconds, and a lesson would then wait for a hit that can't come. The hits are the
// dialogue's next button's, which hit as the player's do.
TEST_F(TutorialRunTest, TheSecondLevelsMoleWaitsForItsHits) {
    open(TutorialLevel{"2_fresh_eggs", 1, 41});
    GameTutorial& tutorial = *scene->getTutorial();
    ASSERT_NO_FATAL_FAILURE(reachStep(33, [](int32_t) { return true; }));
    for (const int32_t lesson : {33, 37}) {
        for (int i = 0; i < 200; ++i) {  // ten seconds without a hit
            frame();
        }
        ASSERT_EQ(tutorial.getStep(), lesson);
        const auto moles = std::count_if(scene->getMolesAndTargets().begin(), scene->getMolesAndTargets().end(),
                                         [](const auto& entity) { return entity->getKind() == Entity::kMole; });
        ASSERT_EQ(moles, 1) << "the thief left before the lesson at step " << lesson;
        // The hit (or the knock-out), its text, and the player reads it and goes on.
        ASSERT_NO_FATAL_FAILURE(reachStep(lesson + 3, [](int32_t) { return true; }));
    }
    EXPECT_TRUE(scene->getMolesAndTargets().empty()) << "knocked out";
}

// The fourth level's lesson on pigs is done by the player's own click on the HUD's pig
// button, which the dialogue's portrait beside the text must leave free, with the arrow that
// points at it and the arrow's words.
TEST_F(TutorialRunTest, TheFourthLevelsPigIsBoughtByTheHudsButton) {
    open(TutorialLevel{"4_market_day", 3, 15});
    GameTutorial& tutorial = *scene->getTutorial();
    ASSERT_NO_FATAL_FAILURE(reachStep(5, [](int32_t step) { return step == 3; }));
    for (int i = 0; i < 40; ++i) {
        frame();
    }
    tesk::GUI::Control* button = scene->menu().hud("buy-pig");
    ASSERT_NE(button, nullptr);
    const tesk::Rect pig = button->GetAbsoluteRect();
    tesk::GUI::Control* portrait = findIn(scene->menu().menus().getWindow("cutscene"), "cutscene-icon");
    ASSERT_NE(portrait, nullptr);
    ASSERT_TRUE(portrait->isVisible()) << "the robot speaks the lesson";
    const NotifyControl* arrow = scene->menu().findNotification("tut4_arrow10");
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(arrow->getArrow(), nullptr);
    // The lesson's own words stand beside the arrow.
    Hint* words = arrow->getHint();
    ASSERT_NE(words, nullptr) << "the arrow's text";
    ASSERT_NE(words->getTitle(), nullptr);
    EXPECT_FALSE(std::u16string(words->getTitle()->get_text()).empty());
    EXPECT_TRUE(words->isVisible());
    const tesk::Rect bubble = words->getContentRect();
    EXPECT_GT(bubble.left, pig.right);
    const tesk::Rect face = portrait->GetAbsoluteRect();
    for (const tesk::Rect& kept : {pig, arrow->getArrow()->GetAbsoluteRect(), bubble}) {
        const bool apart = kept.bottom <= face.top || kept.top >= face.bottom || kept.right <= face.left ||
                           kept.left >= face.right;
        EXPECT_TRUE(apart) << "under the portrait: " << kept.left << "," << kept.top << " " << kept.right << ","
                           << kept.bottom;
    }
    clickControl(button);
    for (int i = 0; i < 40 && tutorial.getStep() == 5; ++i) {
        frame();
    }
    EXPECT_GT(tutorial.getStep(), 5) << "the pig was not bought";
}

// In the seventh level's shop a click on the locked close button points at the sugar's row
// while the plane is empty, and at the send button once sugar is loaded.
TEST_F(TutorialRunTest, TheSeventhLevelsShopPointsAtTheSugarThenAtTheSendButton) {
    open(TutorialLevel{"7_sugar_by_air", 6, 17});
    GameTutorial& tutorial = *scene->getTutorial();
    ASSERT_NO_FATAL_FAILURE(reachStep(9, [](int32_t) { return true; }));
    frame();
    auto pointsAt = [&](const char* arrowName, const char* control) {
        const NotifyControl* arrow = scene->menu().findNotification(arrowName);
        ASSERT_NE(arrow, nullptr) << arrowName;
        ASSERT_NE(arrow->getArrow(), nullptr);
        EXPECT_TRUE(arrow->getArrow()->isVisible());
        tesk::GUI::Control* target = scene->menu().find("shop", control);
        ASSERT_NE(target, nullptr) << control;
        const tesk::Rect at = target->GetAbsoluteRect();
        const tesk::Rect pointer = arrow->getArrow()->GetAbsoluteRect();
        const float middle = (pointer.top + pointer.bottom) / 2.0f;
        EXPECT_GT(middle, at.top) << arrowName;
        EXPECT_LT(middle, at.bottom) << arrowName;
        EXPECT_LE(std::min(std::abs(pointer.left - at.right), std::abs(pointer.right - at.left)), 51.0f)
            << arrowName << " beside " << control;
    };
    clickControl(scene->menu().find("shop", "shop_window-close"));
    frame();
    EXPECT_EQ(tutorial.getStep(), 9) << "the shop stays open";
    pointsAt("tut2_arrow35x", "item_308");
    // A bag of sugar into the plane, as the row's click puts it there.
    scene->loadTransport(2, 308, 1);
    frame();
    clickControl(scene->menu().find("shop", "shop_window-close"));
    frame();
    EXPECT_FALSE(scene->isArrowShown("tut2_arrow35x"));
    pointsAt("tut2_arrow36x", "button_shop_buy");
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
