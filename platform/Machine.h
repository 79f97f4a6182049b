#pragma once
// Facts about the machine and the user: physical memory and the login name. Any thread.
#include <cstdint>
#include <string>

namespace platform {

class Machine {
public:
    // Bytes of physical memory; 0 when unknown.
    static uint64_t totalPhysicalMemory();
    // The login name of the user running the game, cut to maxLength characters; "" when unknown.
    static std::string userName(size_t maxLength);
};

}  // namespace platform
