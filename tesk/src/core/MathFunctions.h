#pragma once
// Scalar helpers shared by the engine and the game: blending, clamping and integer powers.
#include <cstdint>

namespace tesk {

// a at t <= 0, b at t >= 1, otherwise a + (b - a) t.
inline float lerp(float t, float a, float b) {
    if (t >= 1.0f) {
        return b;
    }
    if (t <= 0.0f) {
        return a;
    }
    return static_cast<float>(a + (double(b) - a) * t);
}

// value limited to [low, high]; low <= high.
inline float clamp(float value, float low, float high) {
    return value < low ? low : (value > high ? high : value);
}

inline float clamp01(float value) {
    return clamp(value, 0.0f, 1.0f);
}

// x to the integer power n by repeated squaring; a negative n gives 1 / x^|n|.
inline float power(float x, int n) {
    std::uint32_t exponent = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    double base = x;
    double result = 1.0;
    while (exponent != 0) {
        if (exponent & 1u) {
            result *= base;
        }
        base *= base;
        exponent >>= 1;
    }
    return static_cast<float>(n < 0 ? 1.0 / result : result);
}

}  // namespace tesk
