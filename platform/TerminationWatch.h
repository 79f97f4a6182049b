#pragma once
// Makes sure a termination request (Ctrl+C, kill) ends the game even when the main thread is
// stuck: the video system turns the request into a close message that only the frame loop
// reads, so a script that never returns would leave the game deaf. The watch chains itself in
// front of the handlers already installed (the video system's), and a watchdog thread ends the
// process when the game has not ended by itself within the grace time, naming in the log what
// the main thread was still busy with. Process-wide; install once from the main thread, after
// the video system has started and before anything runs content scripts.
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class TerminationWatch {
public:
    // Short enough that a stuck game ends within 3 s of the request, the log line included.
    static constexpr uint32_t kGraceMs = 2500;

    // Watches SIGINT and SIGTERM from now on; endProcess runs on the watchdog thread when the
    // grace time after a request has passed. A SIGINT that is ignored (inherited so) stays
    // ignored. A second call changes nothing.
    static void install(std::function<void()> endProcess, uint32_t graceMs = kGraceMs);

    // While it lives, names what the main thread is doing ("the prices script 'x.lua'") for the
    // watch's log line; the innermost of nested ones is named. Main thread only.
    class Activity {
    public:
        explicit Activity(std::string what);
        ~Activity();
        Activity(const Activity&) = delete;
        Activity& operator=(const Activity&) = delete;

    private:
        std::string previous_;
    };
};

}  // namespace platform
