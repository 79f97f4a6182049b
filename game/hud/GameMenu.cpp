#include "hud/GameMenu.h"

#include "core/Log.h"

namespace vek {

GameMenu::GameMenu(IGameUICallback* callback, GameController* scene) : callback_(callback), scene_(scene) {}

void GameMenu::load() {
    loaded_ = true;
}

void GameMenu::setTransportIcons(int32_t destination) {
    if (destination < kToCity || destination > kToGrandFarm) {
        tesk::Log::warning("GameMenu::setTransportIcons() Unknown destination %d\n", destination);
        return;
    }
    transportDestination_ = destination;
}

void GameMenu::showCombometer(bool shown) {
    combometerShown_ = shown;
}

void GameMenu::setHudMatrix1(const tesk::Matrix4f& matrix) {
    hudMatrices_[0] = matrix;
}

void GameMenu::setHudMatrix2(const tesk::Matrix4f& matrix) {
    hudMatrices_[1] = matrix;
}

void GameMenu::setHudMatrix3(const tesk::Matrix4f& matrix) {
    hudMatrices_[2] = matrix;
}

void GameMenu::draw() {}

void GameMenu::hideHoverHint() {
    hoverRest_ = 0;
    hoverShown_ = false;
    hoverSuppressed_ = false;
    hoverClosedByClick_ = false;
    hoverArmed_ = false;
}

void GameMenu::armHoverHint() {
    if (!hoverArmed_) {
        hoverRest_ = 0;
        hoverArmed_ = true;
    }
}

void GameMenu::hideHoverHintOnClick() {
    if (hoverShown_) {
        hoverClosedByClick_ = true;
        hoverTime_ = now_;
        hoverShown_ = false;
    } else {
        hoverRest_ = 0;
    }
}

bool GameMenu::canShowHoverHint() const {
    return !hoverSuppressed_ && !hoverShown_ && !hoverClosedByClick_ && hoverRest_ >= kHoverRestMs;
}

void GameMenu::beginHoverHint(float x, float y) {
    hoverSuppressed_ = false;
    hoverShown_ = true;
    hoverTime_ = now_;
    hoverPointer_[0] = x;
    hoverPointer_[1] = y;
}

void GameMenu::showHoverHint(const HoverHintContent& content) {
    hoverHint_ = content;
}

// The least HUD places no window by the pointer.
void GameMenu::setPointerPosition(float x, float y) {}

void GameMenu::stepHoverHint(uint32_t now, uint32_t delta, float pointerX, float pointerY) {
    now_ = now;
    if (hoverArmed_ && !hoverShown_ && !hoverSuppressed_) {
        hoverRest_ += delta;
    }
    if (pointerX != hoverPointer_[0] || pointerY != hoverPointer_[1]) {
        hoverPointer_[0] = pointerX;
        hoverPointer_[1] = pointerY;
        hoverRest_ = 0;
        hoverTime_ = now;
        hoverSuppressed_ = false;
    }
    if (hoverClosedByClick_) {
        if (now - hoverTime_ > kHoverClickHiddenMs) {
            hoverShown_ = true;
            hoverClosedByClick_ = false;
            hoverSuppressed_ = false;
        }
    } else if (hoverShown_ && now - hoverTime_ > kHoverShownMs) {
        hoverShown_ = false;
        hoverRest_ = 0;
        hoverSuppressed_ = true;
    }
}

}  // namespace vek
