#pragma once
// A play or story scene as the screen manager drives it. The scene itself is made only when
// the screen manager loads it, after the previous game scene is gone: game scenes push their
// content group and take the profile's handler when they are constructed, and the old scene's
// destructor would otherwise pop the new scene's group. A scene that asks to be made anew (a
// level started again) is replaced the same way once the call that asked has returned. Owns the
// scene. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>

#include "level/SceneGame.h"
#include "screens/IScreenScene.h"

namespace vek {

class GameScreenScene : public IScreenScene {
public:
    using Maker = std::function<std::unique_ptr<SceneGame>()>;

    // kind: the play location or the story kind the scene will have.
    GameScreenScene(int32_t kind, Maker make) : kind_(kind), make_(std::move(make)) {}

    void load() override;
    void frame() override;
    int32_t getKind() const override { return kind_; }
    int32_t getTopStatus() const override { return scene_ ? scene_->getStatus() : 0; }
    void setStatus(int32_t status) override;
    bool isLevelFinished() const override { return scene_ && scene_->isLevelFinished(); }
    void onPointerMove(int32_t x, int32_t y) override;
    void onPointerUp(int32_t x, int32_t y, int32_t button) override;
    void onPointerDown(int32_t x, int32_t y, int32_t button) override;
    void onKeyUp(int32_t key, int32_t alt, char16_t character) override;
    void onKeyDown(int32_t key, int32_t alt, char16_t character) override;
    void onResize(int32_t width, int32_t height) override;
    void onDeactivate() override;
    void onActivate() override;

    // Null until loaded.
    SceneGame* scene() const { return scene_.get(); }

private:
    // Deletes a scene that asked to be made anew, then makes and loads its successor.
    void renewIfAsked();

    int32_t kind_;
    Maker make_;
    std::unique_ptr<SceneGame> scene_;
};

}  // namespace vek
