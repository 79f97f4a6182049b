// Reads arbitrary bytes as a compiled shader program file: every input must be read or refused
// with a reason, and whatever is read must write back to the same bytes it was read from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "graphics/win32/directx9/ShaderProgramFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    tesk::ShaderProgramFile file;
    std::string error;
    if (!file.parse(bytes, error)) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    const std::string written = file.serialize();
    if (written != bytes.substr(0, written.size())) {
        std::abort();
    }
    return 0;
}
