/*
 * Makes the music and effects of the screens and lists them with their paths and channel counts.
 * Effects are mono and come from Synth's chirps and noise, singly, as a run of bell notes or as a
 * whoosh. The music loop is computed here directly, frame by frame, as interleaved stereo at the
 * catalogue's rate.
 */
#include "ScreenSounds.h"

#include <cmath>

namespace soundtool {

namespace {

constexpr int kRate = SoundCatalogue::kRate;

// Notes one after another, each a soft bell tone (frequency, start second, length).
struct Note {
    double frequency, start, length;
};

// The buffer starts empty and gets its length from mixInto, so no total has to be given. Start
// times are turned into frames with kRate, so the Synth must run at the same rate for the notes to
// land in time.
std::vector<float> bells(const Synth& s, const std::vector<Note>& notes, double amplitude) {
    std::vector<float> out;
    for (const Note& note : notes) {
        // Start and end frequency are equal, so the note does not glide. The decay follows the
        // length: 0.12 s for a note of 0.3 s.
        Synth::mixInto(out, s.chirp(note.length, note.frequency, note.frequency, amplitude, 0.005, note.length * 0.4),
                       static_cast<size_t>(note.start * kRate));
    }
    return out;
}

// A whoosh of noise under a rising or falling tone.
std::vector<float> whoosh(const Synth& s, bool up) {
    // Tone and noise both last 0.9 s. The direction also picks the noise seed, so the two whooshes
    // differ in more than pitch.
    std::vector<float> out = s.noise(0.9, 0.3, 0.5, up ? 11 : 12);
    Synth::mixInto(out, s.chirp(0.9, up ? 200.0 : 600.0, up ? 600.0 : 200.0, 0.2, 0.2, 0.6), 0);
    return out;
}

// Eight bars of a light waltz over the hub, in stereo; every bar swells in and out, so the loop
// has no seam.
std::vector<float> planetLoop(const Synth&) {
    const double bar = 1.5;
    const double roots[8] = {261.63, 349.23, 392.00, 261.63, 220.00, 349.23, 392.00, 261.63};
    const double melody[8][3] = {{523.25, 659.25, 783.99}, {698.46, 880.00, 698.46}, {783.99, 987.77, 880.00},
                                 {659.25, 523.25, 587.33}, {659.25, 880.00, 783.99}, {698.46, 587.33, 523.25},
                                 {587.33, 783.99, 987.77}, {1046.5, 783.99, 659.25}};
    // Eight bars of 1.5 s make 12 s, or 529200 frames; the vector holds twice that many floats.
    const size_t frames = static_cast<size_t>(8 * bar * kRate);
    std::vector<float> stereo(frames * 2, 0.0f);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // At t = 4.1 s this gives bar 2, 1.1 s into it, beat 2 and 0.1 s into the beat, so the
        // melody plays 880 Hz over a bass of 196 Hz, half the root 392.
        const int b = static_cast<int>(t / bar) % 8;
        const double inBar = t - b * bar;
        const int beat = static_cast<int>(inBar / (bar / 3));
        const double inBeat = inBar - beat * (bar / 3);
        const double swell = std::sin(M_PI * inBar / bar);
        // Falls from 1 to about 0.05 over a beat of half a second, then jumps back to 1 with the
        // next beat.
        const double pluck = std::exp(-inBeat * 6.0);
        // The first beat of a bar carries the full bass and the other two 30 % of it, which gives
        // the waltz its accent.
        const double bass = std::sin(2.0 * M_PI * roots[b] / 2 * t) * (beat == 0 ? pluck : 0.3 * pluck);
        const double tune = std::sin(2.0 * M_PI * melody[b][beat] * t) * pluck;
        // Bass leans to the left and tune to the right. The weights add up to 1.1 on each side, so
        // the peak stays below 0.28.
        stereo[2 * i] = static_cast<float>(0.25 * swell * (0.7 * bass + 0.4 * tune));
        stereo[2 * i + 1] = static_cast<float>(0.25 * swell * (0.4 * bass + 0.7 * tune));
    }
    return stereo;
}

}  // namespace

// The channel count must match how a recipe lays out its samples: planetLoop returns pairs, the
// others single samples.
std::vector<SoundRecipe> screenSounds() {
    return {
        {"store/music/music_planet.ogg", 2, planetLoop},
        {"store/sounds/sfx_back.wav", 1, [](const Synth& s) { return s.chirp(0.12, 900.0, 500.0, 0.5, 0.002, 0.05); }},
        {"store/sounds/sfx_chute.wav", 1, [](const Synth& s) { return whoosh(s, false); }},
        {"store/sounds/sfx_city.wav", 1,
         [](const Synth& s) { return bells(s, {{523.25, 0, 0.3}, {659.25, 0.12, 0.3}, {783.99, 0.24, 0.4}}, 0.4); }},
        {"store/sounds/sfx_farm.wav", 1,
         [](const Synth& s) { return bells(s, {{392.0, 0, 0.3}, {493.88, 0.12, 0.3}, {587.33, 0.24, 0.4}}, 0.4); }},
        {"store/sounds/sfx_ok.wav", 1,
         [](const Synth& s) { return bells(s, {{880.0, 0, 0.12}, {1318.5, 0.07, 0.2}}, 0.45); }},
        {"store/sounds/sfx_pages.wav", 1, [](const Synth& s) { return s.noise(0.18, 0.35, 0.06, 21); }},
        {"store/sounds/sfx_pause.wav", 1,
         [](const Synth& s) { return bells(s, {{659.25, 0, 0.15}, {440.0, 0.1, 0.25}}, 0.45); }},
        {"store/sounds/sfx_pickup.wav", 1, [](const Synth& s) { return s.chirp(0.1, 600.0, 1500.0, 0.5, 0.002, 0.05); }},
        {"store/sounds/sfx_quest.wav", 1,
         [](const Synth& s) {
             // The notes start 0.1 s apart but last 0.2 s, so neighbours overlap; the final one
             // holds until 0.8 s.
             return bells(s, {{523.25, 0, 0.2}, {659.25, 0.1, 0.2}, {783.99, 0.2, 0.2}, {1046.5, 0.3, 0.5}}, 0.4);
         }},
        {"store/sounds/sfx_sattelite.wav", 1,
         [](const Synth& s) { return bells(s, {{1567.98, 0, 0.1}, {1975.5, 0.15, 0.1}, {1567.98, 0.3, 0.1}}, 0.3); }},
        {"store/sounds/sfx_win.wav", 1,
         [](const Synth& s) {
             // The same four pitches as the quest sound, spaced wider at 0.15 s and with a last
             // note that ends at 1.25 s.
             return bells(s, {{523.25, 0, 0.25}, {659.25, 0.15, 0.25}, {783.99, 0.3, 0.25}, {1046.5, 0.45, 0.8}}, 0.45);
         }},
        {"store/sounds/sfx_menu_clouds_up.wav", 1, [](const Synth& s) { return whoosh(s, true); }},
        {"store/sounds/sfx_menu_clouds_down.wav", 1, [](const Synth& s) { return whoosh(s, false); }},
        // The sound of a click on a disabled button: nothing to hear.
        {"store/sounds/sfx_nothing.wav", 1, [](const Synth& s) { return s.silence(0.05); }},
        {"store/sounds/sfx_logo_sound.wav", 1,
         [](const Synth& s) {
             // Starts only 0.08 s apart with lengths of 0.6 s or more let the notes pile up into a
             // chord: from 0.24 to 0.6 s all four sound together.
             return bells(s, {{392.0, 0, 0.6}, {523.25, 0.08, 0.6}, {659.25, 0.16, 0.6}, {783.99, 0.24, 1.0}}, 0.35);
         }},
    };
}

}  // namespace soundtool
