#include "HudSounds.h"

namespace soundtool {

namespace {

constexpr int kRate = SoundCatalogue::kRate;

// A short glide upwards with a softer echo a fifth above.
std::vector<float> targetGet(const Synth& s) {
    std::vector<float> out = s.chirp(0.12, 700.0, 1400.0, 0.5, 0.004, 0.06);
    Synth::mixInto(out, s.chirp(0.10, 1050.0, 2100.0, 0.2, 0.004, 0.05), static_cast<size_t>(0.05 * kRate));
    return out;
}

// Two bright notes a fourth apart, the second held, each with its octave.
std::vector<float> targetFinish(const Synth& s) {
    std::vector<float> out = s.chirp(0.16, 1174.66, 1174.66, 0.45, 0.004, 0.09);
    Synth::mixInto(out, s.chirp(0.16, 2349.32, 2349.32, 0.12, 0.004, 0.06), 0);
    const size_t second = static_cast<size_t>(0.15 * kRate);
    Synth::mixInto(out, s.chirp(0.45, 1567.98, 1567.98, 0.5, 0.004, 0.22), second);
    Synth::mixInto(out, s.chirp(0.45, 3135.96, 3135.96, 0.12, 0.004, 0.15), second);
    return out;
}

}  // namespace

std::vector<SoundRecipe> hudSounds() {
    return {
        {"store/sounds/sfx_target_get.wav", 1, targetGet},
        {"store/sounds/sfx_target_finish.wav", 1, targetFinish},
    };
}

}  // namespace soundtool
