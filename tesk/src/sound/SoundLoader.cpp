#include "sound/SoundLoader.h"

#include "resource/ContentManager.h"
#include "resource/ResourceData.h"
#include "sound/Sound.h"
#include "sound/SoundManager.h"

namespace tesk {

SoundLoader::SoundLoader(SoundManager& manager) : manager_(manager) {}

void SoundLoader::registerWith(ContentManager& content, SoundManager& manager) {
    auto loader = std::make_shared<SoundLoader>(manager);
    content.registerLoader(ContentType::Sound, loader);
    content.registerLoader(ContentType::SoundByPath, loader);
}

IContent* SoundLoader::load(ResourceData& record, const LoadOptions&) {
    if (!record.isOpen() || record.getKind() == ResourceKind::Mp3) {
        return nullptr;
    }
    // Type 1 names a sound back end this engine does not build; a manager of either number
    // makes the sounds.
    if (manager_.getType() != 1 && manager_.getType() != SoundManager::kTypeOpenAL) {
        return nullptr;
    }
    return manager_.CreateSound2D(record);
}

void SoundLoader::release(IContent* object) {
    auto* sound = static_cast<Sound*>(object);
    // A sound the manager no longer lists (after clearSounds) is the cache's to free.
    if (!manager_.removeSound(sound)) {
        delete sound;
    }
}

}  // namespace tesk
