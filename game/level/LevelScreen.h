#pragma once
// A screen manager that plays one level of the level database straight away, for headless
// whole-program runs: it builds the play scene for the level's location on its first frame,
// loads it, starts play and then draws a frame of it every frame; a restart of the level makes
// the scene anew the same way. The screens' own flow takes
// over starting levels once it can. Main thread only.
#include <memory>
#include <string>

#include "screens/UserMenuManager.h"

namespace vek {

class SceneGamePlay;

class LevelScreen : public UserMenuManager {
public:
    // level: a name of the level database; the caller checks it.
    LevelScreen(tesk::DeviceManager* device, std::string level);
    ~LevelScreen() override;

    void update() override;
    void onPointerMove(int32_t x, int32_t y) override;
    void onPointerUp(int32_t x, int32_t y, int32_t button) override;
    void onPointerDown(int32_t x, int32_t y, int32_t button) override;

    // The play location of a level database location code; -1 for none.
    static int32_t playLocationOf(int32_t databaseLocation);

private:
    void start();
    void renewIfAsked();

    std::string level_;
    std::unique_ptr<SceneGamePlay> scene_;
    bool started_ = false;
};

}  // namespace vek
