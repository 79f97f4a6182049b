/*
 * Maps short names to sounds that the content manager loads or a caller supplies. Both load
 * methods go through add(), which differs only in the content manager map it asks. The map holds
 * plain pointers, so dropping a name or the whole bank neither stops nor deletes a sound.
 */
#include "sound/SoundBank.h"

#include "core/Log.h"
#include "resource/ContentManager.h"
#include "sound/Sound.h"

namespace tesk {

SoundBank::SoundBank(ContentManager* content) : content_(content) {}

SoundBank::~SoundBank() = default;

bool SoundBank::add(const std::string& path, const std::string& name, bool byPath) {
    const std::string key = name.empty() ? path : name;
    // Tested before loading, so a taken name costs no load and the first sound keeps its place.
    if (sounds_.count(key) != 0) {
        Log::warning("SoundBank::LoadSound() Sound with name '%s' already exist.\n", key);
        return false;
    }
    // The fallback is looked up at each load, so a bank can be constructed before the game's
    // content manager exists.
    ContentManager* content = content_ != nullptr ? content_ : ContentManager::getInstance();
    Sound* sound = byPath ? content->LoadSoundByPath(path) : content->LoadSound(path);
    if (sound == nullptr) {
        // A file that is not there was named by its lookup.
        if (!content->isMissing(byPath ? ContentType::SoundByPath : ContentType::Sound, path)) {
            Log::warning("SoundBank::LoadSound() Loading sound from '%s' failed\n", path);
        }
        return false;
    }
    sounds_[key] = sound;
    return true;
}

bool SoundBank::LoadSound(const std::string& path, const std::string& name) {
    return add(path, name, false);
}

bool SoundBank::LoadSoundByPath(const std::string& path, const std::string& name) {
    return add(path, name, true);
}

bool SoundBank::addSound(const std::string& name, Sound& sound) {
    if (sounds_.count(name) != 0) {
        Log::warning("SoundBank::addSound() Sound with name '%s' already exist.\n", name);
        return false;
    }
    sounds_[name] = &sound;
    return true;
}

void SoundBank::stopAll() {
    // No null test is needed: add() refuses null and addSound() takes a reference.
    for (auto& [name, sound] : sounds_) {
        sound->stop();
    }
}

Sound* SoundBank::getSound(const std::string& name) const {
    auto it = sounds_.find(name);
    return it != sounds_.end() ? it->second : nullptr;
}

// A sound that is playing plays on, and stopAll() no longer reaches it under this name.
bool SoundBank::removeSound(const std::string& name) {
    return sounds_.erase(name) != 0;
}

bool SoundBank::hasSound(const std::string& name) const {
    return sounds_.count(name) != 0;
}

}  // namespace tesk
