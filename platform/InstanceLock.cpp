/*
 * Turns a lock name into a file path and takes an exclusive flock on that file, trying again at
 * short intervals until the wait is over. The open descriptor is the lock: fd_ is set only on
 * success, and closing it releases the lock. The file itself stays on disk, so its existence says
 * nothing about a running copy.
 */
#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/Log.h"
#include "platform/SystemClock.h"

namespace platform {

namespace {

constexpr uint32_t kRetryMs = 5;

// Sets shared when the folder is the temporary one, which makes pathFor add the user id.
std::string runtimeFolder(bool& shared) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] != '\0') {
        shared = false;
        return runtime;
    }
    shared = true;
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    return error ? std::string("/tmp") : temp.string();
}

}  // namespace

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::string InstanceLock::pathFor(const std::string& name, const std::string& folder) {
    std::string file;
    for (const char c : name) {
        // Replacing "/" too keeps the name inside the folder. "My Game:1" becomes "My_Game_1", and
        // names that differ only in replaced characters share a lock.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.';
        file += plain ? c : '_';
    }
    bool shared = false;
    std::string base = folder;
    if (base.empty()) {
        base = runtimeFolder(shared);
    }
    // The temporary folder is shared by every user: each user gets a lock of their own there.
    if (shared) {
        file += "-" + std::to_string(::getuid());
    }
    return base + "/" + file + ".lock";
}

InstanceLock::Result InstanceLock::acquire(const std::string& name, uint32_t waitMs, const std::string& folder) {
    // An object holds one lock; a further call succeeds at once without looking at the name.
    if (fd_ >= 0) {
        return Result::Acquired;
    }
    const std::string path = pathFor(name, folder);
    // No link is followed: in a shared folder another user could plant one.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        tesk::Log::error("InstanceLock::acquire() Can not open '%s': %s\n", path, std::strerror(errno));
        return Result::Failed;
    }
    const uint32_t start = SystemClock::tickCount();
    for (;;) {
        // Asks without blocking, since a blocking flock could outlast waitMs.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return Result::Acquired;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            tesk::Log::error("InstanceLock::acquire() Can not lock '%s': %s\n", path, std::strerror(errno));
            ::close(fd);
            return Result::Failed;
        }
        // Tested after a try, so a waitMs of 0 still makes one attempt.
        if (SystemClock::tickCount() - start >= waitMs) {
            ::close(fd);
            return Result::HeldElsewhere;
        }
        SystemClock::sleep(kRetryMs);
    }
}

}  // namespace platform
