// Decodes arbitrary bytes as a PNG picture: every input must end in a picture or a logged
// failure, never a crash or an out-of-bounds read.
#include <cstddef>
#include <cstdint>

#include "support/ExerciseImage.h"
#include "support/QuietProcess.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quietProcess("fuzz_png_image");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    exerciseImage("fuzz.png", data, size);
    return 0;
}
