#include "FieldSounds.h"

namespace soundtool {

namespace {

constexpr int kRate = SoundCatalogue::kRate;

size_t at(double seconds) {
    return static_cast<size_t>(seconds * kRate);
}

// A low thump under a short squeak of surprise.
std::vector<float> kick(const Synth& s) {
    std::vector<float> out = s.chirp(0.18, 150.0, 55.0, 0.55, 0.002, 0.06);
    Synth::mixInto(out, s.noise(0.05, 0.3, 0.015, 11), 0);
    Synth::mixInto(out, s.chirp(0.12, 1500.0, 2100.0, 0.3, 0.005, 0.05), at(0.05));
    return out;
}

// Earth scraping, then a squeak as the mole pops out.
std::vector<float> dig(const Synth& s) {
    std::vector<float> out;
    for (int index = 0; index < 4; ++index) {
        Synth::mixInto(out, s.noise(0.07, 0.35, 0.03, 20 + index), at(0.08 * index));
    }
    Synth::mixInto(out, s.chirp(0.15, 1100.0, 1700.0, 0.35, 0.01, 0.07), at(0.3));
    return out;
}

// A shower of small bells.
std::vector<float> coins(const Synth& s) {
    std::vector<float> out;
    const double notes[6] = {2637.0, 3136.0, 2794.0, 3520.0, 2960.0, 3951.0};
    for (int index = 0; index < 6; ++index) {
        Synth::mixInto(out, s.chirp(0.25, notes[index], notes[index], 0.22, 0.002, 0.07), at(0.07 * index));
    }
    return out;
}

// Five quick squeaks falling in pitch: a giggle.
std::vector<float> laugh(const Synth& s) {
    std::vector<float> out;
    for (int index = 0; index < 5; ++index) {
        const double f = 1500.0 - 110.0 * index;
        Synth::mixInto(out, s.chirp(0.08, f, f * 1.25, 0.4, 0.005, 0.03), at(0.1 * index));
    }
    return out;
}

// A two-note tease, "na-na".
std::vector<float> still(const Synth& s) {
    std::vector<float> out = s.chirp(0.2, 1200.0, 1250.0, 0.4, 0.01, 0.12);
    Synth::mixInto(out, s.chirp(0.3, 1000.0, 950.0, 0.4, 0.01, 0.15), at(0.22));
    return out;
}

}  // namespace

std::vector<SoundRecipe> fieldSounds() {
    return {
        {"store/sounds/sfx_mole_kick.wav", 1, kick},   {"store/sounds/sfx_mole.wav", 1, dig},
        {"store/sounds/sfx_mole_coins.wav", 1, coins}, {"store/sounds/sfx_mole_laugh.wav", 1, laugh},
        {"store/sounds/sfx_mole_still.wav", 1, still},
    };
}

}  // namespace soundtool
