// Decodes arbitrary bytes as a JPEG picture: every input must end in a picture or a logged
// failure, never a crash or an out-of-bounds read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Log.h"
#include "core/Strings.h"
#include "resource/ImageData.h"
#include "resource/ResourceData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Keep the log out of the player's profile folder and off the disk.
    const std::string appData = tesk::getTempPath() + "fuzz_jpeg_image";
    setenv("APPDATA", appData.c_str(), 1);
    tesk::Log::getInstance()->reopen("/dev/null");
    std::error_code error;
    std::filesystem::remove_all(appData, error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tesk::ResourceData record("fuzz.jpg", std::string(reinterpret_cast<const char*>(data), size));
    tesk::loadImage(record);
    return 0;
}
