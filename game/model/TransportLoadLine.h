#pragma once
// One line of a transport's load: pieces of one type code and the storage units they take.
#include <cstdint>

namespace vek {

struct TransportLoadLine {
    int32_t uid = 0;
    int32_t count = 0;
    int32_t units = 0;
};

}  // namespace vek
