#pragma once
// The 24 bytes in front of every profile file: the kind ("vek" and a zero byte), version words
// and the build that wrote it. Stored as is in profile files: do not reorder.
#include <cstdint>

namespace vek {

struct ProfileHeader {
    static constexpr size_t kSize = 24;

    char magic[4] = {'v', 'e', 'k', '\0'};
    uint32_t version = 1;
    uint32_t reserved1 = 0;
    uint32_t reserved2 = 0;
    uint32_t build = 0;
    uint32_t format = 2;
};

}  // namespace vek
