#pragma once
// The named, process-wide lock that keeps the game to one running copy: a lock file held
// with flock in the user's runtime folder ($XDG_RUNTIME_DIR, else the temporary folder).
// The kernel drops the lock when its holder ends, so a crashed copy never blocks the next
// start. The object holds the lock until it is destroyed; main thread only.
#include <cstdint>
#include <string>

namespace platform {

class InstanceLock {
public:
    enum class Result { Acquired, HeldElsewhere, Failed };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Tries for up to waitMs to take the lock of this name (any characters; those that
    // cannot stand in a file name are replaced). folder "" is the user's runtime folder.
    Result acquire(const std::string& name, uint32_t waitMs, const std::string& folder = "");
    bool isHeld() const { return fd_ >= 0; }
    // The lock file of a name in a folder ("" as above).
    static std::string pathFor(const std::string& name, const std::string& folder = "");

private:
    int fd_ = -1;
};

}  // namespace platform
