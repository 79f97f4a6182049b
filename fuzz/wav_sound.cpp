// Feeds arbitrary bytes to the WAV effect path of the sound manager (decoding from memory into
// an OpenAL buffer) and plays what decodes; the silent null driver stands in for a sound card.
#include <cstddef>
#include <cstdint>

#include "sound/Sound.h"
#include "support/NullSoundManager.h"

using namespace tesk;

namespace {
OpenALSoundManager* manager = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    manager = startNullSoundManager("fuzz_wav_sound");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Sound* sound = manager->createSound("fuzz.wav", ResourceKind::Wav, data, size, false);
    if (sound != nullptr) {
        sound->setVolume(0.5f);
        sound->play();
        (void)sound->getLength();
        sound->stop();
        manager->removeSound(sound);
    }
    return 0;
}
