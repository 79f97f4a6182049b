#include "screens/GameScreenScene.h"

namespace vek {

void GameScreenScene::load() {
    scene_ = make_();
    scene_->load();
}

void GameScreenScene::frame() {
    if (scene_) {
        scene_->frame();
    }
}

void GameScreenScene::setStatus(int32_t status) {
    if (scene_) {
        scene_->setStatus(static_cast<GameStatus>(status));
    }
}

void GameScreenScene::onPointerMove(int32_t x, int32_t y) {
    if (scene_) {
        scene_->onPointerMove(x, y);
    }
}

void GameScreenScene::onPointerUp(int32_t x, int32_t y, int32_t button) {
    if (scene_) {
        scene_->onPointerUp(x, y, button);
    }
}

void GameScreenScene::onPointerDown(int32_t x, int32_t y, int32_t button) {
    if (scene_) {
        scene_->onPointerDown(x, y, button);
    }
}

void GameScreenScene::onKeyUp(int32_t key, int32_t alt, char16_t character) {
    if (scene_) {
        scene_->onKeyUp(static_cast<uint32_t>(key), static_cast<uint32_t>(alt), character);
    }
}

void GameScreenScene::onKeyDown(int32_t key, int32_t alt, char16_t character) {
    if (scene_) {
        scene_->onKeyDown(static_cast<uint32_t>(key), static_cast<uint32_t>(alt), character);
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
