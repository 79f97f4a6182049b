/*
 * Answers the profile's questions about sound, cursor and full screen by asking the device manager
 * afresh on each call, so the object can be made before the device is up. Volume and sound calls
 * go through sound(), whose null result turns them into zeros or no-ops.
 */
#include "startup/EngineProfileServices.h"

#include "core/DeviceManager.h"
#include "graphics/Renderer.h"
#include "resource/ContentManager.h"
#include "sound/Sound.h"
#include "sound/SoundManager.h"

namespace vek {

EngineProfileServices::EngineProfileServices(tesk::DeviceManager& device, tesk::ContentManager& content)
    : device_(device), content_(content) {}

tesk::SoundManager* EngineProfileServices::sound() const {
    tesk::SoundManager* manager = device_.getSoundManager();
    // A manager that exists but is not initialized counts as none, so its values are not mistaken
    // for real volumes.
    return manager != nullptr && manager->isInitialized() ? manager : nullptr;
}

bool EngineProfileServices::hasSound() const { return sound() != nullptr; }

float EngineProfileServices::getMusicVolume() const {
    tesk::SoundManager* manager = sound();
    return manager != nullptr ? manager->getMusicVolume() : 0.0f;
}

float EngineProfileServices::getSoundVolume() const {
    tesk::SoundManager* manager = sound();
    return manager != nullptr ? manager->getSoundVolume() : 0.0f;
}

void EngineProfileServices::setVolumes(float music, float effects) {
    if (tesk::SoundManager* manager = sound()) {
        manager->setMusicVolume(music);
        manager->setSoundVolume(effects);
    }
}

void EngineProfileServices::playSound(const std::string& name) {
    // Tested before LoadSound(), so that nothing is loaded when it could not be played.
    if (sound() == nullptr) {
        return;
    }
    if (tesk::Sound* effect = content_.LoadSound<tesk::Sound>(name)) {
        effect->play();
    }
}

uint8_t EngineProfileServices::getSystemCursor() const { return device_.isSystemCursor() ? 1 : 0; }

// Any nonzero choice means the system cursor: 5 acts like 1.
void EngineProfileServices::setSystemCursor(uint8_t choice) { device_.setSystemCursor(choice != 0); }

bool EngineProfileServices::isFullScreen() const { return device_.isFullScreen(); }

void EngineProfileServices::setFullScreen(bool fullScreen) {
    const bool was = device_.isFullScreen();
    device_.setFullScreen(fullScreen);
    tesk::Renderer* renderer = device_.getRenderer();
    // The mode is read back instead of trusting the argument: asking for full screen when it is
    // already on leaves both readings equal, and the costly device reset is skipped.
    if (renderer != nullptr && device_.isRendererReady() && was != device_.isFullScreen()) {
        renderer->resetDevice();
    }
}

}  // namespace vek
