#pragma once
// The program's pseudo-random numbers: a 15-bit linear congruential generator (values 0 to
// 32767, the range every random formula of the game is written for) and the two range
// functions built on it. getInstance() is the one generator of the program, seeded with the
// time at start-up; tests seed it, or pass a generator of their own. Main thread only.
#include <cstdint>

namespace tesk {

class Random {
public:
    static constexpr int kMax = 32767;

    // The generator every caller shares unless it passes its own.
    static Random* getInstance();

    explicit Random(std::uint32_t seed = 1) : state_(seed) {}

    // Restarts the sequence; the same seed gives the same sequence.
    void seed(std::uint32_t seed) { state_ = seed; }
    // The next number, 0 to kMax.
    int next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7fffu);
    }

private:
    std::uint32_t state_;
};

// An integer from min to max: next() / (32767 / (max - min + 1) + 1) + min, truncated toward
// zero; min when both are equal. Bounds given in the wrong order are swapped.
int randomInt(int min, int max);
int randomInt(Random& generator, int min, int max);

// A float from low up to just under high + 1 (with 0 and 1, in [0, 2)):
// next() / (32767 / (high - low + 1) + 1) + low; low when both are equal. The bounds may come
// in either order: the smaller one is low.
float randomFloat(float low, float high);
float randomFloat(Random& generator, float low, float high);

}  // namespace tesk
