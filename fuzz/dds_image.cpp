// Decodes arbitrary bytes as a DDS picture and as a volume or cube-map texture: every input
// must end in a picture or a logged failure, never a crash or an out-of-bounds read.
#include <cstddef>
#include <cstdint>

#include "graphics/win32/directx9/DDSTextureData.h"
#include "support/ExerciseImage.h"
#include "support/QuietProcess.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quietProcess("fuzz_dds_image");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tesk::ResourceData record = fuzzRecord("fuzz.dds", data, size);
    tesk::loadImage(record);
    // The volume and cube-map reader of the same files.
    tesk::DDSTextureData().read(record);
    return 0;
}
