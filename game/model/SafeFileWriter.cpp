#include "model/SafeFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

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

// Keeps the current file under the backup name, replacing the old backup in one rename so that
// the backup name never goes missing; the current name stays valid throughout. A failure is
// logged and the save goes on. False only when the test hook stops the write.
bool keepBackupOf(const std::string& path) {
    if (::access(path.c_str(), F_OK) != 0) {
        return true;
    }
    const std::string backup = SafeFileWriter::backupPath(path);
    const std::string linked = SafeFileWriter::backupTempPath(path);
    // Left by a save cut off between the two steps below.
    ::unlink(linked.c_str());
    if (::link(path.c_str(), linked.c_str()) != 0) {
        Log::warning("SafeFileWriter::write() Can't keep backup '%s': %s\n", backup, std::strerror(errno));
        return true;
    }
    if (!goOn(SafeFileWriter::Step::BackupLinked)) {
        return false;
    }
    if (::rename(linked.c_str(), backup.c_str()) != 0) {
        Log::warning("SafeFileWriter::write() Can't keep backup '%s': %s\n", backup, std::strerror(errno));
        ::unlink(linked.c_str());
        return true;
    }
    // A rename between two links of one file (the backup already is the current file, after a
    // save cut off past this point) leaves both names.
    ::unlink(linked.c_str());
    return goOn(SafeFileWriter::Step::BackupReplaced);
}

}  // namespace

void SafeFileWriter::setStepHook(StepHook hook) {
    stepHook() = std::move(hook);
}

bool SafeFileWriter::write(const std::string& path, const void* bytes, size_t size, bool keepBackup) {
    const std::string temp = tempPath(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::error("SafeFileWriter::write() Can't create '%s': %s\n", temp, std::strerror(errno));
        return false;
    }
    if (!goOn(Step::TempCreated)) {
        ::close(fd);
        return false;
    }
    int failure = 0;
    if (!writeAll(fd, bytes, size) || ::fsync(fd) != 0) {
        failure = errno;
    }
    if (::close(fd) != 0 && failure == 0) {
        failure = errno;
    }
    if (failure != 0) {
        Log::error("SafeFileWriter::write() Can't write '%s': %s\n", temp, std::strerror(failure));
        ::unlink(temp.c_str());
        return false;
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
