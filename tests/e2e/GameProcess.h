#pragma once
// The real game started headless as a child process from the build folder, with its own
// profile folder and lock folder, and its log read back. A start has long steps whose length
// depends on the machine: the start-up to its first frame, and a first start's hardware test.
// A wait that begins before such a step ends counts its time from the step's end (or from a
// signal, which asks for what is waited for at once), and the step has a patience of its own.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace quorlund::test {

class GameProcess {
public:
    // runtime: the folder of the single-instance lock (shared by copies that must meet).
    explicit GameProcess(const std::string& runtime);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool start(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {});
    // The program the next start runs (the game works in its program's folder, which must reach
    // the content as "store/"); empty: the build folder's.
    void setProgram(const std::string& program) { program_ = program; }
    // The exit code, or -1 when it did not end in time (it is then killed) or ended by a signal.
    int waitExit(int timeoutMs);
    // False once the game has ended; its exit is kept for waitExit.
    bool isRunning();
    bool signal(int number);
    // Waits until the log holds the text; false after the timeout.
    bool waitForLog(const std::string& text, int timeoutMs);
    // Waits until the log holds the text at least count times; false after the timeout.
    bool waitForLogCount(const std::string& text, int count, int timeoutMs);
    // How often the log holds the text.
    int countInLog(const std::string& text) const;
    // The log page "game.html" of this copy's profile folder ("" while there is none).
    std::string log() const;
    // The last entries of that log page, one a line as "kind: text", for a failure's message.
    std::string logTail(size_t entries = 30) const;
    // This copy's profile folder (it may not exist before the first start).
    std::string profileFolder() const;
    // The APPDATA this copy starts with; another copy given it shares the profile folder.
    std::string appData() const { return appData_.path(); }

private:
    using Clock = std::chrono::steady_clock;
    // Polls until done() holds (true) or the wait's time has passed (false).
    bool waitUntil(const std::function<bool()>& done, int timeoutMs);
    // Notes the moments the log first shows each long step of this start open and close.
    void observeSteps(Clock::time_point now);

    tesk::test::TempDir appData_{"appdata"};
    std::string runtime_;
    std::string program_;
    pid_t pid_ = -1;
    int status_ = 0;
    // The game ended and was reaped while running was asked: status_ holds its end.
    bool ended_ = false;
    bool signalled_ = false;
    Clock::time_point started_;
    // A long step as this start has shown it; the counts are of its lines the log held before
    // this start (a shared or kept log page).
    struct StepSeen {
        int opensBefore = 0;
        int closesBefore = 0;
        std::optional<Clock::time_point> opened;
        std::optional<Clock::time_point> closed;
    };
    std::vector<StepSeen> steps_;
};

// The entries of one kind ("warning", "error") of a log page, one a line, without the ones the
// game logs as warnings by design (the animals' script start and end, the grand farm's loading
// steps).
std::string logEntries(const std::string& log, const std::string& kind);

}  // namespace quorlund::test
