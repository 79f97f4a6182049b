// Feeds arbitrary bytes to the Ogg music path of the sound manager: opening the stream from
// memory, decoding the first two stream buffers, a refill step, and a rewind on stop. The
// silent null driver stands in for a sound card.
#include <cstddef>
#include <cstdint>

#include "sound/Sound.h"
#include "support/NullSoundManager.h"

using namespace tesk;

namespace {
OpenALSoundManager* manager = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    manager = startNullSoundManager("fuzz_ogg_sound");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Sound* sound = manager->createSound("fuzz.ogg", ResourceKind::Ogg, data, size, false);
    if (sound != nullptr) {
        sound->playLooped();
        sound->update();
        (void)sound->getLength();
        sound->stop();
        sound->play();
        manager->removeSound(sound);
    }
    return 0;
}
