// Feeds arbitrary arguments (the input split at NUL bytes) to the command-line reader and checks
// that any size it accepts is one a window can have.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "startup/CommandLine.h"
#include "support/QuietProcess.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quietProcess("fuzz_command_line");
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
