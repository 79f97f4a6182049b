/*
 * Runs the game as a child process, waits on it and reads its HTML log page. A start counts the
 * long-step lines the log already holds, then forks; the waits after it share one polling loop,
 * which asks the system whether the child has ended or rereads the log, and shifts its deadline by
 * the long steps it sees. An exit status can be collected only once, so the poll that finds the
 * child gone keeps it in a member and sets the process id to -1.
 */
#include "GameProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "core/AppData.h"

namespace quorlund::test {

namespace {

constexpr int kPollMs = 20;

// The long steps of a start, told by the game's log lines (no opening line: the process start),
// each with the patience of its own. The hardware test of a first start draws 1,500 frames in
// software: half a minute on an idle machine, over six minutes on a crowded one.
struct LongStep {
    const char* opens;
    const char* closes;
    std::chrono::milliseconds patience;
};
// The order matters: steps_ is filled from this table and both are read with the same index. A
// null opening means the step is open from the process start.
constexpr LongStep kLongSteps[] = {
    {nullptr, "First frame drawn", std::chrono::minutes(3)},
    {"Before the hardware test", "After the hardware test", std::chrono::minutes(12)},
};

struct LogEntry {
    std::string kind;  // "info", "warning" or "error"
    std::string text;  // without its closing line break
};

// The entries of a log page (or of a part of one) in order; an entry cut off by the page's end
// ends the list.
std::vector<LogEntry> entriesOf(const std::string& page) {
    std::vector<LogEntry> entries;
    const std::string marker = "<li class=\"";
    for (size_t at = page.find(marker); at != std::string::npos; at = page.find(marker, at + 1)) {
        const size_t kindStart = at + marker.size();
        const size_t kindEnd = page.find('"', kindStart);
        // If the quote is missing, the later searches start at npos and find nothing either, so
        // one check after them is enough.
        const size_t textStart = page.find('>', kindEnd);
        const size_t textEnd = page.find("</li>", textStart);
        if (kindEnd == std::string::npos || textStart == std::string::npos || textEnd == std::string::npos) {
            break;
        }
        std::string text = page.substr(textStart + 1, textEnd - textStart - 1);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
            text.pop_back();
        }
        entries.push_back({page.substr(kindStart, kindEnd - kindStart), std::move(text)});
    }
    return entries;
}

}  // namespace

GameProcess::GameProcess(const std::string& runtime) : runtime_(runtime) {}

GameProcess::~GameProcess() {
    // Still positive only while the child has not been reaped, so the kill cannot hit another
    // process that took over the id.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status_, 0);
    }
}

bool GameProcess::start(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
    std::vector<std::string> argv{program_.empty() ? std::string("./quorlund") : program_};
    argv.insert(argv.end(), args.begin(), args.end());
    std::map<std::string, std::string> variables{{"APPDATA", appData_.path()},
                                                 {"XDG_RUNTIME_DIR", runtime_},
                                                 {"SDL_VIDEODRIVER", "offscreen"},
                                                 {"ALSOFT_DRIVERS", "null"}};
    // The caller's values replace the defaults above: with SDL_VIDEODRIVER given, offscreen is not
    // used.
    for (const auto& [name, value] : env) {
        variables[name] = value;
    }
    steps_.clear();
    for (const LongStep& step : kLongSteps) {
        // Counted before the fork, because a profile folder used by an earlier start still holds
        // its lines: with two "First frame drawn" lines there, only the third closes this start's
        // step.
        steps_.push_back({step.opens != nullptr ? countInLog(step.opens) : 0, countInLog(step.closes), {}, {}});
    }
    ended_ = false;
    signalled_ = false;
    started_ = Clock::now();
    pid_ = ::fork();
    if (pid_ < 0) {
        return false;
    }
    if (pid_ == 0) {
        for (const auto& [name, value] : variables) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        // execv wants a null-terminated array of mutable pointers; they point into argv's strings,
        // which live until the program is replaced.
        std::vector<char*> list;
        for (std::string& arg : argv) {
            list.push_back(arg.data());
        }
        list.push_back(nullptr);
        ::execv(list[0], list.data());
        ::_exit(127);
    }
    return true;
}

// The times noted are those of the poll that first sees a line, not of the line itself. The page
// is read once, so every count here comes from the same state.
void GameProcess::observeSteps(Clock::time_point now) {
    const std::string page = log();
    const auto count = [&page](const char* text) {
        int found = 0;
        for (size_t at = page.find(text); at != std::string::npos; at = page.find(text, at + 1)) {
            ++found;
        }
        return found;
    };
    for (size_t i = 0; i < steps_.size(); ++i) {
        StepSeen& seen = steps_[i];
        const LongStep& step = kLongSteps[i];
        if (!seen.opened && (step.opens == nullptr || count(step.opens) > seen.opensBefore)) {
            seen.opened = step.opens == nullptr ? started_ : now;
        }
        if (seen.opened && !seen.closed && count(step.closes) > seen.closesBefore) {
            seen.closed = now;
        }
    }
}

// The timeout runs from the call or from the latest close of a long step, whichever is later, and
// not while a step is open. With 20000 ms and a first frame seen 45 s after the call, the wait
// gives up 65 s after it. An open step's patience is measured from its opening, not from this
// call.
bool GameProcess::waitUntil(const std::function<bool()>& done, int timeoutMs) {
    const Clock::time_point called = Clock::now();
    while (!done()) {
        const Clock::time_point now = Clock::now();
        Clock::time_point from = called;
        bool inLongStep = false;
        // A signal starts the work waited for at once, whatever step the start is in.
        if (!signalled_) {
            observeSteps(now);
            for (size_t i = 0; i < steps_.size(); ++i) {
                if (steps_[i].opened && !steps_[i].closed) {
                    inLongStep = true;
                    if (now - *steps_[i].opened > kLongSteps[i].patience) {
                        return false;
                    }
                } else if (steps_[i].closed) {
                    from = std::max(from, *steps_[i].closed);
                }
            }
        }
        if (!inLongStep && now - from > std::chrono::milliseconds(timeoutMs)) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return true;
}

int GameProcess::waitExit(int timeoutMs) {
    if (pid_ > 0 && !waitUntil([this] { return !isRunning(); }, timeoutMs)) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status_, 0);
        pid_ = -1;
        return -1;
    }
    // False after a kill on timeout or when no start succeeded; status_ then holds no exit of the
    // game's own.
    if (!ended_) {
        return -1;
    }
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

bool GameProcess::isRunning() {
    // WNOHANG makes waitpid return 0 while the child runs; its id comes back once, when it is
    // reaped. Clearing pid_ then keeps later signals from reaching an unrelated process.
    if (pid_ > 0 && ::waitpid(pid_, &status_, WNOHANG) == pid_) {
        pid_ = -1;
        ended_ = true;
    }
    return pid_ > 0;
}

bool GameProcess::signal(int number) {
    // Set even when the kill fails; until the next start, waits count from their own call and
    // ignore the long steps.
    signalled_ = true;
    return pid_ > 0 && ::kill(pid_, number) == 0;
}

bool GameProcess::waitForLog(const std::string& text, int timeoutMs) { return waitForLogCount(text, 1, timeoutMs); }

// The wait also succeeds when the game ends, so the second count decides the result; it also finds
// lines written between the last poll's count and the exit.
bool GameProcess::waitForLogCount(const std::string& text, int count, int timeoutMs) {
    // A game that has ended writes no more: its log is final.
    return waitUntil([&] { return countInLog(text) >= count || !isRunning(); }, timeoutMs) &&
           countInLog(text) >= count;
}

int GameProcess::countInLog(const std::string& text) const {
    const std::string page = log();
    int found = 0;
    for (size_t at = page.find(text); at != std::string::npos; at = page.find(text, at + text.size())) {
        ++found;
    }
    return found;
}

std::string GameProcess::profileFolder() const {
    return (std::filesystem::path(appData_.path()) / tesk::AppData::kProductPath).string();
}

std::string GameProcess::log() const {
    const std::filesystem::path page = std::filesystem::path(profileFolder()) / "game.html";
    // A missing page is no error: the stream fails to open and the result is an empty string.
    std::ifstream in(page);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string GameProcess::logTail(size_t entries) const {
    const std::vector<LogEntry> all = entriesOf(log());
    std::string tail = "last log entries:\n";
    // With 50 entries and 30 wanted this starts at 20; with 12 it starts at 0, where the unsigned
    // difference would wrap.
    for (size_t n = all.size() > entries ? all.size() - entries : 0; n < all.size(); ++n) {
        tail += all[n].kind + ": " + all[n].text + "\n";
    }
    return tail;
}

std::string logEntries(const std::string& log, const std::string& kind) {
    static const char* const kByDesign[] = {"Creature::init() AI initialization", "Creature::~Creature()"};
    // Whole entries: the grand farm's loading steps.
    static const char* const kWholeByDesign[] = {"SceneGameBrief::loadGrandFarm() 25 % loaded",
                                                 "SceneGameBrief::loadGrandFarm() 40 % loaded",
                                                 "SceneGameBrief::loadGrandFarm() 70 % loaded"};
    std::string found;
    for (const LogEntry& entry : entriesOf(log)) {
        // The first list matches anywhere in an entry, the second only an entry equal to it, so a
        // loading line with more text around it is still reported.
        const bool byDesign =
            std::any_of(std::begin(kByDesign), std::end(kByDesign),
                        [&entry](const char* text) { return entry.text.find(text) != std::string::npos; }) ||
            std::any_of(std::begin(kWholeByDesign), std::end(kWholeByDesign),
                        [&entry](const char* text) { return entry.text == text; });
        if (entry.kind == kind && !byDesign) {
            found += entry.text + "\n";
        }
    }
    return found;
}

}  // namespace quorlund::test
