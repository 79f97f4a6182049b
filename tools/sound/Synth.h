#pragma once
// Small synthesiser for the default sounds: tones, chirps and noise bursts with simple
// envelopes, mixed into float samples (-1..1) at one sample rate.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundtool {

class Synth {
public:
    explicit Synth(int sampleRate) : rate_(sampleRate) {}

    int rate() const { return rate_; }
    // Silence of this many seconds.
    std::vector<float> silence(double seconds) const;
    // A sine whose frequency glides from f0 to f1, with attack and exponential decay.
    std::vector<float> chirp(double seconds, double f0, double f1, double amplitude, double attack,
                             double decay) const;
    // White noise (fixed seed) with exponential decay: decay is the time constant in seconds, and
    // 0 or less keeps the noise steady (a fountain, wind).
    std::vector<float> noise(double seconds, double amplitude, double decay, uint32_t seed) const;
    // Adds src into dst from sample offset, growing dst as needed.
    static void mixInto(std::vector<float>& dst, const std::vector<float>& src, size_t offset);

private:
    int rate_;
};

}  // namespace soundtool
