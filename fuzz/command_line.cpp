// Feeds arbitrary arguments (the input split at NUL bytes) to the command-line reader and checks
// that any size it accepts is one a window can have.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/Strings.h"
#include "startup/CommandLine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Keep the log out of the player's profile folder and off the disk.
    const std::string appData = tesk::getTempPath() + "fuzz_command_line";
    setenv("APPDATA", appData.c_str(), 1);
    tesk::Log::getInstance()->reopen("/dev/null");
    std::error_code error;
    std::filesystem::remove_all(appData, error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    const vek::CommandLine line = vek::CommandLine::parse(args);
    if (line.hasResolution() && (line.width() < 1 || line.width() > vek::CommandLine::kMaxSide ||
                                 line.height() < 1 || line.height() > vek::CommandLine::kMaxSide)) {
        std::abort();
    }
    return 0;
}
