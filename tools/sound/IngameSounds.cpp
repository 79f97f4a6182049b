/*
 * Builds two mono chimes from one shared bell function, differing just in pitch.
 */
#include "IngameSounds.h"

namespace soundtool {

namespace {

constexpr int kRate = SoundCatalogue::kRate;

// A bell-like note with its octave, ringing out.
std::vector<float> chime(const Synth& s, double pitch) {
    std::vector<float> out = s.chirp(0.5, pitch, pitch, 0.45, 0.003, 0.4);
    Synth::mixInto(out, s.chirp(0.35, pitch * 2.0, pitch * 2.0, 0.12, 0.003, 0.3), 0);
    // This partial sits slightly off the exact third harmonic, 2973.19 instead of 2963.31 Hz for
    // the first chime, which adds a metallic, bell-like edge.
    Synth::mixInto(out, s.chirp(0.25, pitch * 3.01, pitch * 3.01, 0.05, 0.003, 0.2), static_cast<size_t>(0.002 * kRate));
    return out;
}

}  // namespace

std::vector<SoundRecipe> ingameSounds() {
    return {
        {"store/sounds/sfx_ok_option_1.wav", 1, [](const Synth& s) { return chime(s, 987.77); }},
        {"store/sounds/sfx_ok_option_2.wav", 1, [](const Synth& s) { return chime(s, 1318.51); }},
    };
}

}  // namespace soundtool
