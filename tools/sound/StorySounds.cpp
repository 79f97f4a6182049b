/*
 * Produces stereo tunes and mono effects for the story scenes, listed with their paths. The tunes
 * come from one function that plays a list of frequencies over a drone and needs no Synth, working
 * at the catalogue's rate. The effects are Synth chirps and noise bursts, some layered, with
 * footsteps built by a function of their own. Effect decays are mostly given as rates and turned
 * into time constants by perSecond, so a larger number means a shorter sound.
 */
#include "StorySounds.h"

#include <cmath>
#include <string>

namespace soundtool {

namespace {

constexpr int kRate = SoundCatalogue::kRate;

// The decays below are written as rates (how many times a second the sound falls by e); the
// synthesiser takes the time constant.
constexpr double perSecond(double rate) { return 1.0 / rate; }

// A tune: a melody of plucked notes (Hz, 0 a rest) over a soft drone of root and fifth; the
// loop starts and ends quietly.
std::vector<float> tune(const std::vector<double>& notes, double noteSeconds, double root, double pluckDecay) {
    // Sixteen notes of 0.4 s make 6.4 s of sound. An empty list gives no frames, so the loop
    // below, which takes a remainder by the list's size, does not run.
    const size_t frames = static_cast<size_t>(static_cast<double>(notes.size()) * noteSeconds * kRate);
    std::vector<float> stereo(frames * 2, 0.0f);
    const double total = static_cast<double>(frames) / kRate;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The remainder keeps the index inside the list even if the division rounds up at the very
        // end.
        const size_t n = static_cast<size_t>(t / noteSeconds) % notes.size();
        const double inNote = t - static_cast<double>(n) * noteSeconds;
        // Ramps over the first and last 0.2 s, so the level is 0.5 at t = 0.1 s; both ends come
        // down to about zero, and the loop point makes no click.
        const double fade = std::min(1.0, std::min(t, total - t) / 0.2);
        // The drone's phase follows the whole tune's time, so it carries on unbroken under the
        // note changes.
        double drone = 0.12 * (std::sin(2.0 * M_PI * root * t) + 0.6 * std::sin(2.0 * M_PI * root * 1.5 * t));
        double pluck = 0.0;
        if (notes[n] > 0.0) {
            const double f = notes[n];
            // The phase counts from the start of the note, so each pluck begins at a zero of the
            // sine, and the 4 ms ramp softens its attack. At the end of a 0.4 s note with a decay
            // of 3.0 about 30 % of the level is left when the next note takes over.
            pluck = (std::sin(2.0 * M_PI * f * inNote) + 0.3 * std::sin(4.0 * M_PI * f * inNote)) *
                    std::exp(-inNote * pluckDecay) * std::min(1.0, inNote / 0.004);
        }
        stereo[2 * i] = static_cast<float>(fade * (drone + 0.3 * pluck));
        // The right side is a little quieter, more so for the pluck (0.26 against 0.3) than for
        // the drone, which sets the melody slightly to the left.
        stereo[2 * i + 1] = static_cast<float>(fade * (drone * 0.9 + 0.26 * pluck));
    }
    return stereo;
}

// Frequencies in Hz, to be used both as melody notes and as the drone's root.
constexpr double C4 = 261.63, D4 = 293.66, E4 = 329.63, F4 = 349.23, G4 = 392.00, A4 = 440.00, B4 = 493.88;
constexpr double C5 = 523.25, D5 = 587.33, E5 = 659.25, FS4 = 369.99, G3 = 196.00, A3 = 220.00, D3 = 146.83;

// Steps: a short thud of noise; stone is brighter and harder than earth.
std::vector<float> steps(const Synth& s, double amplitude, double decay, uint32_t seed, int count, double gap) {
    // Each step owns one gap, so two steps at 0.35 s give 0.7 s, with the second starting at 0.35
    // s.
    std::vector<float> out = s.silence(gap * count);
    for (int i = 0; i < count; ++i) {
        // A seed of its own keeps each footfall from being an exact copy of the last. The seeds
        // used below lie ten apart and count is at most 4, so no two walks share one.
        Synth::mixInto(out, s.noise(0.09, amplitude, perSecond(decay), seed + static_cast<uint32_t>(i)),
                       static_cast<size_t>(gap * i * kRate));
        // The low thud starts with the noise and scales with its amplitude, but its decay is fixed
        // at 25 ms whatever the ground.
        Synth::mixInto(out, s.chirp(0.06, 90, 60, amplitude * 0.6, 0.002, perSecond(40)), static_cast<size_t>(gap * i * kRate));
    }
    return out;
}

// Takes the bare name and adds folder and ending. It fits mono effects only; the stereo tunes
// spell out their entries in full.
SoundRecipe effect(const std::string& name, std::function<std::vector<float>(const Synth&)> make) {
    return {"store/sounds/" + name + ".wav", 1, std::move(make)};
}

}  // namespace

// Tunes take their note list, note length in seconds, drone root and pluck decay, in that order.
std::vector<SoundRecipe> storySounds() {
    return {
        {"store/music/music_town.ogg", 2,
         [](const Synth&) {
             // Halving C4 puts the drone an octave lower, at about 131 Hz, well under the melody.
             return tune({C5, G4, E4, G4, C5, D5, E5, 0, D5, B4, G4, B4, C5, 0, G4, 0}, 0.4, C4 / 2, 3.0);
         }},
        {"store/music/music_gramps.ogg", 2,
         [](const Synth&) {
             return tune({G4, A4, B4, D5, B4, A4, G4, 0, E4, G4, A4, G4, E4, D4, G4, 0}, 0.45, G3, 2.5);
         }},
        {"store/music/music_village.ogg", 2,
         [](const Synth&) {
             return tune({A4, C5, E5, C5, A4, G4, E4, 0, F4, A4, C5, A4, E4, G4, A4, 0}, 0.42, A3, 2.8);
         }},
        // A jig: quick notes in threes.
        {"store/sounds/ogg_vek_irishdance.ogg", 2,
         [](const Synth&) {
             // 24 notes of 0.17 s last 4.08 s. The faster decay of 7.0 suits the short notes: they
             // too fall to about 30 % before the next one.
             return tune({D5, A4, FS4, A4, FS4, D4, G4, B4, D5, B4, G4, B4, A4, FS4, D4, FS4, A4, D5, E5, D5, B4, A4, FS4, D4},
                         0.17, D3, 7.0);
         }},
        effect("sfx_walk_earth", [](const Synth& s) { return steps(s, 0.35, 40, 11, 2, 0.35); }),
        effect("sfx_run_earth", [](const Synth& s) { return steps(s, 0.4, 45, 21, 4, 0.2); }),
        effect("sfx_stone_walk", [](const Synth& s) { return steps(s, 0.45, 70, 31, 2, 0.35); }),
        effect("sfx_stone_run", [](const Synth& s) { return steps(s, 0.5, 75, 41, 4, 0.2); }),
        effect("sfx_stone_run2", [](const Synth& s) { return steps(s, 0.5, 80, 51, 4, 0.18); }),
        effect("sfx_fountain", [](const Synth& s) { return s.noise(3.0, 0.18, 0.0, 61); }),
        effect("sfx_car_door", [](const Synth& s) {
            // The noise burst dies away in about 33 ms, while the low chirp under it falls over 40
            // ms and gives the slam its weight.
            std::vector<float> out = s.noise(0.12, 0.7, perSecond(30), 71);
            Synth::mixInto(out, s.chirp(0.15, 120, 70, 0.6, 0.002, perSecond(25)), 0);
            return out;
        }),
        effect("sfx_kolesic", [](const Synth& s) { return s.chirp(0.8, 300, 280, 0.3, 0.02, perSecond(2)); }),
        effect("sfx_grond_rub", [](const Synth& s) { return s.noise(1.2, 0.3, perSecond(1.5), 81); }),
        effect("sfx_alien_plate_fly", [](const Synth& s) { return s.chirp(2.0, 420, 520, 0.3, 0.2, perSecond(0.5)); }),
        effect("sfx_plate_desant", [](const Synth& s) { return s.chirp(1.5, 700, 300, 0.3, 0.05, perSecond(1)); }),
        effect("sfx_plate_down", [](const Synth& s) { return s.chirp(1.2, 500, 200, 0.35, 0.05, perSecond(1.5)); }),
        effect("sfx_plate_land", [](const Synth& s) {
            // Noise and a sinking low tone start together and last the same 0.4 s, so they are
            // heard as one impact.
            std::vector<float> out = s.noise(0.4, 0.5, perSecond(10), 91);
            Synth::mixInto(out, s.chirp(0.4, 90, 50, 0.5, 0.005, perSecond(8)), 0);
            return out;
        }),
        effect("sfx_plate_light", [](const Synth& s) { return s.chirp(1.0, 880, 1320, 0.2, 0.1, perSecond(2)); }),
        effect("sfx_plate_slow", [](const Synth& s) { return s.chirp(1.5, 520, 260, 0.3, 0.05, perSecond(1)); }),
        effect("sfx_plate_sparks", [](const Synth& s) { return s.noise(0.8, 0.35, perSecond(6), 101); }),
        effect("sfx_plate_stall", [](const Synth& s) { return s.chirp(1.0, 400, 120, 0.35, 0.02, perSecond(2)); }),
        effect("sfx_plate_broken", [](const Synth& s) {
            // The tone falls an octave, from 1800 to 900 Hz, and ends 0.1 s before the noise.
            std::vector<float> out = s.noise(0.6, 0.6, perSecond(8), 111);
            Synth::mixInto(out, s.chirp(0.5, 1800, 900, 0.2, 0.002, perSecond(10)), 0);
            return out;
        }),
        effect("sfx_animal_steal", [](const Synth& s) { return s.chirp(1.2, 300, 900, 0.3, 0.05, perSecond(1.5)); }),
        effect("sfx_trader_fallout", [](const Synth& s) {
            // A falling tone followed by a thump: the noise enters at 0.45 s, just before the tone
            // ends at 0.5 s, so there is no gap between fall and impact.
            std::vector<float> out = s.chirp(0.5, 500, 150, 0.35, 0.01, perSecond(3));
            Synth::mixInto(out, s.noise(0.3, 0.5, perSecond(12), 121), static_cast<size_t>(0.45 * kRate));
            return out;
        }),
    };
}

}  // namespace soundtool
