// Feeds arbitrary bytes to the material reader.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Log.h"
#include "core/Paths.h"
#include "resource/MOMaterial.h"
#include "resource/ResourceData.h"

using namespace tesk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string appData = getTempPath() + "fuzz_material";
    setenv("APPDATA", appData.c_str(), 1);
    Log::getInstance()->reopen("/dev/null");
    std::error_code error;
    std::filesystem::remove_all(appData, error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResourceData record("store/models/materials/fuzz.mom", std::string(reinterpret_cast<const char*>(data), size));
    MOMaterial material;
    if (material.LoadFromResource(record)) {
        material.getTexture("diffuse");
        material.setDiffuseTexture(nullptr);
    }
    return 0;
}
