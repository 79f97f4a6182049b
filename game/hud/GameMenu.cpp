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

// Without its windows, the HUD keeps only the names of its arrows and notes, so that the
// tutorial's tests of them hold.
void GameMenu::showTutorialDialog(const std::string&, bool) {}

void GameMenu::openTutorialDialog(bool) {}

bool GameMenu::consumeDialogNext() { return false; }

bool GameMenu::consumeSkipClick() { return false; }

void GameMenu::enableDialogWindow(bool) {}

void GameMenu::addEntityArrow(const std::string& name, const std::string&, Entity*, int32_t, int32_t, int32_t) {
    notifications_.insert(name);
}

void GameMenu::addWorldArrow(const std::string& name, const std::string&, const tesk::Vector3f&, int32_t) {
    notifications_.insert(name);
}

void GameMenu::addControlArrow(const std::string& name, const std::string&, int32_t, int32_t, int32_t) {
    notifications_.insert(name);
}

void GameMenu::addItemHint(const std::string& name, const std::string&, int32_t) { notifications_.insert(name); }

bool GameMenu::findControlRect(int32_t, tesk::Rect&) const { return false; }

void GameMenu::removeNotification(const std::string& name) { notifications_.erase(name); }

bool GameMenu::hasNotification(const std::string& name) const { return notifications_.count(name) != 0; }

void GameMenu::clearNotifications() { notifications_.clear(); }

void GameMenu::selectShopItem(int32_t) {}

void GameMenu::fillShopLists() {}

}  // namespace vek
