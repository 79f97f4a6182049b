/*
 * Passes the screen manager's calls on to a game scene that is made by load and may be replaced
 * while running. Until the first load there is no scene and the calls are ignored. Frames and
 * input are followed by a check whether the scene wants to be made anew.
 */
#include "screens/GameScreenScene.h"

namespace vek {

// The maker must return a scene, as the result is used without a null check. During the new
// scene's load scene_ is null, so calls arriving then are dropped.
void GameScreenScene::load() {
    scene_.reset();
    // Published only once loaded: the loading frames drawn in between never see it half-made.
    std::unique_ptr<SceneGame> scene = make_();
    scene->load();
    scene_ = std::move(scene);
}

// Runs only after the scene's own call has returned, because load destroys that scene. renewed()
// therefore reaches the successor, not the scene that asked.
void GameScreenScene::renewIfAsked() {
    if (scene_ && scene_->isRenewalRequested()) {
        load();
        scene_->renewed();
    }
}

void GameScreenScene::frame() {
    if (scene_) {
        scene_->frame();
        renewIfAsked();
    }
}

// No renewal check follows here, nor after resizing, activation or deactivation; a request raised
// there waits for the next frame or input.
void GameScreenScene::setStatus(int32_t status) {
    if (scene_) {
        scene_->setStatus(static_cast<GameStatus>(status));
    }
}

void GameScreenScene::onPointerMove(int32_t x, int32_t y) {
    if (scene_) {
        scene_->onPointerMove(x, y);
        renewIfAsked();
    }
}

void GameScreenScene::onPointerUp(int32_t x, int32_t y, int32_t button) {
    if (scene_) {
        scene_->onPointerUp(x, y, button);
        renewIfAsked();
    }
}

void GameScreenScene::onPointerDown(int32_t x, int32_t y, int32_t button) {
    if (scene_) {
        scene_->onPointerDown(x, y, button);
        renewIfAsked();
    }
}

void GameScreenScene::onKeyUp(int32_t key, int32_t alt, char16_t character) {
    if (scene_) {
        scene_->onKeyUp(static_cast<uint32_t>(key), static_cast<uint32_t>(alt), character);
        renewIfAsked();
    }
}

void GameScreenScene::onKeyDown(int32_t key, int32_t alt, char16_t character) {
    if (scene_) {
        scene_->onKeyDown(static_cast<uint32_t>(key), static_cast<uint32_t>(alt), character);
        renewIfAsked();
    }
}

void GameScreenScene::onResize(int32_t width, int32_t height) {
    if (scene_) {
        scene_->onResize(width, height);
    }
}

void GameScreenScene::onDeactivate() {
    if (scene_) {
        scene_->onDeactivate();
    }
}

void GameScreenScene::onActivate() {
    if (scene_) {
        scene_->onActivate();
    }
}

}  // namespace vek
