#include "support/TempDir.h"

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "core/ProcessEnd.h"

namespace tesk::test {
namespace {

// Folders still alive when the process ends (a death-test child, a test that ends the process
// through exit() or the engine's ProcessEnd) are removed by the process that made them. A forked child
// inherits its parent's list but leaves the folders to the parent, which is still using them.
struct LiveFolders {
    std::mutex mutex;
    std::map<std::string, pid_t> owners;
};

LiveFolders& liveFolders() {
    static LiveFolders* folders = new LiveFolders;  // outlives every static destructor
    return *folders;
}

void removeLeftFolders() {
    LiveFolders& folders = liveFolders();
    std::lock_guard<std::mutex> lock(folders.mutex);
    for (const auto& [path, owner] : folders.owners) {
        if (owner == ::getpid()) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
    folders.owners.clear();
}

}  // namespace

TempDir::TempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        throw std::runtime_error("mkdtemp failed for " + pattern);
    }
    path_ = buffer.data();
    static const bool registered = [] {
        tesk::ProcessEnd::addStopStep(removeLeftFolders);
        return std::atexit(removeLeftFolders) == 0;
    }();
    (void)registered;
    LiveFolders& folders = liveFolders();
    std::lock_guard<std::mutex> lock(folders.mutex);
    folders.owners[path_] = ::getpid();
}

TempDir::~TempDir() {
    {
        LiveFolders& folders = liveFolders();
        std::lock_guard<std::mutex> lock(folders.mutex);
        const auto found = folders.owners.find(path_);
        if (found != folders.owners.end()) {
            if (found->second != ::getpid()) {
                return;  // a forked child's copy: the parent still uses the folder
            }
            folders.owners.erase(found);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace tesk::test
