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
    auto put16 = [](std::string& out, uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    auto put32 = [&](std::string& out, uint32_t v) {
        put16(out, static_cast<uint16_t>(v & 0xffff));
        put16(out, static_cast<uint16_t>(v >> 16));
    };
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    std::string out = "RIFF";
    put32(out, 36 + frames * 2);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, static_cast<uint32_t>(rate));
    put32(out, static_cast<uint32_t>(rate * 2));
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, frames * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        const double v = amplitude * std::sin(2.0 * M_PI * frequency * i / rate);
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(v * 32767.0)));
    }
    return out;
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
