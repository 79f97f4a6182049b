#pragma once
// Makes sure a termination request (Ctrl+C, kill) ends the game even when the main thread is
// stuck: the video system turns the request into a close message that only the frame loop
// reads, so a script that never returns would leave the game deaf. The watch chains itself in
// front of the handlers already installed (the video system's), and a watchdog thread ends the
// process when the game has not ended by itself within the grace time. Process-wide; install
// once from the main thread, after the video system has started.
#include <cstdint>
#include <functional>

namespace platform {

class TerminationWatch {
public:
    static constexpr uint32_t kGraceMs = 3000;

    // Watches SIGINT and SIGTERM from now on; endProcess runs on the watchdog thread when the
    // grace time after a request has passed. A second call changes nothing.
    static void install(std::function<void()> endProcess, uint32_t graceMs = kGraceMs);
};

}  // namespace platform
