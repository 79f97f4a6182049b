// Cost of one formatted log line, written unbuffered to the page as the game does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Log.h"

namespace {

// Times a warning written to a page in the temporary directory, and beside it the formatting of
// the same text alone. The gap between the two results is roughly the cost of the writing.
void BM_LogFormattedLine(benchmark::State& state) {
    const std::string page = (std::filesystem::temp_directory_path() / "quorlund-bench-log.html").string();
    tesk::Log::getInstance()->reopen(page);
    int i = 0;
    for (auto _ : state) {
        tesk::Log::warning("ContentManager::FindResource() Resource '%s' not found (%d, %.2f)\n",
                           "models/cow", ++i, 0.5);
    }
    // The log is pointed elsewhere before the page is removed, so that later lines do not go to
    // it.
    tesk::Log::getInstance()->reopen("/dev/null");
    std::filesystem::remove(page);
}
BENCHMARK(BM_LogFormattedLine);

void BM_FormatOnly(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tesk::format(
            "ContentManager::FindResource() Resource '%s' not found (%d, %.2f)\n", "models/cow", ++i, 0.5));
    }
}
BENCHMARK(BM_FormatOnly);

}  // namespace
