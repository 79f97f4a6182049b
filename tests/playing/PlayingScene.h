#pragma once
// A play scene over the level tests' environment (recording renderer, silent sounds) with a
// HUD that records what the level's step asks of it, a hand-driven engine clock and a fixed
// frame time. No level is loaded unless the test loads one.
#include <memory>
#include <string>
#include <vector>

#include "core/Timer.h"
#include "hud/GameMenu.h"
#include "level/PlaySceneFixture.h"

namespace vek::test {

class PlayingMenu : public GameMenu {
public:
    using GameMenu::GameMenu;

    void showHud(bool shown) override { record("showHud", shown); }
    void showResults(bool shown) override { record("showResults", shown); }
    void showGoals(int32_t mode) override { record("showGoals", mode); }
    void showShop(int32_t mode) override { record("showShop", mode); }
    void showPause(bool shown) override { record("showPause", shown); }
    void updateBuyButtons() override { calls.push_back("updateBuyButtons"); }
    void setComboPercent(int32_t percent) override { combo = percent; }
    void addCollectionReward(int32_t piece) override { record("addCollectionReward", piece); }
    void addAchievementResult(int32_t index) override { record("addAchievementResult", index); }
    void showAchievementsResult() override { calls.push_back("showAchievementsResult"); }
    void onResize(int32_t width, int32_t height) override {
        record("onResize", width);
        GameMenu::onResize(width, height);
    }
    void layoutWorldItems(float zoom) override {
        zooms.push_back(zoom);
        GameMenu::layoutWorldItems(zoom);
    }
    bool onPointerMove(int32_t, int32_t) override { return takesPointer; }
    bool onPointerDown(int32_t, int32_t, int32_t) override { return takesPointer; }
    bool onPointerUp(int32_t, int32_t, int32_t) override { return takesPointer; }

    bool called(const std::string& call) const {
        for (const std::string& c : calls) {
            if (c == call) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> calls;
    int32_t combo = -1;
    std::vector<float> zooms;
    bool takesPointer = false;

private:
    void record(const char* name, int32_t value) { calls.push_back(std::string(name) + " " + std::to_string(value)); }
};

// Records the screen commands a scene posts.
class CommandRecorder : public ISceneMessage {
public:
    void setLoadingProgress(int32_t) override {}
    void menuAction(int32_t action, int32_t) override { actions.push_back(action); }
    void postCommand(int32_t command) override { commands.push_back(command); }
    void startBrief(int32_t story) override { stories.push_back(story); }
    int32_t getScreenState() const override { return 0; }
    std::vector<int32_t> commands;
    std::vector<int32_t> actions;
    std::vector<int32_t> stories;
};

class PlayingScene : public SceneGamePlay {
public:
    explicit PlayingScene(ISceneMessage* message = nullptr)
        : SceneGamePlay(message, kLocationGrandFarm, [](IGameUICallback* callback, GameController* scene) {
              return std::make_unique<PlayingMenu>(callback, scene);
          }) {}

    PlayingMenu& menu() { return *static_cast<PlayingMenu*>(getMenu()); }
    using SceneGamePlay::setCursorMode;

    // The device's cursor as the scene finds it at load, and the cursors it shows.
    platform::Cursor* deviceCursor = nullptr;
    std::vector<platform::Cursor*> shownCursors;

protected:
    platform::Cursor* currentCursor() const override { return deviceCursor; }
    void showCursor(platform::Cursor* cursor) override { shownCursors.push_back(cursor); }
    tesk::Renderer* renderer() const override { return PlayEnvironment::get().renderer.get(); }
    int32_t windowWidth() const override { return 1280; }
    int32_t windowHeight() const override { return 800; }
    float frameTime() const override { return 1.0f / 60.0f; }
    tesk::SoundManager* soundManager() const override { return PlayEnvironment::get().sound.get(); }
    std::unique_ptr<platform::Cursor> loadCursor(const std::string&) override { return nullptr; }
    int musicRoll() override { return 80; }
};

// A scene on the first level's profile with the engine clock in the test's hand.
class PlayingFixture : public PlaySceneFixture {
protected:
    void SetUp() override {
        PlaySceneFixture::SetUp();
        profile->resetLevelState();  // no goals of an earlier test
        tesk::Timer* timer = tesk::Timer::getInstance();
        timer->setTickSource([this] { return now_; });
        newScene();
    }
    void TearDown() override {
        scene.reset();
        tesk::Timer::getInstance()->reset();
    }
    // The old scene goes first: scenes share one content group, and releasing the old one's
    // content would free what the new one's HUD already holds.
    void newScene(ISceneMessage* message = nullptr) {
        scene.reset();
        scene = std::make_unique<PlayingScene>(message);
    }
    // One frame ms later.
    void tick(uint32_t ms) {
        now_ += ms;
        tesk::Timer::getInstance()->update();
    }
    uint32_t levelClock() const { return tesk::Timer::getInstance()->clock(tesk::Timer::kLevelClock).total; }
    GameTrigger* watch(const std::string& name, int event, int value, const tesk::Variable& argument = {}) {
        return scene->triggers().addTrigger(name, event, GameTriggers::kEqual, value, argument);
    }

    std::unique_ptr<PlayingScene> scene;
    uint32_t now_ = 1000;
};

}  // namespace vek::test
