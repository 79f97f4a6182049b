#include "model/SafeFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/Log.h"

namespace vek {
namespace {

using tesk::Log;

bool writeAll(int fd, const void* bytes, size_t size) {
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t written = ::write(fd, at, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        at += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

SafeFileWriter::StepHook& stepHook() {
    static SafeFileWriter::StepHook hook;
    return hook;
}

// False when the test hook stops the write at this step.
bool goOn(SafeFileWriter::Step step) {
    const SafeFileWriter::StepHook& hook = stepHook();
    return !hook || hook(step);
}

enum class Outcome { Done, Failed, Stopped };

// Creates temp with the bytes and flushes them to disk; the step `created` is passed once the
// file exists. A failure removes temp and says why in `failure`.
Outcome writeFlushed(const std::string& temp, const void* bytes, size_t size, SafeFileWriter::Step created,
                     std::string& failure) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        failure = "Can't create '" + temp + "': " + std::strerror(errno);
        return Outcome::Failed;
    }
    if (!goOn(created)) {
        ::close(fd);
        return Outcome::Stopped;
    }
    int error = 0;
    if (!writeAll(fd, bytes, size) || ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        failure = "Can't write '" + temp + "': " + std::strerror(error);
        ::unlink(temp.c_str());
        return Outcome::Failed;
    }
    return Outcome::Done;
}

// The whole content of the file at path; false when it can't be read (errno says why).
bool readCurrent(const std::string& path, std::vector<char>& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bytes.clear();
    char block[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, block, sizeof block)) != 0) {
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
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

// Keeps a copy of the current file under the backup name, replacing the old backup in one
// rename so that the backup name never goes missing; the current name stays valid throughout.
// A copy, not a second link: damage written into the file in place must not reach its backup.
// A failure is logged and the save goes on. False only when the test hook stops the write.
bool keepBackupOf(const std::string& path) {
    std::vector<char> current;
    if (!readCurrent(path, current)) {
        if (errno != ENOENT) {
            Log::warning("SafeFileWriter::write() Can't keep backup of '%s': %s\n", path, std::strerror(errno));
        }
        return true;
    }
    const std::string backup = SafeFileWriter::backupPath(path);
    const std::string temp = SafeFileWriter::backupTempPath(path);
    std::string failure;
    switch (writeFlushed(temp, current.data(), current.size(), SafeFileWriter::Step::BackupWritten, failure)) {
        case Outcome::Stopped:
            return false;
        case Outcome::Failed:
            Log::warning("SafeFileWriter::write() Can't keep backup '%s': %s\n", backup, failure);
            return true;
        case Outcome::Done:
            break;
    }
    if (::rename(temp.c_str(), backup.c_str()) != 0) {
        Log::warning("SafeFileWriter::write() Can't keep backup '%s': %s\n", backup, std::strerror(errno));
        ::unlink(temp.c_str());
        return true;
    }
    return goOn(SafeFileWriter::Step::BackupReplaced);
}

}  // namespace

void SafeFileWriter::setStepHook(StepHook hook) {
    stepHook() = std::move(hook);
}

bool SafeFileWriter::write(const std::string& path, const void* bytes, size_t size, bool keepBackup) {
    const std::string temp = tempPath(path);
    std::string failure;
    switch (writeFlushed(temp, bytes, size, Step::TempCreated, failure)) {
        case Outcome::Stopped:
            return false;
        case Outcome::Failed:
            Log::error("SafeFileWriter::write() %s\n", failure);
            return false;
        case Outcome::Done:
            break;
    }
    if (!goOn(Step::TempWritten) || (keepBackup && !keepBackupOf(path))) {
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Log::error("SafeFileWriter::write() Can't replace '%s': %s\n", path, std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    return goOn(Step::Replaced);
}

}  // namespace vek
