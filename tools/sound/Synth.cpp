/*
 * Fills sample buffers by evaluating a waveform times an envelope at t = i / rate_, and sums such
 * buffers. The generators share only rate_ and keep nothing between calls, so equal arguments give
 * equal samples. Mixing adds without clamping, so layered sounds can go beyond 1.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace soundtool {

std::vector<float> Synth::silence(double seconds) const {
    return std::vector<float>(static_cast<size_t>(seconds * rate_), 0.0f);
}

std::vector<float> Synth::chirp(double seconds, double f0, double f1, double amplitude, double attack,
                                double decay) const {
    const size_t count = static_cast<size_t>(seconds * rate_);
    std::vector<float> out(count);
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate_;
        const double f = f0 + (f1 - f0) * t / seconds;
        // The phase is summed step by step because f changes: sin(2 * pi * f * t) would glide too
        // far, ending at 600 Hz for a 200 to 400 Hz chirp.
        phase += 2.0 * M_PI * f / rate_;
        double envelope = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
        if (decay > 0.0) {
            envelope *= std::exp(-t / decay);
        }
        // A short release at the end keeps the last sample from clicking.
        envelope *= std::min(1.0, (seconds - t) / 0.005);
        out[i] = static_cast<float>(amplitude * envelope * std::sin(phase));
    }
    return out;
}

std::vector<float> Synth::noise(double seconds, double amplitude, double decay, uint32_t seed) const {
    const size_t count = static_cast<size_t>(seconds * rate_);
    std::vector<float> out(count);
    uint32_t state = seed;
    for (size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits map to -1 up to just below 1: 0 gives -1, 1 << 23 gives 0.
        const double white = static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        const double t = static_cast<double>(i) / rate_;
        const double envelope = decay > 0.0 ? std::exp(-t / decay) : 1.0;
        out[i] = static_cast<float>(amplitude * envelope * white);
    }
    return out;
}

void Synth::mixInto(std::vector<float>& dst, const std::vector<float>& src, size_t offset) {
    // The offset counts samples: 50 samples at offset 80 grow a dst of 100 to 130.
    if (dst.size() < offset + src.size()) {
        dst.resize(offset + src.size(), 0.0f);
    }
    for (size_t i = 0; i < src.size(); ++i) {
        dst[offset + i] += src[i];
    }
}

}  // namespace soundtool
