#pragma once
// Points the log at a fresh page for one test and reads it back.
#include <fstream>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "support/TempDir.h"

namespace tesk::test {

class CapturedLog {
public:
    CapturedLog() : file_(dir_ / "game.html") { Log::getInstance()->reopen(file_); }
    ~CapturedLog() { Log::getInstance()->reopen(dir_ / "after.html"); }

    std::string text() const {
        std::ifstream in(file_);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }
    // The page without its head: the entries only.
    std::string entries() const {
        const std::string all = text();
        const std::string marker = "<ul>\n";
        const size_t at = all.find(marker);
        return at == std::string::npos ? all : all.substr(at + marker.size());
    }

    // How many times part occurs in the entries.
    size_t count(const std::string& part) const {
        const std::string all = entries();
        size_t found = 0;
        for (size_t at = all.find(part); at != std::string::npos; at = all.find(part, at + 1)) {
            ++found;
        }
        return found;
    }

private:
    TempDir dir_{"log"};
    std::string file_;
};

}  // namespace tesk::test
