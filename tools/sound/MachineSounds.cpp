/*
 * Builds short mono clips sample by sample and returns them as a table of paths with the functions
 * that make them. A voice function first lays down a bed of noise or sines, mixes short chirps or
 * noise bursts over it at chosen times, and as a rule ends with a fade at both ends. The small
 * functions at the end reuse these voices and add one more sound on top. Noise generators are
 * local to a call and start from a seed given in the table, so recipes share no state and can run
 * in any order.
 */
#include "MachineSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace soundtool {
namespace {

constexpr double kTwoPi = 2.0 * M_PI;

// Fixed-seed noise in -1..1 for the shaped voices below.
class Noise {
public:
    // The seed fixes the whole sequence, so the same seed gives the same voice on each run.
    explicit Noise(uint32_t seed) : state_(seed) {}
    double next() {
        // Unsigned arithmetic wraps at 32 bits, which the sequence relies on; a signed state would
        // overflow with undefined behaviour.
        state_ = state_ * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, so the quotient runs from 0 to just under 1 and the
        // result from -1 to just under 1.
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    }

private:
    uint32_t state_;
};

// Rounds down to whole frames; seconds must not be negative, since the result is unsigned.
size_t frames(const Synth& s, double seconds) { return static_cast<size_t>(seconds * s.rate()); }

// Fades the first and last 50 ms so a looped or cut voice never clicks.
void edges(std::vector<float>& out, const Synth& s) {
    // Half the length is the upper limit, so the two ramps never overlap in a clip shorter than
    // 100 ms. An empty clip gives a fade of 0 and skips the loop, and with it the division.
    const size_t fade = std::min(out.size() / 2, frames(s, 0.05));
    for (size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        out[i] *= g;
        out[out.size() - 1 - i] *= g;
    }
}

// A motor: a low hum with its harmonics and a band of noise, throbbing at rate times a second.
std::vector<float> whirr(const Synth& s, double seconds, double hum, double rate, double grit, uint32_t seed) {
    // The result depends on hum for pitch, rate for the throb and grit for the share of noise; the
    // seed changes only the noise.
    std::vector<float> out(frames(s, seconds));
    Noise noise(seed);
    double low = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / s.rate();
        // A one-pole low-pass: low moves 8 % of the way to each new noise value, which turns hiss
        // into rumble. This leaves roughly a fifth of the noise's level, and the factor 4 in the
        // mix below makes up for most of that.
        low += 0.08 * (noise.next() - low);
        // The throb swings between 0.5 and 1.0, so the motor pulses but does not fall silent.
        const double throb = 0.75 + 0.25 * std::sin(kTwoPi * rate * t);
        // The third partial is slightly off a whole multiple, so it drifts against the others: at
        // a hum of 95 Hz it lies at 285.95 Hz instead of 285.
        const double tone = std::sin(kTwoPi * hum * t) * 0.5 + std::sin(kTwoPi * hum * 2.0 * t) * 0.25 +
                            std::sin(kTwoPi * hum * 3.01 * t) * 0.12;
        out[i] = static_cast<float>(0.45 * throb * (tone + grit * low * 4.0));
    }
    edges(out, s);
    return out;
}

// Metal knocks at a steady beat: short bright chirps over a thud.
std::vector<float> clank(const Synth& s, double seconds, double beat, double pitch) {
    std::vector<float> out(frames(s, seconds));
    // The margin of 0.2 s lets the longest chirp, 0.18 s, end inside the clip. With 3 s and a beat
    // of 0.5 the knocks fall at 0.02, 0.52 and so on to 2.52, six in all. The beat must be above
    // zero or the loop would not end.
    for (double at = 0.02; at + 0.2 < seconds; at += beat) {
        Synth::mixInto(out, s.chirp(0.18, pitch, pitch * 0.97, 0.35, 0.001, 0.04), frames(s, at));
        // The overtone at 2.71 times the pitch is no whole multiple, which makes the knock ring
        // like metal rather than like a note.
        Synth::mixInto(out, s.chirp(0.12, pitch * 2.71, pitch * 2.6, 0.15, 0.001, 0.02), frames(s, at));
        Synth::mixInto(out, s.chirp(0.1, 110.0, 70.0, 0.35, 0.001, 0.03), frames(s, at));
    }
    edges(out, s);
    return out;
}

// Bubbles: rising blips at irregular times over a low simmer.
std::vector<float> bubbling(const Synth& s, double seconds, double pitch, uint32_t seed) {
    // The simmer is a slow whirr at 70 Hz, turned down below so that the blips stand out.
    std::vector<float> out = whirr(s, seconds, 70.0, 0.5, 0.3, seed);
    for (float& v : out) {
        v *= 0.35f;
    }
    Noise noise(seed + 1);
    // The noise term gives gaps from 0.07 to 0.25 s. Pitch and gap draw from the same generator in
    // turn, so an extra draw in the loop would change the blips that follow.
    for (double at = 0.03; at + 0.1 < seconds; at += 0.07 + 0.09 * (noise.next() + 1.0)) {
        // Blips start between 0.6 and 1.4 times the pitch; for 500 Hz that is 300 to 700 Hz, each
        // then rising to 1.8 times its start.
        const double f = pitch * (1.0 + 0.4 * noise.next());
        Synth::mixInto(out, s.chirp(0.06, f, f * 1.8, 0.3, 0.003, 0.02), frames(s, at));
    }
    edges(out, s);
    return out;
}

// Water: a noise burst falling in brightness, then drips.
std::vector<float> splash(const Synth& s, double seconds, uint32_t seed) {
    std::vector<float> out(frames(s, seconds));
    Noise noise(seed);
    double smooth = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / s.rate();
        // k is the share of new noise let through: 0.65 at the start, about 0.13 after one second,
        // and towards 0.05 later. A smaller share smooths more, so the splash grows duller while
        // the factor below also makes it quieter.
        const double k = 0.6 * std::exp(-t * 2.0) + 0.05;
        smooth += k * (noise.next() - smooth);
        out[i] = static_cast<float>(0.8 * smooth * std::exp(-t * 1.5));
    }
    for (double at = 0.5; at + 0.1 < seconds; at += 0.35) {
        Synth::mixInto(out, s.chirp(0.08, 900.0, 1700.0, 0.25, 0.002, 0.025), frames(s, at));
    }
    edges(out, s);
    return out;
}

// Hiss and crackle: fire under an oven, meat on a grill, smoke in a chimney.
std::vector<float> sizzle(const Synth& s, double seconds, double crackles, double brightness, uint32_t seed) {
    std::vector<float> out(frames(s, seconds));
    Noise noise(seed);
    double previous = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double n = noise.next();
        const double bright = n - previous * (1.0 - brightness);
        previous = n;
        out[i] = static_cast<float>(0.18 * bright);
    }
    Noise pops(seed + 7);
    // Gaps run from 0.5 to 1.5 divided by crackles, so crackles is about the number of pops in a
    // second and must be above zero. At 14 they lie about 36 to 107 ms apart.
    for (double at = 0.02; at + 0.05 < seconds; at += (0.5 + 0.5 * (pops.next() + 1.0)) / crackles) {
        // Adding the pop's time in milliseconds to the seed gives each pop a different burst.
        Synth::mixInto(out, s.noise(0.02, 0.45, 0.004, seed + static_cast<uint32_t>(at * 1000)), frames(s, at));
    }
    edges(out, s);
    return out;
}

// The creak runs from 1.2 to 1.7 s, clear of the 50 ms fade that splash has already put on the end
// of its 2 s.
std::vector<float> well(const Synth& s, double pitch, uint32_t seed) {
    std::vector<float> out = splash(s, 2.0, seed);
    // The rope's creak as the bucket comes up.
    Synth::mixInto(out, s.chirp(0.5, pitch, pitch * 1.3, 0.18, 0.05, 0.3), frames(s, 1.2));
    return out;
}

// Two falling tones, the second a fifth higher at the start and 50 ms late; it ends at 0.4 s,
// inside the first one's 0.45 s.
std::vector<float> productOff(const Synth& s) {
    std::vector<float> out = s.chirp(0.45, 520.0, 180.0, 0.5, 0.005, 0.25);
    Synth::mixInto(out, s.chirp(0.35, 780.0, 260.0, 0.25, 0.005, 0.2), frames(s, 0.05));
    return out;
}

// The chirp goes in after sizzle has faded its edges, so it keeps its own quick attack at the very
// start.
std::vector<float> plantGrass(const Synth& s) {
    std::vector<float> out = sizzle(s, 0.35, 20.0, 0.2, 91);
    Synth::mixInto(out, s.chirp(0.15, 300.0, 600.0, 0.35, 0.003, 0.06), 0);
    return out;
}

}  // namespace

// The functions run only when a recipe's make is called, so building the table synthesises
// nothing. Wells and motors differ just in the numbers given here; clank takes no seed because it
// uses no noise.
std::vector<SoundRecipe> machineSounds() {
    return {
        {"store/sounds/sfx_well_1.wav", 1, [](const Synth& s) { return well(s, 380.0, 11); }},
        {"store/sounds/sfx_well_2.wav", 1, [](const Synth& s) { return well(s, 340.0, 12); }},
        {"store/sounds/sfx_well_3.wav", 1, [](const Synth& s) { return well(s, 300.0, 13); }},
        {"store/sounds/sfx_mix.wav", 1, [](const Synth& s) { return whirr(s, 3.0, 95.0, 2.0, 0.25, 21); }},
        {"store/sounds/sfx_dryer.wav", 1, [](const Synth& s) { return whirr(s, 3.0, 140.0, 6.0, 0.6, 22); }},
        {"store/sounds/sfx_bakery.wav", 1, [](const Synth& s) { return sizzle(s, 3.0, 6.0, 0.3, 23); }},
        {"store/sounds/sfx_confectionary.wav", 1, [](const Synth& s) { return bubbling(s, 3.0, 500.0, 24); }},
        {"store/sounds/sfx_butcher.wav", 1, [](const Synth& s) { return clank(s, 3.0, 0.5, 420.0); }},
        {"store/sounds/sfx_separator.wav", 1, [](const Synth& s) { return whirr(s, 3.0, 220.0, 9.0, 0.15, 25); }},
        {"store/sounds/sfx_butter.wav", 1, [](const Synth& s) { return clank(s, 3.0, 0.6, 180.0); }},
        {"store/sounds/sfx_spin.wav", 1, [](const Synth& s) { return whirr(s, 3.0, 180.0, 3.0, 0.2, 26); }},
        {"store/sounds/sfx_cheese.wav", 1, [](const Synth& s) { return clank(s, 3.0, 0.9, 260.0); }},
        {"store/sounds/sfx_sausage.wav", 1, [](const Synth& s) { return clank(s, 3.0, 0.3, 620.0); }},
        {"store/sounds/sfx_dye.wav", 1, [](const Synth& s) { return bubbling(s, 3.0, 300.0, 27); }},
        {"store/sounds/sfx_weaver.wav", 1, [](const Synth& s) { return clank(s, 3.0, 0.25, 900.0); }},
        {"store/sounds/sfx_parlour.wav", 1, [](const Synth& s) { return clank(s, 3.0, 0.12, 1300.0); }},
        {"store/sounds/sfx_smoke.wav", 1, [](const Synth& s) { return sizzle(s, 3.0, 2.0, 0.1, 28); }},
        {"store/sounds/sfx_grill.wav", 1, [](const Synth& s) { return sizzle(s, 3.0, 14.0, 0.9, 29); }},
        {"store/sounds/sfx_product_off.wav", 1, productOff},
        {"store/sounds/sfx_plant_grass.wav", 1, plantGrass},
    };
}

}  // namespace soundtool
