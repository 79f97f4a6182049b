/*
 * Provides the music, ambience and effects of the locations as recipes, each pairing an output
 * path and channel count with a function that renders the samples. The music pieces are chord
 * tables handed to play(), which returns interleaved stereo. The other sounds are mono, either
 * layered from Synth chirps and noise at offsets turned from seconds into samples, or computed
 * sample by sample. Nothing here normalises a result, so the amplitudes written in each function
 * decide how loud it is.
 */
#include "LocationSounds.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <string>

namespace soundtool {

namespace {

constexpr int kRate = SoundCatalogue::kRate;

// A looping piece: one chord per bar, held softly, with a plucked arpeggio over it. Each bar
// swells in and out, so the loop point is quiet.
struct Tune {
    // Each chord needs at least one note, since play() takes the note index modulo the chord's
    // size.
    std::vector<std::vector<double>> chords;  // Hz, three notes each
    double bar = 2.0;                          // seconds
    int notesPerBar = 4;
    double brightness = 1.0;                   // the arpeggio's octave factor
    double pad = 0.25;
};

std::vector<float> play(const Tune& tune) {
    const size_t bars = tune.chords.size();
    const size_t frames = static_cast<size_t>(static_cast<double>(bars) * tune.bar * kRate);
    std::vector<float> stereo(frames * 2, 0.0f);
    const double noteLength = tune.bar / tune.notesPerBar;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The modulo keeps the index valid should rounding carry the last sample's quotient up to
        // the bar count.
        const size_t bar = static_cast<size_t>(t / tune.bar) % bars;
        const double inBar = t - static_cast<double>(bar) * tune.bar;
        const std::vector<double>& chord = tune.chords[bar];
        const double swell = std::sin(M_PI * inBar / tune.bar);
        double left = 0.0;
        double right = 0.0;
        for (size_t n = 0; n < chord.size(); ++n) {
            const double v = std::sin(2.0 * M_PI * chord[n] * t);
            // Spreads the chord: the lowest note leans left, the last one right and the middle
            // sits in both. For three notes the weights add up to 1 per side, so the pad stays
            // within tune.pad.
            left += v * (n == 0 ? 0.5 : 0.25);
            right += v * (n + 1 == chord.size() ? 0.5 : 0.25);
        }
        left *= tune.pad * swell;
        right *= tune.pad * swell;
        const int note = static_cast<int>(inBar / noteLength);
        const double inNote = inBar - note * noteLength;
        // Walks up the chord and starts over: four notes per bar play first, second, third, first.
        // The pitch is an octave above the chord, and a brightness of 0.5 cancels that, so C4
        // stays at 261.63 Hz.
        const double pitch = chord[static_cast<size_t>(note) % chord.size()] * 2.0 * tune.brightness;
        // The phase runs from the note's own start, so each pluck begins at zero and rises over 5
        // ms before it decays. The last factor fades the final 50 ms of the bar, which keeps bar
        // changes and the loop point free of clicks.
        const double pluck = std::sin(2.0 * M_PI * pitch * inNote) * std::exp(-inNote * 6.0) *
                             std::min(1.0, inNote / 0.005) * std::min(1.0, (tune.bar - inBar) / 0.05);
        left += 0.22 * pluck * (note % 2 == 0 ? 1.0 : 0.6);
        right += 0.22 * pluck * (note % 2 == 0 ? 0.6 : 1.0);
        stereo[2 * i] = static_cast<float>(left);
        stereo[2 * i + 1] = static_cast<float>(right);
    }
    return stereo;
}

// Equal-tempered pitches in Hz. Sharps are made in the tables with 1.0595, about one semitone: F4
// * 1.0595 is 370.01 Hz, an F sharp.
constexpr double C4 = 261.63, D4 = 293.66, E4 = 329.63, F4 = 349.23, G4 = 392.00, A4 = 440.00, B4 = 493.88;
constexpr double A3 = 220.00, B3 = 246.94, G3 = 196.00, F3 = 174.61, E3 = 164.81, D3 = 146.83;

// Four bars of 2 s make an 8 s loop.
std::vector<float> musicScene(const Synth&) {
    return play({{{C4, E4, G4}, {G3, B3, D4}, {A3, C4, E4}, {F3, A3, C4}}, 2.0, 4, 1.0, 0.25});
}

std::vector<float> musicSceneAlt1(const Synth&) {
    return play({{{F3, A3, C4}, {C4, E4, G4}, {D3, F3, A3}, {G3, B3, D4}}, 2.2, 6, 1.0, 0.22});
}

std::vector<float> musicSceneAlt2(const Synth&) {
    return play({{{G3, B3, D4}, {E3, G3, B3}, {C4, E4, G4}, {D4, F4 * 1.0595, A4}}, 1.8, 4, 1.0, 0.24});
}

// The slowest piece: three notes per bar of 2.4 s, each 0.8 s long and at the chord's own pitch.
std::vector<float> musicHome2(const Synth&) {
    return play({{{D4, F4 * 1.0595, A4}, {G3, B3, D4}, {A3, C4 * 1.0595, E4}, {D4, F4 * 1.0595, A4}}, 2.4, 3, 0.5, 0.26});
}

std::vector<float> musicVillageQuest(const Synth&) {
    return play({{{A3, C4, E4}, {D4, F4, A4}, {E3, G3 * 1.0595, B3}, {A3, C4, E4}}, 2.0, 6, 1.0, 0.22});
}

// The busiest piece: eight notes in a bar of 1.6 s, so a new one every 0.2 s. C4 * 2 puts the C on
// top of the F chord.
std::vector<float> musicTownQuest(const Synth&) {
    return play({{{C4, E4, G4}, {F4, A4, C4 * 2}, {G3, B3, D4}, {C4, E4, G4}}, 1.6, 8, 0.5, 0.2});
}

// A bird's call: a few quick whistles gliding down, then rest.
std::vector<float> birdCall(const Synth& s, double pitch, int calls, double length) {
    // Each whistle fills 70 percent of its slot and the 0.6 s is the rest before a repeat. Three
    // calls of 0.2 s start at 0, 0.2 and 0.4 s, last 0.14 s each and give 1.2 s in all.
    std::vector<float> out = s.silence(length * calls + 0.6);
    for (int i = 0; i < calls; ++i) {
        Synth::mixInto(out, s.chirp(length * 0.7, pitch * 1.2, pitch, 0.3, 0.005, length * 0.4),
                       static_cast<size_t>(i * length * kRate));
    }
    return out;
}

// A buzz: a low tone with a wobbling pitch and a noise edge.
std::vector<float> buzz(const Synth& s) {
    const size_t frames = static_cast<size_t>(2.0 * kRate);
    std::vector<float> out(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = 190.0 + 25.0 * std::sin(2.0 * M_PI * 3.0 * t);
        const double envelope = std::sin(M_PI * t / 2.0);
        // Just the sign of the sine is used, which makes a harsh square wave of at most 0.12. The
        // half-sine envelope is zero at both ends of the 2 s.
        out[i] = static_cast<float>(0.12 * envelope * (std::sin(2.0 * M_PI * f * t) > 0 ? 1.0 : -1.0));
    }
    return out;
}

// Five croaks, 0.3 s apart from 0.2 to 1.4 s, then about a second of quiet.
std::vector<float> frogs(const Synth& s) {
    std::vector<float> out = s.silence(2.5);
    for (int i = 0; i < 5; ++i) {
        Synth::mixInto(out, s.chirp(0.12, 140.0, 110.0, 0.45, 0.01, 0.06), static_cast<size_t>((0.2 + i * 0.3) * kRate));
    }
    return out;
}

// Leaves in the wind: soft noise swelling and falling.
std::vector<float> rustle(const Synth& s, double seconds, double amplitude, uint32_t seed) {
    std::vector<float> out = s.noise(seconds, amplitude, seconds * 10.0, seed);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // One half-sine swell over the whole length brings both ends to zero, while slower gusts
        // at 0.7 Hz move the level between 0.2 and 1.0.
        out[i] = static_cast<float>(out[i] * std::sin(M_PI * t / seconds) * (0.6 + 0.4 * std::sin(2.0 * M_PI * 0.7 * t)));
    }
    return out;
}

std::vector<float> water(const Synth& s) {
    std::vector<float> out = rustle(s, 3.0, 0.15, 21);
    for (int i = 0; i < 9; ++i) {
        // Drops over the rustling bed: start pitches cycle through 900, 1020, 1140 and 1260 Hz and
        // each rises to 1500. The last starts at 2.6 s, inside the 3 s bed.
        Synth::mixInto(out, s.chirp(0.05, 900.0 + 120.0 * (i % 4), 1500.0, 0.12, 0.002, 0.02),
                       static_cast<size_t>((0.2 + i * 0.3) * kRate));
    }
    return out;
}

// A weather vane: a slow creak up and down.
std::vector<float> vane(const Synth& s) {
    std::vector<float> out = s.silence(3.0);
    Synth::mixInto(out, s.chirp(0.6, 420.0, 520.0, 0.15, 0.1, 0.4), static_cast<size_t>(0.3 * kRate));
    Synth::mixInto(out, s.chirp(0.7, 500.0, 380.0, 0.15, 0.1, 0.5), static_cast<size_t>(1.6 * kRate));
    return out;
}

std::vector<float> buildingOk(const Synth& s) {
    std::vector<float> out = s.chirp(0.12, 523.25, 523.25, 0.45, 0.004, 0.08);
    Synth::mixInto(out, s.chirp(0.14, 659.25, 659.25, 0.45, 0.004, 0.08), static_cast<size_t>(0.1 * kRate));
    Synth::mixInto(out, s.chirp(0.3, 783.99, 783.99, 0.45, 0.004, 0.15), static_cast<size_t>(0.2 * kRate));
    return out;
}

// Hammering: three knocks.
std::vector<float> building(const Synth& s) {
    std::vector<float> out;
    for (int i = 0; i < 3; ++i) {
        // The noise crack and the low thump share one offset, so they are heard as a single blow.
        Synth::mixInto(out, s.noise(0.08, 0.5, 0.02, 31 + i), static_cast<size_t>(i * 0.22 * kRate));
        Synth::mixInto(out, s.chirp(0.08, 180.0, 120.0, 0.4, 0.001, 0.03), static_cast<size_t>(i * 0.22 * kRate));
    }
    return out;
}

std::vector<float> nothing(const Synth& s) {
    std::vector<float> out = s.chirp(0.15, 220.0, 200.0, 0.4, 0.005, 0.08);
    Synth::mixInto(out, s.chirp(0.2, 185.0, 160.0, 0.4, 0.005, 0.1), static_cast<size_t>(0.14 * kRate));
    return out;
}

std::vector<float> comboUp(const Synth& s) {
    std::vector<float> out;
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    // Notes start 0.07 s apart but last 0.12 s, so each runs into the next.
    for (int i = 0; i < 4; ++i) {
        Synth::mixInto(out, s.chirp(0.12, notes[i], notes[i], 0.35, 0.003, 0.07), static_cast<size_t>(i * 0.07 * kRate));
    }
    return out;
}

// A firework: a rising whistle, then a crackling burst.
std::vector<float> salute(const Synth& s) {
    std::vector<float> out = s.chirp(0.5, 700.0, 1800.0, 0.18, 0.05, 0.5);
    // The burst starts exactly where the 0.5 s whistle ends.
    Synth::mixInto(out, s.noise(0.6, 0.55, 0.15, 77), static_cast<size_t>(0.5 * kRate));
    return out;
}

// A truck of level n: an engine rumble (deeper for bigger trucks) and a horn toot.
std::vector<float> truck(const Synth& s, int n) {
    // Level 1 rumbles around 62 Hz and level 4 around 38 Hz; the horn below drops likewise, from
    // 410 to 320 Hz.
    const double base = 70.0 - 8.0 * n;
    const size_t frames = static_cast<size_t>(1.2 * kRate);
    std::vector<float> out(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double envelope = std::min(1.0, t / 0.1) * std::min(1.0, (1.2 - t) / 0.2);
        const double f = base * (1.0 + 0.1 * std::sin(2.0 * M_PI * 6.0 * t));
        out[i] = static_cast<float>(0.25 * envelope * (std::sin(2.0 * M_PI * f * t) + 0.5 * std::sin(4.0 * M_PI * f * t)));
    }
    Synth::mixInto(out, s.chirp(0.25, 440.0 - 30.0 * n, 440.0 - 30.0 * n, 0.25, 0.01, 0.1), static_cast<size_t>(0.8 * kRate));
    return out;
}

// A plane of level n: a propeller drone that rises as it takes off.
std::vector<float> plane(const Synth& s, int n) {
    const size_t frames = static_cast<size_t>(1.5 * kRate);
    std::vector<float> out(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double envelope = std::min(1.0, t / 0.2) * std::min(1.0, (1.5 - t) / 0.3);
        // The phase is f * t with f itself growing, so the heard pitch climbs at twice the rate
        // written here: level 1 goes from 135 Hz to 135 * (1 + 0.6 * 1.5) = 256.5 Hz at the end.
        const double f = (120.0 + 15.0 * n) * (1.0 + 0.3 * t);
        const double buzz = std::sin(2.0 * M_PI * f * t) > 0.3 ? 1.0 : -0.4;
        out[i] = static_cast<float>(0.15 * envelope * buzz);
    }
    return out;
}

}  // namespace

std::vector<SoundRecipe> locationSounds() {
    std::vector<SoundRecipe> vehicles;
    // One truck and one plane for each level from 1 to 4. The lambdas capture n by value because
    // they are run after this loop has ended.
    for (int n = 1; n <= 4; ++n) {
        vehicles.push_back({"store/sounds/sfx_truck_" + std::to_string(n) + ".wav", 1,
                            [n](const Synth& s) { return truck(s, n); }});
        vehicles.push_back({"store/sounds/sfx_plane_" + std::to_string(n) + ".wav", 1,
                            [n](const Synth& s) { return plane(s, n); }});
    }
    std::vector<SoundRecipe> all = {
        {"store/music/music_scene.ogg", 2, musicScene},
        {"store/music/music_scene_alt1.ogg", 2, musicSceneAlt1},
        {"store/music/music_scene_alt2.ogg", 2, musicSceneAlt2},
        {"store/music/music_home2.ogg", 2, musicHome2},
        {"store/music/music_village_quest.ogg", 2, musicVillageQuest},
        {"store/music/music_town_quest.ogg", 2, musicTownQuest},
        {"store/sounds/amb_bird_big.wav", 1, [](const Synth& s) { return birdCall(s, 1300.0, 2, 0.35); }},
        {"store/sounds/amb_bird_mid.wav", 1, [](const Synth& s) { return birdCall(s, 2300.0, 3, 0.2); }},
        {"store/sounds/amb_bird_small.wav", 1, [](const Synth& s) { return birdCall(s, 3600.0, 5, 0.1); }},
        {"store/sounds/amb_buzz.wav", 1, buzz},
        {"store/sounds/amb_frogs.wav", 1, frogs},
        {"store/sounds/amb_trees.wav", 1, [](const Synth& s) { return rustle(s, 3.0, 0.2, 11); }},
        {"store/sounds/amb_water.wav", 1, water},
        {"store/sounds/amb_wvane.wav", 1, vane},
        {"store/sounds/sfx_building_ok.wav", 1, buildingOk},
        {"store/sounds/sfx_building.wav", 1, building},
        {"store/sounds/sfx_nothing.wav", 1, nothing},
        {"store/sounds/sfx_combometer_up.wav", 1, comboUp},
        {"store/sounds/sfx_salut.wav", 1, salute},
    };
    all.insert(all.end(), vehicles.begin(), vehicles.end());
    return all;
}

}  // namespace soundtool
