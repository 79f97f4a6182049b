/*
 * Finds the per-user data folder from environment variables and creates the product's folder below
 * it. Both profileFolder() forms share one path, which looks up the base afresh on each call and
 * reports failure by an empty string.
 */
#include "core/AppData.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tesk {

std::string AppData::baseFolder() {
    // A variable set to an empty string counts as unset, so the search moves on.
    if (const char* appData = std::getenv("APPDATA"); appData && *appData) {
        return appData;
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return xdg;
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share";
    }
    return {};
}

std::string AppData::profileFolder() {
    int error = 0;
    return profileFolder(error);
}

std::string AppData::profileFolder(int& errorNumber) {
    errorNumber = 0;
    const std::string base = baseFolder();
    if (base.empty()) {
        errorNumber = ENOENT;
        std::fprintf(stderr, "AppData::profileFolder() Neither APPDATA, XDG_DATA_HOME nor HOME is set\n");
        return {};
    }
    const std::string folder = base + "/" + kProductPath;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) {
        // Without a system error the path exists but is no folder, hence ENOTDIR.
        errorNumber = error ? error.value() : ENOTDIR;
        std::fprintf(stderr, "AppData::profileFolder() Can't create folder '%s': %s\n", folder.c_str(),
                     error.message().c_str());
        return {};
    }
    return folder;
}

}  // namespace tesk
