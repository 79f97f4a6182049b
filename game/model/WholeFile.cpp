/*
 * Reads a file to its end in blocks, appending each to the caller's vector.
 */
#include "model/WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vek {

bool WholeFile::read(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    uint8_t block[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, block, sizeof block)) != 0) {
        if (got < 0) {
            // A signal interrupted the read before it got data, so it is simply tried again.
            if (errno == EINTR) {
                continue;
            }
            // close() may overwrite errno, so the read's error is kept and put back.
            const int error = errno;
            ::close(fd);
            errno = error;
            return false;
        }
        bytes.insert(bytes.end(), block, block + got);
    }
    ::close(fd);
    return true;
}

}  // namespace vek
