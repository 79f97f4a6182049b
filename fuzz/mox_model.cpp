// Feeds arbitrary bytes to the XML model reader; a model that loads is measured, instanced
// and skinned with its own skeleton, which must stay within its arrays.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Log.h"
#include "core/Paths.h"
#include "resource/MOMesh.h"
#include "resource/MOModel.h"
#include "resource/ResourceData.h"

using namespace tesk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string appData = getTempPath() + "fuzz_mox_model";
    setenv("APPDATA", appData.c_str(), 1);
    Log::getInstance()->reopen("/dev/null");
    std::error_code error;
    std::filesystem::remove_all(appData, error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResourceData record("store/models/fuzz.mox", std::string(reinterpret_cast<const char*>(data), size));
    MOModel model;
    if (!model.loadFromResource(record)) {
        return 0;
    }
    model.getMaxSize();
    auto instance = model.createInstance();
    for (int index = 0; index < model.getMeshCount(); ++index) {
        if (MOMesh* mesh = model.getWrappedMeshAt(index)->getMesh(); mesh && model.getAnimatedSkeleton()) {
            mesh->skin(*model.getAnimatedSkeleton());
        }
    }
    for (MOTag* tag : model.getTagsByPrefix("")) {
        Matrix4f matrix;
        tag->getMatrix(matrix);
    }
    return 0;
}
