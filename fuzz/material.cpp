// Feeds arbitrary bytes to the material reader.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "resource/MOMaterial.h"
#include "resource/ResourceData.h"
#include "support/QuietProcess.h"

using namespace tesk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quietProcess("fuzz_material");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built from pointer and length, so zero bytes inside the input do not cut it short.
    ResourceData record("store/models/materials/fuzz.mom", std::string(reinterpret_cast<const char*>(data), size));
    MOMaterial material;
    // Refused input ends the run normally; only a loaded material has its texture looked up and
    // then replaced by null.
    if (material.LoadFromResource(record)) {
        material.getTexture("diffuse");
        material.setDiffuseTexture(nullptr);
    }
    return 0;
}
