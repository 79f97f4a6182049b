// Start-up of the real game, headless with the default content: the time from starting the
// process until its first frame is presented, and the peak memory of the process (the game is
// told to end once one frame is presented, so each run measures start, first frame and exit);
// and the time from starting it until the main menu shows for a returning player (no hardware
// test), with the peak memory at that point.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/AppData.h"
#include "model/ProfileManager.h"

namespace {

// One run; false when the game could not be started or did not end with code 0.
bool runGame(const std::string& folder, double& seconds, long& peakKb) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) {
        return false;
    }
    if (pid == 0) {
        ::setenv("APPDATA", folder.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        ::setenv("QUORLUND_QUIT_AFTER_FRAMES", "1", 1);
        ::execl(QUORLUND_EXECUTABLE, QUORLUND_EXECUTABLE, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid) {
        return false;
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peakKb = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quorlund-startup-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    double totalSeconds = 0.0;
    long peakKb = 0;
    for (auto _ : state) {
        double seconds = 0.0;
        long runPeakKb = 0;
        if (!runGame(folder.string(), seconds, runPeakKb)) {
            state.SkipWithError("the game did not start and end cleanly");
            break;
        }
        state.SetIterationTime(seconds);
        totalSeconds += seconds;
        peakKb = std::max(peakKb, runPeakKb);
    }
    std::filesystem::remove_all(folder);
    if (state.iterations() > 0) {
        state.counters["first_frame_ms"] = 1000.0 * totalSeconds / static_cast<double>(state.iterations());
        state.counters["peak_mb"] = static_cast<double>(peakKb) / 1024.0;
    }
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The log page of a game started with APPDATA = folder.
std::string logOf(const std::string& folder) {
    std::ifstream in(std::filesystem::path(folder) / tesk::AppData::kProductPath / "game.html");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The peak resident memory of a running process, in kilobytes.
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

// One run until the main menu; false when it did not show within a minute or the game did not
// end with code 0 once told to. logosSeconds: until the logos gave way to loading (their
// display time is fixed by the logo list, not work).
bool runToMainMenu(const std::string& folder, double& seconds, double& logosSeconds, long& peakKb) {
    std::filesystem::remove(std::filesystem::path(folder) / tesk::AppData::kProductPath / "game.html");
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) {
        return false;
    }
    if (pid == 0) {
        ::setenv("APPDATA", folder.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        ::execl(QUORLUND_EXECUTABLE, QUORLUND_EXECUTABLE, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    bool shown = false;
    logosSeconds = 0.0;
    while (!shown && std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
        const std::string log = logOf(folder);
        if (logosSeconds == 0.0 && log.find("Screen state 1\n") != std::string::npos) {
            logosSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        shown = log.find("Screen state 8\n") != std::string::npos;
        if (!shown) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peakKb = peakKbOf(pid);
    ::kill(pid, SIGTERM);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) {
        return false;
    }
    return shown && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StartToMainMenu(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quorlund-menu-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        // A returning player: the hardware test runs only at every fifth launch.
        ::setenv("APPDATA", folder.c_str(), 1);
        vek::ProfileManager profile;
        profile.initialize((folder / tesk::AppData::kProductPath).string());
        profile.createProfile(u"bench");
        profile.save();
    }
    double totalSeconds = 0.0;
    double totalLogos = 0.0;
    long peakKb = 0;
    for (auto _ : state) {
        double seconds = 0.0;
        double logos = 0.0;
        long runPeakKb = 0;
        if (!runToMainMenu(folder.string(), seconds, logos, runPeakKb)) {
            state.SkipWithError("the main menu did not show, or the game did not end cleanly");
            break;
        }
        state.SetIterationTime(seconds);
        totalSeconds += seconds;
        totalLogos += logos;
        peakKb = std::max(peakKb, runPeakKb);
    }
    std::filesystem::remove_all(folder);
    if (state.iterations() > 0) {
        state.counters["main_menu_ms"] = 1000.0 * totalSeconds / static_cast<double>(state.iterations());
        state.counters["logos_ms"] = 1000.0 * totalLogos / static_cast<double>(state.iterations());
        state.counters["peak_mb"] = static_cast<double>(peakKb) / 1024.0;
    }
}
BENCHMARK(BM_StartToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
