#pragma once
// The one way the program ends itself. The game has no orderly teardown: closing the window,
// Alt+F4, the end of the frame loop and the leak report all end the process directly. Threads
// that must not be cut off mid-work (the sound thread) register a stop step here first.
#include <functional>

namespace tesk {

class ProcessEnd {
public:
    // Registers a step run once, in registration order, before the process ends.
    static void addStopStep(std::function<void()> step);
    // Runs the stop steps, flushes standard output and ends the process with this code.
    [[noreturn]] static void now(int exitCode = 0);
    // Runs the stop steps registered so far, for a process that ends by returning from main
    // (the test programs): the libraries' own exit steps must not run under a live sound thread.
    static void runStopSteps();
};

}  // namespace tesk
