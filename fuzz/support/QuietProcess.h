// Start of every fuzz program: the log goes nowhere and the profile folder is a throw-away
// folder of the program's own, so that runs leave nothing in the player's data.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Log.h"
#include "core/Paths.h"

inline void quietProcess(const char* name) {
    const std::string appData = tesk::getTempPath() + name;
    setenv("APPDATA", appData.c_str(), 1);
    tesk::Log::getInstance()->reopen("/dev/null");
    std::error_code error;
    std::filesystem::remove_all(appData, error);
}
