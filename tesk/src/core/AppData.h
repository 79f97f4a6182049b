#pragma once
// The player's application-data folder, where profiles and the log live: $APPDATA when set,
// else the XDG data folder ($XDG_DATA_HOME, or ~/.local/share), then the publisher, maker and
// product folders.
#include <string>

namespace tesk {

class AppData {
public:
    // The folder below the base that holds profiles and the log.
    static constexpr const char* kProductPath = "BrannixEntertainment/Kestrin/Quorlund";

    // The base folder, without a trailing "/". Empty when no base can be found.
    static std::string baseFolder();
    // baseFolder() + "/" + kProductPath, created with every missing parent. Empty when the
    // base cannot be found or the folders cannot be created (logged to standard error, since
    // the log itself lives here).
    static std::string profileFolder();
    // The same; error receives the system's error number when the result is empty.
    static std::string profileFolder(int& error);
};

}  // namespace tesk
