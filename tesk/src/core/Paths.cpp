/*
 * Thin wrappers over POSIX and the standard library for path text, file checks, folders and waits.
 * Failures come back as false or an empty string; the filesystem calls use the error_code
 * overloads for this. The functions that touch a file turn backslashes into slashes just for the
 * system call.
 */
#include "core/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

namespace tesk {

namespace {

std::string toNativePath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

}  // namespace

std::string getDirectory(const char* path) {
    if (path == nullptr) {
        return std::string();
    }
    return getDirectory(std::string(path));
}

std::string getDirectory(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) {
        return std::string();
    }
    // The separator is kept: "maps/town.txt" gives "maps/".
    return path.substr(0, slash + 1);
}

std::string toBackslashes(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

bool fileExists(const std::string& path) {
    struct stat status;
    return stat(toNativePath(path).c_str(), &status) == 0;
}

bool deleteFile(const std::string& path) {
    // unlink removes no folders, and for a symbolic link it removes the link, not its target.
    return unlink(toNativePath(path).c_str()) == 0;
}

std::string getTempPath() {
    const char* folder = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, so path is never empty and back() is valid.
    std::string path = folder != nullptr && *folder != '\0' ? folder : "/tmp";
    if (path.back() != '/') {
        path += '/';
    }
    return path;
}

std::string getModuleDirectory() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::string();
    }
    return executable.parent_path().string();
}

std::string getCurrentDirectory() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string() : folder.string();
}

void zeroMemory(void* block, size_t size) {
    // With size 0 the block is not touched and may be null.
    if (size > 0) {
        std::memset(block, 0, size);
    }
}

bool sleepHalfSecond() {
    sleepMilliseconds(500);
    return true;
}

void sleepMilliseconds(unsigned milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace tesk
