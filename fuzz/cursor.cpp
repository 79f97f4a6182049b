// Feeds arbitrary bytes to the ".cur" reader: it must refuse or decode, never read outside.
#include <cstddef>
#include <cstdint>

#include "platform/CursorFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::CursorImage image;
    if (platform::CursorFile::decode(data, size, 48, image, "fuzz input")) {
        image.scaled(48, 48);
    }
    return 0;
}
