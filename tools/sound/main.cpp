// Writes the default sounds of the content tree, and the sound fixtures of the tests, below the
// build folder given as the only argument:
//   store/sounds/*.wav   short effects, 16-bit mono 44.1 kHz
//   store/music/*.ogg    a short stereo music loop, Ogg Vorbis
//   fixtures/sound/*     known tones for the tests that listen to what is played
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "OggWriter.h"
#include "Synth.h"
#include "WavWriter.h"

using soundtool::OggWriter;
using soundtool::Synth;
using soundtool::WavWriter;

namespace {

constexpr int kRate = 44100;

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

bool writeWav(const std::string& path, const std::vector<float>& samples) {
    if (!WavWriter::write(path, samples, 1, kRate)) {
        std::fprintf(stderr, "sound_gen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool writeOgg(const std::string& path, const std::vector<float>& samples, int channels) {
    if (!OggWriter::write(path, samples, channels, kRate, 0.3f)) {
        std::fprintf(stderr, "sound_gen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_gen <build folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    std::filesystem::create_directories(root + "/store/sounds");
    std::filesystem::create_directories(root + "/store/music");
    std::filesystem::create_directories(root + "/fixtures/sound");
    const Synth synth(kRate);
    bool ok = writeWav(root + "/store/sounds/sfx_click.wav", click(synth));
    ok = writeWav(root + "/store/sounds/sfx_menu_click.wav", menuClick(synth)) && ok;
    ok = writeWav(root + "/store/sounds/sfx_buy.wav", buy(synth)) && ok;
    ok = writeWav(root + "/store/sounds/sfx_cash.wav", cash(synth)) && ok;
    ok = writeOgg(root + "/store/music/music_home.ogg", homeLoop(synth), 2) && ok;
    ok = writeWav(root + "/fixtures/sound/tone_440.wav", synth.chirp(1.0, 440.0, 440.0, 0.5, 0.0, 0.0)) && ok;
    ok = writeOgg(root + "/fixtures/sound/steps.ogg", steps(synth), 1) && ok;
    ok =
        writeOgg(root + "/fixtures/sound/blip.ogg", synth.chirp(0.2, 1000.0, 1000.0, 0.5, 0.0, 0.0), 1) && ok;
    return ok ? 0 : 1;
}
