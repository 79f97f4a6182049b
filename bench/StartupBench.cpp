// Start-up of the real game, headless with the default content, one process per run:
// - to its first frame and out again (the time and the peak memory of the shortest run);
// - to the main menu at a first start (no profile yet, so the hardware test runs) and at a
//   returning one (no test), with the fixed holds (the logos, the loading window's two fades)
//   counted apart from the work: "other_ms" is what is left once the holds and the hardware
//   test are taken off. The test's own time is the sum of the figures it prints for its runs;
//   the start-up load runs from the end of the loading window's fade-in until the fade-out
//   begins. The device objects are the ones the game logs after the start-up load;
// - one level through the level seam from a returning profile: the seam runs the start-up
//   load without the logos and starts the level where the main menu would come.
// Peak memory is the process's resident high-water mark at the moment measured. The runs read
// the game's log page as it is written (polled every 5 ms). QUORLUND_BENCH_GAME names another
// build's executable to measure instead (to set two builds side by side with one benchmark).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "core/AppData.h"
#include "model/ProfileManager.h"
#include "screens/LogoFile.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr double kLoadingFadeMs = 1100.0;
constexpr const char* kLevel = "1_warm_welcome";

std::string gameExecutable() {
    const char* other = std::getenv("QUORLUND_BENCH_GAME");
    return other != nullptr && *other != '\0' ? other : QUORLUND_EXECUTABLE;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The designed hold of the start-up logos in milliseconds, from the game's own logo list.
double logosHoldMs() {
    const fs::path file = fs::path(gameExecutable()).parent_path() / vek::LogoFile::kPath;
    const std::string text = readAll(file);
    double seconds = 0.0;
    for (const vek::LogoEntry& logo : vek::LogoFile::parse(text)) {
        seconds += logo.hold + logo.fade;
    }
    return 1000.0 * seconds;
}

// The resident high-water mark of a running process, in kilobytes.
long peakKbOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

long residentKbOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

// A folder for the game's APPDATA, removed with the object.
class AppFolder {
public:
    explicit AppFolder(const char* name)
        : path_(fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~AppFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    fs::path log() const { return path_ / tesk::AppData::kProductPath / "game.html"; }
    // A returning player: a saved profile (the test runs only at every fifth launch).
    void addProfile() const {
        ::setenv("APPDATA", path_.c_str(), 1);
        vek::ProfileManager profile;
        profile.initialize((path_ / tesk::AppData::kProductPath).string());
        profile.createProfile(u"bench");
        profile.save();
    }
    // A first start: nothing kept from an earlier run.
    void clear() const {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }

private:
    fs::path path_;
};

// One running game; its standard output (the hardware test's figures) goes to a file.
class Game {
public:
    Game(const AppFolder& folder, const char* level, const char* quitAfterFrames) : folder_(folder) {
        fs::remove(folder.log());
        output_ = folder.path() / "stdout.txt";
        start_ = Clock::now();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setenv("APPDATA", folder.path().c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
            ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
            ::setenv("ALSOFT_DRIVERS", "null", 1);
            level != nullptr ? ::setenv("QUORLUND_START_LEVEL", level, 1) : ::unsetenv("QUORLUND_START_LEVEL");
            quitAfterFrames != nullptr ? ::setenv("QUORLUND_QUIT_AFTER_FRAMES", quitAfterFrames, 1)
                                       : ::unsetenv("QUORLUND_QUIT_AFTER_FRAMES");
            const int out = ::open(output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0) {
                ::dup2(out, STDOUT_FILENO);
            }
            const std::string executable = gameExecutable();
            ::execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~Game() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    double secondsSinceStart() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }
    std::string log() const { return readAll(folder_.log()); }

    // Milliseconds from the start until the log holds text for the given time (occurrence 1 is
    // the first); -1 when it did not within the limit.
    double waitFor(const std::string& text, int occurrence = 1, double limitSeconds = 120.0) {
        while (secondsSinceStart() < limitSeconds) {
            const std::string page = log();
            size_t at = 0;
            int seen = 0;
            while ((at = page.find(text, at)) != std::string::npos && ++seen < occurrence) {
                at += text.size();
            }
            if (seen == occurrence && at != std::string::npos) {
                return 1000.0 * secondsSinceStart();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1.0;
    }

    // Ends the game the way closing its window does; true when it ended with code 0.
    bool close() {
        ::kill(pid_, SIGTERM);
        return wait();
    }
    bool wait() {
        int status = 0;
        struct rusage usage {};
        ended_ = ::wait4(pid_, &status, 0, &usage) == pid_;
        endPeakKb_ = usage.ru_maxrss;
        return ended_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // The high-water mark of the whole run, once it has ended.
    long endPeakKb() const { return endPeakKb_; }

    // The sum of the figures the hardware test printed ("cpuTest:12.0" and so on).
    double hardwareTestMs() const {
        std::istringstream lines(readAll(output_));
        std::string line;
        double total = 0.0;
        while (std::getline(lines, line)) {
            for (const char* name : {"cpuTest:", "ramTest:", "gpuTest:"}) {
                if (line.rfind(name, 0) == 0) {
                    total += std::strtod(line.c_str() + std::string(name).size(), nullptr);
                }
            }
        }
        return total;
    }

private:
    const AppFolder& folder_;
    fs::path output_;
    Clock::time_point start_;
    pid_t pid_ = -1;
    bool ended_ = false;
    long endPeakKb_ = 0;
};

// The counts of "Renderer::logDeviceObjects() <moment>: D device objects, G OpenGL objects, P
// OpenGL programs"; false when the game did not log them.
bool deviceObjects(const std::string& log, const std::string& moment, double out[3]) {
    const std::string key = "Renderer::logDeviceObjects() " + moment + ": ";
    const size_t at = log.find(key);
    if (at == std::string::npos) {
        return false;
    }
    unsigned objects = 0;
    unsigned glObjects = 0;
    unsigned programs = 0;
    if (std::sscanf(log.c_str() + at + key.size(), "%u device objects, %u OpenGL objects, %u OpenGL programs",
                    &objects, &glObjects, &programs) != 3) {
        return false;
    }
    out[0] = objects;
    out[1] = glObjects;
    out[2] = programs;
    return true;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    AppFolder folder("quorlund-startup-bench");
    double totalSeconds = 0.0;
    long peakKb = 0;
    for (auto _ : state) {
        Game game(folder, nullptr, "1");
        const bool ended = game.started() && game.wait();
        const double seconds = game.secondsSinceStart();
        if (!ended) {
            state.SkipWithError("the game did not start and end cleanly");
            break;
        }
        state.SetIterationTime(seconds);
        totalSeconds += seconds;
        peakKb = std::max(peakKb, game.endPeakKb());
    }
    if (state.iterations() > 0) {
        state.counters["first_frame_ms"] = 1000.0 * totalSeconds / static_cast<double>(state.iterations());
        state.counters["peak_mb"] = static_cast<double>(peakKb) / 1024.0;
    }
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// From the start to the main menu; first: no profile (the hardware test runs), else a returning
// player's.
void startToMainMenu(benchmark::State& state, bool first) {
    AppFolder folder(first ? "quorlund-first-start-bench" : "quorlund-menu-bench");
    if (!first) {
        folder.addProfile();
    }
    const double holdsMs = logosHoldMs() + 2.0 * kLoadingFadeMs;
    double sums[10] = {};
    bool allCounted = true;
    for (auto _ : state) {
        if (first) {
            folder.clear();
        }
        Game game(folder, nullptr, nullptr);
        const double logosMs = game.waitFor("Screen state 1\n");
        const double loadStartMs = game.waitFor("Screen state 1\n", 2);
        const double loadEndMs = game.waitFor("Screen state 2\n");
        const double menuMs = game.waitFor("Screen state 8\n");
        const long peakKb = peakKbOf(game.pid());
        const long menuKb = residentKbOf(game.pid());
        double objects[3] = {};
        const bool counted = deviceObjects(game.log(), "After the start-up load", objects);
        if (!game.close() || logosMs < 0 || loadStartMs < 0 || loadEndMs < 0 || menuMs < 0) {
            state.SkipWithError("the main menu did not show, or the game did not end cleanly");
            break;
        }
        const double testMs = game.hardwareTestMs();
        state.SetIterationTime(menuMs / 1000.0);
        const double values[10] = {menuMs,
                                   logosMs,
                                   testMs,
                                   loadEndMs - loadStartMs,
                                   menuMs - holdsMs - testMs,
                                   static_cast<double>(peakKb) / 1024.0,
                                   static_cast<double>(menuKb) / 1024.0,
                                   objects[0],
                                   objects[1],
                                   objects[2]};
        for (int i = 0; i < 10; ++i) {
            sums[i] += values[i];
        }
        allCounted = allCounted && counted;
    }
    if (state.iterations() > 0) {
        const char* names[10] = {"main_menu_ms", "logos_ms", "hardware_test_ms", "load_ms",    "other_ms",
                                 "peak_mb",      "menu_mb",  "device_objects",   "gl_objects", "gl_programs"};
        for (int i = 0; i < 10; ++i) {
            state.counters[names[i]] = sums[i] / static_cast<double>(state.iterations());
        }
        state.counters["holds_ms"] = holdsMs;
        if (!allCounted) {
            // A build that does not log its device objects.
            state.counters["device_objects"] = state.counters["gl_objects"] = state.counters["gl_programs"] = -1;
        }
    }
}

void BM_FirstStartToMainMenu(benchmark::State& state) { startToMainMenu(state, true); }
BENCHMARK(BM_FirstStartToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReturningStartToMainMenu(benchmark::State& state) { startToMainMenu(state, false); }
BENCHMARK(BM_ReturningStartToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// One level from a returning profile: "level_ms" from the level's load to its start (its
// first frame follows at once), "first_frame_ms" from the process start to the level's start,
// "level_peak_mb" the high-water mark then; then the level plays on for the given seconds:
// "peak_mb" at its end, and "growth_mb" the resident memory gained from the level's start to
// that time. The first level plays a minute; the most crowded level of each place (the most
// animals and buildings) shows what the heaviest content costs.
void BM_LevelFromReturningProfile(benchmark::State& state, const char* level, double playSeconds) {
    AppFolder folder("quorlund-level-bench");
    folder.addProfile();
    double sums[6] = {};
    for (auto _ : state) {
        Game game(folder, level, nullptr);
        const double loadMs = game.waitFor("LevelScreen::start() Level '" + std::string(level) + "' loads");
        const double frameMs = game.waitFor("LevelScreen::start() Level '" + std::string(level) + "' plays");
        const long levelPeakKb = peakKbOf(game.pid());
        const long settledKb = residentKbOf(game.pid());
        bool ran = loadMs >= 0 && frameMs >= 0;
        while (ran && game.secondsSinceStart() < frameMs / 1000.0 + playSeconds) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const long playedKb = residentKbOf(game.pid());
        const long peakKb = peakKbOf(game.pid());
        ran = game.close() && ran;
        if (!ran) {
            state.SkipWithError("the level did not show, or the game did not end cleanly");
            break;
        }
        state.SetIterationTime((frameMs - loadMs) / 1000.0);
        const double values[6] = {frameMs - loadMs,
                                  frameMs,
                                  static_cast<double>(levelPeakKb) / 1024.0,
                                  static_cast<double>(peakKb) / 1024.0,
                                  static_cast<double>(playedKb - settledKb) / 1024.0,
                                  static_cast<double>(playedKb) / 1024.0};
        for (int i = 0; i < 6; ++i) {
            sums[i] += values[i];
        }
    }
    if (state.iterations() > 0) {
        const char* names[6] = {"level_ms", "first_frame_ms", "level_peak_mb", "peak_mb", "growth_mb", "resident_mb"};
        for (int i = 0; i < 6; ++i) {
            state.counters[names[i]] = sums[i] / static_cast<double>(state.iterations());
        }
    }
}
BENCHMARK_CAPTURE(BM_LevelFromReturningProfile, first, kLevel, 60.0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_LevelFromReturningProfile, town, "90_the_great_feast", 20.0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_LevelFromReturningProfile, village, "78_the_village_stores", 20.0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_LevelFromReturningProfile, grand_farm, "93_one_more_dance", 20.0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
