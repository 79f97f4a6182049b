// Decodes arbitrary bytes as a DDS picture and as a volume or cube-map texture: every input
// must end in a picture or a logged failure, never a crash or an out-of-bounds read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Log.h"
#include "core/Strings.h"
#include "graphics/win32/directx9/DDSTextureData.h"
#include "resource/ImageData.h"
#include "resource/ResourceData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Keep the log out of the player's profile folder and off the disk.
    const std::string appData = tesk::getTempPath() + "fuzz_dds_image";
    setenv("APPDATA", appData.c_str(), 1);
    tesk::Log::getInstance()->reopen("/dev/null");
    std::error_code error;
    std::filesystem::remove_all(appData, error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tesk::ResourceData record("fuzz.dds", std::string(reinterpret_cast<const char*>(data), size));
    tesk::loadImage(record);
    // The volume and cube-map reader of the same files.
    tesk::DDSTextureData().read(record);
    return 0;
}
