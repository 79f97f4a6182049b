/*
 * Keeps a locked list of stop steps and empties it before leaving through _exit.
 */
#include "core/ProcessEnd.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <vector>

namespace tesk {
namespace {

struct StopSteps {
    std::mutex mutex;
    std::vector<std::function<void()>> steps;
};

StopSteps& stopSteps() {
    static StopSteps* steps = new StopSteps();
    return *steps;
}

}  // namespace

void ProcessEnd::addStopStep(std::function<void()> step) {
    StopSteps& s = stopSteps();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.steps.push_back(std::move(step));
}

void ProcessEnd::runStopSteps() {
    std::vector<std::function<void()>> steps;
    {
        StopSteps& s = stopSteps();
        std::lock_guard<std::mutex> lock(s.mutex);
        // Taking the list out runs each step once and without the lock, so a step may itself
        // register another.
        steps.swap(s.steps);
    }
    for (auto& step : steps) {
        step();
    }
}

void ProcessEnd::now(int exitCode) {
    runStopSteps();
    // _exit does not flush stdio buffers, so it is done here, after the steps' own output.
    std::fflush(nullptr);
    // Other threads may still run (the loader thread): skip static destructors under them.
    ::_exit(exitCode);
}

}  // namespace tesk
