#pragma once
// The real game started headless as a child process from the build folder, with its own
// profile folder and lock folder, and its log read back.
#include <sys/types.h>

#include <map>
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
    tesk::test::TempDir appData_{"appdata"};
    std::string runtime_;
    std::string program_;
    pid_t pid_ = -1;
    int status_ = 0;
};

// The entries of one kind ("warning", "error") of a log page, one a line, without the ones the
// game logs as warnings by design (the animals' script start and end, the grand farm's loading
// steps).
std::string logEntries(const std::string& log, const std::string& kind);

}  // namespace quorlund::test
