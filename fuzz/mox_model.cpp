// Feeds arbitrary bytes to the XML model reader.
#include <cstddef>
#include <cstdint>

#include "support/ExerciseModel.h"
#include "support/QuietProcess.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quietProcess("fuzz_mox_model");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    exerciseModel("store/models/fuzz.mox", data, size);
    return 0;
}
