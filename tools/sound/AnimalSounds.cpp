// The animals' voices: a glottal pulse train, with breath noise mixed in, through three
// resonators whose centres glide over the call (formant synthesis); plus the bear's fall and
// the knock of its capture box. Every sound is normalised to one peak level.
#include <algorithm>
#include <cmath>

#include "SoundCatalogue.h"

namespace soundtool {

namespace {

constexpr int kRate = SoundCatalogue::kRate;
constexpr double kPeak = 0.8;

// The builders fill this by position, so field order matters: {900, 750, 200, 1.0} glides evenly
// from 900 to 750 Hz over the call, 200 Hz wide, at gain 1.
struct Formant {
    double from;  // centre at the start, Hz
    double to;    // centre at the end
    double bandwidth;
    double gain;
};

// One call: pitch glides from pitchFrom through pitchMid to pitchTo; vibrato depth is a fraction
// of the pitch; breath is the share of noise in the source.
struct Call {
    double seconds = 0.5;
    double pitchFrom = 200, pitchMid = 200, pitchTo = 200;
    double vibratoRate = 0, vibratoDepth = 0;
    double jitter = 0;  // random pitch wobble, a fraction of the pitch
    double breath = 0.1;
    // Both are divisors in voice()'s envelope, so they have to stay above zero.
    double attack = 0.02, release = 0.08;
    // These have no default values and voice() reads all three, so a builder that starts from a
    // plain Call must set each one.
    Formant formants[3];
};

// Two-pole resonator with a peak gain near 1 at its centre.
class Resonator {
public:
    // Filters one sample by feeding back the last two outputs. The bandwidth sets the pole radius
    // r, below 1 for a positive bandwidth, so the ringing dies away; the centre sets the pole
    // angle. Coefficients are recomputed per sample because voice() keeps moving the centre.
    double step(double input, double centre, double bandwidth) {
        const double r = std::exp(-M_PI * bandwidth / kRate);
        const double a1 = 2.0 * r * std::cos(2.0 * M_PI * centre / kRate);
        const double a2 = -r * r;
        const double out = (1.0 - r) * input + a1 * y1_ + a2 * y2_;
        // The older output has to move first, or both would end up holding the newest one.
        y2_ = y1_;
        y1_ = out;
        return out;
    }

private:
    double y1_ = 0.0, y2_ = 0.0;
};

std::vector<float> voice(const Call& call, uint32_t seed) {
    const size_t count = static_cast<size_t>(call.seconds * kRate);
    std::vector<float> out(count);
    Resonator resonators[3];
    double phase = 0.0;
    uint32_t state = seed;
    double wobble = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double x = t / call.seconds;
        // A linear congruential step that relies on unsigned wrap-around. The low byte is dropped,
        // as the low bits of such generators repeat quickly, and the top 24 bits map to -1 up to
        // just below 1.
        state = state * 1664525u + 1013904223u;
        const double white = static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        // Smooths the noise over roughly 1000 samples, so the pitch drifts slowly. Once settled
        // the value has an RMS near 0.5, so growl()'s jitter of 0.4 bends the pitch by around 20
        // percent.
        wobble = 0.999 * wobble + 0.001 * white * 40.0;
        // Two straight glides that meet at half time. cluck(520) runs through 520, 598 and 416 Hz,
        // so a quarter of the way in it stands at 520 + 78 * 0.25 * 2 = 559 Hz.
        double pitch = x < 0.5 ? call.pitchFrom + (call.pitchMid - call.pitchFrom) * x * 2.0
                               : call.pitchMid + (call.pitchTo - call.pitchMid) * (x - 0.5) * 2.0;
        pitch *= 1.0 + call.vibratoDepth * std::sin(2.0 * M_PI * call.vibratoRate * t) + call.jitter * wobble;
        // Phase counts cycles and is accumulated, not computed as pitch * t, so a changing pitch
        // doesn't make it jump. Dropping the whole part keeps it between 0 and 1 for the pulse
        // shape.
        phase += pitch / kRate;
        phase -= std::floor(phase);
        // A glottal pulse: a quick rise and a falling ramp, its mean removed.
        const double pulse = (phase < 0.1 ? phase / 0.1 : 1.0 - (phase - 0.1) / 0.9) - 0.5;
        const double source = (1.0 - call.breath) * pulse + call.breath * white;
        double sum = 0.0;
        for (int k = 0; k < 3; ++k) {
            const Formant& f = call.formants[k];
            sum += f.gain * resonators[k].step(source, f.from + (f.to - f.from) * x, f.bandwidth);
        }
        // Attack ramp times release ramp. A cluck of 0.11 s with 0.005 and 0.04 is at full level
        // from 0.005 to 0.07 s and at half level 0.02 s before its end.
        double envelope = std::min(1.0, t / call.attack) * std::min(1.0, (call.seconds - t) / call.release);
        out[i] = static_cast<float>(sum * std::max(envelope, 0.0));
    }
    return out;
}

std::vector<float> normalised(std::vector<float> samples) {
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    // An empty or silent sound passes through unscaled, which avoids dividing by zero.
    if (peak > 0.0f) {
        for (float& s : samples) {
            s = static_cast<float>(s * kPeak / peak);
        }
    }
    return samples;
}

// Calls one after another, each starting at its offset in seconds.
std::vector<float> sequence(const std::vector<std::pair<double, std::vector<float>>>& parts) {
    // Starts empty, so this relies on mixInto() growing the buffer to fit each part.
    std::vector<float> out;
    for (const auto& [at, samples] : parts) {
        Synth::mixInto(out, samples, static_cast<size_t>(at * kRate));
    }
    // Leaves 0.05 s of silence after the last call. Scaling follows the mixing, so overlapping
    // calls can't push past the peak and their balance is kept.
    out.resize(out.size() + static_cast<size_t>(0.05 * kRate), 0.0f);
    return normalised(out);
}

Call cluck(double pitch) {
    Call c;
    c.seconds = 0.11, c.pitchFrom = pitch, c.pitchMid = pitch * 1.15, c.pitchTo = pitch * 0.8;
    c.breath = 0.25, c.attack = 0.005, c.release = 0.04;
    c.formants[0] = {900, 750, 200, 1.0};
    c.formants[1] = {1900, 1600, 300, 0.6};
    c.formants[2] = {3200, 3000, 400, 0.3};
    return c;
}

// The pitch rises and then sinks around the given one: moo(110, 1.4) goes 99, 121, 88 Hz.
Call moo(double pitch, double seconds) {
    Call c;
    c.seconds = seconds, c.pitchFrom = pitch * 0.9, c.pitchMid = pitch * 1.1, c.pitchTo = pitch * 0.8;
    c.vibratoRate = 5, c.vibratoDepth = 0.02, c.breath = 0.08, c.attack = 0.15, c.release = 0.3;
    c.formants[0] = {300, 650, 120, 1.0};  // "mm" opening to "oo-aw"
    c.formants[1] = {900, 1000, 150, 0.5};
    c.formants[2] = {2400, 2500, 250, 0.2};
    return c;
}

Call bark(double pitch) {
    Call c;
    c.seconds = 0.16, c.pitchFrom = pitch, c.pitchMid = pitch * 1.2, c.pitchTo = pitch * 0.7;
    c.breath = 0.35, c.jitter = 0.05, c.attack = 0.004, c.release = 0.06;
    c.formants[0] = {700, 550, 180, 1.0};
    c.formants[1] = {1400, 1200, 250, 0.6};
    c.formants[2] = {2700, 2500, 350, 0.3};
    return c;
}

Call oink(double pitch) {
    Call c;
    c.seconds = 0.3, c.pitchFrom = pitch, c.pitchMid = pitch * 1.3, c.pitchTo = pitch * 0.9;
    c.breath = 0.3, c.jitter = 0.15, c.attack = 0.01, c.release = 0.08;
    c.formants[0] = {400, 600, 150, 1.0};  // nasal
    c.formants[1] = {1100, 1200, 200, 0.5};
    c.formants[2] = {2600, 2600, 300, 0.25};
    return c;
}

Call growl(double pitch, double seconds) {
    Call c;
    c.seconds = seconds, c.pitchFrom = pitch, c.pitchMid = pitch * 1.2, c.pitchTo = pitch * 0.8;
    c.breath = 0.45, c.jitter = 0.4, c.attack = 0.08, c.release = 0.25;
    c.formants[0] = {450, 500, 200, 1.0};
    c.formants[1] = {900, 850, 250, 0.5};
    c.formants[2] = {2200, 2000, 400, 0.2};
    return c;
}

Call meow(double pitch, double seconds) {
    Call c;
    c.seconds = seconds, c.pitchFrom = pitch, c.pitchMid = pitch * 1.4, c.pitchTo = pitch * 0.85;
    c.vibratoRate = 6, c.vibratoDepth = 0.015, c.breath = 0.1, c.attack = 0.03, c.release = 0.15;
    c.formants[0] = {500, 750, 120, 1.0};  // "mee" opening to "ow"
    c.formants[1] = {2300, 1100, 200, 0.6};
    c.formants[2] = {3200, 2800, 300, 0.3};
    return c;
}

// The bleat comes from the strong vibrato: at 240 Hz, 8 percent swings the pitch by about 19 Hz,
// nine times a second.
Call baa(double pitch, double seconds) {
    Call c;
    c.seconds = seconds, c.pitchFrom = pitch, c.pitchMid = pitch * 1.05, c.pitchTo = pitch * 0.9;
    c.vibratoRate = 9, c.vibratoDepth = 0.08, c.breath = 0.15, c.attack = 0.04, c.release = 0.2;
    c.formants[0] = {750, 800, 150, 1.0};
    c.formants[1] = {1250, 1300, 200, 0.6};
    c.formants[2] = {2600, 2500, 300, 0.3};
    return c;
}

// A heavy body hitting the ground: a falling low tone under a dull burst.
std::vector<float> thud(const Synth& s) {
    std::vector<float> out = s.chirp(0.5, 90.0, 40.0, 0.9, 0.003, 0.12);
    std::vector<float> dust = s.noise(0.25, 0.5, 0.04, 31);
    Resonator low;
    // Filtered in place from first sample to last, because the resonator carries its state along.
    for (float& sample : dust) {
        sample = static_cast<float>(low.step(sample, 180.0, 200.0) * 6.0);
    }
    Synth::mixInto(out, dust, 0);
    return normalised(out);
}

// Three knocks on wood: short noise bursts through a wooden resonance, plus a hollow tone.
std::vector<float> knock(const Synth& s) {
    std::vector<float> out;
    const double at[3] = {0.0, 0.12, 0.22};
    for (int index = 0; index < 3; ++index) {
        std::vector<float> hit = s.noise(0.09, 1.0, 0.012, 71 + index);
        // A fresh resonator per hit keeps the ringing of one knock out of the next. The centre
        // drops with each: 420, 390, 360 Hz.
        Resonator wood;
        for (float& sample : hit) {
            sample = static_cast<float>(wood.step(sample, 420.0 - index * 30.0, 120.0) * 4.0);
        }
        Synth::mixInto(hit, s.chirp(0.09, 210.0, 190.0, 0.3, 0.001, 0.02), 0);
        Synth::mixInto(out, hit, static_cast<size_t>(at[index] * kRate));
    }
    out.resize(out.size() + static_cast<size_t>(0.03 * kRate), 0.0f);
    return normalised(out);
}

}  // namespace

// Voices are rendered when a recipe is run, not when this list is built. Each call has its own
// fixed seed, so calls differ in their noise while repeated runs give the same samples.
std::vector<SoundRecipe> SoundCatalogue::animalSounds() {
    const auto file = [](const char* name) { return std::string("store/sounds/") + name + ".wav"; };
    return {
        {file("sfx_chicken"), 1,
         [](const Synth&) { return sequence({{0, voice(cluck(520), 1)}, {0.16, voice(cluck(560), 2)}, {0.3, voice(cluck(480), 3)}}); }},
        {file("sfx_chicken_2"), 1,
         [](const Synth&) {
             // A cluck stretched to 0.45 s with a higher middle; its end pitch stays at cluck()'s
             // 600 * 0.8 = 480 Hz.
             Call bawk = cluck(600);
             bawk.seconds = 0.45, bawk.pitchMid = 760, bawk.release = 0.15;
             return sequence({{0, voice(cluck(500), 4)}, {0.15, voice(cluck(520), 5)}, {0.3, voice(bawk, 6)}});
         }},
        {file("sfx_cow_1"), 1, [](const Synth&) { return sequence({{0, voice(moo(110, 1.4), 11)}}); }},
        {file("sfx_cow_2"), 1, [](const Synth&) { return sequence({{0, voice(moo(96, 1.0), 12)}, {1.05, voice(moo(90, 0.7), 13)}}); }},
        {file("sfx_dog_1"), 1, [](const Synth&) { return sequence({{0, voice(bark(320), 21)}, {0.22, voice(bark(300), 22)}}); }},
        {file("sfx_dog_2"), 1,
         [](const Synth&) {
             Call whine = bark(600);
             whine.seconds = 0.5, whine.pitchMid = 720, whine.pitchTo = 480, whine.breath = 0.1, whine.release = 0.2;
             return sequence({{0, voice(bark(360), 23)}, {0.25, voice(whine, 24)}});
         }},
        {file("sfx_pig_1"), 1, [](const Synth&) { return sequence({{0, voice(oink(190), 31)}, {0.35, voice(oink(210), 32)}}); }},
        {file("sfx_pig_2"), 1, [](const Synth&) { return sequence({{0, voice(oink(170), 33)}}); }},
        {file("sfx_bear_1"), 1, [](const Synth&) { return sequence({{0, voice(growl(85, 1.2), 41)}}); }},
        {file("sfx_bear_2"), 1, [](const Synth&) { return sequence({{0, voice(growl(70, 0.7), 42)}, {0.6, voice(growl(95, 0.6), 43)}}); }},
        {file("sfx_cat_1"), 1, [](const Synth&) { return sequence({{0, voice(meow(480, 0.5), 51)}}); }},
        {file("sfx_cat_2"), 1, [](const Synth&) { return sequence({{0, voice(meow(440, 0.85), 52)}}); }},
        {file("sfx_sheep_1"), 1, [](const Synth&) { return sequence({{0, voice(baa(240, 0.9), 61)}}); }},
        {file("sfx_sheep_2"), 1, [](const Synth&) { return sequence({{0, voice(baa(280, 0.6), 62)}, {0.55, voice(baa(260, 0.5), 63)}}); }},
        {file("sfx_bear_fall"), 1, thud},
        {file("sfx_bear_box"), 1, knock},
    };
}

}  // namespace soundtool
