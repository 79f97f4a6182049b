// Feeds arbitrary bytes to the start-up logo list reader and checks what the screen manager
// relies on: every logo has a picture, and our own mark is always the last.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "screens/LogoFile.h"
#include "support/QuietProcess.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quietProcess("fuzz_logo_file");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<vek::LogoEntry> logos =
        vek::LogoFile::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (logos.empty() || logos.back().texture != vek::LogoFile::kBuiltInTexture) {
        std::abort();
    }
    for (const vek::LogoEntry& logo : logos) {
        if (logo.texture.empty() || logo.texture.find('\n') != std::string::npos || logo.elapsed != 0.0f) {
            std::abort();
        }
    }
    return 0;
}
