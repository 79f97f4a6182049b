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

}  // namespace vek
