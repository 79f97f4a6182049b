#pragma once
// A screen manager that plays one level of the level database as a player sees it, for
// whole-program runs and the start-up benchmark: the start-up runs as usual (loading window and
// start-up load, without the logos), and where the main menu would come the level's loading
// window shows and the level starts without its story, through the screen manager's own level
// start, so that the window shows the level with its in-level menu and input reaches it. Main
// thread only.
#include <memory>
#include <string>

#include "screens/UserMenuManager.h"

namespace vek {

class LevelScreen : public UserMenuManager {
public:
    // level: a name of the level database; the caller checks it. scenes: the game's scenes.
    LevelScreen(tesk::DeviceManager* device, std::string level, std::unique_ptr<ISceneFactory> scenes);
    ~LevelScreen() override;

    void update() override;

    // The play location of a level database location code; -1 for none.
    static int32_t playLocationOf(int32_t databaseLocation);

private:
    // Start-up as usual until the main menu is asked for; then the level's loading window; then
    // the level.
    enum class Step { kStartingUp, kLoadingShown, kStarted };

    void showLevelLoading();
    void start();

    std::string level_;
    Step step_ = Step::kStartingUp;
};

}  // namespace vek
