#include "SoundCatalogue.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "FieldSounds.h"
#include "HudSounds.h"
#include "IngameSounds.h"
#include "LocationSounds.h"
#include "MachineSounds.h"
#include "MapSounds.h"
#include "ScreenSounds.h"
#include "StorySounds.h"

namespace soundtool {

namespace {

constexpr int kRate = SoundCatalogue::kRate;

std::vector<float> click(const Synth& s) {
    return s.chirp(0.06, 1400.0, 900.0, 0.6, 0.002, 0.015);
}

std::vector<float> menuClick(const Synth& s) {
    return s.chirp(0.04, 2200.0, 1800.0, 0.5, 0.001, 0.01);
}

std::vector<float> buy(const Synth& s) {
    std::vector<float> out = s.chirp(0.08, 660.0, 660.0, 0.5, 0.004, 0.05);
    Synth::mixInto(out, s.chirp(0.12, 990.0, 990.0, 0.5, 0.004, 0.06), static_cast<size_t>(0.07 * kRate));
    return out;
}

std::vector<float> cash(const Synth& s) {
    std::vector<float> out = s.noise(0.08, 0.35, 0.02, 7);
    Synth::mixInto(out, s.chirp(0.25, 2637.0, 2637.0, 0.35, 0.002, 0.08), static_cast<size_t>(0.02 * kRate));
    Synth::mixInto(out, s.chirp(0.22, 3136.0, 3136.0, 0.3, 0.002, 0.07), static_cast<size_t>(0.05 * kRate));
    return out;
}

// Four bars of soft chords, two seconds each; the loop ends where it starts (silence-free).
std::vector<float> homeLoop(const Synth& s) {
    const double bar = 2.0;
    const double chords[4][3] = {{261.63, 329.63, 392.00},
                                 {220.00, 261.63, 329.63},
                                 {174.61, 220.00, 261.63},
                                 {196.00, 246.94, 293.66}};
    const size_t frames = static_cast<size_t>(4 * bar * kRate);
    std::vector<float> stereo(frames * 2, 0.0f);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const int chord = static_cast<int>(t / bar) % 4;
        const double inBar = t - chord * bar;
        // Each chord swells in and out over its bar, so the joins and the loop point are quiet.
        const double envelope = std::sin(M_PI * inBar / bar);
        double left = 0.0, right = 0.0;
        for (int n = 0; n < 3; ++n) {
            const double v = std::sin(2.0 * M_PI * chords[chord][n] * t);
            left += v * (n == 0 ? 0.5 : 0.25);
            right += v * (n == 2 ? 0.5 : 0.25);
        }
        stereo[2 * i] = static_cast<float>(0.3 * envelope * left);
        stereo[2 * i + 1] = static_cast<float>(0.3 * envelope * right);
    }
    return stereo;
}

// The press of a disabled control: a short, dull knock that says "not now" without a click.
std::vector<float> nothing(const Synth& s) {
    std::vector<float> out = s.chirp(0.09, 190.0, 120.0, 0.45, 0.003, 0.06);
    Synth::mixInto(out, s.noise(0.03, 0.08, 0.02, 11), 0);
    return out;
}

// Four steady tones in a row, half a second each (longer than one stream buffer together): the
// tests find their order in the output.
std::vector<float> steps(const Synth& s) {
    std::vector<float> out;
    for (double f : {400.0, 800.0, 1200.0, 1600.0}) {
        std::vector<float> tone = s.chirp(0.5, f, f, 0.5, 0.0, 0.0);
        out.insert(out.end(), tone.begin(), tone.end());
    }
    return out;
}

}  // namespace

std::vector<SoundRecipe> SoundCatalogue::engineSounds() {
    return {
        {"store/sounds/sfx_click.wav", 1, click},
        {"store/sounds/sfx_menu_click.wav", 1, menuClick},
        {"store/sounds/sfx_buy.wav", 1, buy},
        {"store/sounds/sfx_cash.wav", 1, cash},
        {"store/sounds/sfx_nothing.wav", 1, nothing},
        {"store/music/music_home.ogg", 2, homeLoop},
        {"fixtures/sound/tone_440.wav", 1,
         [](const Synth& s) { return s.chirp(1.0, 440.0, 440.0, 0.5, 0.0, 0.0); }},
        {"fixtures/sound/steps.ogg", 1, steps},
        {"fixtures/sound/blip.ogg", 1,
         [](const Synth& s) { return s.chirp(0.2, 1000.0, 1000.0, 0.5, 0.0, 0.0); }},
    };
}

// One entry a family of sounds.
std::vector<SoundRecipe> SoundCatalogue::all() {
    std::vector<SoundRecipe> sounds = engineSounds();
    std::ranges::move(fieldSounds(), std::back_inserter(sounds));
    std::ranges::move(machineSounds(), std::back_inserter(sounds));
    std::ranges::move(screenSounds(), std::back_inserter(sounds));
    std::ranges::move(animalSounds(), std::back_inserter(sounds));
    std::ranges::move(hudSounds(), std::back_inserter(sounds));
    std::ranges::move(locationSounds(), std::back_inserter(sounds));
    std::ranges::move(ingameSounds(), std::back_inserter(sounds));
    std::ranges::move(storySounds(), std::back_inserter(sounds));
    std::ranges::move(mapSounds(), std::back_inserter(sounds));
    return sounds;
}

}  // namespace soundtool
