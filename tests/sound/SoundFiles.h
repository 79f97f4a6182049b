#pragma once
// Sound bytes for the sound tests: files the sound tool generated into the build folder (the
// working folder of the tests) and small WAV images built in memory.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/WavEncoder.h"

namespace tesk::test {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

inline const uint8_t* bytesOf(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

// A 16-bit PCM WAV image of a sine (mono).
inline std::string makeWav(double seconds, double frequency, int rate = 44100, double amplitude = 0.5) {
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    std::vector<int16_t> samples(frames);
    for (uint32_t i = 0; i < frames; ++i) {
        const double v = amplitude * std::sin(2.0 * M_PI * frequency * i / rate);
        samples[i] = static_cast<int16_t>(v * 32767.0);
    }
    return quorlund::writers::WavEncoder::encodePcm16(samples, 1, rate);
}

// Polls until the condition holds or the time is up; the condition's last answer.
inline bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return condition();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace tesk::test
