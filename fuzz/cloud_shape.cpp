// Feeds arbitrary bytes to the hub's cloud shape reader: it must never crash, and every part it
// returns carries the scaled numbers of its attributes (finite or not, never uninitialised).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "screens/CloudShapeFile.h"
#include "support/QuietProcess.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quietProcess("fuzz_cloud_shape");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const vek::CloudShape shape =
        vek::CloudShapeFile::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.cloud", 12.0f, 30.0f);
    for (const vek::CloudPart& part : shape) {
        if (part.depth != 0.0f) {
            std::abort();
        }
    }
    return 0;
}
