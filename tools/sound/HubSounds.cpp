/*
 * Supplies the hub's music as a single stereo recipe. The loop function computes each sample
 * directly from its time, without the Synth it is handed: a chord pad that changes every four
 * beats and a plucked tune note on each beat, written as interleaved left and right samples.
 */
#include "HubSounds.h"

#include <cmath>

namespace soundtool {

namespace {

constexpr int kRate = SoundCatalogue::kRate;

// Sixteen slow beats of soft chords over the hub with a music-box tune above them; each chord
// swells in and out, so the loop has no seam.
std::vector<float> sceneLoop(const Synth&) {
    const double beat = 1.0;
    const double chords[4][3] = {{261.63, 329.63, 392.00}, {220.00, 261.63, 329.63},
                                 {174.61, 220.00, 261.63}, {196.00, 246.94, 293.66}};
    const double tune[16] = {783.99, 659.25, 523.25, 659.25, 880.00, 659.25, 523.25, 440.00,
                             698.46, 523.25, 440.00, 523.25, 783.99, 587.33, 493.88, 587.33};
    const size_t frames = static_cast<size_t>(16 * beat * kRate);
    std::vector<float> stereo(frames * 2, 0.0f);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const int b = static_cast<int>(t / beat) % 16;
        const int chord = b / 4;
        const double inChord = t - chord * 4 * beat;
        const double swell = std::sin(M_PI * inChord / (4 * beat));
        double pad = 0.0;
        for (double f : chords[chord]) {
            pad += std::sin(2.0 * M_PI * f / 2 * t) + 0.3 * std::sin(2.0 * M_PI * f * t);
        }
        const double inBeat = t - b * beat;
        const double box = std::sin(2.0 * M_PI * tune[b] * t) * std::exp(-inBeat * 4.0);
        // The pad leans right and the tune left. The pad is at most 3 * 1.3 = 3.9, so left stays
        // within 0.12 * 3.9 + 0.18 = 0.648 and right within 0.666, with no scaling afterwards.
        stereo[2 * i] = static_cast<float>(0.12 * swell * pad + 0.18 * box);
        stereo[2 * i + 1] = static_cast<float>(0.14 * swell * pad + 0.12 * box);
    }
    return stereo;
}

}  // namespace

std::vector<SoundRecipe> hubSounds() { return {{"store/music/music_scene.ogg", 2, sceneLoop}}; }

}  // namespace soundtool
