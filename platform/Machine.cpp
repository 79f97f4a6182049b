/*
 * Asks the Linux system calls and the user database for the memory size and login name, keeping no
 * state between calls.
 */
#include "platform/Machine.h"

#include <pwd.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace platform {

uint64_t Machine::totalPhysicalMemory() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) {
        return 0;
    }
    // totalram counts blocks of mem_unit bytes. Widening before the multiplication keeps the
    // product from overflowing where unsigned long has 32 bits.
    return static_cast<uint64_t>(info.totalram) * info.mem_unit;
}

std::string Machine::userName(size_t maxLength) {
    std::string name;
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(4096);
    // A user without an entry gives result 0 with found null, so both are tested before USER is
    // tried. The name lies in buffer and is copied out.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr) {
        name = found->pw_name;
    } else if (const char* user = std::getenv("USER")) {
        name = user;
    }
    return name.substr(0, maxLength);
}

}  // namespace platform
