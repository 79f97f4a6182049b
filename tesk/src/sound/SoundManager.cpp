/*
 * Keeps the list of sounds and applies stop, pause and resume to it, while the creation methods
 * here return null and leave real sounds to derived classes. Access to the list goes through
 * soundLock_, so the sound thread and other callers never see it half changed. Volumes and window
 * state are atomics and need no lock.
 */
#include "sound/SoundManager.h"

#include <algorithm>

#include "sound/Sound.h"

namespace tesk {

SoundManager::SoundManager() = default;

SoundManager::~SoundManager() {
    // Finds an empty list when a derived destructor has already called deleteSounds().
    deleteSounds();
}

void SoundManager::deleteSounds() {
    // The manager owns what it lists; whatever is still listed at the end goes with it.
    soundLock_.enter();
    // An OggSound enters the lock it was given in both stop() and its destructor; where that is
    // soundLock_, the lock must let the same thread enter again.
    for (Sound* sound : sounds_) {
        sound->stop();
        delete sound;
    }
    sounds_.clear();
    soundLock_.leave();
}

bool SoundManager::isInitialized() const {
    return initialized_;
}

void SoundManager::onFrame() {}

void SoundManager::shutdown() {}

Sound* SoundManager::CreateSound2D(ResourceData&) {
    return nullptr;
}

Sound* SoundManager::CreateSound3D(ResourceData&) {
    return nullptr;
}

void SoundManager::clearSounds() {
    soundLock_.enter();
    // Afterwards removeSound() returns false for these sounds, which is how SoundLoader::release()
    // knows it must delete them itself.
    sounds_.clear();
    soundLock_.leave();
}

void SoundManager::update() {}

void SoundManager::stopAll() {
    forEachSound([](Sound* sound) { sound->stop(); });
}

bool SoundManager::removeSound(Sound* sound) {
    soundLock_.enter();
    // Compares pointers only, so an unlisted sound is never dereferenced.
    auto it = std::find(sounds_.begin(), sounds_.end(), sound);
    const bool listed = it != sounds_.end();
    if (listed) {
        // Unlisting and deleting happen under one hold of the lock, so no other holder can meet a
        // listed but deleted sound.
        sounds_.erase(it);
        sound->stop();
        delete sound;
    }
    soundLock_.leave();
    return listed;
}

void SoundManager::pauseAll() {
    forEachSound([](Sound* sound) { sound->pause(); });
}

void SoundManager::resumeAll() {
    forEachSound([](Sound* sound) { sound->resume(); });
}

void SoundManager::pauseMusic() {
    forEachSound([](Sound* sound) {
        // Effects and sounds of category 0 are left as they are.
        if (sound->getCategory() == kCategoryMusic) {
            sound->pause();
        }
    });
}

void SoundManager::resumeMusic() {
    forEachSound([](Sound* sound) {
        if (sound->getCategory() == kCategoryMusic) {
            sound->resume();
        }
    });
}

void SoundManager::setSoundVolume(float volume) {
    soundVolume_.store(volume);
}

void SoundManager::setMusicVolume(float volume) {
    musicVolume_.store(volume);
}

float SoundManager::getSoundVolume() const {
    return soundVolume_.load();
}

float SoundManager::getMusicVolume() const {
    return musicVolume_.load();
}

void SoundManager::setWindowActivity(bool fullScreen, bool active) {
    fullScreen_.store(fullScreen);
    windowActive_.store(active);
}

size_t SoundManager::soundCount() const {
    soundLock_.enter();
    const size_t count = sounds_.size();
    soundLock_.leave();
    return count;
}

}  // namespace tesk
