#pragma once
// A named timing of the hardware tests: start binds the thread to the first processor (a
// real-time priority is not asked for: on Linux it could starve the machine); stop gives the
// binding back, prints "name:ms" to standard output and returns the whole elapsed milliseconds.
#include <cstdint>
#include <string>
#include <utility>

namespace tesk {

class ProfileTimer {
public:
    ProfileTimer(std::string name, int line) : name_(std::move(name)), line_(line) {}

    void start();
    double stop();

    const std::string& getName() const { return name_; }
    int getLine() const { return line_; }
    double getElapsed() const { return elapsed_; }

private:
    std::string name_;
    int line_;
    double elapsed_ = 0.0;
    int64_t startTicks_ = 0;
    int64_t stopTicks_ = 0;
    int64_t ticksPerMs_ = 1000000;
    bool affinitySaved_ = false;
    unsigned char savedAffinity_[128] = {};
    int nesting_ = 0;
};

}  // namespace tesk
