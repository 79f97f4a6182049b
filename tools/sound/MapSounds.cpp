#include "MapSounds.h"

#include "Synth.h"

namespace soundtool {

namespace {

// A short rising tick, quiet enough to repeat every 150 ms.
std::vector<float> swap(const Synth& s) {
    return s.chirp(0.06, 700.0, 1100.0, 0.35, 0.002, 0.03);
}

// Three rising notes ringing into each other.
std::vector<float> get(const Synth& s) {
    std::vector<float> out = s.silence(0.7);
    const double notes[] = {784.0, 988.0, 1319.0};
    for (int i = 0; i < 3; ++i) {
        Synth::mixInto(out, s.chirp(0.35, notes[i], notes[i], 0.3, 0.005, 0.25),
                       static_cast<size_t>(0.11 * i * s.rate()));
    }
    return out;
}

}  // namespace

std::vector<SoundRecipe> mapSounds() {
    return {
        {"store/sounds/sfx_element_swap.wav", 1, swap},
        {"store/sounds/sfx_element_get.wav", 1, get},
    };
}

}  // namespace soundtool
