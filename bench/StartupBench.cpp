// Start-up of the real game, headless with the default content: the time from starting the
// process until its first frame is presented, and the peak memory of the process. The game is
// told to end once one frame is presented, so each run measures start, first frame and exit.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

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

}  // namespace
