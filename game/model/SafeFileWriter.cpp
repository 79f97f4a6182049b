#include "model/SafeFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "model/WholeFile.h"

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

// Keeps a copy of the current file under the backup name, replacing the old backup in one
// rename so that the backup name never goes missing; the current name stays valid throughout.
// A copy, not a second link: damage written into the file in place must not reach its backup.
// A failure is logged and the save goes on. False only when the test hook stops the write.
bool keepBackupOf(const std::string& path) {
    std::vector<uint8_t> current;
    if (!WholeFile::read(path, current)) {
        if (errno != ENOENT) {
            Log::warning("SafeFileWriter::write() Can't keep backup of '%s': %s\n", path, std::strerror(errno));
        }
        return true;
    }
    const std::string backup = SafeFileWriter::backupPath(path);
    const std::string temp = SafeFileWriter::backupTempPath(path);
    std::string failure;
    switch (
        writeFlushed(temp, current.data(), current.size(), SafeFileWriter::Step::BackupCreated, failure)) {
        case Outcome::Stopped:
            return false;
        case Outcome::Failed:
            Log::warning("SafeFileWriter::write() Can't keep backup '%s': %s\n", backup, failure);
            return true;
        case Outcome::Done:
            break;
    }
    if (!goOn(SafeFileWriter::Step::BackupWritten)) {
        return false;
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
    std::string failure;
    if (write(path, bytes, size, keepBackup, failure)) {
        return true;
    }
    if (!failure.empty()) {
        Log::error("SafeFileWriter::write() %s\n", failure);
    }
    return false;
}

bool SafeFileWriter::write(const std::string& path, const void* bytes, size_t size, bool keepBackup,
                           std::string& failure) {
    failure.clear();
    const std::string temp = tempPath(path);
    switch (writeFlushed(temp, bytes, size, Step::TempCreated, failure)) {
        case Outcome::Stopped:
        case Outcome::Failed:
            return false;
        case Outcome::Done:
            break;
    }
    if (!goOn(Step::TempWritten) || (keepBackup && !keepBackupOf(path))) {
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        failure = "Can't replace '" + path + "': " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return goOn(Step::Replaced);
}

}  // namespace vek
