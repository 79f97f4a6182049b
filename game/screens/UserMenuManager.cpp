#include "screens/UserMenuManager.h"

#include "core/DeviceManager.h"
#include "core/DeviceMessage.h"
#include "core/Timer.h"
#include "gui/MenuManager.h"

namespace vek {

UserMenuManager::UserMenuManager(tesk::DeviceManager* device)
    : tesk::DeviceMessageListener(device),
      device_(device != nullptr ? device : tesk::DeviceManager::getInstance()) {
    tesk::IListener::owner_ = device_;
}

UserMenuManager::~UserMenuManager() = default;

tesk::GUI::MenuManager* UserMenuManager::gui() const { return device_->getGuiRoot(); }

// Nothing fades while there is no loading window.
void UserMenuManager::updateFades() {}

void UserMenuManager::update() {
    if (tesk::GUI::MenuManager* root = gui()) {
        root->draw();
    }
}

void UserMenuManager::onResize(int32_t width, int32_t height) {
    if (tesk::GUI::MenuManager* root = gui()) {
        root->setLayerSize(width, height);
    }
}

void UserMenuManager::onKey(const tesk::KeyRecord& key) {
    tesk::GUI::MenuManager* root = gui();
    if (root == nullptr) {
        return;
    }
    // Screens and the GUI take the key word: the virtual-key code in its upper 16 bits.
    const int32_t keyWord = static_cast<int32_t>(static_cast<uint32_t>(key.keyCode) << 16);
    if (key.isUp != 0) {
        root->keyUp(keyWord, key.alt, key.character);
    } else {
        root->keyDown(keyWord, key.alt, key.character);
    }
}

// The GUI root gets pointer events through its own registrations, after this manager; the
// scenes that will sit in front of it take them here first.
void UserMenuManager::onPointerMove(int32_t x, int32_t y) {}

void UserMenuManager::onPointerUp(int32_t x, int32_t y, int32_t button) {}

void UserMenuManager::onPointerDown(int32_t x, int32_t y, int32_t button) {}

void UserMenuManager::onDeviceMessage(int32_t code) {
    tesk::Timer* timer = tesk::Timer::getInstance();
    if (code == tesk::kDeviceMessageLocked || code == tesk::kDeviceMessageDeactivated) {
        timer->stop(tesk::Timer::kWorldClock);
        timer->stop(tesk::Timer::kLevelClock);
    } else if (code == tesk::kDeviceMessageUnlocked || code == tesk::kDeviceMessageActivated) {
        timer->start(tesk::Timer::kWorldClock);
        timer->start(tesk::Timer::kLevelClock);
    }
}

}  // namespace vek
